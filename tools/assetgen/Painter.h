#pragma once
#include "assetgen/Canvas.h"
#include "assetgen/Manifest.h"

namespace assetgen {

// Draws one picture of the manifest in its look: flat shapes and its label.
class Painter {
public:
    static Canvas paint(const PictureEntry& entry);
    static bool hasLook(const std::string& look);

    // A stable colour for a name, so a picture keeps its colour from build to build.
    static Colour nameColour(const std::string& name, float saturation = 0.55f, float value = 0.72f);
    static std::uint32_t hash(const std::string& text);
};

}  // namespace assetgen

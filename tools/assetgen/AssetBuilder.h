#pragma once
#include <string>

#include "assetgen/Manifest.h"

namespace assetgen {

// Writes everything a manifest describes into a folder: art/<bitmap>.png and art/<xml>.xml per
// atlas, art/<name>.png per whole bitmap, sound/<name>.wav per sound, and assets.stamp last.
class AssetBuilder {
public:
    static bool build(const Manifest& manifest, const std::string& outDir, std::string& error);
    // Checks that every look and voice is known.
    static bool validate(const Manifest& manifest, std::string& error);
    static bool writeAtlas(const AtlasEntry& atlas, const std::string& artDir);
};

}  // namespace assetgen

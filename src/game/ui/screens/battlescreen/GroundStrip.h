#pragma once
#include <memory>

#include "engine/Image.h"

// One strip of the battle ground, drawn on whole pixels. The screen's shake and the ground's scroll
// move the strips by fractions of a pixel; a filtering renderer then blends each strip's edge rows
// with the clear padding round its picture in the atlas, and the dark stage shows through as a seam.
// Strips differ in position by whole pixels, so snapping each keeps them joined.
class GroundStrip : public engine::Image {
public:
    using engine::Image::Image;
    static std::shared_ptr<GroundStrip> create(std::shared_ptr<engine::Texture> texture) {
        return std::make_shared<GroundStrip>(std::move(texture));
    }

    void render(engine::RenderSupport& support, const engine::RenderState& state) override;
};

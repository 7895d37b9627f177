#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/GameObject.h"

namespace engine {
class Image;
class Quad;
}

// The battle's scrolling ground, at the bottom of the screen's stack: six strips of two rows each
// from the ground atlas of the mission's map, bottom to top the pictures "_1", "_5", "_4", "_3",
// "_2" and "_1" again, the topmost just above the screen. Each advance slides them one row down;
// every second advance the strip that left the screen at the bottom is dropped and one showing the
// new bottom strip's picture enters above the top, so the five pictures repeat as the heroes go.
// Beneath them lies a backdrop of the ground's colour that reaches past the screen's edges.
class GroundLayer : public GameObject {
public:
    static constexpr int kStripHeight = 192;
    static constexpr int kStrips = 6;

    GroundLayer();

    // The ground atlas the strips come from: a map of "0", empty, or naming no ground atlas shows
    // "plain".
    static std::string groundAtlas(std::string_view map);

    // Builds the strips of the map's atlas.
    void create(std::string_view map = "plain");
    // Slides the ground one row down in BattleState::SCROLLTIME; a request while a slide runs is
    // dropped.
    void scroll();

    // Bottom to top.
    const std::vector<std::shared_ptr<engine::Image>>& strips() const { return strips_; }
    // Beneath the strips: the ground's colour over the screen and a little past its edges.
    const std::shared_ptr<engine::Quad>& backdrop() const { return backdrop_; }
    bool isScrolling() const { return scrolling_; }

private:
    void scrolled();

    std::string atlas_;
    std::vector<std::shared_ptr<engine::Image>> strips_;
    std::shared_ptr<engine::Quad> backdrop_;
    bool scrolling_ = false;
    // Scrolls since the last strip exchange: 0 or 1 between scrolls.
    int scrolls_ = 0;
};

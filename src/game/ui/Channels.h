#pragma once
#include <memory>
#include <string_view>

#include "engine/ColorMatrixFilter.h"
#include "engine/DisplayObject.h"
#include "ui/GameObject.h"

// Tints pictures by adding a constant to their red, green or blue channel, through one colour-matrix
// filter that every tinted picture shares: a later tint recolours all of them, puffs of earlier shots
// still fading included. An offset stays until its channel is set again. Never put into a tree.
class Channels : public GameObject {
public:
    static constexpr std::string_view R = "R";
    static constexpr std::string_view G = "G";
    static constexpr std::string_view B = "B";

    // Row by row (red, green, blue, alpha out; red, green, blue, alpha in, then the offset on 0..255).
    engine::ColorMatrixFilter::Matrix20 matrix = engine::ColorMatrixFilter::identity();
    std::shared_ptr<engine::ColorMatrixFilter> filter;

    Channels();

    static const std::shared_ptr<Channels>& getInstance();
    // The channel's offset becomes floor(value * 255) (R entry 4, G 9, B 14; any other key changes
    // nothing), the whole matrix goes to the shared filter again, and the object takes that filter.
    static void setChannel(const std::shared_ptr<engine::DisplayObject>& object, std::string_view key, double value);

    // The instance forgotten (tests).
    static void reset();

private:
    static inline std::shared_ptr<Channels> instance_;
};

/*
 * Keeps a size and four corner colours and hands them to RenderSupport as one untextured quad at
 * the object's origin.
 */
#include "engine/Quad.h"

namespace engine {

Quad::Quad(float width, float height, std::uint32_t colour) : w_(width), h_(height) {
    // Only the RGB bits are kept: 0xFF112233 is stored as 0x112233.
    colours_.fill(colour & 0xFFFFFF);
}

void Quad::setColour(std::uint32_t c) {
    setColours(colours_, -1, c);
}

void Quad::setVertexColour(int corner, std::uint32_t c) {
    setColours(colours_, corner, c);
}

void Quad::setSize(float w, float h) {
    // An unchanged size asks for no redraw.
    if (w == w_ && h == h_) return;
    w_ = w;
    h_ = h;
    redrawIfShown();
}

void Quad::render(RenderSupport& support, const RenderState& state) {
    if (w_ == 0 || h_ == 0) return;
    support.drawQuad(state, {0, 0, w_, h_}, colours_.data());
}

}  // namespace engine

/*
 * Draws the strip at its matrix offset rounded to whole pixels, 10.5 becoming 11, on a copied
 * state.
 */
#include "ui/screens/battlescreen/GroundStrip.h"

#include <cmath>

#include "engine/RenderSupport.h"

void GroundStrip::render(engine::RenderSupport& support, const engine::RenderState& state) {
    engine::RenderState snapped = state;
    snapped.matrix.tx = std::floor(state.matrix.tx + 0.5f);
    snapped.matrix.ty = std::floor(state.matrix.ty + 0.5f);
    engine::Image::render(support, snapped);
}

#pragma once
// Internal to the engine: the bridge between textures and the SDL renderer that draws them.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Texture.h"

namespace engine::detail {

// The renderer textures are uploaded to. Changing it (a new window, a screenshot renderer) makes every
// GPU copy stale; textures upload again on their next use.
SDL_Renderer* currentRenderer();
void setCurrentRenderer(SDL_Renderer* renderer);
std::uint64_t rendererGeneration();
// The renderer lost its device and with it every texture: forget the handles (never destroy them
// again) so each texture uploads anew on its next use.
void forgetGpuCopies();

// The texture's GPU copy for the current renderer, made or refreshed as needed; null if impossible.
SDL_Texture* gpuTexture(TextureData& data);
void releaseGpu(TextureData::Gpu& gpu);
// The region x, y, w, h (inside the data) read back from the data's GPU copy into out, as straight
// RGBA; false, out untouched, when the data has no GPU copy of its current pixels on the current
// renderer (or the renderer cannot read it back).
bool readGpuRegion(TextureData& data, int x, int y, int w, int h, std::vector<std::uint8_t>& out);

}  // namespace engine::detail

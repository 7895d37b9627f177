#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/RenderSupport.h"

struct SDL_Texture;

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

// Draws a frame's batch: one draw call per run. Draw calls of the last frame are counted.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Clears the frame to black (the bars) and draws every non-empty run; the stage draws its background.
    virtual void drawFrame(const RenderBatch& batch) = 0;
    virtual void present() {}
    virtual bool isNull() const = 0;
    int drawCalls() const { return drawCalls_; }
    int failedCalls() const { return failedCalls_; }

protected:
    int drawCalls_ = 0;
    int failedCalls_ = 0;
};

// Builds the same runs as the real back end and counts them, without a GPU.
class NullRenderer : public Renderer {
public:
    void drawFrame(const RenderBatch& batch) override;
    bool isNull() const override { return true; }
};

// The SDL_Renderer back end. Textures upload lazily to the renderer made current.
class SdlRenderer : public Renderer {
public:
    // Over a window; driver empty lets SDL choose. Null on failure.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, const std::string& driver, bool vsync);
    // A software renderer over an RGBA surface: no video driver needed (screenshots, pixel tests).
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height);
    ~SdlRenderer() override;

    void drawFrame(const RenderBatch& batch) override;
    void present() override;
    bool isNull() const override { return false; }

    // Low level, for measuring the ceiling: clears the frame; draws prebuilt vertices in one call;
    // waits until the GPU has finished (glFinish where the driver is OpenGL).
    void clear();
    bool drawGeometry(TextureData* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);
    void finish();
    std::string driverName() const;

    // Makes this the renderer textures upload to.
    void makeCurrent();
    SDL_Renderer* sdl() const { return renderer_; }
    int outputWidth() const;
    int outputHeight() const;
    // The last drawn frame as RGBA (call before present()).
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    bool savePng(const std::string& path);

private:
    SdlRenderer() = default;
    // SDL's software renderer can crash on large textured triangles drawn near 1:1 (seen with a
    // 600 x 960 picture on a 640 x 960 target), so it gets quads cut into small tiles.
    int drawSoftwareRun(SDL_Texture* texture, const Vertex* quads, std::uint32_t vertexCount);
    bool software_ = false;
    std::vector<Vertex> tileVertices_;
    std::vector<int> tileIndices_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    int loggedFailures_ = 0;
};

}  // namespace engine

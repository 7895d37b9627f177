#pragma once
#include <array>
#include <memory>

#include "engine/GlowFilter.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

// The quality frame around a portrait: the frame picture of one of the six hero qualities (1 white,
// 2 green, 3 blue, 4 purple, 5 orange, 6 golden; any other value draws the white one), small
// (92 x 92, in rows) or at the atlas picture's size (hero windows), with the portrait over it,
// centred and standing 9 (small) or 17 (big) points above the frame's bottom.
//
// The frame picture takes the name the portrait has when the frame is made (none without a
// portrait) and is touchable when the portrait is, so a touch on the frame's border answers to
// that name even after the portrait is renamed. The first frame of the process makes the six atlas
// pictures and their 92 x 92 copies; every later frame shares them.
class ParticleBox : public engine::Sprite {
public:
    static constexpr int TYPE_SMALL = 0;
    static constexpr int TYPE_BIG = 1;

    // The six frame pictures by quality - 1, and their 92 x 92 copies.
    static inline std::array<std::shared_ptr<engine::Texture>, 6> bigTextures;
    static inline std::array<std::shared_ptr<engine::Texture>, 6> textures;
    static inline bool hasInit = false;

    ParticleBox(std::shared_ptr<engine::Image> particle, int level, int type = TYPE_SMALL);
    static std::shared_ptr<ParticleBox> create(std::shared_ptr<engine::Image> particle, int level,
                                               int type = TYPE_SMALL) {
        return std::make_shared<ParticleBox>(std::move(particle), level, type);
    }

    // Where a portrait stands in a frame of that type placed where the frame is, in the frame's
    // parent's space: for a window that draws the frame and the picture apart.
    static engine::Point portraitPlace(const engine::DisplayObject& frame, const engine::DisplayObject& portrait,
                                       int type);

    // The yellow selection glow on the frame picture, and off again.
    void createGlow();
    void removeGlow();

    const std::shared_ptr<engine::Image>& frame() const { return gImage; }
    const std::shared_ptr<engine::Image>& portrait() const { return particle; }
    int quality() const { return level; }
    int boxType() const { return type; }

    // The frames are made again on the next frame (tests).
    static void reset();

private:
    static void initTextures();

    std::shared_ptr<engine::Image> particle;
    int level;
    int type;
    static constexpr int BOX_SIZE = 92;
    std::shared_ptr<engine::GlowFilter> glow;
    std::shared_ptr<engine::Image> gImage;
};

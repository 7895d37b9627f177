#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace {

// A small scene until the game takes over the entry: tiles that spin and a square that follows touches.
void buildTestScene(engine::Application& app) {
    auto& stage = app.stage();
    stage.setColour(0x203040);
    std::vector<std::uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &px[(y * 64 + x) * 4];
            bool check = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = check ? 240 : 60;
            p[1] = static_cast<std::uint8_t>(x * 4);
            p[2] = static_cast<std::uint8_t>(y * 4);
            p[3] = 255;
        }
    auto tex = engine::Texture::fromPixels(64, 64, std::move(px));
    auto layer = engine::Sprite::create();
    stage.addChild(layer);
    for (int i = 0; i < 24; ++i) {
        auto img = engine::Image::create(tex);
        img->setPivotX(32);
        img->setPivotY(32);
        img->setPosition(80.0f + (i % 4) * 160.0f, 120.0f + (i / 4) * 140.0f);
        layer->addChild(img);
        auto tw = app.juggler().tween(img, 2.0 + i * 0.1);
        tw->rotateTo(6.2831853f).setRepeatCount(0);
    }
    auto marker = engine::Quad::create(40, 40, 0xFFCC00);
    marker->setPivotX(20);
    marker->setPivotY(20);
    marker->setPosition(320, 480);
    marker->setTouchable(false);
    stage.addChild(marker);
    stage.addEventListener(engine::events::Touch, [marker](engine::Event& e) {
        const auto& t = static_cast<engine::TouchEvent&>(e).touch();
        marker->setPosition(t.globalX, t.globalY);
    });
    app.onBackKey.connect([] { engine::log(engine::LogLevel::Info, "back key"); });
}

}  // namespace

int main(int argc, char** argv) {
    engine::Application app(engine::AppSettings::fromArgs(argc, argv));
    if (!app.init()) return 1;
    buildTestScene(app);
    return app.run();
}

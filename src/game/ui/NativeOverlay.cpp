#include "ui/NativeOverlay.h"

#include "Game.h"
#include "engine/Application.h"
#include "engine/TextInput.h"
#include "utils/ResetRegistry.h"

namespace {
const bool kFresh = ResetRegistry::atFresh("NativeOverlay", &NativeOverlay::reset);
}  // namespace

const std::shared_ptr<engine::Sprite>& NativeOverlay::layer() {
    if (!layer_) {
        layer_ = engine::Sprite::create();
        layer_->setName("nativeOverlay");
    }
    attach();
    return layer_;
}

void NativeOverlay::attach() {
    engine::Application* app = Game::game ? Game::game->app : nullptr;
    if (!app || layer_->parent() == &app->stage()) return;
    // The game's root sits at the bottom of the stage, so a later child stays above every screen.
    app->stage().addChild(layer_);
}

void NativeOverlay::add(const std::shared_ptr<engine::DisplayObject>& object) {
    if (!object) return;
    layer()->addChild(object);
}

void NativeOverlay::remove(const std::shared_ptr<engine::DisplayObject>& object) {
    if (!object || !layer_ || object->parent() != layer_.get()) return;
    layer_->removeChild(object, false);
}

void NativeOverlay::clear() {
    if (!layer_) return;
    while (layer_->numChildren() > 0) {
        auto last = layer_->getChildAt(layer_->numChildren() - 1);
        layer_->removeChild(last, false);
        // A field that is gone must not go on taking the keyboard.
        if (auto input = std::dynamic_pointer_cast<engine::TextInput>(last)) input->blur();
    }
}

std::size_t NativeOverlay::size() {
    return layer_ ? static_cast<std::size_t>(layer_->numChildren()) : 0;
}

void NativeOverlay::reset() {
    if (!layer_) return;
    clear();
    layer_->removeFromParent();
    layer_.reset();
}

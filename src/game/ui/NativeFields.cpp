#include "ui/NativeFields.h"

#include <algorithm>

#include "Game.h"
#include "engine/Application.h"
#include "engine/Stage.h"
#include "manager/R.h"

namespace {

// Weak: a form owns its fields; one whose form went without taking them off is gone anyway.
std::vector<std::weak_ptr<engine::TextInput>>& everyField() {
    static std::vector<std::weak_ptr<engine::TextInput>> all;
    return all;
}

void forget(const engine::TextInput* field) {
    auto& all = everyField();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [field](const std::weak_ptr<engine::TextInput>& w) {
                                 auto f = w.lock();
                                 return !f || f.get() == field;
                             }),
              all.end());
}

void takeOff(const std::shared_ptr<engine::TextInput>& field) {
    field->blur();
    field->removeFromParent();
    forget(field.get());
}

}  // namespace

NativeFields::~NativeFields() { removeAll(); }

std::shared_ptr<engine::TextInput> NativeFields::add(const std::string& name, const engine::DisplayObject* onStageOf,
                                                     float x, float y, float width, float height, int fontSize,
                                                     int maxChars, bool password) {
    auto field = engine::TextInput::create(width, height);
    field->setName(name);
    field->field().setFontName(std::string(R::FONT));
    field->field().setFontSize(fontSize);
    field->field().setHAlign(engine::HAlign::Center);
    field->setMaxChars(maxChars);
    field->setPassword(password);
    field->setPosition(x, y);
    engine::Stage* stage = onStageOf ? onStageOf->stage() : nullptr;
    if (!stage && Game::game && Game::game->app) stage = &Game::game->app->stage();
    if (stage) stage->addChild(field);
    fields_.push_back(field);
    everyField().push_back(field);
    return field;
}

void NativeFields::setEditable(bool on) {
    for (auto& f : fields_) f->setEditable(on);
}

void NativeFields::setVisible(bool on) {
    for (auto& f : fields_) on ? f->show() : f->hide();
}

void NativeFields::removeAll() {
    auto fields = std::move(fields_);
    fields_.clear();
    for (auto& f : fields) takeOff(f);
}

void NativeFields::clearAll() {
    auto all = everyField();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (auto f = it->lock()) takeOff(f);
    everyField().clear();
}

std::size_t NativeFields::liveCount() {
    std::size_t n = 0;
    for (const auto& w : everyField())
        if (auto f = w.lock(); f && f->parent()) ++n;
    return n;
}

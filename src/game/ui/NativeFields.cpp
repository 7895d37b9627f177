/*
 * Creates text fields for a form, puts them on a stage and takes them off again, either for one
 * form or for all forms at once. Each new field goes into two lists: the form's own, which holds
 * it strongly, and a process-wide one of weak pointers. Both removeAll and clearAll go through
 * takeOff, which also drops the field from the shared list. A form that is destroyed takes its own
 * fields off first.
 */
#include "ui/NativeFields.h"

#include <algorithm>

#include "Game.h"
#include "engine/Application.h"
#include "engine/Stage.h"
#include "manager/R.h"

namespace {

// Weak: a form owns its fields; one whose form went without taking them off is gone anyway.
std::vector<std::weak_ptr<engine::DisplayObject>>& everyField() {
    static std::vector<std::weak_ptr<engine::DisplayObject>> all;
    return all;
}

// Drops expired entries in the same pass, so the shared list sheds dead fields whenever a live one
// is taken off.
void forget(const engine::DisplayObject* field) {
    auto& all = everyField();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [field](const std::weak_ptr<engine::DisplayObject>& w) {
                                 auto f = w.lock();
                                 return !f || f.get() == field;
                             }),
              all.end());
}

// Blurs before detaching, so that a field leaving the stage does not keep the focus. The caller
// must hold its own strong pointer, as detaching gives up the parent's.
void takeOff(const std::shared_ptr<engine::DisplayObject>& field) {
    if (auto* input = dynamic_cast<engine::TextInput*>(field.get())) input->blur();
    if (auto* area = dynamic_cast<engine::TextArea*>(field.get())) area->blur();
    field->removeFromParent();
    forget(field.get());
}

// Falls back to the running game's stage when the object is null or not on a stage. The result is
// null without a game, and the new field is then recorded but not shown.
engine::Stage* stageFor(const engine::DisplayObject* onStageOf) {
    engine::Stage* stage = onStageOf ? onStageOf->stage() : nullptr;
    if (!stage && Game::game && Game::game->app) stage = &Game::game->app->stage();
    return stage;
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
    if (engine::Stage* stage = stageFor(onStageOf)) stage->addChild(field);
    fields_.push_back(field);
    everyField().push_back(field);
    return field;
}

std::shared_ptr<engine::TextArea> NativeFields::addArea(const std::string& name, const engine::DisplayObject* onStageOf,
                                                        float x, float y, float width, float height, int fontSize,
                                                        int maxChars) {
    engine::TextFormat format;
    format.fontName = std::string(R::FONT);
    format.size = fontSize;
    format.colour = 0xFFFFFF;
    auto area = engine::TextArea::create(width, height, format);
    area->setName(name);
    area->setMaxChars(maxChars);
    area->setPosition(x, y);
    if (engine::Stage* stage = stageFor(onStageOf)) stage->addChild(area);
    areas_.push_back(area);
    everyField().push_back(area);
    return area;
}

void NativeFields::setEditable(bool on) {
    for (auto& f : fields_) f->setEditable(on);
    for (auto& a : areas_) a->setEditable(on);
}

void NativeFields::setVisible(bool on) {
    for (auto& f : fields_) on ? f->show() : f->hide();
    for (auto& a : areas_) {
        if (!on) a->blur();
        a->setVisible(on);
    }
}

void NativeFields::removeAll() {
    // The list is emptied before the first field goes, so a second call finds nothing to do.
    auto fields = std::move(fields_);
    fields_.clear();
    for (auto& f : fields) takeOff(f);
    auto areas = std::move(areas_);
    areas_.clear();
    for (auto& a : areas) takeOff(a);
}

void NativeFields::clearAll() {
    // Works on a copy, since takeOff erases from the shared list and would invalidate the
    // iterators. The forms keep their own pointers to these fields until their removeAll.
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

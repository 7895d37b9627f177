/*
 * Opens a window on a new home screen by stepping the shared window status, then finds hero rows
 * by the names of their drawn nodes. The row checks go through rowOf, which gives the row's
 * background and not the row itself.
 */
#include "support/TeamPickerTestEnv.h"

#include <gtest/gtest.h>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

namespace testing_support {

std::shared_ptr<Hero> TeamPickerTestEnv::hero(int id) {
    for (const auto& h : *UserData::heroDatas)
        if (h->id == id) return h;
    return nullptr;
}

void TeamPickerTestEnv::enter(int state, int from) {
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    // The status is set to home before the screen is built. The source window then gets two frames
    // of its own before the target replaces it.
    openHome();
    MainData::setWStatus(from);
    frames(2);
    MainData::setWStatus(state);
    seconds(0.6);
}

void TeamPickerTestEnv::tap(const std::string& name) {
    ASSERT_TRUE(stage().tapOn(name)) << name;
    frames(2);
}

std::shared_ptr<engine::DisplayObject> TeamPickerTestEnv::rowOf(int id) {
    return stage().find("bg_" + std::to_string(id));
}

bool TeamPickerTestEnv::ticked(int id) {
    auto bg = rowOf(id);
    // The tick is a sibling of the background, so it is looked up through the parent. A row that
    // is not drawn gives false, just like an unticked one.
    auto* row = bg ? bg->parent() : nullptr;
    auto tick = row ? row->getChildByName(R::ITEM_BTNNAME) : nullptr;
    return tick && tick->visible();
}

bool TeamPickerTestEnv::dimmed(int id) {
    auto bg = rowOf(id);
    return bg && CharacterBaseListItem::isDimmed(*bg);
}

}  // namespace testing_support

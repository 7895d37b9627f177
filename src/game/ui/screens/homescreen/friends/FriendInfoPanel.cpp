/*
 * Sets up the box, the two tap areas and their labels in the constructor, and positions areas and
 * labels together in layout(). The constructor calls it directly; onAddedToStage() repeats it
 * through a short timer.
 */
#include "ui/screens/homescreen/friends/FriendInfoPanel.h"

#include "Game.h"
#include "engine/Application.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr int kLayoutMs = 10;

// Both areas have the size of the labels laid over them, and the name is what tells the two apart
// on a touch.
std::shared_ptr<engine::Quad> area(const char* name) {
    auto quad = engine::Quad::create(FriendInfoPanel::kAreaWidth, FriendInfoPanel::kAreaHeight, 0x000000);
    // Hit-tested whatever its opacity.
    quad->setAlpha(0);
    quad->setTouchable(true);
    quad->setName(name);
    return quad;
}

}  // namespace

FriendInfoPanel::FriendInfoPanel() {
    name = "friendInfoPanel";
    // The card's box, behind the friend's name and the two actions.
    auto box = Misc::getImage(R::UI_COMMON_WINDOW_1, R::ATLAS_UI_2);
    box->setPosition((R::SCREEN_WIDTH - box->width()) / 2, kBoxY);
    container->addChild(box);
    changeArea_ = area("change");
    deleteArea_ = area("del");
    container->addChild(changeArea_);
    container->addChild(deleteArea_);
    changeLabel_ = Misc::creatText(container, "修改备注", 0, 0, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN, kAreaWidth,
                                   kAreaHeight, "center");
    deleteLabel_ = Misc::creatText(container, "删除好友", 0, 0, R::FONT_SIZE_25, R::FONT_COLOR_RED, kAreaWidth,
                                   kAreaHeight, "center");
    layout();
}

void FriendInfoPanel::onAddedToStage() {
    auto* app = Game::game ? Game::game->app : nullptr;
    // Without an application there is no timer, so the layout is done at once.
    if (!app) return layout();
    std::weak_ptr<GameObject> weak = weak_from_this();
    app->setTimeout(kLayoutMs, [weak] {
        auto panel = std::static_pointer_cast<FriendInfoPanel>(weak.lock());
        // The panel may be destroyed or released before the timer fires.
        if (panel && !panel->isReleased()) panel->layout();
    });
}

// Each label shares its area's position and size. The areas cover y 440 to 473 and 510 to 543,
// leaving 37 between them that belongs to neither.
void FriendInfoPanel::layout() {
    changeArea_->setPosition(kX, kChangeY);
    changeLabel_->setPosition(kX, kChangeY);
    deleteArea_->setPosition(kX, kDeleteY);
    deleteLabel_->setPosition(kX, kDeleteY);
}

/*
 * Runs the end of a battle in three stages on the battle screen's clock: the veil and banner at
 * once, the award after a delay, then the way out. Showing the award fills leave_, and from then
 * on a tap seen by update() or the timer set by leaveLater() runs it. pending_ holds whichever of
 * the two delayed calls is waiting, so a single cancelPending() serves the exits, dispose() and
 * the destructor. Without a clock the award is shown immediately and only a tap leaves. The result
 * and type are static, so they describe the overlay built last.
 */
#include "ui/screens/battlescreen/SettleAccounts.h"

#include <algorithm>
#include <numbers>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/TouchEvent.h"
#include "engine/Transitions.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/task/TaskCheck.h"

namespace {

constexpr float kVeilAlpha = 0.6f;
constexpr float kBannerDrop = 100;

}  // namespace

SettleAccounts::SettleAccounts(int result, int type) {
    name = "SettleAccounts";
    gameResult = result;
    battleType = type;
    auto veil = engine::Quad::create(static_cast<float>(R::SCREEN_WIDTH), static_cast<float>(R::SCREEN_HEIGHT), 0x000000);
    veil->setAlpha(kVeilAlpha);
    // update() compares the touched object's name with the overlay's, so the veil must carry it
    // for a tap on the dark area to count.
    veil->setName(name);
    container->addChild(veil);
}

SettleAccounts::~SettleAccounts() { cancelPending(); }

// The pivot is put in the picture's middle, so x and y name its centre and scaling grows it evenly
// around that point. The result is null when the picture could not be drawn, and callers that go
// on to use it must check.
std::shared_ptr<engine::Image> SettleAccounts::placed(std::string_view picture, float x, float y, float scale) {
    auto image = draw(picture, R::ATLAS_UI_1);
    if (!image) return image;
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setPosition(x, y);
    image->setScale(scale);
    return image;
}

void SettleAccounts::show() {
    showResult();
    auto* clock = BattleScreen::frameClock();
    // The call may fire after the overlay is gone, so it holds only a weak reference.
    const auto award = [weak = std::weak_ptr<GameObject>(weak_from_this())] {
        auto self = std::static_pointer_cast<SettleAccounts>(weak.lock());
        if (!self || self->isReleased()) return;
        // The handle is dropped before the award is shown, because leaveLater() stores the next
        // timer in the same field.
        self->pending_.reset();
        if (battleType == 2) self->showScore();
        else self->showStar();
    };
    if (!clock) {
        award();
        return;
    }
    pending_ = clock->delayCall(award, kAwardDelay);
}

void SettleAccounts::showResult() {
    auto* clock = BattleScreen::frameClock();
    if (gameResult == 1) {
        auto light = placed(R::UI_BG_ACCOUNT_WIN_LIGHT, kBannerX, kBannerY, 1);
        // A turn of 1.5 pi, that is 270 degrees, spread over 4 s; without a clock the light stays
        // still.
        if (light && clock) clock->tween(light, kLightSeconds)->rotateTo(static_cast<float>(1.5 * std::numbers::pi));
    }
    // The banner starts at y 310 and double size, then drops to y 410 and size 1 in 0.3 s, so it
    // has landed before the award comes at 0.8 s.
    auto banner = placed(gameResult == 1 ? R::UI_BG_ACCOUNT_WIN : R::UI_BG_ACCOUNT_LOST, kBannerX, kBannerY - kBannerDrop, 2);
    if (!banner) return;
    // With nothing to drive the tween, the banner is put straight into its landed state.
    if (!clock) {
        banner->setScale(1);
        banner->setY(kBannerY);
        return;
    }
    auto land = clock->tween(banner, kBannerSeconds, engine::transitions::easeIn);
    land->scaleTo(1).animate("y", kBannerY);
}

void SettleAccounts::showStar() {
    const std::weak_ptr<GameObject> self = weak_from_this();
    // leave_ belongs to the overlay, so a strong reference captured here would keep the overlay
    // alive through its own member.
    leave_ = [self] {
        if (auto overlay = std::static_pointer_cast<SettleAccounts>(self.lock())) overlay->goFinish();
    };
    if (gameResult == 1) {
        if (BattleState::shake) BattleState::shake();
        const auto& record = UserData::pathMissionData;
        // A missing record counts as 0 stars, and the clamp keeps the count within the five
        // places. A lost battle does not touch starAmount.
        starAmount = record ? std::clamp(engine::jint32(*record, "star_count"), 0, 5) : 0;
        for (int i = 0; i < 5; ++i) {
            const auto& place = kStarPlaces[i];
            // Places fill in table order, from the outside in: 3 stars light both outer places and
            // the inner left one, and the centre lights only at 5.
            if (i < starAmount) placed("bg_zhandouxingxing", place.x, place.y, place.full);
            else placed("bg_zhandouxingxingditu", place.x, place.y, place.empty);
        }
    }
    leaveLater(DELAY_TIME);
}

// The award is drawn only for a society fight with a usable record. In other cases nothing is
// added, but the way out is still set.
void SettleAccounts::showScore() {
    if (gameResult == 1 && BattleState::shake) BattleState::shake();
    const auto& record = UserData::pathMissionData;
    if (SocietyData::checkFightStatus && record && record->is_object()) {
        const engine::Json& items = engine::jget(*record, "items");
        const int score = engine::jint32(items, "master_addscore");
        const std::string slave = engine::jstr(items, "slave");
        // The text "0" means no slave, just as an empty one does.
        const bool hasSlave = !slave.empty() && slave != "0";
        // A score without a slave stands in the middle between the two places.
        const float scoreX = hasSlave ? kScoreX : (kScoreX + kSlaveX) / 2;
        if (score > 0) {
            placed("gb_huodejifen", scoreX, kAwardY, 1);
            // The text box is 200 wide and starts 100 left of the picture's middle, so the centred
            // number stands under it.
            Misc::creatText(container, std::to_string(score), scoreX - 100, kAwardY + 64, 22, 0xFFFFFF, 200, 33, "center");
        }
        if (hasSlave) {
            placed("bg_huodenuli", kSlaveX, kAwardY, 1);
            Misc::creatText(container, slave, kSlaveX - 100, kAwardY + 64, 22, 0xFFFFFF, 200, 33, "center");
        }
    }
    const std::weak_ptr<GameObject> self = weak_from_this();
    leave_ = [self] {
        if (auto overlay = std::static_pointer_cast<SettleAccounts>(self.lock())) overlay->goSocietyList();
    };
    leaveLater(kFightDelay);
}

// Called after leave_ is set, since the delayed call does nothing while it is empty.
void SettleAccounts::leaveLater(double seconds) {
    auto* clock = BattleScreen::frameClock();
    if (!clock) return;
    pending_ = clock->delayCall([weak = std::weak_ptr<GameObject>(weak_from_this())] {
        auto self = std::static_pointer_cast<SettleAccounts>(weak.lock());
        if (!self || self->isReleased() || !self->leave_) return;
        self->pending_.reset();
        // The exits set leave_ to null, which would destroy the function while it is still
        // running; the copy keeps it alive until it returns.
        auto leave = self->leave_;
        leave();
    }, seconds);
}

// Can be called repeatedly: an empty handle returns at once, and when the clock is already gone
// only the handle is dropped.
void SettleAccounts::cancelPending() {
    if (!pending_) return;
    if (auto* clock = BattleScreen::frameClock()) clock->remove(pending_.get());
    pending_.reset();
}

void SettleAccounts::goFinish() {
    cancelPending();
    // Emptying leave_ along with the timer keeps a second tap from leaving twice.
    leave_ = nullptr;
    MainData::gStatus = R::STATE_SCREEN_HOME;
    MainData::setWStatus(R::WINDOW_STATUS_FIGHTFINISH);
}

void SettleAccounts::goSocietyList() {
    cancelPending();
    leave_ = nullptr;
    MainData::gStatus = R::STATE_SCREEN_HOME;
    // The same flag that let showScore() draw an award picks the list to return to.
    if (SocietyData::checkFightStatus) {
        TaskCheck::newbie_society_battle();
        MainData::setWStatus(R::STATE_SOCIETYLIST);
    } else {
        TaskCheck::newbie_challenge_join();
        MainData::setWStatus(R::STATE_CHALLENGELIST);
    }
}

int SettleAccounts::update() {
    if (leave_ && MainData::touchPhase == "ended" && MainData::touch) {
        const auto target = MainData::touch->targetObject();
        if (target && target->name() == name) {
            // Copied for the same reason as in leaveLater(): the call empties leave_.
            auto leave = leave_;
            leave();
        }
    }
    return GameObject::update();
}

void SettleAccounts::dispose() {
    cancelPending();
    leave_ = nullptr;
    GameScreen::dispose();
}

/*
 * Shows the stoves of one chosen friend and lets the user fire or steal from the stove held in
 * FurnaceData::currentStove. Entering the stage draws the page with both actions blocked and asks
 * for the friends. Their arrival builds the carousel and chooses the first friend, and each choice
 * ends in showStoves or noStove, which replace or remove the stove slider. Fire and steal check
 * their conditions, send a request and then update the stove, the user's stock and the slider's
 * texts locally. Each path that has set MainData::isTimeDelayed must end in release(), or later
 * taps are ignored.
 */
#include "ui/screens/homescreen/furnaces/FurnaceFriend.h"

#include <cmath>

#include "data/FriendData.h"
#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/furnaces/FurnaceSlip.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kSlipY = 699;
constexpr int kStealHintMs = 1200;

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_FURNACEFRIEND, name); }

// A plain function without captures, so it still works after the window is gone and can be handed
// over directly as a callback.
void release() { MainData::isTimeDelayed = false; }

int fireGold() {
    const auto& model = SystemData::systemDataModel;
    if (!model) return 0;
    const double v = engine::asNum(engine::jget(model->furnace, "fire_gold"), 0);
    // Converting NaN or infinity to int is undefined, so such a value counts as 0. A fraction is
    // cut off: 50.9 gives 50.
    return std::isfinite(v) ? static_cast<int>(std::trunc(v)) : 0;
}

// Points into UserData's own list without copying it, so the pointer is fetched anew in each
// method and not kept across requests. Null means that no list is there.
const std::vector<std::shared_ptr<FriendModel>>* friends() {
    return UserData::friendData ? &*UserData::friendData : nullptr;
}

}  // namespace

FurnaceFriend::FurnaceFriend() = default;

void FurnaceFriend::onAddedToStage() {
    setY();
    _this = std::static_pointer_cast<FurnaceFriend>(shared_from_this());
    // The stove of an earlier screen is dropped, so addFire and steal have nothing to act on until
    // a stove of this window is current.
    FurnaceData::currentStove.reset();
    Misc::hideHomeBtn(container);
    release();
    // Read once for the whole stay. fireAnswered falls back on it when the answer carries no new
    // times.
    fire_minus_time = FurnaceData::fireMinusTime();
    drawUI(R::UI_FURNACE_BG, item(R::UI_FURNACE_BG));
    drawUI(R::PAGE_FURNACEFRIEND, item(R::PAGE_FURNACEFRIEND));
    if (auto tab = drawBtn(R::PAGE_FURNACEMY, item(R::PAGE_FURNACEMY)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_FURNACEMY); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_HOME); };
    // The handlers belong to buttons this window owns, so a strong pointer in them would keep the
    // window alive in a cycle. Requests use the same weak pointer and find out on their answer
    // whether the window still exists.
    std::weak_ptr<FurnaceFriend> self = std::static_pointer_cast<FurnaceFriend>(shared_from_this());
    fire_.button = drawBtn(R::UI_FURNACE_FIRE, item(R::UI_FURNACE_FIRE));
    if (fire_.button)
        fire_.button->clickHandler = [self] {
            if (auto w = self.lock()) w->addFire();
        };
    steal_.button = drawBtn(R::UI_STEAL_FURNACE_MEDICINE, item(R::UI_STEAL_FURNACE_MEDICINE));
    if (steal_.button)
        steal_.button->clickHandler = [self] {
            if (auto w = self.lock()) w->steal();
        };
    // Both actions start blocked, but only steal is grey; fire turns grey once it is known that
    // there is nothing to fire.
    steal_.set(false, true);
    fire_.set(false, false);
    FriendData::getFriends([self] {
        auto w = self.lock();
        if (w && !w->isReleased()) w->friendsLoaded();
    });
}

void FurnaceFriend::friendsLoaded() {
    loaded_ = true;
    FurnaceData::getMaterialElixir();
    FurnaceData::getFurnace();
    const auto* list = friends();
    if (!list || list->empty()) {
        fire_.set(false, true);
        emptyText_ = Misc::creatText(container, Misc::lang("not_friend"), 60, 240, 20, 0xFFFFFF, 520, 30);
        return;
    }
    // The slider is built anew for each friend and would land above the carousel if both shared a
    // parent. Two fixed layers keep the carousel on top.
    lower_ = engine::Sprite::create();
    upper_ = engine::Sprite::create();
    container->addChild(lower_);
    container->addChild(upper_);
    std::weak_ptr<FurnaceFriend> self = std::static_pointer_cast<FurnaceFriend>(shared_from_this());
    slip_ = FurnaceSlip::create(*list, [self](int index) {
        if (auto w = self.lock(); w && !w->isReleased()) w->friendChoice(index);
    });
    slip_->container->setY(kSlipY);
    upper_->addChild(slip_->container);
    childrens.put(slip_->name, slip_);
    // prevFriendId starts at 99, so index 0 is not mistaken for a repeated choice here.
    friendChoice(0);
}

// ---- the friend choice

void FurnaceFriend::friendChoice(int index) {
    const auto* list = friends();
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return;
    // A repeated choice leaves before the lock is touched and fetches nothing; it only repeats the
    // hint for a friend without stoves.
    if (index == prevFriendId) {
        if (!friend_ || !friend_->stoveArr || friend_->stoveArr->empty()) {
            steal_.set(false, true);
            Misc::showHint(std::string(kNoStove));
        }
        return;
    }
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    prevFriendId = index;
    friend_ = (*list)[static_cast<size_t>(index)];
    if (!friend_) return noStove();
    // Stoves fetched earlier are shown from the friend's record without a request, with the local
    // changes made by fireAnswered and stolen.
    if (friend_->stoveArr) return showStoves();
    std::weak_ptr<FurnaceFriend> self = std::static_pointer_cast<FurnaceFriend>(shared_from_this());
    // Kept by the callback to compare with friend_ when the answer arrives.
    const auto chosen = friend_;
    FurnaceData::getFriendStove({{"user_id", friend_->user_id}}, friend_, [self, chosen] {
        auto w = self.lock();
        if (!w || w->isReleased()) return release();
        // The answer of a friend no longer on show changes nothing here.
        if (w->friend_ != chosen) return release();
        w->showStoves();
    });
}

// The common end for a null friend and for an absent or empty stove list. It also frees the lock
// taken by friendChoice.
void FurnaceFriend::noStove() {
    steal_.set(false, true);
    Misc::showHint(std::string(kNoStove));
    fire_.set(false, true);
    dropSlider();
    FurnaceData::currentStove.reset();
    release();
}

void FurnaceFriend::dropSlider() {
    if (!furnaceListItem) return;
    // The local pointer keeps the slider alive until dispose() returns, even after childrens has
    // let go of it, while the member is already empty for whoever looks at it meanwhile.
    auto slider = std::move(furnaceListItem);
    furnaceListItem.reset();
    slider->die = true;
    childrens.remove(slider->name);
    slider->dispose();
}

void FurnaceFriend::showStoves() {
    // An empty list is shown as no list: a friend without stoves.
    if (!friend_ || !friend_->stoveArr || friend_->stoveArr->empty()) return noStove();
    // The old slider goes before the new one is registered, so the removal by name cannot hit the
    // new entry.
    dropSlider();
    furnaceListItem = std::make_shared<FurnaceMyStoveList>(*friend_->stoveArr, false, false,
                                                           std::static_pointer_cast<FurnaceFriend>(shared_from_this()));
    lower_->addChild(furnaceListItem->container);
    childrens.put(furnaceListItem->name, furnaceListItem);
    release();
}

// ---- switches

void FurnaceFriend::btnEnabled() { steal_.set(false, true); }
// Of the four host calls, btnOpen and addFireOpen free their button, while btnEnabled and
// addFireBtnColse block and grey theirs.
void FurnaceFriend::btnOpen() { steal_.set(true, false); }
void FurnaceFriend::addFireBtnColse() { fire_.set(false, true); }
void FurnaceFriend::addFireOpen() { fire_.set(true, false); }

// ---- fire

void FurnaceFriend::addFire() {
    const auto* list = friends();
    if (!isAddFire || !list || list->empty() || !FurnaceData::currentStove) return;
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    if (const auto refusal = FurnaceData::fireRefusal(); !refusal.empty()) {
        Misc::showHint(std::string(refusal));
        return release();
    }
    // Read once and captured, so the price shown, the price compared with the gold and the price
    // deducted are the same even if the system data changes meanwhile.
    const int price = fireGold();
    std::weak_ptr<FurnaceFriend> self = std::static_pointer_cast<FurnaceFriend>(shared_from_this());
    Misc::showSelectWindows(
        StringUtil::replaceFirst(Misc::lang("furnace_fire_friend_pay"), "{gold}", std::to_string(price)) + "\n" +
            Misc::lang("is_continue"),
        [self, price] {
            // The gold is compared on confirmation, so a balance that changed while the prompt was
            // open counts. Exactly the price is enough.
            if (UserData::userInfo.gold() < price) {
                Misc::showHint(Misc::lang("not_enough_gold"));
                return release();
            }
            FurnaceData::addFire([self, price] {
                auto w = self.lock();
                if (!w || w->isReleased()) return release();
                w->fireAnswered(price);
            });
        },
        &release);
}

void FurnaceFriend::fireAnswered(int price) {
    const auto stove = FurnaceData::currentStove;
    if (!stove) return release();
    Misc::showHint("注火成功");
    // A positive count means that the answer brought new values, which replace the stove's own.
    // They are zeroed after use, so the next answer without values takes the other branch.
    if (FurnaceData::addFire_fire > 0) {
        stove->fire = FurnaceData::addFire_fire;
        stove->time = FurnaceData::addFire_time;
        FurnaceData::addFire_fire = 0;
        FurnaceData::addFire_time = 0;
    } else {
        stove->time -= fire_minus_time;
        // The same minutes are taken off in milliseconds: 30 minutes are 1,800,000. The cast makes
        // the product a double, as in int it would overflow from 35,792 minutes on.
        stove->getElixirTime -= static_cast<double>(fire_minus_time) * 60 * 1000;
        stove->fire += 1;
    }
    UserInfo& info = UserData::userInfo;
    info.setGold(info.gold() - price);
    if (furnaceListItem) {
        if (furnaceListItem->fireNumText)
            furnaceListItem->fireNumText->setText(Misc::lang("add_fire_count") + ":" + std::to_string(stove->fire));
        // Called after the stove's times have changed, so that the slider works from the new ones.
        furnaceListItem->getStoveTime();
    }
    release();
}

// ---- steal

void FurnaceFriend::steal() {
    if (!isClick || !friends() || !FurnaceData::currentStove) return;
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const auto stove = FurnaceData::currentStove;
    struct Refusal {
        bool MyStoveModel::*flag;
        std::string_view hint;
    };
    // The order decides which hint appears when several flags are set: a stove with both steal_yet
    // and elixir_is_token gives the first.
    static constexpr Refusal kRefusals[] = {
        {&MyStoveModel::steal_yet, "steal_yet"},
        {&MyStoveModel::elixir_is_token, "elixir_is_token"},
        {&MyStoveModel::elixir_enough, "elixir_enough"},
    };
    for (const auto& r : kRefusals) {
        if (!((*stove).*r.flag)) continue;
        Misc::showHint(Misc::lang(r.hint));
        return release();
    }
    if (FurnaceData::getNeedSmeltTime() > 0) {
        Misc::showHint("时间未到,正在炼制中");
        return release();
    }
    // loss counts the elixirs already taken, so with 10 brewed and a loss of 10 nothing is left
    // and no request is sent.
    if (stove->loss >= stove->elixir_count) {
        Misc::showHint("没有丹药可盗取");
        return release();
    }
    std::weak_ptr<FurnaceFriend> self = std::static_pointer_cast<FurnaceFriend>(shared_from_this());
    FurnaceData::getElixir([self] {
        auto w = self.lock();
        if (!w || w->isReleased()) return release();
        w->stolen();
    });
}

void FurnaceFriend::stolen() {
    const auto stove = FurnaceData::currentStove;
    if (!stove) return release();
    const int n = FurnaceData::getElixirCount;
    // Must precede the text, which shows what is left: 20 brewed, a loss of 5 and 3 stolen now
    // give 12/20.
    stove->loss += n;
    if (furnaceListItem && furnaceListItem->elixirNumText)
        furnaceListItem->elixirNumText->setText(Misc::lang("elixir_num") + ":" +
                                                std::to_string(stove->elixir_count - stove->loss) + "/" +
                                                std::to_string(stove->elixir_count));
    Misc::addFurnaceElixir(stove->elixir_code, n);
    Misc::showHint("盗取" + std::to_string(n) + "个" + Misc::getElixirCname(stove->elixir_code), nullptr, {}, 0, 0,
                   kStealHintMs);
    release();
}

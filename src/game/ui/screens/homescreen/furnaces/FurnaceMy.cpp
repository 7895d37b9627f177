/*
 * Drives the window of the player's own stoves, from its loads to the changes each answer makes to
 * the shared data. Joining the stage draws the buttons, switches both stove actions off and starts
 * a chain of loads whose last step builds the slider. A tap on fire or collect takes a global
 * latch, passes its refusal checks and then sends a request about FurnaceData::currentStove. The
 * answer is written straight into that stove and the UserData lists, after which the slider is
 * refreshed or rebuilt. Every way out of a fire or collect action has to free the latch, or later
 * taps are ignored.
 */
#include "ui/screens/homescreen/furnaces/FurnaceMy.h"

#include <algorithm>

#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/ShopData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "utils/StringUtil.h"

namespace {

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_FURNACEMY, name); }

void release() { MainData::isTimeDelayed = false; }

// The price comes from the system data's furnace settings and is 0 while that data has not been
// loaded.
int fireMoney() {
    const auto& model = SystemData::systemDataModel;
    return model ? static_cast<int>(engine::jint32(model->furnace, "fire_money")) : 0;
}

// Wraps a step so that it runs only while its window is alive and not released. The callback holds
// the window weakly, so a pending request does not keep a closed window alive; the locked pointer
// keeps it alive for the length of the step. A skipped step does nothing at all, so this does not
// suit callbacks that must free the latch.
template <class Window, class Step>
auto weakStep(const std::shared_ptr<Window>& window, Step step) {
    std::weak_ptr<GameObject> self = window;
    return [self, step] {
        auto w = std::static_pointer_cast<Window>(self.lock());
        if (!w || w->isReleased()) return;
        step(*w);
    };
}

}  // namespace

FurnaceMy::FurnaceMy() = default;

void FurnaceMy::onAddedToStage() {
    setY();
    // Must be set before the slider is built: the slider is given no host and finds this window
    // through _this to switch its buttons.
    _this = std::static_pointer_cast<FurnaceMy>(shared_from_this());
    // The latch is global, so one left set elsewhere would make both stove actions ignore their
    // taps here.
    release();
    Misc::hideHomeBtn(container);
    drawUI(R::UI_FURNACE_BG, item(R::UI_FURNACE_BG));
    drawUI(R::PAGE_FURNACEMY, item(R::PAGE_FURNACEMY));
    if (auto tab = drawBtn(R::PAGE_FURNACEFRIEND, item(R::PAGE_FURNACEFRIEND)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_FURNACEFRIEND); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_HOME); };
    auto self = std::static_pointer_cast<FurnaceMy>(shared_from_this());
    if (auto create = drawBtn(R::UI_NEW_FURNACE, item(R::UI_NEW_FURNACE)))
        create->clickHandler = weakStep(self, [](FurnaceMy& w) { w.goFurnaceCreate(); });
    fire_.button = drawBtn(R::UI_FURNACE_FIRE, item(R::UI_FURNACE_FIRE));
    if (fire_.button) fire_.button->clickHandler = weakStep(self, [](FurnaceMy& w) { w.addFire(); });
    collect_.button = drawBtn(R::UI_GET_FURNACE_MEDICINE, item(R::UI_GET_FURNACE_MEDICINE));
    if (collect_.button) collect_.button->clickHandler = weakStep(self, [](FurnaceMy& w) { w.getElixir(); });
    // Neither action can be used until the loads are through; showStoves and the slider switch
    // them afterwards.
    collect_.set(false, true);
    fire_.set(false, false);
    load();
}

// Each load starts in the answer to the one before, and each link locks the window again, so
// closing it ends the chain at the next answer. showStoves comes last because it needs the results
// of them all.
void FurnaceMy::load() {
    auto self = std::static_pointer_cast<FurnaceMy>(shared_from_this());
    FurnaceData::getMyStove(weakStep(self, [](FurnaceMy& w) {
        SocietyData::getSlaveData(weakStep(std::static_pointer_cast<FurnaceMy>(w.shared_from_this()), [](FurnaceMy& w) {
            ShopData::getShopInfo(weakStep(std::static_pointer_cast<FurnaceMy>(w.shared_from_this()), [](FurnaceMy& w) {
                // Kept in a variable because two paths lead to it: the warehouse answer, or a
                // direct call when the warehouse is already there.
                auto vit = weakStep(std::static_pointer_cast<FurnaceMy>(w.shared_from_this()), [](FurnaceMy& w) {
                    VitData::initVitBaseData(weakStep(std::static_pointer_cast<FurnaceMy>(w.shared_from_this()),
                                                      [](FurnaceMy& w) { w.showStoves(); }));
                });
                if (!PrisonerData::isLoaderUserWarehouse || !UserData::userWarehouseDatas)
                    PrisonerData::userWarehouseData(vit);
                else
                    vit();
            }));
        }));
    }));
}

void FurnaceMy::showStoves() {
    FurnaceData::getMaterialElixir();
    FurnaceData::getFurnace();
    // Kept for fireAnswered, which takes it off the stove's time when the answer brings no figures
    // of its own.
    fireMinus_ = FurnaceData::fireMinusTime();
    loaded_ = true;
    const bool any = UserData::myStoveData && !UserData::myStoveData->empty();
    if (!any) {
        emptyText_ = Misc::creatText(container, std::string(kNoStove), 0, 440, 30, 0xFFFFFF, 640, 44, "center");
        fire_.set(false, true);
        return;
    }
    buildSlider();
    // Tappable even when the first stove has finished; the time check refuses it then.
    fire_.enable(true);
}

// The slider copies the stove list when it is made, so a changed list needs a new slider. With no
// stoves left slider_ stays null, which fireAnswered checks for.
void FurnaceMy::buildSlider() {
    if (slider_) {
        removeChild(slider_);
        slider_.reset();
    }
    if (!UserData::myStoveData || UserData::myStoveData->empty()) return;
    slider_ = std::make_shared<FurnaceMyStoveList>(*UserData::myStoveData, false, true);
    addChild(slider_);
}

// ---- switches

void FurnaceMy::btnEnabled() { collect_.set(false, true); }
void FurnaceMy::btnOpen() { collect_.set(true, false); }
void FurnaceMy::addFireBtnColse() { fire_.set(false, true); }
void FurnaceMy::addFireOpen() { fire_.set(true, false); }

// ---- fire

void FurnaceMy::addFire() {
    // Returns without a release: a set latch belongs to an earlier tap that is still waiting for
    // its answer.
    if (!fireOn_ || MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    if (!UserData::myStoveData || UserData::myStoveData->empty() || !FurnaceData::currentStove) {
        Misc::showHint("没有创建丹炉");
        return release();
    }
    if (const auto refusal = FurnaceData::fireRefusal(); !refusal.empty()) {
        Misc::showHint(std::string(refusal));
        return release();
    }
    const int price = fireMoney();
    auto self = std::static_pointer_cast<FurnaceMy>(shared_from_this());
    Misc::showSelectWindows(
        StringUtil::replaceFirst(Misc::lang("furnace_fire_pay"), "{money}", std::to_string(price)) + "\n" +
            Misc::lang("is_continue"),
        [self = std::weak_ptr<FurnaceMy>(self), price] {
            // The balance is checked on confirmation, against the same price the dialog showed.
            if (UserData::userInfo.money() < price) {
                Misc::showPayMoneyDialog(
                    Misc::lang(R::NOT_ENOUGH_MONEY),
                    [] {
                        release();
                        Misc::goRecharge();
                    },
                    &release);
                return release();
            }
            // The latch is freed even when the window has gone, since other windows share it;
            // weakStep would skip that.
            FurnaceData::addFire([self] {
                auto w = self.lock();
                if (!w || w->isReleased()) return release();
                w->fireAnswered();
            });
        },
        &release);
}

// Takes the new fire count and time from the answer if it brought them, else works them out here.
// Without figures, a stove at fire 2 and time 90 with fireMinus_ 10 goes to fire 3 and time 80.
void FurnaceMy::fireAnswered() {
    const auto stove = FurnaceData::currentStove;
    if (!stove) return release();
    if (FurnaceData::addFire_fire > 0) {
        stove->fire = FurnaceData::addFire_fire;
        stove->time = FurnaceData::addFire_time;
        // Cleared so that the next answer without figures is not mistaken for this one.
        FurnaceData::addFire_fire = 0;
        FurnaceData::addFire_time = 0;
    } else {
        Misc::showHint("注火成功");
        stove->fire += 1;
        stove->time -= fireMinus_;
    }
    // Minutes to milliseconds: 80 becomes 4,800,000. The cast comes first so that the product is
    // worked out in double; a 32-bit int would overflow from 35,792 minutes.
    stove->getElixirTime = static_cast<double>(stove->time) * 60 * 1000;
    UserInfo& info = UserData::userInfo;
    info.setMoney(info.money() - fireMoney());
    if (!slider_) return release();
    if (slider_->fireNumText) slider_->fireNumText->setText(Misc::lang("add_fire_count") + ":" + std::to_string(stove->fire));
    slider_->getStoveTime();
    // With the event list open the latch passes to getEventAddFire, which frees it once the events
    // are in.
    if (slider_->isOpenEvent)
        slider_->getEventAddFire();
    else
        release();
}

// ---- collect

void FurnaceMy::getElixir() {
    if (!collectOn_ || MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    if (!UserData::myStoveData || UserData::myStoveData->empty() || !FurnaceData::currentStove) {
        Misc::showHint("没有创建丹炉");
        return release();
    }
    if (FurnaceData::getNeedSmeltTime() > 0) {
        Misc::showHint("时间未到");
        return release();
    }
    std::weak_ptr<FurnaceMy> self = std::static_pointer_cast<FurnaceMy>(shared_from_this());
    FurnaceData::getElixir([self] {
        auto w = self.lock();
        if (!w || w->isReleased()) return release();
        w->collected();
    });
}

void FurnaceMy::collected() {
    // A copy of the pointer, so the stove outlives its removal from the list and the reset of
    // currentStove below.
    const auto stove = FurnaceData::currentStove;
    if (!stove) return release();
    const int n = FurnaceData::getElixirCount;
    const std::string product = Misc::getElixirCname(stove->elixir_code);
    Misc::showHint("收取" + std::to_string(n) + "个" + product, nullptr, {}, 0, 0, 1200);
    Misc::addFurnaceElixir(stove->elixir_code, n);
    if (UserData::societySlaveData) {
        // Sets each slave of this stove to status 0 in the loaded relations, with no new fetch;
        // ids without a row are passed over.
        for (int id : stove->slave) {
            for (const auto& row : *UserData::societySlaveData) {
                if (row && row->slave_id == id) {
                    row->status = 0;
                    break;
                }
            }
        }
    }
    if (UserData::myStoveData) {
        auto& list = *UserData::myStoveData;
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s && s->id == stove->id; });
        if (it != list.end()) list.erase(it);
    }
    // Has to come before buildSlider, whose first page sets currentStove again. With no stoves
    // left it stays null, and fire and collect then refuse.
    FurnaceData::currentStove.reset();
    buildSlider();
    release();
    // With no slider left, nothing else would switch collect off.
    if (!UserData::myStoveData || UserData::myStoveData->empty()) collect_.set(false, true);
}

// ---- new stove

void FurnaceMy::goFurnaceCreate() {
    const size_t count = UserData::myStoveData ? UserData::myStoveData->size() : 0;
    // The fixed limit is checked first, since no purchase can lift it; the player's own limit
    // comes last.
    if (count >= static_cast<size_t>(FurnaceData::kMaxStoves)) {
        Misc::showHint(Misc::lang("您已创建所有丹炉，不能再创建"));
        return;
    }
    if (!Misc::isHaveSlave()) {
        Misc::showSelectWindows(Misc::lang("not_slave"), [] { MainData::setWStatus(R::STATE_SOCIETYLIST); });
        return;
    }
    // Counts the stove about to be made: with 2 stoves and a furnace_max of 2, 3 > 2 leads to the
    // shop step, while a furnace_max of 3 goes straight to the create window.
    if (static_cast<int>(count) + 1 > UserData::userInfo.furnace_max) {
        ShopData::furnaceMax([] { MainData::setWStatus(R::STATE_FURNACECREATE); }, Misc::lang("furnace_not_enough"));
        release();
        return;
    }
    MainData::setWStatus(R::STATE_FURNACECREATE);
}

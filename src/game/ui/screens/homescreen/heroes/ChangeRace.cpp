/*
 * Builds the race picker when the window reaches the stage, then carries a change through a chain
 * of steps: a tap stores the race and moves the mark, the button asks, the answer checks the
 * money, the request goes out, and the success message updates the local user record. Callbacks
 * that need the window hold it weakly and do nothing for it once it has gone. The races, their
 * pictures, boxes and actions share one index order, and boxOf maps a race name onto it.
 */
#include "ui/screens/homescreen/heroes/ChangeRace.h"

#include <algorithm>

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

// The layout is static and outlives each window, so the registry gets a function that drops it.
// The constant is there to make this call run during static initialisation.
const bool kChangeRaceFresh = ResetRegistry::atFresh("ChangeRace", [] { ChangeRace::layoutInfo.reset(); });

constexpr std::string_view kPriceCode = "change_race";
constexpr std::string_view kUseMoney = "tx_usemoney";
constexpr std::string_view kBarCap = "bg_blacklong";
constexpr std::string_view kBarMiddle = "bg_blacklong2";
constexpr float kBarWidth = 300;
// The bar is drawn from the label's x minus this gap minus the cap's width: a label at 100 with a
// cap 20 wide gives 100 - 21 - 20 = 59.
constexpr float kBarGap = 21;
constexpr float kPriceGap = 10, kPriceWidth = 140;

// The races in the order of their boxes.
constexpr std::string_view kRaces[] = {R::UI_SHOW_HUMAN, R::UI_SHOW_MONSTER, R::UI_SHOW_GOD};
constexpr std::string_view kRacePictures[] = {R::UI_RACE_HUMAN, R::UI_RACE_MONSTER, R::UI_RACE_GOD};

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_CHANGERACE, name); }

// A plain function, so that it can be called directly and also be handed to both dialogs as their
// cancel action.
void releaseLatch() { MainData::isTimeDelayed = false; }

// The box of a race: human, monster, and god for any other value.
size_t boxOf(std::string_view race) {
    if (race == R::UI_SHOW_HUMAN) return 0;
    if (race == R::UI_SHOW_MONSTER) return 1;
    // The fallback keeps the result within 0 to 2, so select can index the boxes without a range
    // check.
    return 2;
}

}  // namespace

// The tests mirror boxOf, so the name in a message and the box under the mark agree for an unknown
// race too.
std::string ChangeRace::getCName(std::string_view race) {
    if (race == R::UI_SHOW_HUMAN) return Misc::lang("humam_race");
    if (race == R::UI_SHOW_MONSTER) return Misc::lang("monster_race");
    return Misc::lang("god_race");
}

// The boxes must be made before the mark is placed and before the zones are laid, because both
// take their positions from them. The latch is freed first, so one left held earlier cannot block
// the change button.
void ChangeRace::onAddedToStage() {
    releaseLatch();
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_CHANGERACE);
    changeRacName = UserData::userInfo.race;
    buyInfo = Misc::getMoney(kPriceCode);
    // The handlers capture this weak pointer, so a button does not keep its own window alive.
    std::weak_ptr<GameObject> self = weak_from_this();
    auto window = [self] { return std::static_pointer_cast<ChangeRace>(self.lock()); };

    auto change = drawBtn(R::UI_TX_CHANGERACE, item(R::UI_TX_CHANGERACE));
    change->clickHandler = [window] {
        if (auto w = window()) w->changeRaceClick();
    };
    for (const std::string_view picture : kRacePictures) drawUI(picture, item(picture));

    const auto boxItem = item(R::UI_ICON_SELECTPIC);
    // Each box is shifted by the item's dx and dy from the one before: x 100 with dx 200 gives
    // 100, 300 and 500.
    for (size_t i = 0; i < std::size(kRaces); ++i) {
        auto box = draw(R::UI_ICON_SELECTPIC, boxItem ? boxItem->assets : std::string(R::ATLAS_UI_1));
        if (box && boxItem)
            box->setPosition(static_cast<float>(boxItem->x + boxItem->dx * static_cast<double>(i)),
                             static_cast<float>(boxItem->y + boxItem->dy * static_cast<double>(i)));
        boxes_[i] = box;
    }

    // The price line lies on a dark bar that reaches a little past it on both sides.
    if (const auto at = item(kUseMoney)) {
        // Both pictures are loaded only to be measured. Half the height difference centres the bar
        // on the label: a label 40 high and a cap 30 high move it down by 5.
        const auto cap = Misc::getImage(kBarCap, R::ATLAS_UI_1);
        const auto probe = Misc::getImage(kUseMoney, at->assets);
        Misc::draw_fragment(kBarCap, kBarMiddle, R::ATLAS_UI_1, container,
                            static_cast<float>(at->x) - kBarGap - cap->width(),
                            static_cast<float>(at->y) + (probe->height() - cap->height()) / 2, kBarWidth);
    }
    const auto useMoney = drawUI(kUseMoney, item(kUseMoney));
    priceText_ = Misc::creatText(container, buyInfo ? std::to_string(buyInfo->money) : "",
                                 useMoney->x() + useMoney->width() + kPriceGap, useMoney->y(), R::FONT_SIZE_25,
                                 R::FONT_COLOR_YELLOW, kPriceWidth, useMoney->height());
    if (priceText_) priceText_->setVAlign(engine::VAlign::Center);

    auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK));
    back->clickHandler = [window] {
        if (auto w = window()) w->onBack();
    };

    selectIcon = draw(R::UI_ICON_SELECTICON, boxItem ? boxItem->assets : std::string(R::ATLAS_UI_1));
    select(changeRacName);

    // A square zone over each box.
    using Select = void (ChangeRace::*)(const std::string&);
    const Select actions[] = {&ChangeRace::selectHuman, &ChangeRace::selectMonster, &ChangeRace::selectGod};
    auto self_ = std::static_pointer_cast<GameObject>(shared_from_this());
    for (size_t i = 0; i < std::size(kRaces); ++i) {
        const auto& box = boxes_[i];
        if (!box) continue;
        // The zone is centred on the box whatever the picture's size: a box at x 100, 40 wide, has
        // its centre at 120, so the 80 wide zone runs from 80 to 160.
        const float cx = box->x() + box->width() / 2, cy = box->y() + box->height() / 2;
        const Select action = actions[i];
        EquipSelectBtn::create(
            std::string(kRaces[i]), self_,
            [window, action](const std::string& zone) {
                if (auto w = window()) ((*w).*action)(zone);
            },
            static_cast<int>(cx) - clickRange / 2, static_cast<int>(cy) - clickRange / 2, clickRange, clickRange);
    }
}

// The race is stored before the pictures are checked, so the choice holds even when the mark or
// the box could not be drawn.
void ChangeRace::select(const std::string& race) {
    changeRacName = race;
    const auto& box = boxes_[boxOf(race)];
    if (!selectIcon || !box) return;
    selectIcon->setPosition(box->x() + (box->width() - selectIcon->width()) / 2,
                            box->y() + (box->height() - selectIcon->height()) / 2);
}

// Each zone is created with its race as its name, so the name passed in is already the value to
// store.
void ChangeRace::selectHuman(const std::string& zone) { select(zone); }
void ChangeRace::selectMonster(const std::string& zone) { select(zone); }
void ChangeRace::selectGod(const std::string& zone) { select(zone); }

void ChangeRace::changeRaceClick() {
    // Without the offer there is no price to ask.
    if (!buyInfo) return;
    if (MainData::isTimeDelayed) return;
    // Taken before the comparison and the question, so a second tap cannot open another dialog.
    // From here each way out must free the latch or pass it on.
    MainData::isTimeDelayed = true;
    if (changeRacName == UserData::userInfo.race) {
        Misc::showHint(StringUtil::replaceFirst(Misc::lang("current_race"), "{race}", getCName(changeRacName)));
        releaseLatch();
        return;
    }
    std::weak_ptr<GameObject> self = weak_from_this();
    Misc::showSelectWindows(
        StringUtil::replaceFirst(Misc::lang("change_race_needmoney"), "{money}", std::to_string(buyInfo->money)) +
            "\n" + Misc::lang("ischange_race"),
        [self] {
            auto window = std::static_pointer_cast<ChangeRace>(self.lock());
            // With the window gone isChange cannot run, so the latch has to be freed here or it
            // would stay held.
            if (!window) return releaseLatch();
            window->isChange();
        },
        &releaseLatch);
}

void ChangeRace::isChange() {
    if (!buyInfo) return releaseLatch();
    // Money equal to the price is enough: 100 against a price of 100 goes on to the request.
    if (UserData::userInfo.money() < buyInfo->money) {
        // The recharge window opens with the latch free.
        Misc::showPayMoneyDialog(
            Misc::lang("not_enough_money"),
            [] {
                releaseLatch();
                Misc::goRecharge();
            },
            &releaseLatch);
        return;
    }
    toChangeRace();
}

void ChangeRace::toChangeRace() {
    // Race and price are copied at sending, because a tap on a box can still change the choice
    // while the request is under way.
    const std::string oldRace = UserData::userInfo.race;
    const std::string newRace = changeRacName;
    const int price = buyInfo ? buyInfo->money : 0;
    DataBridge::changeRace({{"race", newRace}}, [oldRace, newRace, price](const URLRequestOperation&) {
        changeSuccess(oldRace, newRace, price);
    });
}

void ChangeRace::changeSuccess(const std::string& oldRace, const std::string& newRace, int price) {
    const std::string message = StringUtil::replaceFirst(
        StringUtil::replaceFirst(Misc::lang("race_change"), "{oldRace}", getCName(oldRace)), "{newRace}",
        getCName(newRace));
    Misc::showConfirmationDialog(message + "!", [newRace, price] {
        UserInfo& info = UserData::userInfo;
        info.race = newRace;
        // The price is taken from the balance at the moment of the OK, so a change of money made
        // since the request is kept.
        info.setMoney(info.money() - price);
        releaseLatch();
    });
}

void ChangeRace::onBack() {
    if (MainData::wStatus() != R::WINDOW_STATUS_SHOP) MainData::setWStatus(R::WINDOW_STATUS_SHOP);
}

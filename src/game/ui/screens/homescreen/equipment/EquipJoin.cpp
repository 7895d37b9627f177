/*
 * Turns the selection left by the bag into a priced and rated attempt to strengthen an item, then
 * books the server's answer. On entry the page is drawn first, then the choice on top of its
 * boxes, then the texts, which need the copies counted by the choice. The two picks write shared
 * fields and change the window state. strengthen asks the player, send posts the request, and the
 * answer changes gold and bag before the screen, so it counts even when the window is gone.
 * MainData::isTimeDelayed holds back a second attempt meanwhile.
 */
#include "ui/screens/homescreen/equipment/EquipJoin.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "utils/EquipType.h"
#include "utils/StringUtil.h"

namespace {

// A reference to the shared vector, so what is pushed or erased here is what the bag reads when it
// opens.
std::vector<int>& selection() {
    return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
}

std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return PageLayout::item(R::PAGE_EQUIPJOIN, name);
}

// A bag that is not loaded reads as an empty one. The static vector keeps the returned reference
// valid in that case.
const std::vector<std::shared_ptr<EquipBase>>& bag() {
    static const std::vector<std::shared_ptr<EquipBase>> none;
    return UserData::userEquip ? *UserData::userEquip : none;
}

// Null when the selection names an entry the bag does not hold, for instance after the bag was
// dropped; callers treat that as no choice.
std::shared_ptr<EquipBase> entryWithId(int id) {
    for (const auto& entry : bag())
        if (entry && entry->id == id) return entry;
    return nullptr;
}

std::shared_ptr<EquipBase> firstWithCode(std::string_view code) {
    for (const auto& entry : bag())
        if (entry && entry->code == code) return entry;
    return nullptr;
}

// count includes the main piece itself, so at least two are needed to have one copy to spend.
bool strengthenable(const EquipBase& entry) {
    return entry.level_type < MainData::equipMaxlevel && entry.count > 1 && entry.equip_type != EquipType::TREASURE;
}

// The picture centred in a box of the page; an empty picture when the box or the picture is missing.
std::shared_ptr<engine::Image> centredIn(const std::shared_ptr<engine::Sprite>& parent, std::string_view picture,
                                         float x, float y, float boxWidth, float boxHeight) {
    // Half the leftover space goes on each side: a picture 60 wide in a box 100 wide at x 10 lands
    // at 10 + 20 = 30. A picture larger than the box gets a negative offset and overhangs evenly.
    auto image = Misc::getImage(picture, R::ATLAS_EQUIP);
    image->setPosition(x + (boxWidth - image->width()) / 2, y + (boxHeight - image->height()) / 2);
    parent->addChild(image);
    return image;
}

// Takes the caller's pointer by reference and empties it, so a second call on the same picture
// does nothing.
void removePicture(std::shared_ptr<engine::Image>& picture) {
    if (!picture) return;
    picture->removeFromParent(true);
    picture.reset();
}

// What the answer means for the player's copy of the bag and gold, whether or not the window is
// still there to show it.
void takeFailure(const std::string& code, int copies, int cost) {
    // The subtraction runs in 64 bits and stops at INT_MIN, so a low balance and a large cost
    // cannot overflow int. There is no floor at zero here.
    UserData::userInfo.setGold(static_cast<int>(std::max<long long>(
        static_cast<long long>(UserData::userInfo.gold()) - cost, INT_MIN)));
    Misc::playSound(R::MP3_COMPOSE_FAIL);
    // A failure costs the copies but not the main piece: 4 held with 3 copies leaves 1.
    if (auto entry = firstWithCode(code)) entry->count -= copies;
}

void takeSuccess(const std::string& code, int copies, int cost, const std::string& obtained) {
    UserData::userInfo.setGold(static_cast<int>(std::max<long long>(
        static_cast<long long>(UserData::userInfo.gold()) - cost, INT_MIN)));
    Misc::playSound(R::MP3_COMPOSE_SUCCESS);
    // A success also uses up the main piece: 4 held with 3 copies leaves 0. The entry stays in the
    // bag at 0, so pickMain has to test counts and not just presence.
    if (auto entry = firstWithCode(code)) entry->count -= copies + 1;
    // A kind already in the bag only gains a piece; a second entry of the same code would be
    // missed by firstWithCode, which stops at the first.
    if (auto held = firstWithCode(obtained)) {
        held->count += 1;
        return;
    }
    auto made = EquipFactory::create(obtained);
    if (!made) {
        engine::log(engine::LogLevel::Warn, "enhance_equip: no equipment of code \"" + obtained + "\"");
        return;
    }
    Misc::putEquip(made);
}

// The main item kept, the copies given up, the latch free: the state after every answer.
void resetChoice() {
    auto& chosen = selection();
    // The size test also protects begin() + 1, which is not valid on an empty vector. With only
    // the main id left, strengthen refuses until copies are picked again.
    if (chosen.size() > 1) chosen.erase(chosen.begin() + 1, chosen.end());
    MainData::isTimeDelayed = false;
}

}  // namespace

int EquipJoin::successRate(int copies, double p) {
    const double percent = copies * p * 100;
    // NaN has to be caught first: it fails the comparison below, and converting it to int is
    // undefined. Otherwise 3 copies at 0.25 give 75, 3 at 0.333 give 99.9 and so 99, and 5 at 0.25
    // give 125, capped at 100.
    if (std::isnan(percent)) return 0;
    if (percent >= 100) return 100;
    return static_cast<int>(std::trunc(percent));
}

void EquipJoin::reset() {
    equipCode.clear();
    prevEquipCode.reset();
    layoutInfo.reset();
}

EquipJoin::EquipJoin() {
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        // Only the container's own removal counts; an event with another target must not clear the
        // choice.
        if (e.target() != container.get()) return;
        // Only a trip into one of the bag's picks keeps the choice.
        if (UserData::selectUpgradeHeroId >= 0) {
            // pickMain and pickCopies have written -1 or -2 by the time the window leaves for the
            // bag, so zero or more means another way out.
            UserData::selectUpgradeHeroId = 0;
            selection().clear();
        }
    });
}

EquipJoin::~EquipJoin() {
    // The listener holds a bare this, so it must be gone before the window is, in case the
    // container is still held elsewhere.
    container->removeEventListener(removedListener_);
}

void EquipJoin::go(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

void EquipJoin::onAddedToStage() {
    setY();
    // A latch left set by an earlier window would make strengthen ignore every tap.
    MainData::isTimeDelayed = false;
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_EQUIPJOIN);
    drawPage();
    drawChoice();
    drawTexts();
}

void EquipJoin::drawPage() {
    drawUI(R::UI_BG_HEROEQUIP_SYNTHETIZE, item(R::UI_BG_HEROEQUIP_SYNTHETIZE));
    // The handlers keep a weak pointer, because a strong one stored in the window's own buttons
    // would keep the window alive. Once it is gone, lock gives null and the tap does nothing.
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<EquipJoin>(weak.lock()); };
    const std::pair<std::string_view, int> tabs[] = {
        {R::UI_BG_HEROEQUIP_TITLE, R::WINDOW_STATUS_HEROEQUIP},
        {R::UI_BG_HEROEQUIP_BAG, R::WINDOW_STATUS_EQUIPBAG},
        {R::UI_TX_FRAGMENT, R::STATE_EQUIPMATERIAL},
        {R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME},
    };
    for (const auto& [name, state] : tabs) {
        const int target = state;
        drawBtn(name, item(name))->clickHandler = [self, target] {
            if (auto window = self()) window->go(target);
        };
    }

    const auto box = item(R::UI_BG_BIGEQUIPBOX);
    drawBtn(R::UI_BG_BIGEQUIPBOX, box)->clickHandler = [self] {
        if (auto window = self()) window->pickMain();
    };
    // Both boxes come from one layout item: the left one at x is the button, the right one at x +
    // dx is a plain picture for the result.
    if (box) {
        auto right = Misc::getImage(R::UI_BG_BIGEQUIPBOX, box->assets);
        right->setName("targetBox");
        right->setPosition(static_cast<float>(box->x + box->dx), static_cast<float>(box->y));
        container->addChild(right);
    }
    drawUI(R::UI_ARROW, item(R::UI_ARROW));

    if (const auto slots = item(R::UI_BG_PAGE_EMPTYHEAD)) {
        for (int k = 0; k < kMaxCopies; ++k) {
            auto slot = Misc::getImage(R::UI_BG_PAGE_EMPTYHEAD, slots->assets);
            // Slot k stands k steps of dx to the right: with x 20 and dx 100, the third slot (k =
            // 2) is at 220.
            const float x = static_cast<float>(slots->x + k * slots->dx);
            const float y = static_cast<float>(slots->y);
            slot->setPosition(x, y);
            container->addChild(slot);
            // The button is centred by taking 86 off the slot's size and halving the rest, so in a
            // slot 100 wide it starts 7 in.
            EquipSelectBtn::create("weaponBtn" + std::to_string(k + 1), shared_from_this(),
                                   [self](const std::string&) {
                                       if (auto window = self()) window->pickCopies();
                                   },
                                   static_cast<int>(x + (slot->width() - 86) / 2),
                                   static_cast<int>(y + (slot->height() - 86) / 2));
        }
    }
    drawBtn(R::UI_BG_EQUIPJOIN_JOIN, item(R::UI_BG_EQUIPJOIN_JOIN))->clickHandler = [self] {
        if (auto window = self()) window->strengthen();
    };
}

void EquipJoin::drawChoice() {
    // Without a selection, or with an id the bag does not hold, mainEntry stays null, and
    // drawTexts shows the prompt instead of the figures.
    if (selection().empty()) return;
    mainEntry = entryWithId(selection().front());
    if (!mainEntry) return;
    // Static on purpose of use across windows: the copy pick reads it, and it must match the main
    // item before the player goes back to the bag.
    equipCode = mainEntry->code;
    const auto box = item(R::UI_BG_BIGEQUIPBOX);
    const auto record = Misc::getEquipBase(equipCode);
    if (box) {
        const auto frame = Misc::getImage(R::UI_BG_BIGEQUIPBOX, box->assets);
        const float w = frame->width(), h = frame->height();
        mainPicture = centredIn(container, equipCode + "_l", static_cast<float>(box->x), static_cast<float>(box->y), w, h);
        if (mainEntry->level_type < MainData::equipMaxlevel && record && !record->target_code.empty())
            targetPicture = centredIn(container, record->target_code + "_l", static_cast<float>(box->x + box->dx),
                                      static_cast<float>(box->y), w, h);
    }

    // A fresh main pick: every spare piece, at most five, is a copy.
    if (mainEntry->level_type < MainData::equipMaxlevel && prevEquipCode != equipCode) {
        // Reached when prevEquipCode is null or another code, as after pickMain. The main piece is
        // not spare: 4 held give marks 1 to 3, 9 held give five marks, 1 held gives none, and a
        // missing entry gives -1, so the loop does not run.
        const auto first = firstWithCode(equipCode);
        const int spare = std::min((first ? first->count : 0) - 1, kMaxCopies);
        for (int mark = 1; mark <= spare; ++mark) selection().push_back(mark);
    }
    // The first element is the main item, so a selection of {12, 1, 2} is entry 12 with 2 copies.
    copies = std::max(static_cast<int>(selection().size()) - 1, 0);

    if (const auto slots = item(R::UI_BG_PAGE_EMPTYHEAD)) {
        const auto frame = Misc::getImage(R::UI_BG_PAGE_EMPTYHEAD, slots->assets);
        for (int k = 0; k < std::min(copies, kMaxCopies); ++k)
            copyPictures.push_back(centredIn(container, equipCode, static_cast<float>(slots->x + k * slots->dx),
                                             static_cast<float>(slots->y), frame->width(), frame->height()));
    }
}

void EquipJoin::drawTexts() {
    const auto box = item(R::UI_BG_BIGEQUIPBOX);
    const float x = box ? static_cast<float>(box->x) : 0;
    const float y = box ? static_cast<float>(box->y) : 0;
    // With no main item only the prompt is drawn; the text fields stay null, and cost and rate
    // stay 0.
    if (!mainEntry) {
        const auto frame = Misc::getImage(R::UI_BG_BIGEQUIPBOX, R::ATLAS_UI_1);
        prompt = Misc::getImage(R::UI_TX_DIANJIXUANZEZHUANGBEI, R::ATLAS_UI_1);
        prompt->setPosition(x + (frame->width() - prompt->width()) / 2, y + (frame->height() - prompt->height()) / 2);
        prompt->setAlpha(0);
        container->addChild(prompt);
        Misc::tweenSelect(prompt);
        return;
    }
    const auto record = Misc::getEquipBase(equipCode);
    // Multiplied in 64 bits and then capped: 5 copies at 500,000,000 make 2,500,000,000, which an
    // int cannot hold, so the cost becomes INT_MAX. An item without a table record costs 0 and has
    // rate 0.
    const long long price = static_cast<long long>(copies) * (record ? record->cost : 0);
    cost = static_cast<int>(std::min<long long>(price, INT_MAX));
    rate = successRate(copies, record ? record->p : 0);

    nameText = Misc::creatText(container, record ? record->cname : mainEntry->cname, x, y + 206, R::FONT_SIZE_25,
                               R::FONT_COLOR_YELLOWGREEN, 200, 33, "center");
    // The number shown includes the main piece: 3 copies read X4 in red, and only the full five,
    // X6, turn yellow-green.
    countText = Misc::creatText(container, "X" + std::to_string(copies + 1), x + 150, y + 160, R::FONT_SIZE_25,
                                copies + 1 == kMaxCopies + 1 ? R::FONT_COLOR_YELLOWGREEN : R::FONT_COLOR_RED, 46, 33,
                                "right");
    // The figure is placed relative to its label, so a page without the label gets no figure and
    // rateText stays null. The gold figure follows the same rule.
    if (const auto label = item(R::UI_JOIN_RATE)) {
        drawUI(R::UI_JOIN_RATE, label);
        rateText = Misc::creatText(container, std::to_string(rate) + "%", static_cast<float>(label->x + 146),
                                   static_cast<float>(label->y + 4), R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN, 120, 33);
    }
    if (const auto gold = item(R::ICON_GOLD)) {
        drawUI(R::ICON_GOLD, gold);
        costText = Misc::creatText(container, std::to_string(cost), static_cast<float>(gold->x + 56),
                                   static_cast<float>(gold->y + 8), R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN, 200, 33);
    }
}

void EquipJoin::pickMain() {
    const auto& entries = bag();
    // Having no pieces at all is told apart from having none that qualify, so the player gets the
    // message that fits.
    if (std::none_of(entries.begin(), entries.end(), [](const auto& e) { return e && e->count > 0; })) {
        Misc::showHint(Misc::lang("not_equip"));
        return;
    }
    if (std::none_of(entries.begin(), entries.end(), [](const auto& e) { return e && strengthenable(*e); })) {
        Misc::showHint(Misc::lang("没有符合强化条件的装备!"));
        return;
    }
    // Both fields must be set before the state changes. The -1 selects the bag's main pick and
    // keeps the selection when this window leaves; the emptied prevEquipCode lets drawChoice fill
    // in copies on return.
    UserData::selectUpgradeHeroId = -1;
    prevEquipCode.reset();
    go(R::WINDOW_STATUS_EQUIPBAG);
}

void EquipJoin::pickCopies() {
    if (selection().empty()) {
        Misc::showHint(Misc::lang("please_select_equip"));
        return;
    }
    // Looked up again rather than taken from mainEntry, so the tests below use the bag as it is
    // now, after any attempt made in this window.
    const auto main = entryWithId(selection().front());
    if (!main) {
        Misc::showHint(Misc::lang("please_select_equip"));
        return;
    }
    if (main->level_type >= MainData::equipMaxlevel) {
        Misc::showConfirmationDialog(Misc::lang("is_equip_highest"));
        return;
    }
    if (main->count < 2) {
        Misc::showHint(Misc::lang("equip_have_one"));
        return;
    }
    // Tells drawChoice that the marks come from the copy pick. Without it, drawChoice would append
    // up to five more to those the player chose.
    prevEquipCode = equipCode;
    UserData::selectUpgradeHeroId = -2;
    go(R::WINDOW_STATUS_EQUIPBAG);
}

void EquipJoin::strengthen() {
    // From here each way out has to free the latch: a refusal, a declined question, a window that
    // has left, or the handling of the answer.
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    auto refuse = [](std::string_view key) {
        Misc::showHint(Misc::lang(key));
        MainData::isTimeDelayed = false;
    };
    if (equipCode.empty() || !mainEntry) return refuse("please_select_equip");
    if (mainEntry->level_type >= MainData::equipMaxlevel) return refuse("is_equip_highest");
    // Two elements are the main item and one copy, the smallest attempt.
    if (selection().size() < 2) return refuse("less_than_two");

    std::weak_ptr<GameObject> weak = weak_from_this();
    // The latch stays set while the question is open. If the window has left by the time the
    // player agrees, nothing is sent and the latch is only freed.
    Misc::showSelectWindows(
        StringUtil::replace(Misc::lang("pay_gold"), "{cost}", std::to_string(cost)) + "\n" + Misc::lang("isjoin"),
        [weak] {
            if (auto window = std::static_pointer_cast<EquipJoin>(weak.lock()))
                window->send();
            else
                MainData::isTimeDelayed = false;
        },
        [] { MainData::isTimeDelayed = false; });
}

void EquipJoin::send() {
    // Copied because the answer can arrive after the window is gone, and gold and bag must be
    // charged with the figures that were sent.
    const std::string code = equipCode;
    const int used = copies;
    const int price = cost;
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The count sent includes the main piece: 3 copies go out as "4".
    DataBridge::enhanceEquip(
        engine::Json{{"code", code}, {"count", std::to_string(used + 1)}},
        [weak, code, used, price](const URLRequestOperation& answer) {
            const auto& data = answer.data();
            auto window = std::static_pointer_cast<EquipJoin>(weak.lock());
            // An id of "0" means the attempt failed. Any other id is a success and must come with
            // the code of the item obtained.
            const std::string id = engine::jstr(data, "id");
            const std::string obtained = engine::jstr(data, "code");
            // A verdict the client cannot read changes nothing here; the bag is fetched again next time.
            if (!engine::jset(data, "id") || (id != "0" && obtained.empty())) {
                UserData::userEquip.reset();
                resetChoice();
                if (window) Misc::showConfirmationDialog(Misc::lang("illegal_data"));
                return;
            }
            // Bag and gold are updated first, window or not. With a window, resetChoice is handed
            // to the result dialog as its callback; without one there is no dialog, so it runs
            // here.
            if (id == "0") {
                takeFailure(code, used, price);
                if (window)
                    window->showFailure();
                else
                    resetChoice();
                return;
            }
            takeSuccess(code, used, price, obtained);
            if (window)
                window->showSuccess(obtained);
            else
                resetChoice();
        });
}

void EquipJoin::showFailure() {
    // The copies are spent, so their pictures go. The main picture stays, because a failure keeps
    // the main piece.
    for (auto& picture : copyPictures) removePicture(picture);
    copyPictures.clear();
    Misc::showConfirmationDialog(Misc::lang("join_lose"), [] { resetChoice(); });
}

void EquipJoin::showSuccess(const std::string& obtained) {
    for (auto& picture : copyPictures) removePicture(picture);
    copyPictures.clear();
    // The expected result was drawn from the table's target_code; it is replaced by the item the
    // answer names, which is the one now in the bag.
    removePicture(targetPicture);
    if (const auto box = item(R::UI_BG_BIGEQUIPBOX)) {
        const auto frame = Misc::getImage(R::UI_BG_BIGEQUIPBOX, box->assets);
        targetPicture = centredIn(container, obtained + "_l", static_cast<float>(box->x + box->dx),
                                  static_cast<float>(box->y), frame->width(), frame->height());
    }
    // An item without a table record is announced by its bare code.
    const auto record = Misc::getEquipBase(obtained);
    Misc::showConfirmationDialog(
        StringUtil::replace(Misc::lang("join_success"), "{cName}", record ? record->cname : obtained),
        [] { resetChoice(); });
}

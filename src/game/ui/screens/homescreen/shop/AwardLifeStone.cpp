/*
 * Draws the money window and runs its paid draws. The static lottery step works on shared state
 * alone: the re-entry latch, the player's money and the price table, so a draw under way doesn't
 * depend on the window that started it. Prompts, request and result follow one another through
 * nested callbacks, and each carries only the draw count. The latch is taken at the tap and given
 * back on either answer to the recharge question, after the prizes are booked, or when the window
 * is next put on stage.
 */
#include "ui/screens/homescreen/shop/AwardLifeStone.h"

#include <algorithm>
#include <string>

#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/shop/AwardFriendShip.h"
#include "ui/screens/homescreen/shop/AwardLifeStoneEffect.h"

namespace {

constexpr std::string_view kStripCap = "bg_blacklong";
constexpr std::string_view kStripMiddle = "bg_blacklong2";
constexpr float kStripX = 32;
constexpr float kStripWidth = 576;
constexpr float kCapWidth = 16;
constexpr int kNumberSize = 24;

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_AWARDLIFESTONE, name); }

// Only 10 picks the ten-draw price; every other count is priced as a single draw.
std::string_view kindOf(int count) { return count == 10 ? "lottery_money10" : "lottery_money"; }

// The price as label text: a string is shown as it is, a number is written out as an integer (50
// becomes "50"), and "0" stands in while no settings are loaded.
std::string shown(std::string_view kind) {
    const auto& settings = SystemData::systemDataModel;
    if (!settings) return "0";
    const engine::Json& v = engine::jget(settings->price, kind);
    if (v.is_string()) return v.get<std::string>();
    return std::to_string(engine::asInt(v, 0));
}

void release() { MainData::isTimeDelayed = false; }

}  // namespace

void AwardLifeStone::lottery(int count) {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const int price = AwardFriendShip::price(kindOf(count));
    // Money equal to the price is enough: 100 against a price of 100 goes on, 99 brings up the
    // recharge question.
    if (UserData::userInfo.money() < price) {
        Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), [] {
            // The latch is freed before the switch, since no draw follows that would free it; the
            // other answer frees it through the second callback.
            release();
            MainData::setWStatus(R::STATE_RECHARGE);
        }, &release);
        return;
    }
    ShopData::heroClueContent([count] {
        ShopData::prisonerContent([count] {
            ShopData::lottery(count, [count](const ShopData::Prizes& prizes) {
                AwardLifeStoneEffect::show(prizes);
                UserInfo& info = UserData::userInfo;
                // Price and money are both read again here instead of being carried over from the
                // tap, so a balance that changed during the prompts or the request isn't
                // overwritten with an old one.
                const std::int64_t left = std::int64_t{info.money()} - AwardFriendShip::price(kindOf(count));
                // The clamp guards the int range only, not zero: 100 less a price of 150 is stored
                // as -50.
                info.setMoney(static_cast<int>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX)));
                release();
            });
        });
    });
}

void AwardLifeStone::onAddedToStage() {
    release();
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_AWARDLIFESTONE);
    drawUI(R::PAGE_AWARDLIFESTONE, item(R::PAGE_AWARDLIFESTONE));
    if (auto tab = drawBtn(R::PAGE_FRIENDSHIP, item(R::PAGE_FRIENDSHIP))) tab->clickHandler = [] {
        if (MainData::wStatus() != R::STATE_FRIENDSHIP) MainData::setWStatus(R::STATE_FRIENDSHIP);
    };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_SHOP) MainData::setWStatus(R::WINDOW_STATUS_SHOP);
    };
    if (auto once = drawBtn(R::LOTTERYDRAW_ONCE, item(R::LOTTERYDRAW_ONCE))) once->clickHandler = [] { lottery(1); };
    if (auto ten = drawBtn(R::LOTTERYDRAW_TENTIMES, item(R::LOTTERYDRAW_TENTIMES))) ten->clickHandler = [] { lottery(10); };

    // The strips go in before the pictures and numbers, so those lie on top of them. The two caps
    // of 16 come off the full width, which leaves 544 for the middle part.
    for (std::string_view lead : {R::LIFESTONE_PAY, R::LIFESTONE_POINT, R::LIFESTONE_COUNT}) {
        if (const auto at = item(lead))
            Misc::draw_fragment(kStripCap, kStripMiddle, R::ATLAS_UI_1, container, kStripX - 1,
                                static_cast<float>(at->y) - 6, kStripWidth - 2 * kCapWidth);
    }
    // Puts a number 4 to the right of its lead picture: a picture at x 40 with width 100 puts the
    // text at 144. The field is at least 30 high, so a low picture doesn't cut the digits.
    const auto after = [this](std::string_view lead, const std::string& text, float width) {
        const auto picture = drawUI(lead, item(lead));
        const float x = picture->x() + picture->width() + 4;
        auto field = Misc::creatText(container, text, x, picture->y(), kNumberSize, R::FONT_COLOR_YELLOW, width,
                                     std::max(picture->height(), 30.f));
        field->setVAlign(engine::VAlign::Center);
        return field;
    };
    const int money = UserData::userInfo.money();
    priceText = after(R::LIFESTONE_PAY, shown("lottery_money"), 160);
    balanceText = after(R::LIFESTONE_POINT, std::to_string(money), 200);
    const std::string count = std::to_string(AwardFriendShip::affordable(money, AwardFriendShip::price("lottery_money")));
    // The width follows the number of digits, "120" giving 60, because the closing picture is
    // placed from this field's right edge.
    countText = after(R::LIFESTONE_COUNT, count, kDigitWidth * static_cast<float>(count.size()));
    countEnd = Misc::getImage(std::string(R::LIFESTONE_COUNT) + "_2", R::ATLAS_UI_2);
    // Half the height difference centres the closing picture on the number: a field of 30 and a
    // picture of 20 put it 5 lower.
    countEnd->setPosition(countText->x() + countText->width() + 4, countText->y() + (countText->height() - countEnd->height()) / 2);
    container->addChild(countEnd);
}

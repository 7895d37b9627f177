/*
 * Shows the friendship draw's price, balance and affordable count, and starts draws of one or ten.
 * The figures are worked out once, when the window enters the stage, from the settings and the
 * user data. A button goes through lotteryFriend, which takes the shared latch and chains two
 * prompts before the draw. The completion then opens the result window and releases the latch.
 */
#include "ui/screens/homescreen/shop/AwardFriendShip.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/shop/AwardFriendShipEffect.h"

namespace {

constexpr std::string_view kPriceLead = "tx_meicichoujiangxuyaohuafei";
constexpr std::string_view kPriceEnd = "tx_dianyouqingdianshu";
constexpr std::string_view kBalanceLead = "tx_ninxianzaideyouqingdianshu";
constexpr std::string_view kCountLead = "tx_nindeyouqingdianshukeyijinxing";
constexpr std::string_view kCountEnd = "tx_cichoujiang";
constexpr std::string_view kStripCap = "bg_blacklong";
constexpr std::string_view kStripMiddle = "bg_blacklong2";
constexpr float kStripX = 32;
constexpr float kStripWidth = 576;
constexpr float kCapWidth = 16;
constexpr int kNumberSize = 24;

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_FRIENDSHIP, name); }

// The value as the settings hold it: a number or a numeric text.
std::string shown(std::string_view kind) {
    // A text price is shown exactly as it stands; anything else goes through asInt and is printed
    // as a whole number.
    const auto& settings = SystemData::systemDataModel;
    if (!settings) return "0";
    const engine::Json& v = engine::jget(settings->price, kind);
    if (v.is_string()) return v.get<std::string>();
    return std::to_string(engine::asInt(v, 0));
}

}  // namespace

int AwardFriendShip::price(std::string_view kind) {
    const auto& settings = SystemData::systemDataModel;
    if (!settings) return 0;
    const std::int64_t v = engine::asInt(engine::jget(settings->price, kind), 0);
    // The value is clamped before narrowing: 4294967297 becomes 2147483647, where a bare cast
    // would typically leave 1.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

int AwardFriendShip::affordable(int balance, int price) {
    // This also keeps the division from a zero price. A balance of 250 at a price of 100 gives 2;
    // a negative balance gives 0.
    if (price <= 0 || balance <= 0) return 0;
    return balance / price;
}

void AwardFriendShip::lotteryFriend(int count, ShopData::Completion completion) {
    if (MainData::isTimeDelayed) return;
    // The latch is taken before the first prompt, so a second tap during the prompts or the draw
    // does nothing. Each step runs as the continuation of the one before, hence the copies of
    // count and completion.
    MainData::isTimeDelayed = true;
    ShopData::heroClueContent([count, completion] {
        ShopData::prisonerContent([count, completion] { ShopData::lotteryFriend(count, completion); });
    });
}

void AwardFriendShip::onAddedToStage() {
    // A latch still set from an earlier draw would make both draw buttons dead here.
    MainData::isTimeDelayed = false;
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_FRIENDSHIP);
    drawUI(R::UI_BUTTION_FRIEND_LOTTERY, item(R::UI_BUTTION_FRIEND_LOTTERY));
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_SHOP) MainData::setWStatus(R::WINDOW_STATUS_SHOP);
    };
    const auto draw = [](int n) {
        return [n] {
            // The handler captures only the count, not the window, so the completion does not
            // depend on this window still existing.
            lotteryFriend(n, [](const ShopData::Prizes& prizes) {
                AwardFriendShipEffect::show(prizes);
                MainData::isTimeDelayed = false;
            });
        };
    };
    if (auto once = drawBtn(R::LOTTERYDRAW_ONCE, item(R::LOTTERYDRAW_ONCE))) once->clickHandler = draw(1);
    if (auto ten = drawBtn(R::LOTTERYDRAW_TENTIMES, item(R::LOTTERYDRAW_TENTIMES))) ten->clickHandler = draw(10);

    // The strips go first, under the lines.
    for (std::string_view lead : {kPriceLead, kBalanceLead, kCountLead}) {
        // The width passed leaves out both end caps: 576 - 2 * 16 = 544. A line without a layout
        // entry gets no strip.
        if (const auto at = item(lead))
            Misc::draw_fragment(kStripCap, kStripMiddle, R::ATLAS_UI_1, container, kStripX - 1,
                                static_cast<float>(at->y) - 6, kStripWidth - 2 * kCapWidth);
    }
    const auto number = [this](std::string_view lead, std::string_view end, const std::string& text, int size,
                               std::string_view align) -> std::shared_ptr<engine::TextField> {
        const auto leadPicture = drawUI(lead, item(lead));
        // Leaves before leadPicture is used when the layout lacks the line; the matching text
        // field is then null.
        if (!item(lead)) return nullptr;
        const float x = leadPicture->x() + leadPicture->width() + 4;
        // The number fills the gap between the two pictures, 4 clear of each. With no end picture
        // it runs to 32 + 576 - 12 = 596, so a start at 244 gives a width of 352.
        float right = kStripX + kStripWidth - 12;
        if (!end.empty()) right = drawUI(end, item(end))->x() - 4;
        auto field = Misc::creatText(container, text, x, leadPicture->y(), size, R::FONT_COLOR_YELLOW,
                                     std::max(right - x, 20.f), std::max(leadPicture->height(), 30.f), align);
        field->setVAlign(engine::VAlign::Center);
        return field;
    };
    const int balance = UserData::userInfo.friendship();
    priceText = number(kPriceLead, kPriceEnd, shown("lottery_friendship"), kNumberSize, "center");
    balanceText = number(kBalanceLead, "", std::to_string(balance), kNumberSize, "left");
    countText = number(kCountLead, kCountEnd, std::to_string(affordable(balance, price("lottery_friendship"))),
                       kNumberSize + 4, "center");
}

/*
 * Shows the three summon offers and runs a draw from tap to prize. create takes the offers and
 * starts build, which waits for the shop list and then the fragments before draw puts up the rows.
 * A tap leads to lottery, guarded by the shared latch MainData::isTimeDelayed: it is taken before
 * the money check and given back when the recharge dialog ends or the prizes arrive. Offer ids run
 * from 1 to 3 and index the price names and draw counts at id - 1.
 */
#include "ui/screens/homescreen/heroes/SummonScroll.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/ShopData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/shop/AwardLifeStoneEffect.h"
#include "utils/ResetRegistry.h"

namespace {

void fresh() {
    SummonScroll::keepPrevY = 0;
    SummonScroll::keepCurrentPanel = 0;
}

const bool kSummonScrollFresh = ResetRegistry::atFresh("SummonScroll", &fresh);

void release() { MainData::isTimeDelayed = false; }

// Parallel to kCounts: offer 2 reads "lottery_money10" and draws 10.
constexpr std::string_view kKinds[] = {"lottery_money", "lottery_money10", "lottery_material"};
constexpr int kCounts[] = {1, 10, 100};

// Returns a reference, so the empty value is static: it outlives the call when the settings are
// not loaded or the id is out of range.
const engine::Json& priceJson(int id) {
    static const engine::Json none;
    const auto& settings = SystemData::systemDataModel;
    if (!settings || id < 1 || id > 3) return none;
    return engine::jget(settings->price, kKinds[id - 1]);
}

}  // namespace

// A price sent as a string is shown exactly as it came; any other value is shown as a whole
// number. priceOf goes through asInt instead, for the sum to charge.
std::vector<SummonScroll::Offer> SummonScroll::offers() {
    std::vector<Offer> list;
    for (int id = 1; id <= 3; ++id) {
        const engine::Json& v = priceJson(id);
        list.push_back({id, v.is_string() ? v.get<std::string>() : std::to_string(engine::asInt(v, 0))});
    }
    return list;
}

int SummonScroll::priceOf(int id) {
    // Clamped in 64 bits before the cast, so a negative price becomes 0 and a huge one INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(engine::asInt(priceJson(id), 0), 0, INT_MAX));
}

SummonScroll::SummonScroll() {
    initY = 246;
    itemHeight = 126;
    setListItemClass<SummonListItem>();
}

std::shared_ptr<SummonScroll> SummonScroll::create(const std::string& listName,
                                                   const std::shared_ptr<GameObject>& window) {
    auto list = std::make_shared<SummonScroll>();
    list->listName_ = listName;
    list->window_ = window;
    // Clears a latch left by an earlier window, which would otherwise block every draw here.
    MainData::isTimeDelayed = false;
    list->menuArr = offers();
    list->build();
    return list;
}

void SummonScroll::build() {
    // Both loads may answer after the window is gone. The callbacks therefore hold the list
    // weakly, and the last one also checks that it has not been released.
    std::weak_ptr<GameObject> self = weak_from_this();
    ShopData::getShopInfo([self] {
        if (!self.lock()) return;
        MterialData::getFragmentFromServices([self] {
            if (auto l = std::static_pointer_cast<SummonScroll>(self.lock()); l && !l->isReleased()) l->draw();
        });
    });
}

void SummonScroll::draw() {
    auto window = window_.lock();
    // Rows are built once, and only while the window still lives.
    if (isBuilt || !window) return;
    isBuilt = true;
    std::vector<ListRecord> rows;
    for (const Offer& o : menuArr) rows.push_back({std::to_string(o.id), o});
    setDataArr(std::move(rows));
    setY(keepPrevY);
    setCurrentPanel(keepCurrentPanel);
    setTopContainer(window->container);
    init();
    listenOnLayer(&keepPrevY, &keepCurrentPanel);
    window->container->addChild(maskLayer);
    window->childrens.put(listName_, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName_);
}

void SummonScroll::mouseUpClick() {
    if (MainData::isPause || !isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const auto touched = BaseListItem::parseTouchedName(target->name());
    if (touched.kind != BaseListItem::TouchedName::Kind::Background) return;
    if (touched.id == "1") lottery(1);
    else if (touched.id == "2") lottery(2);
    else if (touched.id == "3") lottery(3);
}

void SummonScroll::lottery(int id) {
    if (MainData::isTimeDelayed || id < 1 || id > 3) return;
    MainData::isTimeDelayed = true;
    lotteryType = id;
    if (UserData::userInfo.money() < priceOf(id)) {
        // Either way out of the dialog calls release; without it the latch would stay and later
        // taps would do nothing.
        Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), [] {
            release();
            Misc::goRecharge();
        }, &release);
        return;
    }
    // Price and count are fixed here and captured by value, so the sum taken off later is the one
    // checked above, even if the settings change meanwhile.
    const int price = priceOf(id);
    const int count = kCounts[id - 1];
    const auto draw = [price, count] {
        ShopData::lottery(count, [price](const ShopData::Prizes& prizes) {
            AwardLifeStoneEffect::show(prizes);
            UserInfo& info = UserData::userInfo;
            // The balance is read afresh when the prizes arrive, and the subtraction runs in 64
            // bits so that it cannot wrap.
            info.setMoney(static_cast<int>(std::max<std::int64_t>(std::int64_t{info.money()} - price, INT_MIN)));
            release();
        });
    };
    if (id == 3) {
        draw();
        return;
    }
    // The prompts are chained: the second starts from the first one's callback, and the draw is
    // sent from the second one's.
    ShopData::heroClueContent([draw] { ShopData::prisonerContent(draw); });
}

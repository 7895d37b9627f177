/*
 * Provides the tavern's hero rows, the refresh button with its time text, and the paid refresh.
 * show opens the list from a roster and redraw replaces its rows later; both turn heroes into rows
 * through records, keyed by hero id. The picks in recordSelects are ids too, which pickedCodes
 * translates into hero codes. renewal takes the shared latch MainData::isTimeDelayed, checks the
 * money, asks the player and leaves the actual request to the caller's send.
 */
#include "ui/screens/homescreen/heroes/TavernScroll.h"

#include <algorithm>
#include <climits>

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kTimeGap = 12;
constexpr float kTimeWidth = 160;

// Passed to the dialogs as their other way out, so that declining also frees the latch.
void release() { MainData::isTimeDelayed = false; }

}  // namespace

TavernScroll::TavernScroll() {
    maskY = 309;
    maskHeight = 485;
    initY = 314;
    itemHeight = 124;
    itemSpace = 12;
    // The rows start lower than in other lists: the cue and the page number follow them down.
    changeDescY = 90;
    PageProportionY = 796;
    settings.cap = R::BUY_COUND;
}

// Null entries are dropped first, because the key function reads each hero's id.
std::vector<ListRecord> TavernScroll::records(const Heroes& heroes) {
    if (!heroes) return {};
    std::vector<std::shared_ptr<Hero>> rows;
    for (const auto& h : *heroes)
        if (h) rows.push_back(h);
    return ListRecord::of(rows, [](const std::shared_ptr<Hero>& h) { return std::to_string(h->id); });
}

// Codes follow the order of the picks, not of the roster: picks 7 and 3 give hero 7's code, a
// comma, then hero 3's. An id no longer in the roster is skipped and leaves no stray comma.
std::string TavernScroll::pickedCodes(const Heroes& heroes) const {
    std::string codes;
    if (!heroes) return codes;
    for (int id : recordSelects) {
        const auto at = std::find_if(heroes->begin(), heroes->end(),
                                     [id](const std::shared_ptr<Hero>& h) { return h && h->id == id; });
        if (at == heroes->end()) continue;
        if (!codes.empty()) codes += ",";
        codes += (*at)->code;
    }
    return codes;
}

// Changes the caller's roster in place and drops null entries along with the named ids. The rows
// on screen stay as they are until redraw.
void TavernScroll::removeHeroes(Heroes& heroes, const std::vector<int>& ids) {
    if (!heroes) return;
    auto& list = *heroes;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&ids](const std::shared_ptr<Hero>& h) {
                                  return !h || std::find(ids.begin(), ids.end(), h->id) != ids.end();
                              }),
               list.end());
}

// timeText belongs to the caller and is passed by reference: the first call creates it, later
// calls move the same text into the given window, so what it says is kept.
void TavernScroll::placeRefresh(const std::shared_ptr<GameObject>& window, std::string_view page,
                                std::shared_ptr<engine::TextField>& timeText) {
    if (!window) return;
    refreshButton = Misc::drawBtn(R::UI_REFURBISH, PageLayout::item(page, R::UI_REFURBISH));
    window->container->addChild(refreshButton->container);
    window->childrens.put(std::string(R::UI_REFURBISH), refreshButton);
    // The button's pictures are placed inside its container, which stays at the origin.
    const auto bounds = refreshButton->container->getBounds(refreshButton->container.get());
    const float x = bounds.x + bounds.width + kTimeGap;
    const float y = bounds.y;
    // At least 30 high, so the centred text has room even when the button's bounds are small or
    // empty.
    const float height = std::max(bounds.height, 30.f);
    if (!timeText) {
        timeText = Misc::creatText(window->container, "", x, y, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, kTimeWidth,
                                   height);
    } else {
        timeText->removeFromParent();
        timeText->setPosition(x, y);
        window->container->addChild(timeText);
    }
    timeText->setVAlign(engine::VAlign::Center);
}

void TavernScroll::show(const Heroes& heroes, double* keepPrevY, int* keepCurrentPanel) {
    auto window = window_.lock();
    if (!window) return;
    // Built once but without row data means the list was opened empty before; only then are the
    // old page and cue cleared away.
    const bool reopening = isBuilt && !dataArr;
    if (reopening) {
        // The empty path's page and cue make way for the rows.
        if (scrollSprite) scrollSprite->removeFromParent(true);
        scrollSprite.reset();
        dec.reset();
    }
    // A position kept from the empty list means nothing for the new rows, so they start at the top
    // of the first page.
    if (reopening) {
        if (keepPrevY) *keepPrevY = 0;
        if (keepCurrentPanel) *keepCurrentPanel = 0;
    }
    isBuilt = true;
    open(listName_, records(heroes), window->container, window->childrens, recordSelects, keepPrevY, keepCurrentPanel);
    // Comes after open, since it needs the page number to be on the stage to measure it.
    holdTickerUnderPage();
}

void TavernScroll::holdTickerUnderPage() {
    // The page number lies low, in the band the ticker runs through.
    if (!labPageInfo || !labPageInfo->stage()) return;
    const engine::Rect at = labPageInfo->getBounds(nullptr);
    // A label that ends at or above the ticker's line does not touch it, so the ticker may go on.
    if (at.y + at.height <= HomeScreen::kNoticeY) return;
    // The list's address serves only as a key pairing hideTicker with showTicker. It is never
    // dereferenced, so the listener may run after the list is gone.
    const void* hold = this;
    HomeScreen::hideTicker(hold);
    const engine::EventDispatcher* label = labPageInfo.get();
    labPageInfo->addEventListener(engine::events::RemovedFromStage, [hold, label](engine::Event& e) {
        // Only the label's own removal gives the ticker back; an event with another target is
        // ignored.
        if (e.target() == label) HomeScreen::showTicker(hold);
    });
}

void TavernScroll::redraw(const Heroes& heroes, double offset) {
    setDataArr(records(heroes));
    refreshContainer(offset);
}

void TavernScroll::renewal(int price, std::function<void(std::function<void()>)> send, std::function<void()> done) {
    // Ignores a second tap while a dialog or request is pending. Every path below ends in release.
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    // Having exactly the price is enough: 80 money against a price of 80 passes and leaves 0.
    if (UserData::userInfo.money() < price) {
        Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), [] {
            release();
            MainData::setWStatus(R::STATE_RECHARGE);
        }, &release);
        return;
    }
    const std::string message = Misc::lang("refurbish_time") + "\n" +
                                StringUtil::replaceFirst(Misc::lang("refurbish_buyhero"), "{money}", std::to_string(price));
    std::weak_ptr<GameObject> self = weak_from_this();
    Misc::showSelectWindows(message, [self, price, send, done] {
        // The money is taken off only when send reports back, and even if the list has closed by
        // then. done touches the list's side and so runs only while the list is alive and not
        // released; the latch is freed in both cases.
        send([self, price, done] {
            UserInfo& info = UserData::userInfo;
            info.setMoney(static_cast<int>(std::max<std::int64_t>(std::int64_t{info.money()} - price, INT_MIN)));
            if (auto list = self.lock(); list && !list->isReleased()) done();
            release();
        });
    }, &release);
}

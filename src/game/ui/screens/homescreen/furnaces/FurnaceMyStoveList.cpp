/*
 * Pages through a set of stoves, keeps the shown one's countdown and progress going, and opens its
 * event list. The base class calls the building hooks and asks for a new page after a swipe; both
 * ways end in showPage, which makes the stove current before anything reads its time. From then on
 * update runs the countdown on the frame clock until the stove finishes. A tap on the event box
 * fetches the events and hands them to openEvent. The slider shares currentStove and the
 * isTimeDelayed latch with its window, so the order in which they are set matters.
 */
#include "ui/screens/homescreen/furnaces/FurnaceMyStoveList.h"

#include <algorithm>

#include "Game.h"
#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "dataclass/MyStoveModel.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"
#include "ui/screens/homescreen/furnaces/FurnaceEventPanel.h"
#include "ui/screens/homescreen/furnaces/FurnaceMy.h"

namespace {

// Null while no game is running; countDown then leaves the time as it is.
engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

constexpr std::string_view kFinished = "时间到";
constexpr std::uint32_t kGreen = 0x33FF33, kWhite = 0xFFFFFF, kNameColour = 0xFFD21F;
// Where the page's pictures and texts go, in the page's coordinates.
constexpr float kTimeY = 560, kLabelX = 40, kLabelY = 592, kBarX = 170, kBarY = 602;
// Cell i starts at kBarX + kCellX + i * kCellStep, so the tenth, i = 9, stands at 170 + 4 + 225 =
// 399.
constexpr float kCellX = 4, kCellY = 3, kCellStep = 25;
constexpr float kStripX = 40, kStripY = 640, kStripWidth = 560;
constexpr float kFireX = 60, kElixirX = 340, kLineY = 654;
constexpr float kNameX = 170, kNameY = 236, kProductY = 276, kNameWidth = 300;
constexpr float kArrowLeftX = 46, kArrowRightX = 588, kArrowY = 483;
constexpr float kBoxX = 470, kBoxY = 236;
constexpr float kAreaX = 56, kAreaY = 250, kPanelX = 66, kPanelY = 254;
// The frame around the event area.
constexpr float kFrame = 8;
// A second on the frame clock, allowing for the sum of 1/60 steps falling a hair short.
constexpr double kSecond = 1.0 - 1e-9;

}  // namespace

FurnaceMyStoveList::FurnaceMyStoveList(Stoves stoves, bool showSeats, bool showEvents, std::weak_ptr<Host> host)
    : showSeats_(showSeats), showEvents_(showEvents), host_(std::move(host)) {
    // Building a slider frees the global latch, so a caller that holds it loses it here.
    MainData::isTimeDelayed = false;
    name = std::string(kName);
    isStopPropagation = false;
    for (auto& stove : stoves) {
        // Null entries are dropped and the list is cut at kMaxStoves. classes_ and stoves_ grow
        // together, so one index serves both.
        if (!stove) continue;
        if (stoves_.size() >= static_cast<size_t>(FurnaceData::kMaxStoves)) break;
        // Read before the move on the next line, which leaves stove empty.
        classes_.push_back(FurnaceData::furnaceClassOf(stove->furnace));
        stoves_.push_back(std::move(stove));
    }
    panelNum = static_cast<int>(stoves_.size());
}

// A host passed in comes first. The state check keeps a slider in another window from switching
// the buttons of an own-stoves window that still exists. The result is a bare pointer whose owner
// is elsewhere, so use it at once and do not store it.
FurnaceMyStoveList::Host* FurnaceMyStoveList::host() const {
    if (auto h = host_.lock()) return h.get();
    if (MainData::wStatus() == R::STATE_FURNACEMY)
        if (auto window = FurnaceMy::_this.lock()) return window.get();
    return nullptr;
}

void FurnaceMyStoveList::createBackGround() {
    surface_ = engine::Quad::create(static_cast<float>(R::SCREEN_WIDTH), kSurfaceHeight, 0x000000);
    // Invisible but touchable: it gives touches something to land on from y 230 down to 760, also
    // where a page has no picture.
    surface_->setAlpha(0);
    surface_->setTouchable(true);
    surface_->setName(std::string(kName));
    surface_->setY(kSurfaceTop);
    downContainer->addChild(surface_);
}

void FurnaceMyStoveList::init() { initPanel(); }

void FurnaceMyStoveList::addInfoPanel() {
    timeText = Misc::creatText(container, "", 0, kTimeY, 20, kGreen, static_cast<float>(R::SCREEN_WIDTH), 28, "center");
    // A single page has nothing to swipe to, so it gets no arrows.
    if (stoves_.size() >= 2) {
        auto right = Misc::getImage(R::UI_BG_SLIDINGSCREEN, R::ATLAS_UI_1);
        right->setPosition(kArrowRightX, kArrowY);
        container->addChild(right);
        auto left = Misc::getImage(R::UI_BG_SLIDINGSCREEN, R::ATLAS_UI_1);
        left->setPosition(kArrowLeftX, kArrowY);
        left->setScaleX(-1);
        container->addChild(left);
    }
    if (showEvents_) {
        auto box = Misc::getImage("btn_middlestone", R::ATLAS_UI_1, true);
        box->setName(std::string(kEventBox));
        box->setPosition(kBoxX, kBoxY);
        container->addChild(box);
        triangle_ = Misc::getImage(R::UI_BG_TRIANGLE, R::ATLAS_UI_1);
        // Flipped upside down: the list is closed.
        triangle_->setScaleY(-1);
        // The flipped picture reaches upwards from its y, so half its height is added, not taken
        // off. A box 60 high and a triangle 20 high give 236 + 40 = 276, the lower edge of a
        // centred triangle.
        triangle_->setPosition(kBoxX + 16, kBoxY + (box->height() + triangle_->height()) / 2);
        container->addChild(triangle_);
        auto label = Misc::getImage(R::PAGE_SOCIETYEVENT, R::ATLAS_UI_1);
        label->setPosition(kBoxX + 50, kBoxY + (box->height() - label->height()) / 2);
        container->addChild(label);
    }
    if (!stoves_.empty()) showPage(true);
}

void FurnaceMyStoveList::addPanel() { showPage(false); }

// Builds the page for currentPanel, either in place for the first one or sliding in for a later
// one. It needs at least one stove, because the clamp's upper bound is the size less one.
void FurnaceMyStoveList::showPage(bool first) {
    const auto index = static_cast<size_t>(std::clamp(currentPanel, 0, static_cast<int>(stoves_.size()) - 1));
    const auto& stove = stoves_[index];
    page_ = FurnaceBase::create(classes_[index], showSeats_);
    const auto& slot = first ? firstContainer : slotInUse();
    slot->addChild(page_->container);
    if (first) page_->initSlave(stove);
    // Set before getStoveTime, which works on the current stove, and before drawPageInfo, which
    // takes its texts from it.
    FurnaceData::currentStove = stove;
    // Starts the second afresh, so a new page does not lose one straight away to the last page's
    // mark.
    marked_ = false;
    getStoveTime();
    drawPageInfo();
    // Needed although getStoveTime has drawn cells: at that point cells_ was still the previous
    // page's strip, or null on the first page. A running stove whose tenths already read ten gets
    // nine cells; a finished one gets all ten.
    drawCells(remaining_ > 0 ? std::min(tenths_, FurnaceData::kTenths - 1) : FurnaceData::kTenths);
    if (!first) {
        page_->initSlave(stove);
        slideIn(page_->container);
    }
}

// Puts its pictures and texts in one sprite inside the page, so they slide and go with it, while
// timeText lies in the slider and stays. cells_, fireNumText and elixirNumText are pointed at the
// new page, so later updates reach the page on show.
void FurnaceMyStoveList::drawPageInfo() {
    if (!page_) return;
    const auto& stove = FurnaceData::currentStove;
    auto info = engine::Sprite::create();
    page_->container->addChild(info);
    auto label = Misc::getImage(R::UI_TX_DANLUJINDU, R::ATLAS_UI_1);
    label->setPosition(kLabelX, kLabelY);
    info->addChild(label);
    auto bar = Misc::getImage(R::UI_STOVE_PROGRESS_BG, R::ATLAS_UI_1);
    bar->setPosition(kBarX, kBarY);
    info->addChild(bar);
    cells_ = engine::Sprite::create();
    cells_->setPosition(kBarX + kCellX, kBarY + kCellY);
    info->addChild(cells_);
    auto cap = Misc::getImage("bg_blackmiddle", R::ATLAS_UI_1);
    cap->setPosition(kStripX, kStripY);
    info->addChild(cap);
    auto strip = Misc::getImage("bg_blackmiddle2", R::ATLAS_UI_1);
    strip->setPosition(kStripX + cap->width(), kStripY);
    // Stretched to fill what the cap leaves: a cap 20 wide gives a strip of 540, 560 in all.
    if (strip->width() > 0) strip->setWidth(kStripWidth - cap->width());
    info->addChild(strip);
    const int fire = stove ? stove->fire : 0;
    const int count = stove ? stove->elixir_count : 0;
    const int loss = stove ? stove->loss : 0;
    fireNumText = Misc::creatText(info, Misc::lang("add_fire_count") + ":" + std::to_string(fire), kFireX, kLineY, 22,
                                  kWhite, 260, 30);
    // Shows what is left after losses over the full count: a count of 50 with a loss of 5 reads
    // 45/50.
    elixirNumText = Misc::creatText(info,
                                    Misc::lang("elixir_num") + ":" + std::to_string(count - loss) + "/" +
                                        std::to_string(count),
                                    kElixirX, kLineY, 22, kWhite, 260, 30);
    const auto kind = stove ? FurnaceData::getKind(stove->furnace) : nullptr;
    Misc::creatText(info, kind ? kind->name : "", kNameX, kNameY, 30, kNameColour, kNameWidth, 40, "center");
    Misc::creatText(info, stove ? Misc::getElixirCname(stove->elixir_code) : "", kNameX, kProductY, 30, kNameColour,
                    kNameWidth, 40, "center");
}

// Clears the strip and draws it from the start, so a smaller n also takes cells away. More than
// kTenths is cut to kTenths, and zero or less leaves the strip empty.
void FurnaceMyStoveList::drawCells(int n) {
    if (!cells_) return;
    cells_->removeChildren(0, -1, true);
    for (int i = 0; i < std::min(n, FurnaceData::kTenths); ++i) {
        auto cell = Misc::getImage(R::UI_STOVE_PROGRESS_GRID, R::ATLAS_UI_1);
        cell->setPosition(static_cast<float>(i) * kCellStep, 0);
        cells_->addChild(cell);
    }
}

int FurnaceMyStoveList::cellCount() const { return cells_ ? static_cast<int>(cells_->numChildren()) : 0; }

// Without a host the slider still counts, but switches nothing.
void FurnaceMyStoveList::running() {
    if (auto* h = host()) {
        h->btnEnabled();
        h->addFireOpen();
    }
}

void FurnaceMyStoveList::finished() {
    if (auto* h = host()) {
        h->addFireBtnColse();
        h->btnOpen();
    }
}

// Takes the time left from FurnaceData, replacing what countDown has counted so far. It runs on
// each page build and after a fire, which shortens the time. The tenths it stores are what
// countDown later compares with.
void FurnaceMyStoveList::getStoveTime() {
    remaining_ = FurnaceData::getNeedSmeltTime();
    if (remaining_ <= 0) {
        remaining_ = 0;
        if (timeText) timeText->setText(std::string(kFinished));
        tenths_ = FurnaceData::kTenths;
        finished();
        if (page_) drawCells(FurnaceData::kTenths);
        return;
    }
    running();
    if (timeText) timeText->setText(Misc::timeString(remaining_));
    tenths_ = FurnaceData::getProgressTenths();
    // Ten cells mean finished: a running stove shows nine at most.
    if (tenths_ <= FurnaceData::kTenths && page_) drawCells(std::min(tenths_, FurnaceData::kTenths - 1));
}

// The countdown hangs on the frame update, not on a timer, so there is nothing to cancel when the
// slider goes.
int FurnaceMyStoveList::update() {
    countDown();
    return ShowInfoBase::update();
}

void FurnaceMyStoveList::countDown() {
    if (remaining_ <= 0 || isClosed()) return;
    auto* app = runtime();
    if (!app) return;
    const double now = app->juggler().elapsedTime();
    // The first frame after a page build only notes the clock, so the first second is taken off a
    // full second later.
    if (!marked_) {
        marked_ = true;
        mark_ = now;
        return;
    }
    if (now - mark_ < kSecond) return;
    mark_ = now;
    // Stops at zero: 400 ms left gives max(0, -600) = 0, and the finish below runs in that same
    // step.
    remaining_ = std::max(0, remaining_ - 1000);
    const int tenths = FurnaceData::getProgressTenths();
    // Cells are only added while counting. With tenths_ at 3, a reading of 4 draws four cells; a
    // reading of ten draws nothing yet, because the full strip waits for the time to reach zero.
    if (tenths > tenths_ && tenths < FurnaceData::kTenths) drawCells(tenths);
    if (remaining_ > 0) {
        if (timeText) timeText->setText(Misc::timeString(remaining_));
        return;
    }
    if (timeText) timeText->setText(std::string(kFinished));
    tenths_ = FurnaceData::kTenths;
    drawCells(FurnaceData::kTenths);
    // Runs once per countdown, since the first check returns from now on while remaining_ is 0.
    finished();
}

void FurnaceMyStoveList::_onMouseUp(const std::string& touched) {
    if (touched != kEventBox || !showEvents_) return;
    // Not while a page change or its slide is running.
    if (pause || !page_ || page_->container->x() != 0) return;
    // Closing needs no request, so it comes before the latch check.
    if (isOpenEvent) return openEvent(false);
    if (MainData::isTimeDelayed) return;
    const auto stove = FurnaceData::currentStove;
    if (!stove) return;
    // Holds the page while the events load, so the answer opens over the stove it was asked for;
    // openEvent decides on moving again.
    isCanMove = false;
    MainData::isTimeDelayed = true;
    // Dropped first, so if the answer brings no events the list opens empty and not with the old
    // ones.
    stove->eventArr.reset();
    std::weak_ptr<GameObject> self = weak_from_this();
    FurnaceData::getEvent({{"smeltery_id", stove->id}}, [self] {
        auto slider = std::static_pointer_cast<FurnaceMyStoveList>(self.lock());
        // A slider that has gone still has to free the latch it took, as that is shared with other
        // windows.
        if (!slider || slider->isReleased() || slider->isClosed()) {
            MainData::isTimeDelayed = false;
            return;
        }
        slider->openEvent(true);
    });
}

// Shows or hides the event list. The dark area is made on the first call and then only switched,
// while the panel is thrown away and made anew for each opening.
void FurnaceMyStoveList::openEvent(bool open) {
    if (!eventArea_) {
        eventArea_ = engine::Sprite::create();
        auto bg = Misc::getImage(R::UI_BG_BLACKDANLU, R::ATLAS_UI_1);
        auto edge = Misc::getImage("bg_pelletevent2", R::ATLAS_UI_1);
        edge->setPosition(-kFrame, -kFrame);
        if (edge->width() > 0 && edge->height() > 0) {
            // The edge starts 8 above and to the left and is 16 larger each way, so 8 shows on
            // every side: a background 500 wide gets an edge of 516. It is added first so that it
            // lies beneath.
            edge->setWidth(bg->width() + 2 * kFrame);
            edge->setHeight(bg->height() + 2 * kFrame);
        }
        eventArea_->addChild(edge);
        eventArea_->addChild(bg);
        eventArea_->setPosition(kAreaX, kAreaY);
        container->addChild(eventArea_);
    }
    eventArea_->setVisible(open);
    if (eventPanel) {
        removeChild(eventPanel);
        eventPanel.reset();
    }
    if (open) {
        const auto& stove = FurnaceData::currentStove;
        eventPanel = FurnaceEventPanel::create(stove && stove->eventArr ? *stove->eventArr : FurnaceEventPanel::Events{});
        eventPanel->container->setPosition(kPanelX, kPanelY);
        addChild(eventPanel);
    }
    if (triangle_) triangle_->setScaleY(open ? 1 : -1);
    isOpenEvent = open;
    isCanMove = !open;
    // Ends the hold that the tap on the event box began.
    MainData::isTimeDelayed = false;
}

// Called with the latch still held by the fire action, so both ways out free it, also when there
// is no stove or the slider has gone.
void FurnaceMyStoveList::getEventAddFire() {
    const auto stove = FurnaceData::currentStove;
    if (!stove) {
        MainData::isTimeDelayed = false;
        return;
    }
    stove->eventArr.reset();
    std::weak_ptr<GameObject> self = weak_from_this();
    FurnaceData::getEvent({{"smeltery_id", stove->id}}, [self] {
        MainData::isTimeDelayed = false;
        auto slider = std::static_pointer_cast<FurnaceMyStoveList>(self.lock());
        // The list may have been closed while the events loaded; there is then no panel to fill.
        if (!slider || slider->isReleased() || !slider->eventPanel) return;
        const auto& current = FurnaceData::currentStove;
        slider->eventPanel->changeInfo(current && current->eventArr ? *current->eventArr : FurnaceEventPanel::Events{});
    });
}

void FurnaceMyStoveList::dispose() {
    page_.reset();
    eventPanel.reset();
    ShowInfoBase::dispose();
}

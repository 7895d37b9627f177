/*
 * Shows records a page at a time, with vertical scrolling, sideways page turns and animated rows.
 * buildInto or buildRows stores the data, init works out the pages and drawScrollPannel draws
 * them; refreshContainer rebuilds the pages later. onTouch feeds the drag and release handlers,
 * which leave flags, a speed and a target for update to play out. Two containers take turns as the
 * page, picked by the parity of changePanelNum, and MainData::isPause blocks touches during a
 * turn. The list must already be owned by a shared_ptr when it is built.
 */
#include "ui/screens/homescreen/ScrollPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Quad.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr double kHorizontalStart = 12;   // px from touch-down before a sideways drag pages
constexpr double kFlickThreshold = 4;     // px of the last step that start a glide
// Past an edge, each move event adds this much to the pull against the finger, until it reaches
// kGravityMax.
constexpr double kGravityStep = 0.3;
constexpr double kGravityMax = 12;
constexpr double kTopLimit = 518;
constexpr double kSnapFactor = 0.3;

// Both tables give later rows longer times, so the rows move in a stagger. They hold seven entries
// and are indexed up to moveItem_num - 1, so moveItem_num must not exceed 7.
constexpr double kLeaveTimes[] = {0.1, 0.18, 0.2, 0.24, 0.26, 0.28, 0.3};
constexpr double kTurnTimes[] = {0.2, 0.25, 0.29, 0.35, 0.43, 0.49, 0.49};

std::string numberText(int n) {
    return std::to_string(n);
}

const bool kScrollPanelFresh = ResetRegistry::atFresh("ScrollPanel", [] { ScrollPanel::redirect = nullptr; });

// The runtime the lists animate on; without one (no game root), animations jump to their end and
// delayed steps run at once.
engine::Application* runtime() {
    return Game::game ? Game::game->app : nullptr;
}

}  // namespace

ScrollPanel::ScrollPanel() : maskLayer(engine::Sprite::create()) {}

ScrollPanel::~ScrollPanel() = default;

double ScrollPanel::offset() const {
    return scrollSprite ? scrollSprite->y() : 0;
}

void ScrollPanel::setOffset(double value) {
    if (scrollSprite) scrollSprite->setY(static_cast<float>(value));
}

void ScrollPanel::slideTo(const std::shared_ptr<engine::DisplayObject>& object, float x, double seconds) {
    if (!object) return;
    auto* app = runtime();
    if (!app) {
        object->setX(x);
        return;
    }
    app->juggler().tween(object, seconds)->animate("x", x);
}

// Without a runtime the step runs before this call returns, so a caller must have all the state
// the step reads ready beforehand.
void ScrollPanel::later(int ms, std::function<void()> step) {
    auto* app = runtime();
    if (!app) {
        step();
        return;
    }
    app->setTimeout(ms, std::move(step));
}

// This container hangs directly in topContainer, outside the clipped layer, and serves to hold a
// cue when there are no rows.
void ScrollPanel::addScrollSprite() {
    scrollSprite = engine::Sprite::create();
    if (topContainer) topContainer->addChild(scrollSprite);
}

void ScrollPanel::makePageContainers() {
    firstContainer = engine::Sprite::create();
    secondContainer = engine::Sprite::create();
    moveLayer->addChild(firstContainer);
    moveLayer->addChild(secondContainer);
}

void ScrollPanel::init() {
    moveLayer = engine::Sprite::create();
    maskLayer->addChild(moveLayer);
    maskLayer->setClipRect(engine::Rect{static_cast<float>(maskX), static_cast<float>(maskY),
                                        static_cast<float>(maskWidth), static_cast<float>(maskHeight)});
    // Lets the list be dragged from the empty space between and below the rows; it does not scroll.
    auto canvas = engine::Quad::create(560, 510, 0x000000);
    canvas->setAlpha(0);
    canvas->setPosition(30, 250);
    canvas->setName("canvas");
    moveLayer->addChild(canvas);
    makePageContainers();

    if (!dataArr) return;

    // Null records draw no row, so they do not count towards the pages. With 23 real records and a
    // page size of 10, the division gives 2.3 and the page count is 3.
    total = static_cast<int>(std::count_if(dataArr->begin(), dataArr->end(),
                                           [](const ListRecord& r) { return !r.isNull(); }));
    pageCount = static_cast<int>(std::ceil(static_cast<double>(total) / pageSize));
    // A page remembered from an earlier visit may no longer exist: page 3 of a list that now has
    // two pages becomes page 1, and an empty list gets page 0.
    if (currentPage + 1 > pageCount) currentPage = std::max(pageCount - 1, 0);

    // The list must already be owned by a shared_ptr here: a list built in its own constructor would
    // leave no leave animation behind.
    redirect = [self = std::weak_ptr<GameObject>(weak_from_this())] {
        if (auto list = std::static_pointer_cast<ScrollPanel>(self.lock())) list->leave();
    };
    scrollSprite = firstContainer;
}

// The two pointers are kept in the listener and written when the layer leaves the stage, so what
// they point to must live until then. Either may be null.
void ScrollPanel::listenOnLayer(double* keepPrevY, int* keepCurrentPanel, std::function<void()> onRemoved) {
    std::weak_ptr<GameObject> self = weak_from_this();
    maskLayer->addEventListener(engine::events::Touch, [self](engine::Event& e) {
        if (auto list = std::static_pointer_cast<ScrollPanel>(self.lock())) list->onTouch(e);
    });
    maskLayer->addEventListener(engine::events::RemovedFromStage,
                                [self, keepPrevY, keepCurrentPanel, onRemoved](engine::Event&) {
                                    auto list = std::static_pointer_cast<ScrollPanel>(self.lock());
                                    if (list) {
                                        if (keepPrevY) *keepPrevY = list->offset();
                                        if (keepCurrentPanel) *keepCurrentPanel = list->currentPage;
                                    }
                                    // Released even if the list object is already gone. A page
                                    // turn cut short by closing the window would otherwise leave
                                    // the shared lock set, and lists would ignore touches.
                                    MainData::isPause = false;
                                    if (onRemoved) onRemoved();
                                });
}

std::string ScrollPanel::pageText() const {
    return LangManager::lang("pageNum") + numberText(currentPage + 1) + "/" + numberText(pageCount);
}

std::string ScrollPanel::volumeText() const {
    const int length = dataArr ? static_cast<int>(dataArr->size()) : 0;
    return LangManager::lang("volume") + " " + numberText(length) + "/" + numberText(max);
}

void ScrollPanel::drawScrollPannel(const std::string& listName, std::shared_ptr<const LayoutModel>) {
    // Sets index and panelBigItemNum, the bounds of the drawing loop at the end, so it has to come
    // first.
    resetPageInfo();
    maskLayer->setName(listName);
    name = listName;
    itemName = listName;

    if (isShowPage && pageCount != 0 && MainData::wStatus() != R::STATE_GAMESTRATEGY) {
        labPageInfo = engine::TextField::create(130, 29, pageText(), std::string(R::FONT), 20,
                                                R::FONT_COLOR_YELLOWGREEN);
        labPageInfo->setHAlign(engine::HAlign::Left);
        labPageInfo->setTouchable(false);
        labPageInfo->setPosition(static_cast<float>(PageProportionX), static_cast<float>(PageProportionY));
        if (topContainer) topContainer->addChild(labPageInfo);
    }
    if (isShowVolume && max != 0) {
        labVolume = engine::TextField::create(210, 29, volumeText(), std::string(R::FONT), 20,
                                              R::FONT_COLOR_YELLOWGREEN);
        labVolume->setAutoScale(true);
        labVolume->setTouchable(false);
        labVolume->setPosition(368, 760);
        if (topContainer) topContainer->addChild(labVolume);
    }

    setOffset(prevY);
    // Finds the first row that slides in. An offset of -300 with rows 100 high gives 3 - 1 = 2,
    // one row above the visible edge; an offset of 0 gives -1, which lets the sliding start at the
    // first row.
    scrollItemNum = static_cast<int>(std::trunc(std::abs(prevY) / itemHeight - 1));
    const int end = panelBigItemNum;
    while (index < end) drawListItem(listName);
}

// Builds the row at index and records its container in itemArr, but leaves placing and parenting
// to the caller. Returns null for an index outside the data, a null record or a missing row
// factory. rowDrawn therefore runs before the row has a position or a parent.
std::shared_ptr<BaseListItem> ScrollPanel::makeRow() {
    if (!dataArr || index < 0 || index >= static_cast<int>(dataArr->size())) return nullptr;
    const ListRecord& record = (*dataArr)[index];
    if (record.isNull() || !listItemClass) return nullptr;
    auto row = listItemClass();
    if (!row) return nullptr;
    row->drawSelf(record, &recordSelects);
    row->container->setName(record.id);
    rowDrawn(*row, record);
    itemArr.push_back(row->container);
    return row;
}

void ScrollPanel::drawListItem(const std::string&) {
    if (auto row = makeRow()) {
        const auto& c = row->container;
        // Only rows near the visible part slide; the rest are put straight in place. On page 0
        // with scrollItemNum 2 and moveItem_num 7, rows 2 to 8 slide, even and odd ones from
        // opposite sides.
        if (scrollItemNum <= index && index < currentPage * pageSize + scrollItemNum + moveItem_num) {
            c->setX(static_cast<float>(index % 2 == 0 ? -itemStartX : itemStartX));
            slideTo(c, static_cast<float>(initX), 0.36);
        } else {
            c->setX(static_cast<float>(initX));
        }
        // The remainder restarts the rows at the top of each page: with a page size of 10, initY
        // 250, height 100 and space 6, index 12 lies at 250 + 2 * 106 = 462.
        c->setY(static_cast<float>(initY + (index % pageSize) * (itemHeight + itemSpace)));
        if (firstContainer) firstContainer->addChild(c);
    }
    // Advances even when no row was made, because the callers loop until index reaches the page's
    // end.
    ++index;
}

void ScrollPanel::resetPageInfo() {
    getPannelHeight();
    // A short page takes baseHeight instead, and the edge tests in moveY, onMouseUp and update
    // then work with that height.
    if (pannelHeight < panel_Up_EndY) pannelHeight = baseHeight;
}

// More than a getter: it rewinds index to the first row of the page, so it must not be called in
// the middle of a drawing loop. For page 2 with a page size of 10 and 23 records, index becomes 20
// and the end 23; three rows of 100 with spaces of 6 make 312.
int ScrollPanel::getPannelHeight() {
    index = currentPage * pageSize;
    panelBigItemNum = std::min((currentPage + 1) * pageSize, total);
    const int n = panelBigItemNum - index;
    pannelHeight = n * itemHeight + (n - 1) * itemSpace;
    return pannelHeight;
}

void ScrollPanel::refreshContainer(double newOffset, bool isShowDesc, int dex) {
    // With no data array at all, a cue already on screen gets its text again and slides in anew,
    // and everything else is left alone.
    if (isShowDesc && !dataArr) {
        if (dec) {
            dec->setText(LangManager::lang(cueStr));
            dec->setX(static_cast<float>(itemStartX));
            slideTo(dec, static_cast<float>(dex), 0.2);
        }
        return;
    }
    if (dec) {
        dec->removeFromParent(true);
        dec.reset();
    }
    if (firstContainer) firstContainer->removeFromParent(true);
    if (secondContainer) secondContainer->removeFromParent(true);
    total = 0;
    // Goes back to an even count, so that the new firstContainer is the current page for the touch
    // and turn code.
    changePanelNum = 0;
    itemArr.clear();

    if (dataArr)
        total = static_cast<int>(std::count_if(dataArr->begin(), dataArr->end(),
                                               [](const ListRecord& r) { return !r.isNull(); }));
    pageCount = static_cast<int>(std::ceil(static_cast<double>(total) / pageSize));
    if (currentPage + 1 > pageCount) {
        currentPage = std::max(pageCount - 1, 0);
        // An empty list still counts as one page here, so the label reads 1/1 rather than 1/0.
        if (pageCount == 0) pageCount = 1;
    }

    resetPageInfo();
    if (labPageInfo) labPageInfo->setText(pageText());
    if (!moveLayer) {
        moveLayer = engine::Sprite::create();
        maskLayer->addChild(moveLayer);
    }
    makePageContainers();
    scrollSprite = firstContainer;

    // addExplain has already started a slide to decEndX. That tween is removed first so that the
    // cue ends at dex and the two do not compete for its x.
    auto slideCue = [this, dex] {
        if (!dec) return;
        if (auto* app = runtime()) app->juggler().removeTweens(dec.get());
        slideTo(dec, static_cast<float>(dex), 0.2);
    };
    if (total == 0) {
        addExplain();
        slideCue();
        return;
    }
    if (isShowDesc) {
        addExplain();
        slideCue();
    }

    setOffset(newOffset);
    scrollItemNum = static_cast<int>(std::trunc(std::abs(newOffset) / itemHeight - 1));
    // The rows come a moment later; the steps hold the list so that they finish even when it has left.
    auto self = std::static_pointer_cast<ScrollPanel>(shared_from_this());
    const auto page = firstContainer;
    later(10, [self, page] {
        // A later refresh replaced the page: this drawing is out of date.
        if (self->firstContainer != page) return;
        const int end = self->panelBigItemNum;
        while (self->index < end) self->drawListItem(self->itemName);
    });
}

void ScrollPanel::setLengthAndMaxText() {
    if (labVolume) labVolume->setText(volumeText());
}

// With no rows, only a cue is put up: there is no clipped layer and no touch listener, yet the
// list is still registered under its name. With rows, the work passes to buildRows.
void ScrollPanel::buildInto(GameObject& window, const std::string& listName, std::vector<ListRecord> rows,
                            std::string_view cue, double* keepPrevY, int* keepCurrentPanel) {
    setTopContainer(window.container);
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    if (rows.empty()) {
        name = listName;
        cueStr = std::string(cue);
        addScrollSprite();
        addExplain();
        window.childrens.put(listName, self);
        return;
    }
    buildRows(window, listName, std::move(rows), nullptr, keepPrevY, keepCurrentPanel);
}

void ScrollPanel::showCue(GameObject& window) {
    if (dec) return;
    setTopContainer(window.container);
    addScrollSprite();
    addExplain();
}

void ScrollPanel::buildRows(GameObject& window, const std::string& listName, std::vector<ListRecord> rows,
                            std::shared_ptr<const LayoutModel> layout, double* keepPrevY, int* keepCurrentPanel) {
    // Drops the container of a cue shown earlier, which would otherwise stay behind the rows.
    if (scrollSprite) scrollSprite->removeFromParent(true);
    scrollSprite.reset();
    dec.reset();
    // The data, offset and page must be set before init, which counts the records and corrects the
    // page. drawScrollPannel comes last because it needs the containers and counts that init made.
    setDataArr(std::move(rows));
    setY(keepPrevY ? *keepPrevY : 0);
    setCurrentPanel(keepCurrentPanel ? *keepCurrentPanel : 0);
    setTopContainer(window.container);
    init();
    listenOnLayer(keepPrevY, keepCurrentPanel);
    window.container->addChild(maskLayer);
    window.childrens.put(listName, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName, std::move(layout));
}

void ScrollPanel::addExplain() {
    if (cueStr.empty()) return;
    double y;
    // Up to baseHeight the stored height may be padded, so the true height of the rows is worked
    // out again and the cue sits right below them. Three rows giving 312 put it at 562 plus
    // changeDescY.
    if (pannelHeight <= baseHeight)
        y = getPannelHeight() + 250 + changeDescY;
    else
        y = pannelHeight + 250;
    // Makes room for the cue in the scroll range: 312 grows to 432, or to baseHeight if that is
    // larger.
    pannelHeight = std::max(pannelHeight + 120, baseHeight);

    float width = 500;
    if (MainData::wStatus() == R::WINDOW_STATUS_WARREADY) {
        y += 250;
        decEndX = 290;
        width = 320;
    }
    dec = engine::TextField::create(width, 80, LangManager::lang(cueStr), std::string(R::FONT), 18,
                                    R::FONT_COLOR_YELLOWGREEN);
    dec->setVAlign(engine::VAlign::Top);
    dec->setTouchable(false);
    dec->setPosition(static_cast<float>(itemStartX), static_cast<float>(y));
    if (scrollSprite) scrollSprite->addChild(dec);
    slideTo(dec, static_cast<float>(decEndX), 0.2);
}

// Slides out and fades the rows from the first visible one on. removeDecFunction is called at
// once, without waiting for the tweens to end.
void ScrollPanel::leave() {
    isSlither = false;
    if (!scrollSprite) return;
    // While the list is still being pulled back to the top its offset is positive, and its
    // absolute value would skip rows that are in view, so the count starts at 0. Otherwise an
    // offset of -318 with a stride of 106 starts at row 3.
    const bool snappingToTop = init_ScrollSprite_Y && snapDown;
    const int first =
        snappingToTop ? 0 : static_cast<int>(std::trunc(std::abs(offset()) / (itemHeight + itemSpace)));
    init_ScrollSprite_Y = false;

    auto* app = runtime();
    const auto children = scrollSprite->children();
    for (int k = 0; k < moveItem_num; ++k) {
        const int at = first + k;
        if (at >= static_cast<int>(children.size())) break;
        const auto& child = children[at];
        // The cue is a child of the page too, but it only fades, further down. Children that have
        // lost their parent are passed over.
        if (child == dec || !child->parent()) continue;
        if (app) {
            app->juggler().tween(child, kLeaveTimes[k])->animate("x", static_cast<float>(itemStartX)).fadeTo(0);
        } else {
            child->setX(static_cast<float>(itemStartX));
            child->setAlpha(0);
        }
    }
    if (dec) {
        if (app)
            app->juggler().tween(dec, 0.3)->fadeTo(0);
        else
            dec->setAlpha(0);
    }
    if (removeDecFunction) removeDecFunction();
}

// ---------------------------------------------------------------- touch

void ScrollPanel::onTouch(engine::Event& event) {
    if (MainData::isPause) return;
    event.stopPropagation();
    if (event.type() != engine::events::Touch) return;
    const auto* t = static_cast<engine::TouchEvent&>(event).getTouch(maskLayer.get());
    if (!t) return;
    // A touch that hits only the layer itself is ignored; drags from empty space arrive through
    // the canvas that init adds.
    if (t->targetObject().get() == maskLayer.get()) return;
    touch = *t;
    switch (t->phase) {
        case engine::TouchPhase::Began:
            onMouseDown();
            mouseDownClick();
            break;
        case engine::TouchPhase::Moved:
            onMove();
            mouseMoveClick();
            break;
        case engine::TouchPhase::Ended:
            // The order matters: onMouseUp stores the end point and speed that isTap reads,
            // mouseUpClick may then ask isTap, and only afterwards does onMouseUp_resetting wipe
            // startX.
            onMouseUp();
            mouseUpClick();
            onMouseUp_resetting();
            break;
        case engine::TouchPhase::Stationary:
            break;
    }
}

std::shared_ptr<engine::DisplayObject> ScrollPanel::touchedObject() const {
    return touch ? touch->targetObject() : nullptr;
}

// A tap needs both distances within the click range and a low release speed, so a quick flick that
// ends near its start does not count as one.
bool ScrollPanel::isTap() const {
    return std::abs(endX - startX) < R::MOUSE_CLICK_RANGE && std::abs(endY - startY) < R::MOUSE_CLICK_RANGE &&
           speed < R::SPEED_LIMIT;
}

void ScrollPanel::onMouseDown() {
    const auto p = touch->getLocation(maskLayer.get());
    startX = p.x;
    startY = p.y;
    currentX = parentX = p.x;
    currentY = parentY = p.y;
    // Touching the list stops a glide or a snap that is still running.
    init_ScrollSprite_Y = false;
    isSlither = false;
    speed = 0;
    dis = 0;
}

void ScrollPanel::onMove() {
    const auto p = touch->getLocation(maskLayer.get());
    const auto previous = touch->getPreviousLocation(maskLayer.get());
    parentX = previous.x;
    parentY = previous.y;
    currentX = p.x;
    currentY = p.y;
    disX = currentX - parentX;
    dis = currentY - parentY;
    // The angle of the last step, in degrees from -180 to 180, with downward steps positive: 3
    // right and 4 up gives about -53. The two bands below are mirror images for down and up.
    radian = std::atan2(dis, disX);
    angleNum = radian * 180 / std::numbers::pi;

    const bool steep = (angleNum >= min_angle && angleNum <= max_angle) ||
                       (angleNum >= -max_angle && angleNum <= -min_angle);
    // The first direction wins until release: isMoveX keeps a vertical drag from starting, and
    // isMove_XorY, set by moveY, does the same for a sideways one.
    if (!isMoveX && steep && std::abs(dis) > 1) {
        isMoveY = true;
    } else if (!isMove_XorY && std::abs(currentX - startX) >= kHorizontalStart) {
        isMoveX = true;
    }
    if (isMoveX) moveX();
    if (isMoveY) moveY();
}

const std::shared_ptr<engine::Sprite>& ScrollPanel::currentPageContainer() const {
    return changePanelNum % 2 == 0 ? firstContainer : secondContainer;
}

void ScrollPanel::moveX() {
    // A single page never shifts sideways, so its x cannot pass the threshold at which onMouseUp
    // turns the page.
    if (pageCount <= 1) return;
    const auto& page = currentPageContainer();
    if (page) page->setX(page->x() + static_cast<float>(disX));
}

void ScrollPanel::moveY() {
    // A page pushed sideways does not scroll vertically.
    if (!scrollSprite || scrollSprite->x() != 0) return;
    isMove_XorY = true;
    double y = offset();
    // Beyond an edge the pull works against the drag and grows with each move. At y 100 with a
    // step of 8 and no pull yet, y becomes 100 + 8 - 0.3 = 107.7. The limits stop the list at
    // kTopLimit below and with 6 px of its height left above.
    if (y > 0) {
        if (gravity < kGravityMax) gravity += kGravityStep;
        y = std::min(y + dis - gravity, kTopLimit);
    } else if (y + pannelHeight < panel_Up_EndY) {
        if (gravity < kGravityMax) gravity += kGravityStep;
        y = std::max(y + dis + gravity, static_cast<double>(-pannelHeight + 6));
    } else {
        y += dis;
    }
    setOffset(y);
}

void ScrollPanel::onMouseUp() {
    const auto p = touch->getLocation(maskLayer.get());
    endX = p.x;
    endY = p.y;
    if (isMoveX) isSlither = false;
    isMoveX = isMoveY = isMove_XorY = false;

    const double y = offset();
    // Past an edge, update is given a place to return to: 0 at the top, or the offset that lines
    // the list's end up with panel_Up_EndY. With panel_Up_EndY 760 and a height of 1054, that is
    // -294.
    if (y > 0) {
        tweenEndY = 0;
        snapDown = true;
        gravity = 0;
        init_ScrollSprite_Y = true;
    } else if (y < panel_Up_EndY - pannelHeight) {
        tweenEndY = panel_Up_EndY - pannelHeight;
        snapDown = false;
        gravity = 0;
        init_ScrollSprite_Y = true;
    }

    // The size of the last vertical step becomes the glide speed, capped at slitherMaxNum; dis
    // keeps its sign, from which update takes the direction.
    if (std::abs(dis) > kFlickThreshold) {
        speed = std::min(std::abs(dis), slitherMaxNum);
        isSlither = true;
    }

    const auto& page = currentPageContainer();
    if (!page) return;
    // Turning needs both the distance and a last sideways step of more than 1 px, so dragging far
    // and then holding nearly still puts the page back.
    const bool forward = page->x() < -can_move_num && std::abs(disX) > 1;
    const bool back = !forward && page->x() > can_move_num && std::abs(disX) > 1;
    if (forward || back) {
        if (forward) {
            // Pages wrap round: of three pages, 2 goes forward to 0 and 0 goes back to 2.
            currentPage = currentPage + 1 >= pageCount ? 0 : currentPage + 1;
            isLeft = true;
        } else {
            currentPage = currentPage - 1 < 0 ? pageCount - 1 : currentPage - 1;
            isLeft = false;
        }
        // Snap and glide belong to the old page and would otherwise carry over to the new one.
        init_ScrollSprite_Y = false;
        isSlither = false;
        angle = 0.25;
        ++changePanelNum;
        // Touches stay blocked until the last step of drawNextPanel, so a second turn cannot start
        // while the containers are being swapped.
        MainData::isPause = true;
        itemArr.clear();
        drawNextPanel();
    } else {
        page->setX(0);
    }
}

void ScrollPanel::onMouseUp_resetting() {
    currentX = parentX = startX = 0;
}

void ScrollPanel::drawNextPanel() {
    resetPageInfo();
    if (labPageInfo) labPageInfo->setText(pageText());

    // The steps hold the list: the last one releases the list lock, which must happen even when the
    // list has left the screen meanwhile.
    auto self = std::static_pointer_cast<ScrollPanel>(shared_from_this());
    later(100, [self] {
        // The count has already been raised, so its parity names the new page and the other
        // container is the old one. The old page is emptied first, and the cue then goes onto the
        // new one.
        const bool even = self->changePanelNum % 2 == 0;
        self->removeParentSprite(even ? self->secondContainer : self->firstContainer);
        self->scrollSprite = even ? self->firstContainer : self->secondContainer;
        self->addExplain();
    });
    // Must come after the step above, because addExplain can rewind index and the rows are drawn
    // from there.
    later(160, [self] {
        const int end = self->panelBigItemNum;
        while (self->index < end) self->drawNextItem(self->itemName);
        MainData::isPause = false;
    });
}

void ScrollPanel::drawNextItem(const std::string&) {
    if (auto row = makeRow()) {
        const auto& c = row->container;
        const int position = index - currentPage * pageSize;
        if (position >= 0 && position < moveItem_num) {
            // Rows come in from the side the turn moves towards, lower ones more slowly.
            angle = kTurnTimes[position];
            c->setX(static_cast<float>(isLeft ? itemStartX : -itemStartX));
            slideTo(c, static_cast<float>(initX), angle);
        } else {
            c->setX(static_cast<float>(initX));
        }
        c->setY(static_cast<float>(initY + position * (itemHeight + itemSpace)));
        const auto& page = changePanelNum % 2 == 0 ? firstContainer : secondContainer;
        if (page) page->addChild(c);
    }
    ++index;
}

void ScrollPanel::removeParentSprite(const std::shared_ptr<engine::Sprite>& page) {
    if (!page) return;
    // The container itself stays in the layer for the next turn; only its rows go.
    page->removeChildren(0, -1, true);
    // Back at the origin, the container starts its next turn unscrolled and with x 0, which moveY
    // requires.
    page->setPosition(0, 0);
}

// ---------------------------------------------------------------- per frame

int ScrollPanel::update() {
    if (isSlither && scrollSprite) {
        // Each call scales the speed by slitherRatio and moves the list that far in the direction
        // of the last drag step; reaching either edge ends the glide.
        speed *= slitherRatio;
        double y = offset() + (dis > 0 ? speed : -speed);
        setOffset(y);
        if (y >= 0 || y + pannelHeight < panel_Up_EndY) isSlither = false;
    }
    if (init_ScrollSprite_Y && scrollSprite) {
        double y = offset();
        // Covers 30 percent of the remaining way per call: from 100 towards 0 it goes 70, 49,
        // 34.3. Since this alone would never quite arrive, the last 0.2 px are jumped.
        y += (tweenEndY - y) * kSnapFactor;
        if (snapDown && y < tweenEndY + 0.2) {
            y = tweenEndY;
            init_ScrollSprite_Y = false;
        } else if (!snapDown && y > tweenEndY - 0.2) {
            y = tweenEndY;
            init_ScrollSprite_Y = false;
        }
        setOffset(y);
    }
    return GameObject::update();
}

void ScrollPanel::dispose() {
    isSlither = false;
    init_ScrollSprite_Y = false;
    GameObject::dispose();
    // The layer hangs in the window's container, not in this node's own, so it is disposed
    // separately.
    if (maskLayer) maskLayer->dispose();
}

// Runs start after the delay only if the list still exists and the window is on the stage by then.
// The list is held weakly, while the window's sprite is kept alive until the timer lets go of it.
void ScrollPanel::startWhileShown(int ms, std::shared_ptr<engine::Sprite> window,
                                  std::function<void(ScrollPanel&)> start) {
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto later = [weak, window = std::move(window), start = std::move(start)] {
        auto list = std::static_pointer_cast<ScrollPanel>(weak.lock());
        if (list && window && window->stage()) start(*list);
    };
    if (auto* app = runtime())
        app->setTimeout(ms, later);
    else
        later();
}

// Reads the whole rest of the name as a number: "head12" after "head" gives 12 and "head-3" gives
// -3. "head", "head12a" and a number too large for an int give nullopt.
std::optional<int> ScrollPanel::numberAfter(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const auto digits = name.substr(prefix.size());
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return value;
}

/*
 * Runs a list in which several rows can be picked, with a bottom bar that shows the count and
 * total and offers confirm and cancel. open() fills the list and takes over earlier picks; after
 * that tapRow adds or drops ids in recordSelects, keeps total_ in step and refreshes ticks,
 * dimming and counters. The picks are ids, not rows, so they survive paging, and rowDrawn and
 * applyToPage bring drawn rows back in line with them. While open, the bar replaces the bottom
 * menu and holds the ticker hidden, and both must be given back however it closes.
 */
#include "ui/screens/homescreen/MultiSelectScroll.h"

#include <algorithm>
#include <charconv>

#include "data/MainData.h"
#include "dataclass/LayoutModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"
#include "utils/StringUtil.h"

namespace {

// Default places of the bar's parts, on the bottom strip at y 824, for a window whose page has no
// item for them.
constexpr float kLabelX = 22;
constexpr float kBoxX = 96;
constexpr float kBoxWidth = 120;
constexpr float kBoxHeight = 34;
constexpr float kTotalRowY = 838;
constexpr float kCountRowY = 888;
constexpr float kConfirmX = 330;
constexpr float kCancelX = 486;
constexpr float kButtonY = 876;

// The whole text must be a number that fits an int: "12" gives 12, while "12a", an empty text or
// 99999999999 gives nothing.
std::optional<int> idOf(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

void showBottomMenu(const void* bar) {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    HomeScreen::showTicker(bar);
}

}  // namespace

void MultiSelectScroll::open(const std::string& listName, std::vector<ListRecord> records,
                             std::shared_ptr<engine::Sprite> windowContainer, GameObject::Children& windowChildren,
                             std::vector<int> picks, double* keepPrevY, int* keepCurrentPanel) {
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    recordSelects = std::move(picks);
    setTopContainer(windowContainer);
    // Without records there is no data to lay out, so the scroll set-up is skipped and only the
    // sprite and the explanation are added.
    if (records.empty()) {
        name = listName;
        addScrollSprite();
        addExplain();
    } else {
        setDataArr(std::move(records));
        setY(keepPrevY ? *keepPrevY : 0);
        setCurrentPanel(keepCurrentPanel ? *keepCurrentPanel : 0);
        init();
        listenOnLayer(keepPrevY, keepCurrentPanel);
        if (windowContainer) windowContainer->addChild(maskLayer);
    }
    windowChildren.put(listName, self);
    if (dataArr) {
        drawScrollPannel(listName);
        addExplain();
    }
    // Summed only now because valueOf looks the ids up in dataArr. An earlier pick that is not
    // among the records stays picked but adds 0.
    total_ = 0;
    for (int id : recordSelects) total_ += valueOf(id);
    if (settings.barOpens == BarOpens::AtEntry) openBar();
}

bool MultiSelectScroll::isPicked(int id) const {
    return std::find(recordSelects.begin(), recordSelects.end(), id) != recordSelects.end();
}

const ListRecord* MultiSelectScroll::recordOf(int id) const {
    if (!dataArr) return nullptr;
    for (const auto& record : *dataArr)
        if (!record.isNull() && idOf(record.id) == id) return &record;
    return nullptr;
}

// Gives 0 when no value function is set or the id has no record, so adding and dropping a pick
// always look the value up in the same way.
double MultiSelectScroll::valueOf(int id) const {
    if (!settings.valueOf) return 0;
    const ListRecord* record = recordOf(id);
    return record ? settings.valueOf(*record) : 0;
}

void MultiSelectScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const auto touched = BaseListItem::parseTouchedName(target->name());
    if (touched.kind == BaseListItem::TouchedName::Kind::Head) {
        if (settings.onHeadTap) settings.onHeadTap(touched.id);
    } else if (touched.kind == BaseListItem::TouchedName::Kind::Background) {
        if (const auto id = idOf(touched.id)) tapRow(target, *id);
    }
}

// A picked row is dropped. Any other row must pass several tests in order: it has a tick, no
// silent veto, room below the cap and no veto with a message. Only then is it added.
void MultiSelectScroll::tapRow(const std::shared_ptr<engine::DisplayObject>& background, int id) {
    if (MainData::isTimeDelayed && !settings.tapsWhileLatched) return;
    auto* row = background ? background->parent() : nullptr;
    const auto tick = row ? row->getChildByName(R::ITEM_BTNNAME) : nullptr;

    if (isPicked(id)) {
        openBar();
        // Read before the id is erased, since afterwards the list may no longer be at the cap and
        // the dimmed rows would not be brightened again.
        const bool wasAtCap = atCap();
        recordSelects.erase(std::find(recordSelects.begin(), recordSelects.end(), id));
        total_ -= valueOf(id);
        if (tick) tick->setVisible(false);
        if (settings.dimAtCap && wasAtCap) applyToPage();
        if (recordSelects.empty() && settings.closeWhenEmpty) {
            // Sums of doubles can leave a remainder: 0.1 + 0.2 - 0.1 - 0.2 is not exactly 0. An
            // empty selection therefore sets the total outright.
            total_ = 0;
            closeBar();
            return;
        }
        showCounters();
        return;
    }

    // A row that draws no tick (locked, or not to be picked at all) is never picked.
    if (!tick) return;
    const ListRecord* record = recordOf(id);
    // Three outcomes: no value lets the pick through, an empty text refuses it silently, and any
    // other text refuses it with a dialog. The veto sees the total without this row.
    const auto refusal = settings.veto && record ? settings.veto(*record, total_) : std::nullopt;
    if (refusal && refusal->empty()) return;
    if (atCap()) {
        if (!settings.capMessage.empty()) Misc::showConfirmationDialog(settings.capMessage);
        return;
    }
    // Except in FirstPick mode, even a tap that is then refused with a message opens the bar.
    if (settings.barOpens != BarOpens::FirstPick) openBar();
    if (refusal) {
        Misc::showConfirmationDialog(*refusal);
        showCounters();
        return;
    }
    openBar();
    recordSelects.push_back(id);
    total_ += valueOf(id);
    tick->setVisible(true);
    // This pick may have been the one that reached the cap, so the remaining rows on the page are
    // dimmed now.
    if (settings.dimAtCap && atCap()) applyToPage();
    showCounters();
}

// Rows drawn while the selection is at its cap, after paging for instance, come out bright, so the
// unpicked ones are dimmed here.
void MultiSelectScroll::rowDrawn(BaseListItem& row, const ListRecord& record) {
    if (!settings.dimAtCap || !atCap()) return;
    const auto id = idOf(record.id);
    if (id && !isPicked(*id)) setDimmed(row.container, true);
}

// Brings the ticks and dimming of the rows now drawn into line with recordSelects. Rows whose name
// is not a numeric id are left alone.
void MultiSelectScroll::applyToPage() {
    for (const auto& row : itemArr) {
        if (!row) continue;
        const auto id = idOf(row->name());
        if (!id) continue;
        const bool picked = isPicked(*id);
        if (auto tick = row->getChildByName(R::ITEM_BTNNAME)) tick->setVisible(picked);
        if (settings.dimAtCap) setDimmed(row, atCap() && !picked);
    }
}

// Only a row whose look changes gets a new background, so a redraw of the page makes no pictures.
void MultiSelectScroll::setDimmed(const std::shared_ptr<engine::Sprite>& row, bool dimmed) {
    if (!row) return;
    const auto bg = row->getChildByName(BaseListItem::backgroundName(row->name()));
    if (bg && CharacterBaseListItem::isDimmed(*bg) == dimmed) return;
    Misc::change(row, dimmed ? 0 : 1, row->name());
}

void MultiSelectScroll::showCounters() {
    // The texts exist only while the bar is open and has the matching label, so this may be called
    // at any time.
    if (countText_) countText_->setText(std::to_string(selectNum()));
    if (totalText_) {
        // The default drops the fraction: 12.9 is shown as 12.
        totalText_->setText(settings.bar.totalText ? settings.bar.totalText(total_)
                                                   : StringUtil::toText(static_cast<double>(static_cast<long long>(total_))));
    }
}

// Uses the window page's item for the picture when there is one, and otherwise a default place in
// the button row at y 876.
std::shared_ptr<UIButton> MultiSelectScroll::barButton(const std::string& picture, float defaultX,
                                                       std::function<void()> onTap) {
    std::shared_ptr<const LayoutModel> layout;
    if (settings.bar.page) {
        if (const auto* item = settings.bar.page->find(picture)) layout = *item;
    }
    if (!layout) {
        auto placed = std::make_shared<LayoutModel>();
        placed->assets = std::string(R::ATLAS_UI_1);
        placed->x = defaultX;
        placed->y = kButtonY;
        placed->bg = "btn_middlestone";
        layout = placed;
    }
    auto button = Misc::drawBtn(picture, layout);
    button->clickHandler = std::move(onTap);
    bar_->addChild(button);
    return button;
}

// Draws one row of the bar: label, box, number and optional icon. The text field is handed back
// through the reference so that showCounters can rewrite it. Pictures are centred on the row: one
// 20 high in the row at 838 sits at y 845.
void MultiSelectScroll::addBox(const std::string& label, float y, std::shared_ptr<engine::TextField>& text,
                               const std::string& icon, float iconScale) {
    auto picture = Misc::getImage(label, R::ATLAS_UI_1);
    picture->setPosition(kLabelX, y + (kBoxHeight - picture->height()) / 2);
    bar_->container->addChild(picture);
    auto box = Misc::getImage(R::UI_BG_PAGE_PRICE, R::ATLAS_UI_1);
    box->setPosition(kBoxX, y);
    bar_->container->addChild(box);
    text = Misc::creatText(bar_->container, "0", kBoxX, y, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, kBoxWidth,
                           kBoxHeight, "center");
    if (icon.empty()) return;
    auto mark = Misc::getImage(icon, R::ATLAS_UI_1);
    // An empty name means the first atlas did not have the picture, so the hero atlas is tried.
    if (mark->name().empty()) mark = Misc::getImage(icon, R::ATLAS_HERO);
    mark->setScaleX(iconScale);
    mark->setScaleY(iconScale);
    mark->setPosition(kBoxX + kBoxWidth + 4, y + (kBoxHeight - mark->height()) / 2);
    bar_->container->addChild(mark);
}

void MultiSelectScroll::openBar() {
    // bar_ doubles as the open flag, so callers may call this freely; a second call changes
    // nothing.
    if (bar_ || !topContainer) return;
    bar_ = std::make_shared<GameObject>();
    bar_->name = std::string(kBarName);
    bar_->container->setName(bar_->name);
    Misc::hideHomeBtn(bar_->container);
    // The ticker would run across the bar's boxes.
    HomeScreen::hideTicker(bar_.get());
    if (!settings.bar.totalLabel.empty())
        addBox(settings.bar.totalLabel, kTotalRowY, totalText_, settings.bar.totalIcon, settings.bar.totalIconScale);
    if (!settings.bar.countLabel.empty()) addBox(settings.bar.countLabel, kCountRowY, countText_, "", 1);

    // The list owns the bar and the bar owns its buttons, so a strong pointer in their handlers
    // would keep the whole ring alive.
    std::weak_ptr<GameObject> self = weak_from_this();
    if (!settings.bar.confirm.empty()) {
        barButton(settings.bar.confirm, kConfirmX, [self] {
            auto list = std::static_pointer_cast<MultiSelectScroll>(self.lock());
            if (list && list->settings.onConfirm) list->settings.onConfirm();
        });
    }
    if (!settings.bar.cancel.empty()) {
        barButton(settings.bar.cancel, kCancelX, [self] {
            if (auto list = std::static_pointer_cast<MultiSelectScroll>(self.lock())) list->cancel();
        });
    }
    // Whichever way the window goes, the bottom menu comes back with it.
    // The ticker's hold goes with the bar even when the list has gone first.
    const void* hold = bar_.get();
    // Kept as bare addresses for comparison only; neither is dereferenced in the listener.
    const engine::EventDispatcher* shown = bar_->container.get();
    bar_->container->addEventListener(engine::events::RemovedFromStage, [self, hold, shown](engine::Event& e) {
        if (e.target() != shown) return;
        HomeScreen::showTicker(hold);
        auto list = std::static_pointer_cast<MultiSelectScroll>(self.lock());
        // The menu returns here only if this bar is still the list's own. closeBar empties bar_
        // beforehand and shows the menu itself.
        if (list && list->bar_ && list->bar_->container.get() == shown) showBottomMenu(hold);
    });
    topContainer->addChild(bar_->container);
    childrens.put(bar_->name, bar_);
    showCounters();
}

void MultiSelectScroll::closeBar() {
    if (!bar_) return;
    // The local pointer keeps the bar alive to the end of the method, so its address is still
    // valid as the ticker holder to release. Emptying bar_ before the removal tells the listener
    // that this is a regular close.
    auto bar = std::move(bar_);
    bar_.reset();
    childrens.remove(bar->name);
    bar->container->removeFromParent();
    bar->dispose();
    countText_.reset();
    totalText_.reset();
    showBottomMenu(bar.get());
}

void MultiSelectScroll::clearSelection() {
    recordSelects.clear();
    total_ = 0;
    applyToPage();
    closeBar();
}

// Replaces the picks and recounts the total from the records. It does not open the bar; the
// counters change only if it is already open.
void MultiSelectScroll::restoreSelection(std::vector<int> ids) {
    recordSelects = std::move(ids);
    total_ = 0;
    for (int id : recordSelects) total_ += valueOf(id);
    applyToPage();
    showCounters();
}

void MultiSelectScroll::cancel() {
    if (MainData::isTimeDelayed) return;
    // A window's own cancel handler replaces the default, so it has to clear the selection itself
    // if it wants that.
    if (settings.onCancel) {
        settings.onCancel();
        return;
    }
    clearSelection();
}

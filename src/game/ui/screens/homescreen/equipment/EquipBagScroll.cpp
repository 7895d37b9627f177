/*
 * Shows the bag in one of four uses, chosen once at opening from the shared selection fields: a
 * piece for a hero's slot, copies to strengthen with, the item to strengthen, or pieces to sell. A
 * table gives each use its condition, rows, order and empty text, while configure sets up the bar
 * and its handlers. Opening picks the use, configures it and starts at once or after the bag is
 * fetched. Taps then write the result into the shared fields before goToHome switches the window,
 * because the closing window tidies those same fields.
 */
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"

#include <algorithm>
#include <climits>

#include "connection/DataBridge.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "dataclass/UserEquipModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"
#include "ui/screens/homescreen/equipment/EquipJoin.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/drawItem/EquipBagListItem.h"
#include "utils/EquipType.h"
#include "utils/StringUtil.h"

namespace {

using Mode = EquipBagScroll::Mode;

// The first entry is the id of the item to strengthen and the rest are the numbers of the copies
// chosen for it, so {7, 1, 3} means item 7 with copies 1 and 3.
std::vector<int>& selection() {
    return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
}

// A record id or a row name: digits alone.
std::optional<int> idOf(std::string_view text) { return ScrollPanel::numberAfter(text, ""); }

// A bag not fetched yet reads as empty. The static vector keeps the returned reference valid in
// that case.
const std::vector<std::shared_ptr<EquipBase>>& bag() {
    static const std::vector<std::shared_ptr<EquipBase>> none;
    return UserData::userEquip ? *UserData::userEquip : none;
}

std::shared_ptr<EquipBase> firstKind(std::string_view code) {
    for (const auto& kind : bag())
        if (kind && kind->code == code) return kind;
    return nullptr;
}

// Compares pointers, not codes: an object made by EquipFactory for the worn piece counts as
// outside the bag even when a kind with the same code is in it.
bool inBag(const EquipBase* kind) {
    return std::any_of(bag().begin(), bag().end(), [kind](const auto& k) { return k.get() == kind; });
}

ListRecord kindRecord(const std::shared_ptr<EquipBase>& kind) {
    return {std::to_string(kind->id), std::any(kind)};
}

// The bag holds one object per kind with a count, but copies and sales are ticked piece by piece,
// so each piece gets a record of its own with a number made up for this list.
ListRecord pieceRecord(int id, const EquipBase& kind) {
    auto piece = std::make_shared<UserEquipModel>();
    piece->id = id;
    piece->code = kind.code;
    piece->cname = kind.cname;
    piece->sale = kind.sale;
    piece->cost = kind.cost;
    piece->equip_type = kind.equip_type;
    piece->level_type = kind.level_type;
    return {std::to_string(id), std::any(piece)};
}

// Gives null for a record that holds a single piece. The slot functions dereference the result
// unchecked, so they must be given kind records only.
const EquipBase* kindOf(const ListRecord& record) {
    const auto* kind = record.as<std::shared_ptr<EquipBase>>();
    return kind ? kind->get() : nullptr;
}

// ---- the four uses

bool slotApplies() { return UserData::selectEquip == -1; }
bool copyApplies() { return !selection().empty() && UserData::selectUpgradeHeroId == -2; }
bool mainApplies() { return UserData::selectUpgradeHeroId == -1; }
// Accepts everything, so this use has to stay last in the table.
bool saleApplies() { return true; }

// The kinds of the slot's type in the bag, and the piece the hero wears there when the bag holds no
// other piece of it: worn pieces are not counted in the bag, so it would not show otherwise.
std::vector<ListRecord> slotRows() {
    std::vector<ListRecord> rows;
    for (const auto& kind : bag())
        if (kind && kind->count > 0 && kind->equip_type == UserData::currentSelectEquipType) rows.push_back(kindRecord(kind));
    const auto& worn = HeroEquip::selectEquipCode;
    if (worn && !worn->empty()) {
        const bool listed = std::any_of(rows.begin(), rows.end(),
                                        [&](const ListRecord& r) { return kindOf(r)->code == *worn; });
        if (!listed) {
            if (auto token = EquipFactory::create(*worn)) rows.push_back(kindRecord(token));
        }
    }
    return rows;
}

// The worn piece first, then the lowest quality first.
void slotOrder(std::vector<ListRecord>& rows) {
    // The partition returns where the bag's kinds begin, and only that part is sorted. A worn
    // piece added by slotRows therefore stays on top whatever its quality.
    const auto kinds = std::stable_partition(rows.begin(), rows.end(),
                                             [](const ListRecord& r) { return !inBag(kindOf(r)); });
    std::stable_sort(kinds, rows.end(), [](const ListRecord& a, const ListRecord& b) {
        return Misc::compareEquipDescending(*kindOf(a), *kindOf(b)) < 0;
    });
}

// The spare pieces of the item being strengthened: all but one, numbered from 1.
std::vector<ListRecord> copyRows() {
    std::vector<ListRecord> rows;
    const auto kind = firstKind(EquipJoin::equipCode);
    // A count of 4 gives the numbers 1, 2 and 3, since one piece is the item being strengthened. A
    // count of 1 leaves nothing to spend.
    if (!kind || kind->count < 2) return rows;
    for (int id = 1; id < kind->count; ++id) rows.push_back(pieceRecord(id, *kind));
    return rows;
}

// Ids are text, and as text "10" would come before "9", so they are compared as numbers. An id
// that is not a number counts as 0.
void byId(std::vector<ListRecord>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const ListRecord& a, const ListRecord& b) {
        return idOf(a.id).value_or(0) < idOf(b.id).value_or(0);
    });
}

// Kinds that can be strengthened and have a spare piece to strengthen with.
std::vector<ListRecord> mainRows() {
    std::vector<ListRecord> rows;
    for (const auto& kind : bag()) {
        if (kind && kind->level_type < MainData::equipMaxlevel && kind->count > 1 &&
            kind->equip_type != EquipType::TREASURE)
            rows.push_back(kindRecord(kind));
    }
    return rows;
}

// Every piece of the bag, a kind's pieces together, numbered over the whole bag.
std::vector<ListRecord> saleRows() {
    std::vector<ListRecord> rows;
    int id = 0;
    for (const auto& kind : bag()) {
        if (!kind) continue;
        // Kinds with counts 2 and 3 give the numbers 1 to 2 and 3 to 5. These are not the kinds'
        // own ids and have a meaning only within this list.
        for (int n = 0; n < kind->count; ++n) rows.push_back(pieceRecord(++id, *kind));
    }
    return rows;
}

std::string slotCue() { return Misc::dressCue(UserData::currentSelectEquipType); }
std::string copyCue() { return std::string(R::JOIN_EQUIP_ENOUGH); }
std::string noCue() { return ""; }
std::string saleCue() {
    return MainData::wStatus() == R::WINDOW_STATUS_SellEQUIP ? "" : std::string(R::EQUIPBAG_CUE);
}

// The price of the record found by code wins over the one copied into the piece. A record that
// holds no piece is worth 0.
int saleOf(const ListRecord& record) {
    const auto* piece = record.as<std::shared_ptr<UserEquipModel>>();
    if (!piece || !*piece) return 0;
    if (const auto equip = Misc::getEquipBase((*piece)->code)) return equip->sale;
    return (*piece)->sale;
}

}  // namespace

// The order is the precedence, since modeNow takes the first row that applies: a slot pick wins
// even when the hero id also asks for another use.
const std::vector<EquipBagScroll::ModeRow>& EquipBagScroll::modes() {
    static const std::vector<ModeRow> rows = {
        {Mode::SlotPick, &slotApplies, &slotRows, &slotOrder, &slotCue},
        {Mode::CopyPick, &copyApplies, &copyRows, &byId, &copyCue},
        {Mode::MainPick, &mainApplies, &mainRows, nullptr, &noCue},
        {Mode::Sale, &saleApplies, &saleRows, nullptr, &saleCue},
    };
    return rows;
}

const EquipBagScroll::ModeRow& EquipBagScroll::modeNow() {
    for (const auto& row : modes())
        if (row.applies()) return row;
    return modes().back();
}

EquipBagScroll::EquipBagScroll() {
    // Four rows with their gaps take 4 * 124 + 3 * 8 = 520, and a fifth would begin at 528, just
    // past the mask of 526. Changing one of the three numbers calls for checking the others.
    itemHeight = 124;
    itemSpace = 8;
    // Whole rows only: the band ends above the page and capacity labels.
    maskHeight = 526;
}

std::shared_ptr<EquipBagScroll> EquipBagScroll::create(const std::string& itemName,
                                                       std::shared_ptr<const LayoutModel>,
                                                       std::shared_ptr<engine::Sprite> windowContainer,
                                                       GameObject::Children& windowChildren,
                                                       std::shared_ptr<const PageLayout::Page> page,
                                                       std::function<void()> goToHome) {
    // The list must be owned by a shared_ptr before open runs, because open and configure take
    // weak pointers to it.
    auto list = std::make_shared<EquipBagScroll>();
    list->itemName_ = itemName;
    list->page_ = std::move(page);
    list->goToHome = std::move(goToHome);
    list->open(std::move(windowContainer), windowChildren);
    return list;
}

void EquipBagScroll::open(std::shared_ptr<engine::Sprite> windowContainer, GameObject::Children& windowChildren) {
    // sell refuses to run while this flag is set, so one left over from earlier must not carry
    // into this list.
    MainData::isTimeDelayed = false;
    windowContainer_ = std::move(windowContainer);
    windowChildren_ = &windowChildren;
    setTopContainer(windowContainer_);
    // Kept for the list's whole life: taps change the fields that modeNow reads, so asking again
    // later could give another use.
    mode = modeNow().mode;

    if (mode == Mode::SlotPick) {
        const auto& window = HeroEquip::_this;
        // Without a hero the limit is 0, and slotTap then refuses every piece of a quality above
        // that.
        heroLevelType = window && window->hero ? window->hero->level_type : 0;
    }
    int preselected = 0;
    if (mode == Mode::CopyPick && selection().size() > 1) {
        // Coming back to an earlier choice ticks its copies again. The first entry is left out
        // because it is the item itself: {7, 1, 3} ticks 1 and 3.
        recordSelects.assign(selection().begin() + 1, selection().end());
        preselected = static_cast<int>(recordSelects.size());
    }
    // Has to follow the lines that fill recordSelects, whose size decides when the bar opens, and
    // to precede openBar, which needs the bar's settings.
    configure();
    // The panel stands from the start, even over a bag that could not be fetched.
    if (mode == Mode::SlotPick || (mode == Mode::CopyPick && preselected >= 2)) openBar();

    if (UserData::userEquip) {
        start();
        return;
    }
    // An answer that arrives after the list is gone finds the pointer empty and does nothing.
    std::weak_ptr<GameObject> self = weak_from_this();
    EquipData::getUserEquipDatas([self] {
        if (auto list = std::static_pointer_cast<EquipBagScroll>(self.lock()))
            list->startWhileShown(R::TIMEDELAYED, list->windowContainer_,
                                  [](ScrollPanel& l) { static_cast<EquipBagScroll&>(l).start(); });
    });
}

void EquipBagScroll::configure() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Binds a method to a weak pointer. The handlers are stored in this list's own settings, where
    // a strong pointer would keep the list alive forever.
    auto call = [weak](void (EquipBagScroll::*step)()) {
        return [weak, step] {
            if (auto list = std::static_pointer_cast<EquipBagScroll>(weak.lock())) (list.get()->*step)();
        };
    };
    auto home = [weak] {
        auto list = std::static_pointer_cast<EquipBagScroll>(weak.lock());
        if (list && list->goToHome) list->goToHome();
    };

    // Copied so that the row factory needs no pointer to the list.
    const Mode rowMode = mode;
    listItemClass = [rowMode] {
        auto row = std::make_shared<EquipBagListItem>();
        row->mode = rowMode;
        return row;
    };

    auto& s = settings;
    s = Settings{};
    s.bar.page = page_;
    s.bar.totalLabel.clear();
    s.bar.countLabel.clear();
    switch (mode) {
        case Mode::SlotPick:
            s.bar.confirm = std::string(R::UI_BG_SELECTEQUIP_ENTER);
            s.onConfirm = home;
            s.onCancel = home;
            break;
        case Mode::CopyPick:
            s.cap = EquipJoin::kMaxCopies;
            s.dimAtCap = true;
            s.closeWhenEmpty = false;
            s.tapsWhileLatched = true;
            // Uses the same limit of two earlier copies as the openBar call in open; the two
            // conditions have to change together.
            s.barOpens = recordSelects.size() >= 2 ? BarOpens::AtEntry : BarOpens::FirstTap;
            s.bar.confirm = std::string(R::UI_BG_SELECTEQUIP_ENTER);
            s.onConfirm = call(&EquipBagScroll::confirmCopies);
            s.onCancel = call(&EquipBagScroll::cancelCopies);
            break;
        // A single tap decides here, so there is nothing to confirm.
        case Mode::MainPick:
            break;
        case Mode::Sale:
            s.valueOf = [](const ListRecord& record) { return static_cast<double>(saleOf(record)); };
            s.bar.confirm = std::string(R::UI_COMMON_SALE);
            s.bar.totalLabel = "tx_zongji";
            s.bar.countLabel = "tx_selected";
            s.bar.totalIcon = std::string(R::ICON_GOLD);
            s.bar.totalIconScale = 0.7f;
            s.onConfirm = call(&EquipBagScroll::askSale);
            break;
    }
}

void EquipBagScroll::start() {
    // A second call would append the records to siftData and sellData again.
    if (started) return;
    started = true;
    std::vector<ListRecord> records;
    if (bag().empty()) {
        cueStr = std::string(R::EQUIPBAG_CUE);
    } else {
        // Looks up the use stored at opening instead of calling modeNow, since the fields may have
        // changed while the bag was being fetched. The search always hits, because the stored use
        // came from this table.
        const ModeRow& row = *std::find_if(modes().begin(), modes().end(),
                                           [this](const ModeRow& r) { return r.mode == mode; });
        records = row.rows();
        if (row.order) row.order(records);
        // Only the sale list keeps a text beside its rows; the others show theirs when no row came
        // out. A wholly empty bag has its own text, set above, whatever the use.
        if (records.empty())
            cueStr = row.emptyCue();
        else
            cueStr = mode == Mode::Sale ? saleCue() : "";
    }
    // A record holds either a kind or a piece, so just one of the casts succeeds. The pointers are
    // shared with the records, not copies of the objects.
    for (const auto& record : records) {
        if (const auto* kind = record.as<std::shared_ptr<EquipBase>>()) siftData.push_back(*kind);
        if (const auto* piece = record.as<std::shared_ptr<UserEquipModel>>()) sellData.push_back(*piece);
    }
    if (mode == Mode::Sale) max = UserData::userInfo.backpack_max;
    if (mode == Mode::SlotPick && HeroEquip::selectEquipCode) {
        // Marks the worn piece's row as the last one ticked, so that the first tap on another row
        // takes its tick away.
        for (const auto& kind : siftData) {
            if (kind->code != *HeroEquip::selectEquipCode) continue;
            prevSlect = kind->id;
            break;
        }
    }
    if (!windowChildren_) return;
    MultiSelectScroll::open(itemName_, std::move(records), windowContainer_, *windowChildren_, recordSelects);
}

// A tap on a picture shows the item's details in every use. A tap on the background counts only
// while the window state is the bag's and no pick has been made, and then goes to the handler of
// the current use.
void EquipBagScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const auto touched = BaseListItem::parseTouchedName(target->name());
    if (touched.kind == BaseListItem::TouchedName::Kind::Head) {
        Misc::showEquipInfo(touched.id);
        return;
    }
    if (touched.kind != BaseListItem::TouchedName::Kind::Background) return;
    if (MainData::wStatus() != R::WINDOW_STATUS_EQUIPBAG || isEnter) return;
    const auto id = idOf(touched.id);
    if (!id) return;
    switch (mode) {
        case Mode::SlotPick: slotTap(target, *id); break;
        case Mode::MainPick: mainTap(*id); break;
        case Mode::CopyPick:
        case Mode::Sale: tapRow(target, *id); break;
    }
}

void EquipBagScroll::slotTap(const std::shared_ptr<engine::DisplayObject>& background, int id) {
    const auto kind = std::find_if(siftData.begin(), siftData.end(), [id](const auto& k) { return k->id == id; });
    if (kind == siftData.end()) return;
    const std::string code = (*kind)->code;
    const auto equip = Misc::getEquipBase(code);
    if (!equip) return;
    // Equal quality is allowed: a hero of 3 can take a piece of 3 but not one of 4.
    if (equip->level_type > heroLevelType) {
        Misc::showConfirmationDialog(
            StringUtil::replace(Misc::lang("not_enough_leveltype"), "{leveltype}", Misc::getQuality(equip->level_type)));
        return;
    }
    const auto& window = HeroEquip::_this;
    const auto hero = window ? window->hero : nullptr;
    // A doctor is refused a piece as soon as either its freezer or its damage value is above 0.
    if (hero && hero->charType == R::CAREER_DOCTOR && (equip->freezer > 0 || equip->damage > 0)) {
        Misc::showHint(Misc::lang("doctor_limit_equip"));
        return;
    }
    auto* row = background ? background->parent() : nullptr;
    const auto tick = row ? row->getChildByName(R::ITEM_BTNNAME) : nullptr;
    if (!tick) return;
    // Tapping the ticked row takes the piece off: the code becomes empty, and a further tap on the
    // same row ticks it again.
    if (tick->visible()) {
        tick->setVisible(false);
        HeroEquip::selectEquipCode = "";
        return;
    }
    // Only one row may be ticked. The old one is sought among the drawn rows by its id, and if it
    // is not drawn there is no tick to hide.
    if (prevSlect != id) {
        for (const auto& drawn : itemArr) {
            if (!drawn || drawn->name() != std::to_string(prevSlect)) continue;
            if (auto old = drawn->getChildByName(R::ITEM_BTNNAME)) old->setVisible(false);
        }
    }
    prevSlect = id;
    tick->setVisible(true);
    HeroEquip::selectEquipCode = code;
}

void EquipBagScroll::mainTap(int id) {
    // Set first so that a second tap during the switch is ignored. The id and the selection must
    // both be stored before goToHome, because the closing window would discard a choice whose id
    // is still negative.
    isEnter = true;
    UserData::selectUpgradeHeroId = id;
    selection() = {id};
    if (goToHome) goToHome();
}

void EquipBagScroll::confirmCopies() {
    if (isEnter || selection().empty()) return;
    isEnter = true;
    // The item stays in front and the copies ticked now replace the earlier ones: {7, 1, 3} with 2
    // and 3 ticked becomes {7, 2, 3}.
    std::vector<int> chosen{selection().front()};
    chosen.insert(chosen.end(), recordSelects.begin(), recordSelects.end());
    selection() = std::move(chosen);
    // The 0 marks the pick as confirmed. Left at -2, it would make the closing window empty the
    // selection just stored.
    UserData::selectUpgradeHeroId = 0;
    if (goToHome) goToHome();
}

// Nothing is stored: leaving the bag with the pick still under way clears the whole choice.
void EquipBagScroll::cancelCopies() {
    if (isEnter) return;
    closeBar();
    if (goToHome) goToHome();
}

void EquipBagScroll::askSale() {
    // The cast drops any fraction. This sum is only for the question; sell works it out again when
    // the player agrees.
    const std::string gold = std::to_string(static_cast<long long>(total()));
    std::weak_ptr<GameObject> weak = weak_from_this();
    Misc::showSelectWindows(StringUtil::replace(Misc::lang("count_sell_gold"), "{gold}", gold) + "\n" +
                                Misc::lang("issell"),
                            [weak] {
                                if (auto list = std::static_pointer_cast<EquipBagScroll>(weak.lock())) list->sell();
                            });
}

// Two pieces of "a" and one of "b" become "a:2;b:1", with a separator only between entries.
std::string EquipBagScroll::saleCode(const std::vector<std::pair<std::string, int>>& tally) {
    std::string text;
    for (const auto& [code, n] : tally) {
        if (!text.empty()) text += ";";
        text += code + ":" + std::to_string(n);
    }
    return text;
}

void EquipBagScroll::sell() {
    // One request at a time: the flag is set just before sending and released when the answer has
    // been handled.
    if (MainData::isTimeDelayed) return;
    // Built from the pieces ticked now alone: nothing of a refused request carries over.
    for (const auto& piece : sellData) piece->isdelete = false;
    codeStringArr.clear();
    for (int id : recordSelects) {
        const auto piece =
            std::find_if(sellData.begin(), sellData.end(), [id](const auto& p) { return p->id == id; });
        if (piece == sellData.end()) continue;
        (*piece)->isdelete = true;
        // Adds up the pieces by code in the order they were first ticked, so ticks on a, b and a
        // give a 2 and b 1.
        auto tallied = std::find_if(codeStringArr.begin(), codeStringArr.end(),
                                    [&](const auto& entry) { return entry.first == (*piece)->code; });
        if (tallied == codeStringArr.end())
            codeStringArr.emplace_back((*piece)->code, 1);
        else
            ++tallied->second;
    }
    if (codeStringArr.empty()) return;
    MainData::isTimeDelayed = true;

    // The player's gold and bag take the sale even when the list has gone meanwhile.
    const auto tally = codeStringArr;
    // Fixed before sending, as are the counts, so ticks changed while waiting cannot alter what is
    // booked.
    const auto gold = static_cast<long long>(total());
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::saleEquip(engine::Json{{"code", saleCode(tally)}}, [weak, tally, gold](const URLRequestOperation&) {
        // Added in 64 bits and then clamped, because an int could overflow: 2147483000 + 5000 is
        // stored as 2147483647.
        const long long now = static_cast<long long>(UserData::userInfo.gold()) + gold;
        UserData::userInfo.setGold(static_cast<int>(std::clamp<long long>(now, INT_MIN, INT_MAX)));
        for (const auto& [code, n] : tally)
            if (const auto kind = firstKind(code)) kind->count -= n;
        if (auto list = std::static_pointer_cast<EquipBagScroll>(weak.lock())) list->sold();
        MainData::isTimeDelayed = false;
    });
}

// Drops the pieces marked by sell and rebuilds the list from the rest. They keep their numbers:
// selling 2 out of 1, 2 and 3 leaves 1 and 3, so an id must not be used as an index.
void EquipBagScroll::sold() {
    sellData.erase(std::remove_if(sellData.begin(), sellData.end(), [](const auto& p) { return p->isdelete; }),
                   sellData.end());
    codeStringArr.clear();
    std::vector<ListRecord> records;
    for (const auto& piece : sellData) records.push_back({std::to_string(piece->id), std::any(piece)});
    setDataArr(std::move(records));
    // The ticked numbers belong to sold pieces, so they are cleared before the texts and the rows
    // are refreshed.
    clearSelection();
    setLengthAndMaxText();
    refreshContainer(0);
}

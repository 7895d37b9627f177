/*
 * Shows the fragment records as rows and carries a tap through to a new hero. The steps run as a
 * chain of callbacks: synthetiseFragmentClick checks and stores the choice, ask puts the question,
 * synthetise checks the roster for room and composeHero sends the request. The choice travels in
 * the list's fields until the request is sent, then in copies, so that applyComposition can work
 * without the list. MainData::isTimeDelayed is the latch, and a path that stops early must clear
 * it or later taps are ignored.
 */
#include "ui/screens/homescreen/heroes/HeroMaterialJoinScroll.h"

#include <algorithm>

#include "connection/DataBridge.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/UserData.h"
#include "dataclass/EquipBuffModel.h"
#include "dataclass/FragmentModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/HeroMaterialJoin.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/drawItem/FragmentListItem.h"
#include "ui/task/TaskCheck.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kPanelX = 34, kPanelY = 232;
constexpr float kPanelTextX = 130;
// The constructor derives the mask height from this, 755 - 340 + 6 = 421, and start() moves the
// mask layer down to match.
constexpr float kListTop = 340;
// The composed hero's picture, in the middle of the window.
constexpr float kNewHeroX = 320, kNewHeroY = 480;
// showNewHero looks for an earlier picture under this name.
constexpr std::string_view kNewHeroName = "FX";

// A record id or a row name: digits alone.
std::optional<int> idOf(std::string_view text) { return ScrollPanel::numberAfter(text, ""); }

// Null entries are skipped, and a missing array gives no rows. The id in digits becomes the row's
// name, which idOf turns back into a number after a tap.
std::vector<ListRecord> records() {
    std::vector<ListRecord> rows;
    if (!UserData::FragmentDatasArr) return rows;
    for (const auto& f : *UserData::FragmentDatasArr)
        if (f) rows.push_back({std::to_string(f->id), std::any(f)});
    return rows;
}

int omnipotentCount() {
    return MterialData::omnipotentMaterial ? MterialData::omnipotentMaterial->count : 0;
}

std::string heroName(const std::string& code) {
    // An unknown code is shown as it stands, so the question still has a name in it.
    const auto prototype = HeroData::pubHeros.get(code);
    return prototype ? prototype->cname : code;
}

// A level-1 bought hero of quality 1 of the code, as the server made it; null without a prototype.
std::shared_ptr<Hero> newHero(const std::string& code, int id) {
    const auto prototype = HeroData::pubHeros.get(code);
    if (!prototype || id <= 0) return nullptr;
    // Works on a clone, so the level, ids and buffs set below do not alter the shared prototype.
    auto hero = prototype->clone();
    hero->id = id;
    hero->u_id = std::to_string(id);
    hero->use_count = -1;
    hero->level = 1;
    hero->level_type = 1;
    hero->exp = 0;
    hero->setInstanceName(code + "_0");
    hero->leadership = Misc::setLeaderShip(1);
    hero->equipBuff = std::make_shared<EquipBuffModel>();
    HeroData::setHeroClubData(*hero);
    return hero;
}

// What the server's answer changed, kept whether or not the window is still there.
std::shared_ptr<Hero> applyComposition(const engine::Json& answer, const std::string& code, int universalUsed,
                                       const std::shared_ptr<FragmentModel>& record) {
    TaskCheck::newbieComposeHero();
    const std::int64_t gold = engine::jint(answer, "gold");
    // The answer carries the new balance, not a difference. Zero or less leaves the gold as it is,
    // and a larger value than an int holds is cut to INT32_MAX.
    if (gold > 0) UserData::userInfo.setGold(static_cast<int>(std::min<std::int64_t>(gold, INT32_MAX)));
    if (auto& universal = MterialData::omnipotentMaterial)
        universal->count = std::max(universal->count - universalUsed, 0);
    // An id outside 1 to INT32_MAX becomes 0, for which newHero returns null: no hero joins, but
    // the universal count and the record are still reduced.
    const std::int64_t heroId = engine::jint(answer, "hero_id");
    auto hero = newHero(code, heroId > 0 && heroId <= INT32_MAX ? static_cast<int>(heroId) : 0);
    if (hero) HeroData::clubAddHero(hero);
    if (record) {
        // The whole set is taken off, even when universal fragments filled the gap. With 25 held
        // and a set of 10, 15 remain; with 7 held and 3 universal ones used, the count becomes -3
        // and the record is removed.
        record->count -= record->total;
        if (record->count <= 0 && UserData::FragmentDatasArr) {
            auto& held = *UserData::FragmentDatasArr;
            // Compares pointers, so it is this very record that goes, wherever it now stands in
            // the array.
            held.erase(std::remove(held.begin(), held.end(), record), held.end());
        }
    }
    return hero;
}

}  // namespace

HeroMaterialJoinScroll::HeroMaterialJoinScroll() {
    pageSize = 20;
    itemHeight = 104;
    itemSpace = 8;
    // The list sits lower than the others, below the universal panel.
    maskHeight = 755 - static_cast<int>(kListTop) + 6;
    cueStr = std::string(R::FRAGMEN_CUE);
    setListItemClass<FragmentListItem>();
}

std::shared_ptr<HeroMaterialJoinScroll> HeroMaterialJoinScroll::create(const std::string& itemName,
                                                                       std::shared_ptr<engine::Sprite> windowContainer,
                                                                       GameObject::Children& windowChildren) {
    auto list = std::make_shared<HeroMaterialJoinScroll>();
    // A new list starts with the latch open, whatever an earlier window left behind.
    MainData::isTimeDelayed = false;
    list->itemName_ = itemName;
    list->windowContainer_ = std::move(windowContainer);
    // A plain pointer that owns nothing: the window's map must still exist when start() puts the
    // list into it.
    list->windowChildren_ = &windowChildren;
    // The data may arrive after the list is gone, so the callback must not keep it alive or assume
    // it exists.
    std::weak_ptr<GameObject> weak = list;
    MterialData::getFragmentFromServices([weak] {
        if (auto self = std::static_pointer_cast<HeroMaterialJoinScroll>(weak.lock()))
            self->startWhileShown(R::ADDPANELTIME, self->windowContainer_,
                                  [](ScrollPanel& l) { static_cast<HeroMaterialJoinScroll&>(l).start(); });
    });
    return list;
}

void HeroMaterialJoinScroll::start() {
    if (started || !windowChildren_) return;
    started = true;
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    auto rows = records();
    setTopContainer(windowContainer_);
    // This path makes neither panel nor mask, so omnipotentText stays null and updateOmnipotent
    // has nothing to write.
    if (rows.empty()) {
        name = itemName_;
        addScrollSprite();
        addExplain();
        windowChildren_->put(itemName_, self);
        return;
    }
    initOmnipotent();
    // Measured before the rows are moved away. Four rows need 4 * 104 + 3 * 8 = 440, more than the
    // mask's 421, while three need only 328.
    const bool tall = rows.size() >= 4;
    setDataArr(std::move(rows));
    // The kept offset and page are put in before init(), and listenOnLayer then receives the
    // addresses of the same two statics.
    setY(keepPrevY);
    setCurrentPanel(keepCurrentPanel);
    init();
    maskLayer->setY(kListTop - static_cast<float>(initY));
    listenOnLayer(&keepPrevY, &keepCurrentPanel);
    windowContainer_->addChild(maskLayer);
    windowChildren_->put(itemName_, self);
    drawScrollPannel(itemName_);
    addExplain();
    // Added after drawScrollPannel, as updataItem adds it after refreshContainer; a list of four
    // rows or more needs it in both places to scroll equally far.
    if (tall) pannelHeight += kExtraScroll;
}

void HeroMaterialJoinScroll::initOmnipotent() {
    omnipotentPanel_ = engine::Sprite::create();
    omnipotentPanel_->setName("omnipotentPanel");
    omnipotentPanel_->setPosition(kPanelX, kPanelY);
    auto picture = Misc::getImage(R::UI_OMNIPOTENT, R::ATLAS_UI_1);
    picture->setPosition(12, 10);
    omnipotentPanel_->addChild(picture);
    Misc::creatText(omnipotentPanel_, std::string(R::UI_OMNIPOTENT), kPanelTextX, 14, R::FONT_SIZE_25,
                    R::FONT_COLOR_YELLOWGREEN, 230, 32);
    // Created empty and filled by updateOmnipotent, so the label's wording lives in one place.
    omnipotentText = Misc::creatText(omnipotentPanel_, "", kPanelTextX, 54, R::FONT_SIZE_20, R::FONT_COLOR_GREEN, 230, 28);
    updateOmnipotent();
    windowContainer_->addChild(omnipotentPanel_);
}

void HeroMaterialJoinScroll::updateOmnipotent() {
    if (omnipotentText) omnipotentText->setText("个数:" + std::to_string(omnipotentCount()));
}

std::shared_ptr<FragmentModel> HeroMaterialJoinScroll::getHeroMaterial(int id) {
    if (!UserData::FragmentDatasArr) return nullptr;
    for (const auto& f : *UserData::FragmentDatasArr)
        if (f && f->id == id) return f;
    return nullptr;
}

void HeroMaterialJoinScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    // The touched object's name tells which part of a row was hit. A head opens the hero card, the
    // background starts a composition, and other parts do nothing.
    const auto touched = BaseListItem::parseTouchedName(target->name());
    if (touched.kind == BaseListItem::TouchedName::Kind::Head) {
        ShowHeroInfo::showFromList(touched.id);
    } else if (touched.kind == BaseListItem::TouchedName::Kind::Background) {
        if (const auto id = idOf(touched.id)) synthetiseFragmentClick(*id);
    }
}

void HeroMaterialJoinScroll::synthetiseFragmentClick(int id) {
    // The latch is taken before any check, so each refusal below has to release it before
    // returning.
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const auto record = getHeroMaterial(id);
    if (!record) {
        MainData::isTimeDelayed = false;
        return;
    }
    // Kept for the callbacks that follow: ask reads the code and price, composeHero the id, code
    // and universal count.
    clickName = std::to_string(id);
    heroCode = record->code;
    price = record->cost;
    std::string firstLine;
    if (record->count >= record->total) {
        omnipotentUsed = 0;
        firstLine = Misc::lang("synthetise_hero");
    } else if (static_cast<long long>(record->count) + omnipotentCount() >= record->total) {
        omnipotentUsed = record->total - record->count;
        firstLine = StringUtil::replace(Misc::lang("need_omnipotent"), "{count}", std::to_string(omnipotentUsed));
    } else {
        Misc::showHint("未集齐");
        MainData::isTimeDelayed = false;
        return;
    }
    // Gold equal to the price is enough.
    if (UserData::userInfo.gold() < price) {
        Misc::showHint(Misc::lang("not_enough_gold"));
        MainData::isTimeDelayed = false;
        return;
    }
    ask(firstLine);
}

void HeroMaterialJoinScroll::ask(const std::string& firstLine) {
    const std::string text = firstLine + "\n" +
                             StringUtil::replace(Misc::lang("synthetise_who"), "{cName}", heroName(heroCode)) + "\n" +
                             Misc::lang("expend_gold") + std::to_string(price);
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Agreeing keeps the latch and goes on to synthetise; cancelling releases it. If the list
    // vanished while the question was open, agreeing releases it too.
    Misc::showSelectWindows(
        text,
        [weak] {
            if (auto list = std::static_pointer_cast<HeroMaterialJoinScroll>(weak.lock()))
                list->synthetise();
            else
                MainData::isTimeDelayed = false;
        },
        [] { MainData::isTimeDelayed = false; });
}

void HeroMaterialJoinScroll::synthetise() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Asks for room for one hero; the request is sent only from this callback.
    HeroData::heroMax(
        1,
        [weak] {
            if (auto list = std::static_pointer_cast<HeroMaterialJoinScroll>(weak.lock()))
                list->composeHero();
            else
                MainData::isTimeDelayed = false;
        },
        Misc::lang("hero_camp_is_full"));
}

void HeroMaterialJoinScroll::composeHero() {
    const auto id = idOf(clickName);
    // Looked up again by id, since the array may have changed while the dialogs were open. A null
    // record is allowed: applyComposition then leaves the fragments alone.
    const auto record = id ? getHeroMaterial(*id) : nullptr;
    const std::string code = heroCode;
    const int used = omnipotentUsed;
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Code, universal count and record are captured by value, so the answer can be applied in full
    // after the list is gone. Only the redrawing needs the list, and the latch opens last in
    // either case.
    DataBridge::composeHero(engine::Json{{"code", code}}, [weak, code, used, record](const URLRequestOperation& op) {
        auto hero = applyComposition(op.data(), code, used, record);
        if (auto list = std::static_pointer_cast<HeroMaterialJoinScroll>(weak.lock())) {
            list->updateOmnipotent();
            list->showNewHero(hero);
            list->updataItem();
        }
        MainData::isTimeDelayed = false;
    });
}

void HeroMaterialJoinScroll::showNewHero(const std::shared_ptr<Hero>& hero) {
    // This is the window built last. Without it, or without a hero, nothing changes and an earlier
    // picture stays.
    const auto window = HeroMaterialJoin::heroMaterialJoin.lock();
    if (!window || !hero) return;
    // Removed first, so that pictures do not pile up when several heroes are composed in a row.
    if (auto earlier = window->getChildByName(kNewHeroName)) window->removeChild(earlier);
    Misc::characterLight(window, hero, kNewHeroX, kNewHeroY);
}

void HeroMaterialJoinScroll::updataItem() {
    if (!dataArr) return;
    // The rows are built anew, because a used-up record may have left the array. Falling from four
    // rows to three also ends the extra scroll room.
    setDataArr(records());
    refreshContainer(0);
    if (dataArr->size() >= 4) pannelHeight += kExtraScroll;
}

/*
 * Raises one owned hero by a quality step and spends what that costs. Once added to the stage, the
 * window draws its fixed parts, loads the item table and shop info, then draws the hero named by
 * UserData::selectUpgradeHeroId with its costs and material slots. Below quality 4 the price is a
 * group of items (isVit), above that copies of the hero plus an elixir; this choice steers the
 * slots, the checks and the request. The button runs a chain of checks ending in a confirmation,
 * and the server's answer changes the player's data. A slot tap can instead lead to a mission for
 * the item.
 */
#include "ui/screens/homescreen/heroes/HeroEvolution.h"

#include <algorithm>
#include <string_view>

#include "connection/DataBridge.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/MissionModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/screens/homescreen/StartChain.h"
#include "ui/task/TaskCheck.h"
#include "utils/DebugManager.h"
#include "utils/StringUtil.h"

namespace {

using Record = std::shared_ptr<BuddhaBeads>;

constexpr std::string_view kTitle = "tx_jinhua";
constexpr std::string_view kLevelUpTab = "tx_shengji";
constexpr std::string_view kEmptyHead = "bg_headbigwhite";
constexpr std::string_view kChooseHint = "tx_dianjixuanzeyingxiong";
constexpr std::string_view kEvolveButton = "btn_anagenesis";
constexpr std::string_view kInfoPanel = "bg_evolution_info";
constexpr std::string_view kGoldPanel = "bg_evolution_gold";
constexpr std::string_view kLabelPlate = "bg_vitlabel";
constexpr std::string_view kSlotFrame = "bg_equipstonebox";
constexpr std::string_view kChooseHero = "selectHeroBtn";
// Slot buttons are named with a prefix and the slot index, such as "vitBtn3". vitClick reads the
// index back out of the name, so both places must keep the same form.
constexpr std::string_view kVitButton = "vitBtn";
constexpr std::string_view kHeroButton = "heroBtn";

// Left edge and top of the current hero's picture. kNextX is the left edge of the same picture one
// quality higher, or of the empty holder while no hero is chosen.
constexpr float kHeroX = 60, kHeroY = 289, kNextX = 385;
constexpr int kHeroSize = 178;
constexpr float kSlotY = 606;
// Left edges of the slot squares. The steps are 105 points except one of 104, so they are listed
// and not computed. The length of this array also bounds drawItem and the number of copy slots.
constexpr float kSlotXs[] = {14, 119, 224, 328, 433, 538};
constexpr float kSlotSize = 92;
// The touch area of a slot, centred in its square.
constexpr int kSlotAreaSize = 86;
// (92 - 86) / 2 = 3 points on each side.
constexpr float kSlotAreaInset = (kSlotSize - kSlotAreaSize) / 2;
constexpr float kLeftPanelX = 19, kRightPanelX = 344, kPanelY = 476;
constexpr float kTextY = 484, kLineStep = 30;
constexpr std::uint32_t kGainColour = 0x2ECC40;

std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return PageLayout::item(R::PAGE_HEROEVOLUTION, name);
}

// Zero and negative ids mean that no hero is chosen, so they give null without a lookup.
std::shared_ptr<Hero> rosterHero(int id) {
    if (id <= 0) return nullptr;
    return Misc::getHeroCamp(id);
}

// Returns 0 for a quality without a row in the table. showChangedTexts relies on this to blank the
// level line when there is no next quality.
int levelCap(int levelType) {
    const auto prop = Misc::getHeroLevelTypeProp(levelType);
    return prop ? prop->LevelMax : 0;
}

int goldOf(int levelType) {
    const auto prop = Misc::getHeroLevelTypeProp(levelType);
    return prop ? prop->Gold : 0;
}

// The elixir a quality's step takes; "" for none.
std::string_view elixirType(int levelType) {
    switch (levelType) {
        case 1: return R::VIT_GREENELIXIR;
        case 2: return R::VIT_BLUEELIXIR;
        case 3: return R::VIT_PURPLEELIXIR;
        case 4: return R::VIT_ORANGEELIXIR;
        case 5: return R::VIT_GOLDELIXIR;
        default: return "";
    }
}

// Null for an empty code or while the item table is not loaded. Because short_ reads null as
// nothing needed, a quality without an elixir passes the elixir check.
Record recordOf(std::string_view code) {
    if (code.empty() || !VitData::baseVitDatas) return nullptr;
    return VitData::baseVitDatas->get(std::string(code));
}

// Fewer owned than one step takes; an item the table lacks takes nothing.
bool short_(const Record& r) { return r && r->count < r->needCount; }

// Points at the player's own list, not at a copy, so records pushed through it stay in UserData
// after the window closes. Null for a name that is not one of the five colours.
std::vector<Record>* groupOf(std::string_view colour) {
    if (colour == R::GREEN) return &UserData::greenBuddhaBeads;
    if (colour == "blue") return &UserData::blueBuddhaBeads;
    if (colour == "purple") return &UserData::purpleBuddhaBeads;
    if (colour == "orange") return &UserData::orangeBuddhaBeads;
    if (colour == "golden") return &UserData::goldenBuddhaBeads;
    return nullptr;
}

// The flag says that the counts of this colour's group have already been asked for. drawSlots sets
// it before it sends the request, so a redraw in the meantime does not ask again.
bool* flagOf(std::string_view colour) {
    if (colour == R::GREEN) return &VitData::isgetGreen;
    if (colour == "blue") return &VitData::isgetBlue;
    if (colour == "purple") return &VitData::isgetPurple;
    if (colour == "orange") return &VitData::isgetOrange;
    if (colour == "golden") return &VitData::isgetGolden;
    return nullptr;
}

// Elixir pictures come from a different atlas than the other items; drawItem chooses by this.
bool isElixir(std::string_view code) {
    return code == R::VIT_GREENELIXIR || code == R::VIT_BLUEELIXIR || code == R::VIT_PURPLEELIXIR ||
           code == R::VIT_ORANGEELIXIR || code == R::VIT_GOLDELIXIR;
}

// Skips the assignment when the status is already the wanted one.
void go(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

// Needs a record that is not null; the elixir step of the chain tests this before it calls.
std::string elixirMessage(const Record& elixir) {
    return Misc::getElixirCname(elixir->code) + "数量不够\n需要" + std::to_string(elixir->needCount) + "颗";
}

// Takes the quality reached, not the one left: a hero going from 1 to 2 calls taskHook(2), which
// is the green hook.
void taskHook(int quality) {
    switch (quality) {
        case 2: TaskCheck::newbieEvolveHeroGreen(); break;
        case 3: TaskCheck::newbieEvolveHeroBlue(); break;
        case 4: TaskCheck::newbieEvolveHeroPurple(); break;
        case 5: TaskCheck::newbieEvolveHeroOrange(); break;
        case 6: TaskCheck::newbieEvolveHeroGolden(); break;
        default: break;
    }
}

// What a confirmed evolution spends, fixed when it is sent: the window may be gone when the answer
// comes, and the player's data must follow the server all the same.
struct Spent {
    // Shared ownership keeps the hero alive until the answer has been applied, even if the window
    // has moved on.
    std::shared_ptr<Hero> hero;
    int gold = 0;
    // The two gains as drawInfo computed them, so the hero grows by the numbers the player saw.
    int liveAdd = 0;
    int damageAdd = 0;
    std::vector<Record> items;      // the item-group path: every record loses its need
    Record elixir;                  // the copy path: the elixir loses its need
    std::vector<std::shared_ptr<Hero>> copies;
};

// The part of the result both payment paths share. The quality goes up first because leadership is
// derived from it, and the base health and damage grow before the totals and the armor that are
// computed from them. It must run once per answer, since every call adds another step.
void applyShared(const Spent& s) {
    UserInfo& info = UserData::userInfo;
    // Held at zero in case the gold on hand has dropped below the price since the request was
    // sent.
    info.setGold(std::max(0, info.gold() - s.gold));
    Hero& hero = *s.hero;
    hero.level_type += 1;
    hero.leadership = Misc::setLeaderShip(hero.level_type);
    hero.isEvolution = 0;
    Misc::getAttackRangeData(hero);
    hero.health += s.liveAdd;
    hero.damage += s.damageAdd;
    hero.healthMax = hero.healthTotal = hero.health;
    hero.damageTotal = hero.damage;
    // Armor depends on damage as well as on the hero's old armor, so it has to be worked out again
    // after the damage has risen.
    hero.armorTotal = Misc::reckonHeroArmor(hero.oldArmor, hero.damage);
    // The level itself stays as it was; the experience is set again from the level below the
    // current one, using the hero as already evolved.
    hero.exp = Misc::getCurrentLevelExp(hero, hero.level - 1);
}

// The records are the same objects the player's group holds, so the counts drop there too. Each
// loses its own need but never goes below zero: 7 owned with a need of 5 leaves 2, and 3 owned
// leaves 0.
void spendItems(const Spent& s) {
    for (const auto& r : s.items)
        if (r) r->count = std::max(0, r->count - r->needCount);
}

// Takes the elixir first, so it is spent even when no roster is loaded. Copies are looked up by
// u_id and not by pointer, which still finds them if the roster has been filled with new objects
// in the meantime. A copy no longer in the roster is passed over.
void spendCopies(const Spent& s) {
    if (s.elixir) s.elixir->count = std::max(0, s.elixir->count - s.elixir->needCount);
    auto& roster = UserData::heroDatas;
    if (!roster) return;
    for (const auto& copy : s.copies) {
        if (!copy) continue;
        const auto found = std::find_if(roster->begin(), roster->end(),
                                        [&](const auto& h) { return h && h->u_id == copy->u_id; });
        if (found != roster->end()) roster->erase(found);
    }
}

// The old quality comes as an argument because the hero already has the new one when this text is
// built. With oldQuality 2 the text names the qualities 2 and 3.
std::string successMessage(const Spent& s, int oldQuality) {
    return Misc::lang("evolution_success") + "\n" +
           StringUtil::replaceFirst(Misc::lang("evolution_pay"), "{gold}", std::to_string(s.gold)) + "\n" +
           StringUtil::replaceFirst(
               StringUtil::replaceFirst(Misc::lang("hero_evolution"), "{oldQuality}", Misc::getQuality(oldQuality)),
               "{curQuality}", Misc::getQuality(oldQuality + 1));
}

// The run's last step, the same for both kinds of drop.
void enterRun() {
    UserData::currentMissionType = std::string(R::MISSION_TYPE_ACTIVITY);
    UserData::userMission = MissionData::getMissionList(R::MISSION_TYPE_ACTIVITY);
    // Cleared here because removeThis keeps the id when the next state is WARREADY; without this
    // line the hero would still be chosen after the run.
    UserData::selectUpgradeHeroId = 0;
    go(R::WINDOW_STATUS_WARREADY);
}

}  // namespace

// Code of the activity mission for a hero's current quality: quality 2 gives 11. Only the
// qualities that pay with items have one; for the others it is 0.
int HeroEvolution::activityCode(int levelType) {
    switch (levelType) {
        case 1: return 10;
        case 2: return 11;
        case 3: return 12;
        default: return 0;
    }
}

// Names the quality a hero evolves into, so a hero of quality 1 gives "green". The name is also
// the key for groupOf and flagOf, which is why the three lists must agree.
std::string HeroEvolution::targetColor(int levelType) {
    switch (levelType) {
        case 1: return "green";
        case 2: return "blue";
        case 3: return "purple";
        case 4: return "orange";
        case 5: return "golden";
        default: return "";
    }
}

HeroEvolution::HeroEvolution() {
    // The target is compared because removing a child may also reach this listener, and that must
    // not clear the chosen hero. The listener holds a bare this pointer, so the destructor has to
    // take it off again.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) removeThis();
    });
}

HeroEvolution::~HeroEvolution() { container->removeEventListener(removedListener_); }

// The fixed parts are drawn at once and the data is loaded afterwards, so the player sees the
// window while the requests are under way.
void HeroEvolution::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    MainData::isTimeDelayed = false;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_HEROEVOLUTION);
    drawFrame();
    loadData();
}

// Building steps 2 to 4: what stands whatever the hero.
void HeroEvolution::drawFrame() {
    // Handlers hold the window weakly. A strong pointer would make the window own buttons that own
    // the window, and it would never be freed; with a weak one, a late click finds null and does
    // nothing.
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<HeroEvolution>(weak.lock()); };

    drawUI(kTitle, item(kTitle));
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) b->clickHandler = [self] {
        if (auto w = self()) w->goBack();
    };
    if (auto b = drawBtn(kLevelUpTab, item(kLevelUpTab))) b->clickHandler = [self] {
        if (auto w = self()) w->goUpGrade();
    };
    // Kept as a member because showHero hides it and greyArrow recolours it. Each redraw creates a
    // new arrow, so the grey state starts over with it.
    arrow_ = drawUI(R::UI_ARROW, item(R::UI_ARROW));
    arrowGrey_ = false;
    for (float x : {kLeftPanelX, kRightPanelX}) {
        if (auto panel = creatImage(kInfoPanel, R::ATLAS_UI_1)) {
            panel->setPosition(x, kPanelY);
            container->addChild(panel);
        }
    }
    for (float x : kSlotXs) {
        if (auto frame = creatImage(kSlotFrame, R::ATLAS_UI_1)) {
            frame->setPosition(x, kSlotY);
            container->addChild(frame);
        }
    }
    // Tests the chosen id and not evolutionHero, which showHero has yet to look up. The left head
    // is a button that opens the picker; the right one is a plain picture in the place of the next
    // quality. With a hero chosen, showHero puts the portraits there.
    if (UserData::selectUpgradeHeroId <= 0) {
        if (auto b = drawBtn(kEmptyHead, item(kEmptyHead))) b->clickHandler = [self] {
            if (auto w = self()) w->selectEvolutionHero();
        };
        if (auto holder = creatImage(kEmptyHead, R::ATLAS_UI_1)) {
            holder->setPosition(kNextX, kHeroY);
            container->addChild(holder);
        }
        if (auto hint = drawUI(kChooseHint, item(kChooseHint))) Misc::tweenSelect(hint);
    }
    if (auto b = drawBtn(kEvolveButton, item(kEvolveButton))) b->clickHandler = [self] {
        if (auto w = self()) w->startEvolution();
    };
}

// Two loads in sequence: the item table first, then the shop info unless it is already held.
// showHero runs after both, and only if the window still exists and has not been disposed of while
// waiting.
void HeroEvolution::loadData() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto build = [weak] {
        if (auto w = std::static_pointer_cast<HeroEvolution>(weak.lock()); w && !w->container->isDisposed()) {
            w->ready_ = true;
            w->showHero();
        }
    };
    VitData::initVitBaseData([weak, build] {
        if (!weak.lock()) return;
        if (!UserData::shopBuyInfo) ShopData::getShopInfo(build);
        else build();
    });
}

// Building steps 6 to 10, for the hero of selectUpgradeHeroId.
void HeroEvolution::showHero() {
    // The hero is looked up anew on each call, so after an evolution the same id shows the hero at
    // its new quality.
    evolutionHero = UserData::selectUpgradeHeroId > 0 ? rosterHero(UserData::selectUpgradeHeroId) : nullptr;
    if (UserData::selectUpgradeHeroId > 0 && !evolutionHero) {
        // An id that names no roster hero counts as no hero: the empty slot stands in for it.
        UserData::selectUpgradeHeroId = 0;
        // The frame was drawn on the assumption that a hero is chosen. It is thrown away and drawn
        // again after the id has become 0, because drawFrame reads that id to decide on the empty
        // heads.
        clear();
        drawFrame();
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    if (evolutionHero) {
        const Hero& hero = *evolutionHero;
        // At the top quality there is nothing to evolve into: the arrow is hidden, no second
        // portrait is drawn, and drawInfo and drawSlots return at once.
        const bool golden = hero.level_type >= R::UPGRADE_LEVELMAX;
        if (golden && arrow_) arrow_->setVisible(false);
        auto portrait = [this, &hero](int levelType, float x) {
            auto picture = creatImage(hero.code, R::ATLAS_CHARACTER_BIG);
            // The big picture may be in either of two atlases; a missing or zero-width result from
            // the first leads to the second.
            if (!picture || picture->width() <= 0) picture = creatImage(hero.code, R::ATLAS_CHARACTER_BIG2);
            auto frame = ParticleBox::create(picture, levelType, ParticleBox::TYPE_BIG);
            frame->setPosition(x, kHeroY);
            container->addChild(frame);
        };
        portrait(hero.level_type, kHeroX);
        // Makes the current portrait a touch area that opens the picker, as the empty head does
        // when no hero is chosen.
        EquipSelectBtn::create(std::string(kChooseHero), shared_from_this(),
                               [weak](const std::string&) {
                                   if (auto w = std::static_pointer_cast<HeroEvolution>(weak.lock()))
                                       w->selectEvolutionHero();
                               },
                               static_cast<int>(kHeroX), static_cast<int>(kHeroY), kHeroSize, kHeroSize);
        if (!golden) portrait(hero.level_type + 1, kNextX);
        isLoaderHero = true;
        const std::string colour = targetColor(hero.level_type);
        if (!colour.empty()) whichColor = colour;
    }
    // Qualities 1 to 3 pay with items, 4 and 5 with copies. It is false without a hero too, which
    // sends the button to the chain whose first step asks the player to choose one.
    isVit = evolutionHero && evolutionHero->level_type < 4;
    drawInfo();
    drawSlots();
    // Set with or without a hero, because the picker has to open from the empty window as well.
    isCanClick = true;
}

// Besides drawing, this fills gold, liveAdd and damageAdd. The checks and connectServer read those
// members, so it must have run for the current hero before an evolution starts.
void HeroEvolution::drawInfo() {
    if (!evolutionHero || evolutionHero->level_type >= R::UPGRADE_LEVELMAX) return;
    const Hero& hero = *evolutionHero;
    const int q = hero.level_type;
    gold = goldOf(q);
    // Both values are cut to whole numbers before they are subtracted, so the gain matches the
    // difference of two displayed values. Going from 120.7 to 145.2 gives 145 - 120 = 25, where
    // cutting the difference of 24.5 would give 24.
    const int liveNow = static_cast<int>(Misc::calcHeroProp(hero.level_up_health, hero.level, q));
    const int liveNext = static_cast<int>(Misc::calcHeroProp(hero.level_up_health, hero.level, q + 1));
    const int damageNow = static_cast<int>(Misc::calcHeroProp(hero.level_up_damage, hero.level, q));
    const int damageNext = static_cast<int>(Misc::calcHeroProp(hero.level_up_damage, hero.level, q + 1));
    liveAdd = liveNext - liveNow;
    damageAdd = damageNext - damageNow;

    if (auto panel = drawUI(kGoldPanel, item(kGoldPanel))) {
        if (auto icon = creatImage(R::ICON_GOLD, R::ATLAS_UI_1)) {
            icon->setPosition(panel->x() + 8, panel->y() + (panel->height() - icon->height()) / 2);
            container->addChild(icon);
        }
        Misc::creatText(container, Misc::lang("expend_gold") + std::to_string(gold), panel->x() + 64, panel->y() + 6,
                        R::FONT_SIZE_20, UserData::userInfo.gold() < gold ? R::FONT_COLOR_RED : R::FONT_COLOR_YELLOWGREEN,
                        panel->width() - 72, 32);
    }
    const int cap = levelCap(q);
    // Red while the hero is below the cap of its present quality, since evolving needs the full
    // level. Both panels use this colour.
    const std::uint32_t levelColour = hero.level < cap ? R::FONT_COLOR_RED : R::FONT_COLOR_YELLOWGREEN;
    const std::string level = Misc::lang("level") + std::to_string(hero.level) + "/";
    const float leftX = kLeftPanelX + 14, rightX = kRightPanelX + 14;
    // Side 0 is the current quality, side 1 the next. Both show the same level, health and damage;
    // they differ in the cap, such as "20/20" against "20/30". The right-hand health and damage
    // are narrower to leave room for the gain beside them. The texts are kept so that
    // showChangedTexts can rewrite them in place.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? leftX : rightX;
        levelText_[side] = Misc::creatText(container, level + std::to_string(levelCap(q + side)), x, kTextY,
                                           R::FONT_SIZE_20, levelColour, 230, 30);
        liveText_[side] = Misc::creatText(container, Misc::lang("live") + std::to_string(hero.health), x,
                                          kTextY + kLineStep, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN,
                                          side == 0 ? 230 : 120, 30);
        damageText_[side] = Misc::creatText(container, Misc::lang("damage") + std::to_string(hero.damage), x,
                                            kTextY + 2 * kLineStep, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN,
                                            side == 0 ? 230 : 120, 30);
    }
    Misc::creatText(container, "+" + std::to_string(liveAdd), rightX + 120, kTextY + kLineStep, R::FONT_SIZE_20,
                    kGainColour, 110, 30);
    Misc::creatText(container, "+" + std::to_string(damageAdd), rightX + 120, kTextY + 2 * kLineStep, R::FONT_SIZE_20,
                    kGainColour, 110, 30);
}

void HeroEvolution::drawSlots() {
    if (!evolutionHero || evolutionHero->level_type >= R::UPGRADE_LEVELMAX) return;
    // A group that was asked for before is drawn straight from the player's data. Otherwise the
    // drawing waits for the answer to getVit.
    bool* flag = flagOf(whichColor);
    if (!flag || *flag) {
        if (isVit) drawVitSlots();
        else drawCopySlots();
        return;
    }
    *flag = true;
    // Copied because whichColor may have changed by the time the answer comes, and the counts must
    // still go into the group they were asked for.
    const std::string colour = whichColor;
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::getVit({{"hero", std::to_string(evolutionHero->id)}}, [weak, colour](const URLRequestOperation& op) {
        const engine::Json& items = engine::jget(op.data(), "item");
        std::vector<Record>* group = groupOf(colour);
        // An answer without its list leaves the slots undrawn; the next sign-in asks again.
        if (!items.is_array() || !group) return;
        for (const engine::Json& row : items) {
            const std::string code = engine::jstr(row, "code");
            if (code.empty()) continue;
            // A code already in the group gets its new count and keeps its record, so other
            // holders of that record see the change. Merging this way also keeps the group free of
            // duplicates when a code is sent again.
            const auto found = std::find_if(group->begin(), group->end(),
                                            [&](const Record& r) { return r && r->code == code; });
            if (found != group->end()) {
                (*found)->count = static_cast<int>(engine::jint(row, "count"));
                continue;
            }
            auto added = std::make_shared<BuddhaBeads>();
            added->code = code;
            added->count = static_cast<int>(engine::jint(row, "count"));
            added->use_count = static_cast<int>(engine::jint(row, "use_count", 1));
            added->level_type = static_cast<int>(engine::jint(row, "level_type"));
            // The answer carries neither the name nor the amount one step needs; both come from
            // the item table when it knows the code.
            if (const Record known = recordOf(code)) {
                added->cname = known->cname;
                added->needCount = known->needCount;
            }
            group->push_back(added);
        }
        // This test comes after the merge on purpose: the counts are stored even if the window has
        // closed. If it asked for green and now shows a blue hero, the green counts are kept and
        // nothing is drawn.
        auto w = std::static_pointer_cast<HeroEvolution>(weak.lock());
        if (!w || w->container->isDisposed() || w->whichColor != colour) return;
        if (w->isVit) w->drawVitSlots();
        else w->drawCopySlots();
    });
}

// Draws one record into a slot: picture, plate, label and touch area. A slot index past the row or
// a null record draws nothing. The visible pieces are collected in itemPictures_ so that a
// finished evolution can take them off without rebuilding the window.
void HeroEvolution::drawItem(size_t slot, const Record& record) {
    if (slot >= std::size(kSlotXs) || !record) return;
    const float x = kSlotXs[slot];
    auto picture = creatImage(record->code, isElixir(record->code) ? R::ATLAS_EQUIP : R::ATLAS_HERO);
    if (picture) {
        picture->setPosition(x + (kSlotSize - picture->width()) / 2, kSlotY + (kSlotSize - picture->height()) / 2);
        container->addChild(picture);
        itemPictures_.push_back(picture);
    }
    if (auto plate = creatImage(kLabelPlate, R::ATLAS_UI_1)) {
        plate->setPosition(x + (kSlotSize - plate->width()) / 2, kSlotY + kSlotSize - plate->height() - 2);
        container->addChild(plate);
        itemPictures_.push_back(plate);
    }
    // Need first, then what is owned: a need of 5 with 8 owned reads "5/8".
    auto label = Misc::creatText(container, std::to_string(record->needCount) + "/" + std::to_string(record->count), x,
                                 kSlotY + kSlotSize - 26, R::FONT_SIZE_18, R::FONT_COLOR_WHITE, kSlotSize, 24, "center");
    if (label) {
        label->setName("vitLabel" + std::to_string(slot));
        itemPictures_.push_back(label);
    }
    // The orange and golden elixirs turn grey as soon as fewer than needed are owned; other items
    // do so when none is left.
    const bool copyElixir = record->code == R::VIT_ORANGEELIXIR || record->code == R::VIT_GOLDELIXIR;
    if (record->count <= 0 || (copyElixir && short_(record))) {
        if (picture) picture->setFilter(engine::ColorMatrixFilter::saturation(-1));
        // One grey slot is enough to block the item path. Nothing in the drawing sets the flag
        // back to true; refurbish does that before it draws again.
        isCanEvolution = false;
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    EquipSelectBtn::create(std::string(kVitButton) + std::to_string(slot), shared_from_this(),
                           [weak](const std::string& name) {
                               if (auto w = std::static_pointer_cast<HeroEvolution>(weak.lock())) w->vitClick(name);
                           },
                           static_cast<int>(x + kSlotAreaInset), static_cast<int>(kSlotY + kSlotAreaInset), kSlotAreaSize,
                           kSlotAreaSize);
}

// Left edge of a slot's touch area. Slot 2 gives 224 + 3 = 227; an index outside the row falls
// back to slot 0 and gives 17.
float HeroEvolution::itemSlotX(int slot) {
    const size_t i = slot >= 0 && static_cast<size_t>(slot) < std::size(kSlotXs) ? static_cast<size_t>(slot) : 0;
    return kSlotXs[i] + kSlotAreaInset;
}

void HeroEvolution::drawVitSlots() {
    const std::vector<Record>* group = groupOf(whichColor);
    // Copies the pointers in the order they are drawn, so that the index in a button's name finds
    // the same record in vitClick.
    tempArr = group ? *group : std::vector<Record>{};
    for (size_t i = 0; i < tempArr.size(); ++i) drawItem(i, tempArr[i]);
    isLoaderHero = true;
    const Hero& hero = *evolutionHero;
    // Has to follow the loop, because drawItem may have cleared isCanEvolution. The arrow goes
    // grey for missing gold, a grey slot, a level other than the cap or too little elixir.
    greyArrow(UserData::userInfo.gold() < gold || !isCanEvolution || hero.level != levelCap(hero.level_type) ||
              short_(recordOf(elixirType(hero.level_type))));
}

void HeroEvolution::drawCopySlots() {
    const Hero& hero = *evolutionHero;
    // How many copies are needed is stored as the need of a special item record, one for quality 4
    // and another for 5. Without that record the number is 0.
    const Record need = recordOf(hero.level_type == 4 ? R::PURPLE_HERO : R::ORANGE_HERO);
    heroMaterialNum = need ? need->needCount : 0;
    heroMaterialArr.clear();
    // Copies are searched for only when the hero is at its level cap. Below it the list stays
    // empty and every copy slot is grey.
    const bool atCap = hero.level == levelCap(hero.level_type);
    if (atCap && UserData::heroDatas) {
        for (const auto& other : *UserData::heroDatas) {
            if (static_cast<int>(heroMaterialArr.size()) >= heroMaterialNum) break;
            // A copy must be another hero with the same code, quality and level, and must not be
            // held by a team. The search stops once enough are found, so the first matches in
            // roster order are the ones used up.
            if (!other || other->id == hero.id || other->code != hero.code || other->level_type != hero.level_type ||
                other->level != hero.level || Misc::isTeamHold(other->u_id))
                continue;
            heroMaterialArr.push_back(other);
        }
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    tempArr.clear();
    const int found = static_cast<int>(heroMaterialArr.size());
    // At most five copy slots, one fewer than the row has, so that the last place stays free for
    // the elixir.
    for (int i = 0; i < heroMaterialNum && i < static_cast<int>(std::size(kSlotXs)) - 1; ++i) {
        const float x = kSlotXs[i];
        auto picture = creatImage(hero.code, R::ATLAS_HERO);
        // The found copies fill the row from the left. With 2 found out of 4, the slots 0 and 1
        // keep their colour and 2 and 3 are grey.
        if (found < i + 1 && picture) picture->setFilter(engine::ColorMatrixFilter::saturation(-1));
        auto frame = ParticleBox::create(picture, hero.level_type, ParticleBox::TYPE_SMALL);
        frame->setPosition(x + 1, kSlotY + 1);
        container->addChild(frame);
        EquipSelectBtn::create(std::string(kHeroButton) + std::to_string(i), shared_from_this(),
                               [weak](const std::string& name) {
                                   if (auto w = std::static_pointer_cast<HeroEvolution>(weak.lock()))
                                       w->heroClick(name);
                               },
                               static_cast<int>(x + 1), static_cast<int>(kSlotY + 1), 90, 90);
        // An empty record holds the place of each copy, so the elixir's index in tempArr equals
        // its slot. With 3 copy slots the elixir lands at index 3, and its button "vitBtn3" finds
        // it there.
        tempArr.push_back(std::make_shared<BuddhaBeads>());
    }
    const std::vector<Record>* group = groupOf(whichColor);
    const Record elixir = group && !group->empty() ? group->front() : nullptr;
    // Counts as one more material when any is owned; whether the amount is enough is tested by the
    // elixir step of the chain.
    elixirNum = elixir && elixir->count > 0 ? 1 : 0;
    if (elixir) {
        tempArr.push_back(elixir);
        drawItem(tempArr.size() - 1, elixir);
    }
    // The + 1 stands for the elixir. With 3 copies needed, 3 found and the elixir owned make 4,
    // which is enough; 2 found make 3 and turn the arrow grey.
    greyArrow(UserData::userInfo.gold() < gold || found + elixirNum < heroMaterialNum + 1 || !atCap);
}

// The arrow is only a sign. The evolve button does not look at it and stays usable, so that its
// checks can tell the player what is lacking.
void HeroEvolution::greyArrow(bool grey) {
    arrowGrey_ = grey;
    if (arrow_) arrow_->setFilter(grey ? engine::ColorMatrixFilter::saturation(-1) : nullptr);
}

// ---------------------------------------------------------------- the evolve button

std::vector<std::string> HeroEvolution::checkOrder() {
    // Builds a chain to read the step names in order. It is not started, so no hint or dialog
    // appears.
    std::vector<std::string> names;
    auto chain = makeChain(isVit);
    for (const auto& step : chain->steps()) names.push_back(step.name);
    return names;
}

// Builds the checks behind the evolve button. Each step has a name, a test that is true when
// something is lacking, and an action that tells the player and ends the attempt. The tests read
// the window and the player's data when they are called, not when the chain is built. They hold
// the window weakly because the window itself owns the chain.
std::shared_ptr<StartChain> HeroEvolution::makeChain(bool itemGroup) {
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<HeroEvolution>(weak.lock()); };
    using Ends = StartChain::Ends;
    // A hint ends the attempt as soon as it is shown; the dialogs below pass ends.end on, so
    // theirs ends when the player closes them.
    auto hint = [](std::string text) {
        return [text = std::move(text)](const Ends& ends) {
            Misc::showHint(text);
            ends.end();
        };
    };
    auto hero = [self]() -> const Hero* {
        auto w = self();
        return w && w->evolutionHero ? w->evolutionHero.get() : nullptr;
    };
    const StartChain::Step gold{"gold",
                                [self] {
                                    auto w = self();
                                    return w && UserData::userInfo.gold() < w->gold;
                                },
                                hint(Misc::lang(R::NOT_ENOUGH_GOLD))};
    const StartChain::Step elixir{"elixir",
                                  [hero] { return hero() && short_(recordOf(elixirType(hero()->level_type))); },
                                  [hero](const Ends& ends) {
                                      // Looked up again for the message, with a plain end if the
                                      // hero or the record is gone by then.
                                      const Record r = hero() ? recordOf(elixirType(hero()->level_type)) : nullptr;
                                      if (!r) return ends.end();
                                      Misc::showConfirmationDialog(elixirMessage(r), ends.end);
                                  }};
    const StartChain::Step level{"level",
                                 [hero] { return hero() && hero()->level != levelCap(hero()->level_type); },
                                 [hero](const Ends& ends) {
                                     const int cap = hero() ? levelCap(hero()->level_type) : 0;
                                     Misc::showConfirmationDialog(
                                         Misc::lang("hero_level_not_enough") + "\n" +
                                             StringUtil::replaceFirst(Misc::lang("need_update"), "{level}",
                                                                      std::to_string(cap)),
                                         ends.end);
                                 }};
    // The last step has no test. If the player agrees and the window still exists, ends.end is not
    // called: connectServer takes over and clears MainData::isTimeDelayed on its own paths.
    const StartChain::Step confirm{"confirm", nullptr, [self](const Ends& ends) {
                                       auto w = self();
                                       if (!w) return ends.end();
                                       Misc::showSelectWindows(
                                           StringUtil::replaceFirst(Misc::lang("pay_gold"), "{cost}",
                                                                    std::to_string(w->gold)) +
                                               "\n" + Misc::lang("is_evolution"),
                                           [self, ends] {
                                               auto again = self();
                                               if (!again) return ends.end();
                                               again->connectServer();
                                           },
                                           ends.end);
                                   }};
    if (itemGroup) {
        const StartChain::Step count{"count",
                                     [self] {
                                         auto w = self();
                                         return w && !w->isCanEvolution;
                                     },
                                     hint(Misc::lang("not_enough_count_vit"))};
        // For the item path. The elixir is tested ahead of the general count, so a shortage of it
        // gets its own message with the amount needed.
        return StartChain::create({gold, elixir, count, level, confirm});
    }
    // Needed on the copy path alone, because a window without a hero has isVit false and always
    // comes here.
    const StartChain::Step none{"hero", [hero] { return hero() == nullptr; }, hint(Misc::lang("please_select_hero"))};
    const StartChain::Step golden{"golden", [hero] { return hero() && hero()->level_type >= R::UPGRADE_LEVELMAX; },
                                  hint(Misc::lang("英雄已是金色最高品质！不需要进化"))};
    const StartChain::Step copies{
        "copies",
        [self] {
            auto w = self();
            // The same sum as for the arrow: needing 3, a hero with 2 copies and the elixir has 3
            // of 4 and is stopped.
            return w && static_cast<int>(w->heroMaterialArr.size()) + w->elixirNum < w->heroMaterialNum + 1;
        },
        [self](const Ends& ends) {
            auto w = self();
            if (!w || !w->evolutionHero) return ends.end();
            const Hero& h = *w->evolutionHero;
            Misc::showConfirmationDialog("英雄数量不足\n需要" + std::to_string(w->heroMaterialNum + 1) + "个相同等级" +
                                             Misc::getQuality(h.level_type) + "的【" + h.cname + "】",
                                         ends.end);
        }};
    // The missing hero comes first, or an empty window could get as far as the price question. The
    // level comes before the copies because copies are not searched for below the cap; the other
    // way round, the player would be told of missing heroes when the level is the reason.
    return StartChain::create({none, golden, elixir, gold, level, copies, confirm});
}

// Ignored until showHero has finished. The item path also waits for isLoaderHero, which refurbish
// clears while it rebuilds.
void HeroEvolution::startEvolution() {
    if (isVit) {
        if (!isCanClick || !isLoaderHero) return;
    } else if (!isCanClick) {
        return;
    }
    // A new chain for each press, so the steps fit the hero now shown. Keeping it in a member lets
    // it outlive this call while a dialog is open.
    chain_ = makeChain(isVit);
    chain_->start();
}

// The hero's id alone for the item path, where nothing has to be picked. For copies, their ids and
// the elixir's code follow, separated by commas: hero 17 with the copies 23 and 31 gives
// "17,23,31," and then the code.
std::string HeroEvolution::evolveText() const {
    if (!evolutionHero) return "";
    std::string text = std::to_string(evolutionHero->id);
    if (isVit) return text;
    for (const auto& copy : heroMaterialArr)
        if (copy) text += "," + std::to_string(copy->id);
    const std::vector<Record>* group = groupOf(whichColor);
    if (group && !group->empty() && group->front()) text += "," + group->front()->code;
    return text;
}

void HeroEvolution::connectServer() {
    if (!evolutionHero) {
        MainData::isTimeDelayed = false;
        return;
    }
    Spent spent;
    // The price, the gains and the materials are taken before sending. The members may describe
    // another hero when the answer comes, and only this record is used to change the player's
    // data.
    spent.hero = evolutionHero;
    spent.gold = gold;
    spent.liveAdd = liveAdd;
    spent.damageAdd = damageAdd;
    if (isVit) {
        if (const auto* group = groupOf(whichColor)) spent.items = *group;
    } else {
        const auto* group = groupOf(whichColor);
        spent.elixir = group && !group->empty() ? group->front() : nullptr;
        spent.copies = heroMaterialArr;
    }
    // Kept apart from isVit, which can change during the process: a hero going from 3 to 4 pays
    // with items but is drawn afterwards as one that pays with copies.
    const bool itemGroup = isVit;
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::heroEvolve({{"hero", evolveText()}}, [weak, spent, itemGroup](const URLRequestOperation&) {
        // Must be read before applyShared raises the quality; the message and the task hook both
        // count from it.
        const int oldQuality = spent.hero->level_type;
        auto w = std::static_pointer_cast<HeroEvolution>(weak.lock());
        // The window counts as shown only while it is on the stage; an existing window that has
        // been taken off is treated like a closed one.
        const bool shown = w && !w->container->isDisposed() && w->container->stage();
        if (itemGroup) Misc::playSound(R::MP3_EVOLVE);
        if (shown && itemGroup) {
            for (const auto& picture : w->itemPictures_)
                if (picture) picture->removeFromParent();
            w->itemPictures_.clear();
        }
        // Items are spent as soon as the answer arrives, copies once the dialog is confirmed. The
        // task hook runs the other way round: at once for copies, after the confirmation for
        // items.
        if (itemGroup) spendItems(spent);
        applyShared(spent);
        if (shown) w->showChangedTexts();
        if (!itemGroup) taskHook(oldQuality + 1);
        if (!shown) {
            // Nobody to confirm: what the dialog's OK would do happens now.
            if (itemGroup) taskHook(oldQuality + 1);
            else spendCopies(spent);
            MainData::isTimeDelayed = false;
            return;
        }
        Misc::showConfirmationDialog(successMessage(spent, oldQuality), [weak, spent, itemGroup, oldQuality] {
            if (itemGroup) taskHook(oldQuality + 1);
            else spendCopies(spent);
            // refurbish also clears isTimeDelayed. If the window went away while the dialog was
            // open, the flag is cleared here, since nobody else on this path would do it.
            if (auto again = std::static_pointer_cast<HeroEvolution>(weak.lock()); again && !again->container->isDisposed())
                again->refurbish();
            else
                MainData::isTimeDelayed = false;
        });
    });
}

// Runs after applyShared and before the rebuild, so the old layout shows the new numbers behind
// the dialog. After a step from 3 to 4, the left side has the cap of 4 and the right the cap of 5.
// A next quality without a cap leaves its level line empty.
void HeroEvolution::showChangedTexts() {
    if (!evolutionHero) return;
    const Hero& hero = *evolutionHero;
    const std::string level = Misc::lang("level") + std::to_string(hero.level) + "/";
    for (int side = 0; side < 2; ++side) {
        const int cap = levelCap(hero.level_type + side);
        if (levelText_[side]) levelText_[side]->setText(side == 1 && cap <= 0 ? "" : level + std::to_string(cap));
        if (liveText_[side]) liveText_[side]->setText(Misc::lang("live") + std::to_string(hero.health));
        if (damageText_[side]) damageText_[side]->setText(Misc::lang("damage") + std::to_string(hero.damage));
    }
}

// Rebuilds the window for the same hero after an evolution. All pointers to removed pieces are
// dropped along with them, so nothing later writes to a text that is no longer shown. The chosen
// id is left alone, and the click flags stay false until showHero has drawn everything.
void HeroEvolution::refurbish() {
    isLoaderHero = false;
    isCanClick = false;
    clear();
    itemPictures_.clear();
    tempArr.clear();
    heroMaterialArr.clear();
    arrow_.reset();
    for (int side = 0; side < 2; ++side) levelText_[side] = liveText_[side] = damageText_[side] = nullptr;
    // Must be true before the slots are drawn, because drawItem can only clear it.
    isCanEvolution = true;
    elixirNum = 0;
    MainData::isTimeDelayed = false;
    drawFrame();
    showHero();
}

// ---------------------------------------------------------------- slots and the activity run

void HeroEvolution::heroClick(const std::string&) {
    if (!evolutionHero) return;
    // With all copies and the elixir at hand a tap has nothing to report. All copy slots stand for
    // the same kind of hero, so the name of the tapped one is not used.
    if (static_cast<int>(heroMaterialArr.size()) + elixirNum >= heroMaterialNum + 1) return;
    Misc::showConfirmationDialog("缺少同品质同级别的【" + evolutionHero->cname + "】",
                                 [] { MainData::isTimeDelayed = false; });
}

void HeroEvolution::vitClick(const std::string& name) {
    if (name.rfind(kVitButton, 0) != 0) return;
    const std::string digits = name.substr(kVitButton.size());
    // Accepts one or two digits and nothing else, so std::stoi can neither throw nor overflow.
    // "vitBtn4" gives 4; a bare "vitBtn" or "vitBtnx" is ignored.
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return;
    const size_t index = static_cast<size_t>(std::stoi(digits));
    if (index >= tempArr.size() || !tempArr[index]) return;
    // The table's record is preferred, and the drawn one stands in when the table does not have
    // the code.
    vit = recordOf(tempArr[index]->code);
    if (!vit) vit = tempArr[index];
    if (vit->code.empty()) return;
    // These two elixirs are not looked for in a mission. If some are lacking, the player is
    // offered the way to the furnace; if enough are owned, the tap does nothing.
    if (vit->code == R::VIT_GOLDELIXIR || vit->code == R::VIT_ORANGEELIXIR) {
        if (!short_(vit)) return;
        std::string text =
            StringUtil::replaceFirst(Misc::lang("lack_elixir"), "{count}", std::to_string(vit->needCount - vit->count));
        Misc::showSelectWindows(StringUtil::replaceFirst(text, "{elixir}", vit->cname),
                                [] { MainData::setWStatus(R::STATE_FURNACEMY); });
        return;
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Makes the callbacks for the dialog below, which differ only in whether the run is one with a
    // special drop.
    auto run = [weak](bool special) {
        return [weak, special] {
            if (auto w = std::static_pointer_cast<HeroEvolution>(weak.lock())) w->startRun(special);
        };
    };
    Misc::showTreasure(StringUtil::replaceFirst(Misc::lang("vit_not_enough"), "{vit}", vit->cname) + "\n" +
                           Misc::lang("go_national_treasure"),
                       run(true), {}, run(false));
}

void HeroEvolution::startRun(bool special) {
    // Kept in a member because goRun runs after the mission list has arrived and has no argument
    // for it.
    isSpeciallyDrop = special;
    std::weak_ptr<GameObject> weak = weak_from_this();
    MissionData::getActivityMissionInfo([weak] {
        if (auto w = std::static_pointer_cast<HeroEvolution>(weak.lock()); w && !w->container->isDisposed())
            w->goRun();
    });
}

void HeroEvolution::goRun() {
    if (!evolutionHero || !vit) return;
    // Looks for the mission by the hero's current quality, and takes the first one in the list
    // with that code.
    const int code = activityCode(evolutionHero->level_type);
    std::shared_ptr<MissionModel> mission;
    if (MissionData::activityMissions)
        for (const auto& m : MissionData::activityMissions->values())
            if (m && m->code == code) {
                mission = m;
                break;
            }
    if (!mission) {
        // Without its mission the run would start some other battle, and a special drop would be
        // charged for an item that battle cannot drop: it does not start at all, and says why.
        DebugManager::console().writeln("no activity mission of code " + std::to_string(code));
        Misc::showHint(Misc::lang("activity_mission_missing"));
        return;
    }
    // The mission is set as the current one before any question is asked, so both kinds of run
    // find it prepared when they reach enterRun.
    UserData::currentMission = mission;
    UserData::currentSelectType = mission->parent;
    UserData::currentMissionID = mission->id;
    MissionData::getMissionDetail(R::MISSION_TYPE_ACTIVITY, mission->id);
    if (!isSpeciallyDrop) {
        enterRun();
        return;
    }
    // Ten units of money per unit of the mission's energy: an energy of 6 costs 60.
    missionMoney = mission->energy * 10;
    // The dialog's callback takes this copy and no pointer to the window. missionMoney and vitCode
    // are static, so the callback still works when the window has gone.
    const std::string code_ = vit->code;
    Misc::showSelectWindows(StringUtil::replaceFirst(Misc::lang("specially_drop"), "{money}",
                                                     std::to_string(missionMoney)) +
                                "\n" + Misc::lang("isWar"),
                            [code_] {
                                // Checked when the player agrees, so the amount is the one held at
                                // that moment. Too little leads to the recharge offer, and the run
                                // does not start.
                                if (UserData::userInfo.money() < missionMoney) {
                                    Misc::showPayMoneyDialog(Misc::lang("not_enough_money"),
                                                             [] { MainData::setWStatus(R::STATE_RECHARGE); });
                                    return;
                                }
                                // Set only after the player has agreed and has enough money, and
                                // before the run is entered.
                                vitCode = code_;
                                enterRun();
                            });
}

// ---------------------------------------------------------------- controls and leaving

void HeroEvolution::selectEvolutionHero() {
    // Refused until showHero has finished, and again while refurbish rebuilds the window.
    if (!isCanClick) return;
    SelectUpgradeHero::open(SelectUpgradeHero::kForEvolution);
}

void HeroEvolution::goBack() { MainData::setWStatus(R::WINDOW_STATUS_HOME); }

void HeroEvolution::goUpGrade() {
    if (isCanClick) MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
}

// Reads the status as the next screen, so the status has to be changed before the window is taken
// off the stage. The chosen hero is kept for the picker and for the battle preparation; any other
// way out, the level-up tab included, forgets it.
void HeroEvolution::removeThis() {
    const int next = MainData::wStatus();
    if (next != R::WINDOW_STATUS_SELECTUPGRADEHERO && next != R::WINDOW_STATUS_WARREADY)
        UserData::selectUpgradeHeroId = 0;
}

void HeroEvolution::dispose() {
    // The chain is released before the base class takes the window apart.
    chain_.reset();
    BaseWindow::dispose();
}

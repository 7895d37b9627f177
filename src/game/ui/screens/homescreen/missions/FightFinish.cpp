/*
 * Runs the battle result window, from applying the battle's record to the player's data to
 * starting another battle. Once on the stage it draws the frame, takes the energy and loads the
 * data tables; afterUpkeep then updates the team and calls playResult, or showWithoutRecord when
 * there is no record. A level-up puts its panel before showReward, which applies the items and
 * later hooks up the buttons. Fight again and next both go through onFiring, a StartChain and war,
 * and localData switches to the battle. The record in UserData::pathMissionData is edited in
 * place, and crtMissionLevel holds the mission to start.
 */
#include "ui/screens/homescreen/missions/FightFinish.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/EquipData.h"
#include "data/EquipMaterialData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipMaterialModel.h"
#include "dataclass/EquipModel.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/LevelModel.h"
#include "dataclass/MissionModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/SafeCall.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "manager/UserLevel.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/equip/EquipBase.h"
#include "ui/equip/EquipFactory.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/missions/BattleStartSteps.h"
#include "ui/screens/homescreen/StartChain.h"
#include "ui/task/TaskCheck.h"
#include "ui/vit/BaseVit.h"
#include "ui/vit/VitFactory.h"
#include "utils/DebugManager.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kHeading = "tx_zhandoujiesuan";
constexpr std::string_view kMoneyLabel = "tx_jshuodelingshi";
constexpr std::string_view kGoldLabel = "tx_jshuodejinbi";
constexpr std::string_view kExpLabel = "tx_jshuodejingyan";
constexpr std::string_view kLevelLabel = "tx_jslv";
constexpr std::string_view kBarBox = "bg_jsexpbox";
constexpr std::string_view kBar = "bg_jsjingyangtiao";
constexpr std::string_view kAgain = "tx_jszaicitiaozhan";
constexpr std::string_view kNext = "tx_jsxiayiguan";
constexpr std::string_view kUpGrade = "tx_jsshengji";
constexpr std::string_view kBuy = "tx_goumaiyingxiong";
constexpr std::string_view kRent = "tx_zuyongyingxiong";
constexpr std::string_view kBack = "tx_jsfanhui";
constexpr std::string_view kOk = "tx_queding2";
constexpr std::string_view kSell = "tx_chushou";
constexpr std::string_view kWear = "tx_chuandaizhuangbei";
constexpr std::string_view kPanel = "tx_jsshengjishuxing";
constexpr std::string_view kPrize = "结算获得战利品";
constexpr std::string_view kCellGround = "bg_equipstonebox";
// The answer's msg is compared with this in localData; kCountMaxText is what the player then sees.
constexpr std::string_view kCountMax = "mission_count_max";
constexpr std::string_view kCountMaxText = "超过最大挑战次数";
// The order must match levelRows in showLevelUpInfo, which pairs labels and values by index.
constexpr std::string_view kRowLabels[] = {"tx_jszengjiatili", "tx_jsyingxiongshangxian", "tx_jscangkushangxian",
                                           "tx_jslingdaoli", "tx_jshaoyoushangxian"};
// Each code is the key in the record's items and in the warehouse, and its upper-case form names
// the picture.
constexpr std::string_view kCreatures[] = {"sapodilla", "peento1", "peento2", "peento3",
                                           "phoenix1",  "phoenix2", "phoenix3"};
// The first activity chapters' extra ways out.
constexpr int kUpGradeChapter = 1, kSellChapter = 2, kWearChapter = 3;
constexpr float kActivityUpGradeX = 321;
// Cells past this many are applied but not drawn: a record's count cannot flood the window.
constexpr int kMaxCells = 50;
constexpr double kStepHookDelay = 2.0 / 60;
constexpr double kLevelTaskDelay = 2.0;
constexpr std::uint32_t kGreen = 0x33FF33;

engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

bool isActivity() { return UserData::currentMissionType == R::MISSION_TYPE_ACTIVITY; }

// Missing settings give a cap of 0. Since capped compares with >=, a mission with a count of 0 is
// then refused as well, activities excepted.
int battleCap() {
    const auto& settings = SystemData::systemDataModel;
    return settings ? static_cast<int>(engine::jint(settings->mission, "battle", 0)) : 0;
}

// The daily cap refuses the mission; an activity mission is never counted.
bool capped(int missionId) {
    if (isActivity()) return false;
    return Misc::checkMissionCount(missionId) >= battleCap();
}

std::shared_ptr<MissionModel> recordOf(int id) {
    const auto& table = isActivity() ? MissionData::activityMissions : MissionData::missions;
    return table ? table->get(id) : nullptr;
}

void note(const std::string& text) { DebugManager::console().writeln("FightFinish: " + text); }

// The record's items, or a shared empty object when it has none.
engine::Json& itemsOf(engine::Json& record) {
    // A missing or malformed part is replaced inside the record itself, so the returned reference
    // points into the record and later writes, such as clearing soul, stay in it.
    if (!record.is_object()) record = engine::Json::object();
    engine::Json& items = record["items"];
    if (!items.is_object()) items = engine::Json::object();
    return items;
}

// Created on demand so that rewards have somewhere to go when no warehouse was loaded.
UserWarehouseModel& warehouse() {
    if (!UserData::userWarehouseDatas) UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
    return *UserData::userWarehouseDatas;
}

// ---------------------------------------------------------------- the reward kinds

void spirit(FightFinish& w, engine::Json& items) {
    const int soul = FightFinish::number(items, "soul");
    if (soul <= 0) return;
    warehouse().exp += soul;
    // Never counted twice, should the record be shown again.
    items["soul"] = 0;
    auto picture = Misc::getImage("Experience", R::ATLAS_HERO);
    const engine::Point at = w.nextCell(picture);
    auto label = Misc::getImage(R::UI_HEAD_PIC, R::ATLAS_UI_1);
    // Cells are 92 units high, so this sets the label flush with the cell's foot: a label 20 high
    // starts 72 below the top.
    label->setPosition(at.x + 1, at.y + 92 - label->height());
    w.container->addChild(label);
    Misc::creatText(w.container, std::to_string(soul), at.x, at.y + 92 - label->height(), 16, kGreen, 92,
                    std::max(label->height(), 1.0f), "center");
}

void creatures(FightFinish& w, engine::Json& items) {
    for (const std::string_view code : kCreatures) {
        const int n = FightFinish::number(items, code);
        if (n <= 0) continue;
        int* count = warehouse().count(code);
        if (!count) continue;
        *count += n;
        const std::string picture = Misc::toUpperCases(code);
        // The full amount was added above; just the drawing is limited. With 48 cells taken and 5
        // units won, 5 are added and 2 are drawn. cellIndex is shared by the reward kinds, so
        // earlier rewards use up this room too.
        for (int i = 0; i < n && w.cellIndex < kMaxCells; ++i) w.nextCell(Misc::getImage(picture, R::ATLAS_HERO));
    }
}

void fragments(FightFinish& w, engine::Json& items) {
    const engine::Json& list = engine::jget(items, "material");
    if (!list.is_array()) return;
    for (const engine::Json& row : list) {
        const std::string code = engine::jtext(row, "code");
        const bool universal = code == R::TX_OMNIPOTENT;
        // The code is checked before anything is added, so an unknown one changes no stock and
        // draws no cell; it is listed in skipped and logged.
        const bool known = universal || (MterialData::heroMaterialBaseDatas && MterialData::heroMaterialBaseDatas->get(code));
        if (code.empty() || !known) {
            w.skipped.push_back("material:" + code);
            note("unknown fragment " + code);
            continue;
        }
        Misc::addHeroMeterial(code, 1);
        auto hero = Misc::getImage(code, R::ATLAS_HERO);
        // The cell is taken without a picture because the hero image is placed by hand: centred
        // across the cell and standing 4 above its foot, with the fragment mark over it.
        const engine::Point at = w.nextCell(nullptr);
        hero->setPosition(at.x + (92 - hero->width()) / 2, at.y + 92 - 4 - hero->height());
        hero->setTouchable(false);
        w.container->addChild(hero);
        auto mark = Misc::getImage(R::MATERIAL, R::ATLAS_HERO);
        mark->setPosition(at.x, at.y);
        w.container->addChild(mark);
    }
}

void drops(FightFinish& w, engine::Json& items) {
    const engine::Json& list = engine::jget(items, "drop");
    if (!list.is_array()) return;
    for (const engine::Json& row : list) {
        const std::string code = engine::jtext(row, "code");
        // Equipment is tried first, built from the whole row so that the piece put in the bag
        // carries the row's data. A code the factory does not make is then looked up among the
        // elixirs.
        if (auto token = code.empty() ? nullptr : EquipFactory::create(code, &row)) {
            Misc::putEquip(token);
            w.equipDropped = true;
            NewbieCheck::takeEquip();
            // A second piece is built from the code alone for drawing, so the one in the bag does
            // not share its container with this window.
            auto shown = EquipFactory::create(code);
            if (shown) {
                shown->draw(code);
                w.nextCell(shown->container);
            } else {
                w.nextCell(nullptr);
            }
            continue;
        }
        const bool vit = !code.empty() && VitData::baseVitDatas && VitData::baseVitDatas->get(code);
        if (!vit) {
            w.skipped.push_back("drop:" + code);
            note("unknown drop " + code);
            continue;
        }
        // A special-drop run shows the prize ground once its item has dropped.
        if (!HeroEvolution::vitCode.empty()) w.drawPrize();
        Misc::addElixir(code, 1);
        if (auto token = VitFactory::getInstance().create(code)) {
            w.nextCell(token->container);
        } else {
            w.nextCell(Misc::getImage(code, R::ATLAS_EQUIP));
        }
    }
}

// The text has the form id:code, so "812:abc" means id 812 and code "abc". Text without a colon
// leaves both parts empty, fails the id check and ends up in skipped.
void wonHero(FightFinish& w, engine::Json& items) {
    const std::string text = engine::jtext(items, "hero");
    if (text.empty() || text == "undefined") return;
    const size_t colon = text.find(':');
    const std::string idText = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string code = colon == std::string::npos ? "" : text.substr(colon + 1);
    // The id must be a whole number and nothing else ("12abc" is a malformed answer, not 12).
    int id = 0;
    const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    const bool whole = !idText.empty() && ec == std::errc() && end == idText.data() + idText.size();
    std::shared_ptr<Hero> prototype;
    if (UserData::pubDatas)
        for (const auto& p : *UserData::pubDatas)
            if (p && p->code == code) {
                prototype = p;
                break;
            }
    if (!whole || !prototype) {
        w.skipped.push_back("hero:" + text);
        note("unknown hero " + text);
        return;
    }
    // The prototype belongs to the shared list in pubDatas, so the id and use count are set on a
    // clone.
    auto hero = prototype->clone();
    hero->id = id;
    hero->u_id = idText;
    // upkeepTeam counts down positive values and removes at 0, so -1 makes this hero permanent.
    hero->use_count = -1;
    HeroData::clubAddHero(hero);
    Misc::characterLight(w.shared_from_this(), hero, FightFinish::kHeroX, FightFinish::kHeroY);
    auto title = Misc::getImage(R::UI_TXT_NEWHERO, R::ATLAS_UI_1);
    title->setPivotX(title->width() / 2);
    title->setPivotY(title->height() / 2);
    title->setPosition(FightFinish::kHeroX, FightFinish::kHeroY + 150);
    title->setScale(0.1f);
    // The title is shrunk to a tenth and would show as a speck during the 0.8 second delay, so it
    // stays hidden until the tween starts.
    title->setVisible(false);
    title->setName("newHeroText");
    w.container->addChild(title);
    auto grow = w.clock().tween(title, 0.3);
    grow->scaleTo(1).setDelay(0.8);
    grow->onStart = [weakTitle = std::weak_ptr<engine::Image>(title)] {
        if (auto t = weakTitle.lock()) t->setVisible(true);
    };
}

void equipFragment(FightFinish& w, engine::Json& items) {
    const std::string code = engine::jtext(items, "equip_material");
    if (code.empty() || code == "undefined") return;
    const auto piece = Misc::getEquipBase(code);
    std::shared_ptr<EquipMaterialModel> entry;
    if (!UserData::equipMaterialArr) UserData::equipMaterialArr.emplace();
    for (const auto& e : *UserData::equipMaterialArr)
        if (e && e->code == code) entry = e;
    const auto table = EquipMaterialData::equipMaterialBaseDatas ? EquipMaterialData::equipMaterialBaseDatas->get(code)
                                                                 : nullptr;
    // A new entry needs a base row to copy, while an existing entry just needs its count raised,
    // so the base row may be missing in that case. The equipment itself must be known either way.
    if (!piece || (!entry && !table)) {
        w.skipped.push_back("equip_material:" + code);
        note("unknown equipment fragment " + code);
        // The skipped fragment still uses up a cell number without drawing a cell, which is one
        // reason drawPrize checks that each named cell exists.
        ++w.cellIndex;
        return;
    }
    if (entry) {
        ++entry->count;
    } else {
        // Copying the base row keeps the player's count out of the shared table.
        auto added = std::make_shared<EquipMaterialModel>(*table);
        added->count = 1;
        UserData::equipMaterialArr->push_back(added);
    }
    const engine::Point at = w.nextCell(Misc::getImage(code, R::ATLAS_EQUIP));
    auto mark = Misc::getImage(R::MATERIAL, R::ATLAS_HERO);
    mark->setPosition(at.x, at.y);
    w.container->addChild(mark);
}

}  // namespace

// ---------------------------------------------------------------- rules

engine::Point FightFinish::cellAt(int index) {
    // Cells fill from left to right, five to a row: index 7 lands in the third column of the
    // second row.
    return {kCellX + kCellStep * static_cast<float>(index % 5), kCellY + kCellRow * static_cast<float>(index / 5)};
}

// Reads a record value as a bounded int, whatever form it arrives in. Numbers go through double,
// so 2.9 becomes 2 and 5e12 becomes 1000000000, and the clamp before the cast avoids an undefined
// conversion. A missing key gives 0, so callers need no presence check.
int FightFinish::number(const engine::Json& items, std::string_view key) {
    const engine::Json& value = engine::jget(items, key);
    if (value.is_number()) {
        const double v = value.get<double>();
        if (!std::isfinite(v)) return 0;
        return static_cast<int>(std::clamp(v, -1e9, 1e9));
    }
    return static_cast<int>(std::clamp<std::int64_t>(engine::jint(items, key, 0), -1'000'000'000, 1'000'000'000));
}

// The bonus is a share of the mission's gold, rounded down: a factor of 0.5 on 75 gold gives 37.
int FightFinish::starGold(int stars, const MissionModel& mission) {
    return static_cast<int>(std::floor(Misc::getGoldByType(stars) * mission.gold));
}

// Keeps the best star result and counts the run: a best of 2 stays 2 after a 1 and becomes 3 after
// a 3. The field names are shifted against the types: EASY goes to the normal fields, NORMAL to
// the elite ones and HARD to the hero ones. Other types, activities among them, change nothing.
void FightFinish::applyStars(MissionModel& mission, std::string_view type, int stars) {
    if (type == R::MISSION_TYPE_EASY) {
        mission.normalStar = std::max(mission.normalStar, stars);
        ++mission.normalCount;
    } else if (type == R::MISSION_TYPE_NORMAL) {
        mission.eliteStar = std::max(mission.eliteStar, stars);
        ++mission.eliteCount;
    } else if (type == R::MISSION_TYPE_HARD) {
        mission.heroStar = std::max(mission.heroStar, stars);
        ++mission.heroCount;
    }
}

std::string FightFinish::headingText(const MissionModel& mission, std::string_view type) {
    std::string_view kind = type == R::MISSION_TYPE_EASY     ? R::UI_FIGHTFINISH_EASY
                            : type == R::MISSION_TYPE_NORMAL ? R::UI_FIGHTFINISH_NORMAL
                            : type == R::MISSION_TYPE_HARD   ? R::UI_FIGHTFINISH_HARD
                                                             : R::UI_FIGHTFINISH_ACTIVITY;
    return mission.name + "(" + std::string(kind) + ")之";
}

namespace {

// A level above the player-level table counts as its top row.
int withinTable(int level) { return UserLevel::playLevelMax > 0 ? std::min(level, UserLevel::playLevelMax) : level; }

}  // namespace

// Besides computing the width this rewrites info.currentLevelExp from the row below the player's
// level, the total at which the current level began. With 1000 there, 1500 in the level's own row
// and 1250 held, the bar is half of kBarWidth.
int FightFinish::barWidth() {
    auto& info = UserData::userInfo;
    const int below = std::max(info.level() - 1, 1);
    const auto lower = UserLevel::getLevelInfo(below);
    if (lower) info.currentLevelExp = lower->exp;
    const int level = withinTable(info.level());
    const auto upper = UserLevel::getLevelInfo(level);
    if (!lower || !upper) return 0;
    const double span = static_cast<double>(upper->exp) - info.currentLevelExp;
    // Equal rows leave nothing to divide by; setBarLenth hides the bar for a width of 0.
    if (span == 0) return 0;
    const int w = static_cast<int>(std::floor(kBarWidth * (info.currentExp() - info.currentLevelExp) / span));
    if (w > kBarWidth) return 336;
    // A total below the level's start gives 1 and not 0, so the bar stays visible as a sliver.
    if (w < 0) return 1;
    return w;
}

// Takes one use from each hired member and drops those that reach 0. Uses of 1, -1 and 3 become a
// team of two with -1 and 2, moved up into slots 0 and 1. Negative counts mean no limit and are
// left alone. The result is true when someone was removed, which tells afterUpkeep to send the
// changed team. Each call costs a use, so it must run once per battle.
bool FightFinish::upkeepTeam() {
    bool removed = false;
    std::vector<std::shared_ptr<Hero>> kept;
    for (const auto& member : UserData::team.getTeams()) {
        if (!member) continue;
        if (member->use_count > 0) --member->use_count;
        if (member->use_count == 0) {
            removed = true;
            continue;
        }
        kept.push_back(member);
    }
    if (!removed) return false;
    // The survivors are held in kept before the team is emptied, because members are added back
    // one by one into slots without gaps.
    UserData::team.clearTeam();
    for (size_t slot = 0; slot < kept.size(); ++slot) UserData::team.addMember(kept[slot], static_cast<int>(slot));
    return true;
}

// The tests follow the same order of precedence as goBack, so a change to one needs the other. The
// -1 for an unrecognised mission level means there is no window to go to.
int FightFinish::backTarget() {
    if (clearBattleStatus) return R::WINDOW_STATUS_WARREADY;
    if (!HeroEvolution::vitCode.empty()) return R::WINDOW_STATUS_HEROEVOLUTION;
    if (BattleState::isNextMission) {
        const std::string& level = UserData::missionLevel;
        if (level == R::MISSION_TYPE_EASY) return R::WINDOW_STATUS_MISSION;
        if (level == R::MISSION_TYPE_NORMAL) return R::WINDOW_STATUS_SUPERMISSION;
        if (level == R::MISSION_TYPE_HARD) return R::STATE_HEROMISSION;
        return -1;
    }
    return R::WINDOW_STATUS_SELECTMISSIONLEVEL;
}

// The list order is the order in which cells fill, since each kind takes its places through the
// shared cellIndex.
const std::vector<FightFinish::RewardKind>& FightFinish::rewardKinds() {
    static const std::vector<RewardKind> kinds = {
        {"spirit", spirit},   {"creatures", creatures}, {"fragments", fragments},
        {"drops", drops},     {"hero", wonHero},        {"equipFragment", equipFragment},
    };
    return kinds;
}

// ---------------------------------------------------------------- building

FightFinish::FightFinish() : clock_(std::make_shared<engine::Juggler>()) {
    (void)kFightFinishReset;
    // The target test ignores the removal of children whose event reaches this container; leave is
    // meant for the window itself. The handler holds a plain this, so the destructor has to
    // unregister it.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) leave();
    });
}

FightFinish::~FightFinish() {
    container->removeEventListener(removedListener_);
    if (auto* app = runtime()) app->juggler().remove(clock_.get());
}

// Needs the window to be held by a shared_ptr already, so it cannot be called from the
// constructor.
std::weak_ptr<FightFinish> FightFinish::weakSelf() {
    return std::static_pointer_cast<FightFinish>(shared_from_this());
}

std::shared_ptr<const LayoutModel> FightFinish::item(std::string_view name) const {
    if (!layoutInfo) return nullptr;
    const auto* found = layoutInfo->find(name);
    return found ? *found : nullptr;
}

// The handler keeps a weak reference: the window owns the button, and a strong one would form a
// cycle that keeps both alive. With a null action the button is drawn without a handler, and
// addNextStep supplies it later.
std::shared_ptr<UIButton> FightFinish::button(std::string_view name, std::function<void(FightFinish&)> action) {
    auto b = drawBtn(name, item(name));
    if (b && action) {
        std::weak_ptr<FightFinish> self = weakSelf();
        b->clickHandler = [self, action = std::move(action)] {
            if (auto w = self.lock(); w && !w->isReleased()) action(*w);
        };
    }
    return b;
}

// Steps run on the window's own clock, which dispose purges, so a step still waiting then is
// dropped with it.
void FightFinish::later(double seconds, std::function<void(FightFinish&)> step) {
    std::weak_ptr<FightFinish> self = weakSelf();
    clock_->delayCall(
        [self, step = std::move(step)] {
            if (auto w = self.lock(); w && !w->isReleased()) step(*w);
        },
        seconds);
}

void FightFinish::onAddedToStage() {
    setY();
    container->setName("fightFinish");
    // The clock must join the application's juggler before tweens and delayed steps are added,
    // since nothing else here advances it.
    if (auto* app = runtime()) app->juggler().add(clock_);
    Misc::hideHomeBtn(container);
    if (!layoutInfo) layoutInfo = PageLayout::gamePageLayout(R::PAGE_FIGHTFINISH);
    // Captured before takeEnergy, which needs it for the cost. fightAgain later puts this mission
    // back in UserData.
    currentMission = UserData::currentMission;
    drawBase();
    takeEnergy();
    loadData();
}

void FightFinish::drawBase() {
    if (auto bg = drawUI(R::BG_MAIN, item(R::BG_MAIN))) bg->setTouchable(true);
    for (const std::string_view name : {kHeading, kMoneyLabel, kGoldLabel, kExpLabel, kLevelLabel, kBarBox})
        drawUI(name, item(name));
    expBar = drawUI(kBar, item(kBar));
    if (expBar) expBar->setName("expBar");
    const bool drop = !HeroEvolution::vitCode.empty();
    // Drawn without a handler, so a tap before addNextStep starts nothing. Special-drop and mop-up
    // runs get no such button.
    if (!drop && !clearBattleStatus) againBtn = button(kAgain, nullptr);
    if (BattleState::isWin && !isActivity() && !clearBattleStatus) {
        nextBtn = button(kNext, nullptr);
        upGradeBtn = button(kUpGrade, nullptr);
    }
    drawBack();
    setBarLenth();
}

void FightFinish::drawBack() {
    // Called from several stages of the window, so an existing button is shown again instead of
    // being drawn twice.
    if (backBtn) {
        backBtn->setVisible(true);
        return;
    }
    backBtn = button(kBack, [](FightFinish& w) {
        // Before the result is shown back waits for the loads: it must not leave before the result
        // is applied, and must still lead out when a load failed.
        if (!w.resultShown && MainData::isLoading) return;
        w.goBack();
    });
}

void FightFinish::takeEnergy() {
    auto& info = UserData::userInfo;
    // Energy is charged for a win alone and stops at 0: 4 left against a cost of 6 becomes 0.
    if (BattleState::isWin) info.setEnergy(std::max(info.energy() - Misc::getMissionEnery(currentMission), 0));
    ShowUserInfo::setExp();
    ShowUserInfo::setEnergy(info.energy());
}

// The callbacks are built from last to first, because each loader takes the next one as its
// continuation. They run as elixir base data, equipment base data, tasks, hero fragments,
// equipment fragments and then afterUpkeep. The reward code checks codes against these tables, so
// the result has to wait for them; shown earlier, valid items would be skipped as unknown.
void FightFinish::loadData() {
    std::weak_ptr<FightFinish> self = weakSelf();
    const auto alive = [self] {
        auto w = self.lock();
        return w && !w->isReleased() ? w : nullptr;
    };
    const auto done = [alive] {
        if (auto w = alive()) w->afterUpkeep();
    };
    const auto equipFragments = [done] { EquipMaterialData::getUserEquipMaterial(done); };
    const auto heroFragments = [equipFragments] { MterialData::getFragmentFromServices(equipFragments); };
    const auto tasks = [heroFragments] { TaskData::getTaskDatas(heroFragments); };
    const auto equip = [tasks] { EquipData::initEquipBaseData(tasks); };
    VitData::initVitBaseData(equip);
}

void FightFinish::afterUpkeep() {
    std::weak_ptr<FightFinish> self = weakSelf();
    const auto goOn = [self] {
        auto w = self.lock();
        if (!w || w->isReleased()) return;
        // Has to come before the result: showWithoutRecord sets isWin to false, and triggers still
        // needs the battle's real outcome.
        w->triggers();
        w->crtMissionLevel = UserData::currentMissionID;
        const bool record = UserData::pathMissionData && UserData::pathMissionData->is_object();
        // Guarded so that a failure while drawing the result still reaches the flag below. Without
        // that flag the back button would keep ignoring taps during loads.
        engine::safeCall("result", [&] {
            if (record)
                w->playResult();
            else
                w->showWithoutRecord();
        });
        w->resultShown = true;
    };
    // When a hire ran out, the result waits until the new team has been sent; otherwise it follows
    // at once.
    if (upkeepTeam())
        HeroData::changeUerTeam(goOn);
    else
        goOn();
}

void FightFinish::triggers() {
    if (BattleState::isNextMission) Misc::setMission();
    const std::string& task = BattleState::missionType;
    if (task == R::TASK_MISSION_NORMAL)
        TaskCheck::missionNormal();
    else if (task == R::TASK_MISSION_ELITE)
        TaskCheck::missionElite();
    else if (task == R::TASK_MISSION_HERO)
        TaskCheck::missionHero();
    const std::string& type = UserData::currentMissionType;
    if (BattleState::isWin) {
        if (type != R::MISSION_TYPE_ACTIVITY) TaskCheck::battleFirst();
        TaskCheck::newbieActivity(type);
    }
    // These two are reported for lost battles as well, unlike the block above.
    if (type == R::MISSION_TYPE_NORMAL)
        TaskCheck::newbie_elite_battle();
    else if (type == R::MISSION_TYPE_HARD)
        TaskCheck::newbie_hero_battle();
}

// ---------------------------------------------------------------- the result

void FightFinish::drawValues(const std::string& money, const std::string& gold, const std::string& exp) {
    // The mission table's record is preferred, with the mission the window opened on as the
    // fallback. When both are missing the heading and title stay empty.
    const auto mission = _missionModel ? _missionModel : currentMission;
    const std::string heading = mission ? headingText(*mission, UserData::currentMissionType) : "";
    Misc::creatText(container, heading, 20, 226, R::FONT_SIZE_20, R::FONT_COLOR_YELLOW, 600, 30, "center");
    Misc::creatText(container, mission ? mission->title : "", 20, 258, R::FONT_SIZE_25 + 5, 0xFFFFFF, 600, 44,
                    "center");
    // Each value takes its height from its label's layout entry, so moving a label in the layout
    // moves the number with it.
    const auto line = [this](const std::string& text, std::string_view label) {
        const auto at = item(label);
        const float y = at ? static_cast<float>(at->y) : 0;
        return Misc::creatText(container, text, 300, y, R::FONT_SIZE_25, 0xFFFFFF, 280, 40, "right");
    };
    moneyText = line(money, kMoneyLabel);
    goldText = line(gold, kGoldLabel);
    expText = line(exp, kExpLabel);
}

void FightFinish::showWithoutRecord() {
    // A battle without a record is treated as lost. addNextStep still gives the fight again button
    // its handler and then returns, because there is no record.
    BattleState::isWin = false;
    if (nextBtn) nextBtn->setVisible(false);
    if (upGradeBtn) upGradeBtn->setVisible(false);
    drawValues("0", "0", "0");
    setBarLenth();
    addNextStep();
    button(kBuy, [](FightFinish&) { MainData::setWStatus(R::WINDOW_STATUS_BUYHERO); });
    button(kRent, [](FightFinish&) { MainData::setWStatus(R::WINDOW_STATUS_HIREHERO); });
    drawBack();
}

void FightFinish::playResult() {
    engine::Json& record = *UserData::pathMissionData;
    engine::Json& items = itemsOf(record);
    _missionModel = recordOf(UserData::currentMissionID);
    // The stars lie on the record itself, while the rewards lie in its items.
    const int stars = number(record, "star_count");
    if (_missionModel) applyStars(*_missionModel, UserData::currentMissionType, stars);
    const int bonus = _missionModel ? starGold(stars, *_missionModel) : 0;
    std::string money = engine::jtext(items, "money");
    // This text is for display; the amount credited below is read separately through number, which
    // turns unusable values into 0.
    if (money.empty() || money == "undefined" || money == "null") money = "0";
    const int gold = number(items, "gold");
    const int exp = number(items, "exp");
    // Gold is shown as two parts, star bonus and dropped gold, such as "37+120"; both are
    // credited.
    drawValues(money, std::to_string(bonus) + "+" + std::to_string(gold), std::to_string(exp));

    auto& info = UserData::userInfo;
    info.setGold(info.gold() + gold + bonus);
    info.setMoney(info.money() + number(items, "money"));
    // The experience is added before either branch below, because setBarLenth works from both the
    // total and the level.
    info.setCurrentExp(info.currentExp() + exp);
    const int level = withinTable(number(items, "level"));
    // The limited level is written back so that the record agrees with the level the player really
    // gets.
    if (level != number(items, "level")) items["level"] = level;
    if (level > info.level()) {
        // The rewards are held back here: showReward runs from closeLevelUp once the player
        // confirms the panel.
        showLevelUpInfo(level);
        return;
    }
    // A record without a level keeps the player's.
    if (level > 0) info.setLevel(level);
    setBarLenth();
    showReward();
}

void FightFinish::showLevelUpInfo(int newLevel) {
    for (const auto& b : {againBtn, nextBtn, upGradeBtn})
        if (b) b->setVisible(false);
    auto& info = UserData::userInfo;
    // Must be read before setLevel, since the capacity differences below start from it.
    const int oldLevel = info.level();
    // The capacities still step from the level held before the battle.
    const int reached = withinTable(newLevel);
    info.setLevel(reached);
    if (reached != newLevel && UserData::pathMissionData) itemsOf(*UserData::pathMissionData)["level"] = reached;
    setBarLenth();

    levelInfoContan = engine::Sprite::create();
    levelInfoContan->setName("levelInfoContan");
    container->addChild(levelInfoContan);
    const auto panelItem = item(kPanel);
    auto panel = Misc::getImage(kPanel, panelItem ? panelItem->assets : std::string(R::ATLAS_UI_1));
    const float px = panelItem ? static_cast<float>(panelItem->x) : 120;
    const float py = panelItem ? static_cast<float>(panelItem->y) : 556;
    panel->setPosition(px, py);
    levelInfoContan->addChild(panel);
    const float cx = px + panel->width() / 2, cy = py + panel->height() / 2 - 80;
    Misc::addLight(shared_from_this(), cx, cy);
    auto title = Misc::getImage(R::UI_BG_FIGHTFINISHUPGRADE_LEVEL_UP, R::ATLAS_UI_1);
    title->setName("levelUpText");
    // With the pivot in the middle the title grows around its centre instead of from its top left
    // corner.
    title->setPivotX(title->width() / 2);
    title->setPivotY(title->height() / 2);
    title->setPosition(cx, cy);
    title->setScale(0.1f);
    levelInfoContan->addChild(title);
    clock_->tween(title, 1.0)->scaleTo(1);
    later(3.0, [weakTitle = std::weak_ptr<engine::Image>(title)](FightFinish&) {
        if (auto t = weakTitle.lock()) t->setVisible(false);
    });
    later(kLevelTaskDelay, [reached](FightFinish&) { TaskCheck::userLevel(reached); });

    // Each capacity keeps what was bought on top of the table, and a jump of several levels keeps
    // every step from the level held before the battle.
    const auto before = UserLevel::getLevelInfo(oldLevel);
    const auto after = UserLevel::getLevelInfo(reached);
    levelRows.clear();
    // The old values are saved before the block below changes them, for the left side of each
    // "old->new" row.
    const int energy = info.energy(), hero = info.hero_max, prisoner = info.prisoner_max, lead = info.leadership,
              friends = info.friend_max;
    if (before && after) {
        info.setEnergy(std::min(info.energy() + after->energy, R::UI_ENERGY_MAX));
        // The bought part is what the player holds beyond the old table row: 50 places with 40 in
        // the old row and 45 in the new one become 55. The prison, friend and bag sizes work the
        // same way. Leadership is taken straight from the table, and energy is a gain limited to
        // UI_ENERGY_MAX.
        info.hero_max = after->hero + (info.hero_max - before->hero);
        // The old upper bound becomes the new lower one, so this has to come before nextLevelExp
        // is overwritten.
        info.currentLevelExp = info.nextLevelExp;
        info.nextLevelExp = after->exp;
        info.prisoner_max = after->prisoner + (info.prisoner_max - before->prisoner);
        info.leadership = after->leadership;
        info.friend_max = after->friend_ + (info.friend_max - before->friend_);
        info.backpack_max = after->backpack + (info.backpack_max - before->backpack);
        ShowUserInfo::setLeadership();
    } else {
        // Without both rows the capacities stay as they were, and the panel shows equal numbers on
        // both sides.
        note("no level row for " + std::to_string(oldLevel) + " or " + std::to_string(reached));
    }
    levelRows = {{energy, info.energy()}, {hero, info.hero_max}, {prisoner, info.prisoner_max},
                 {lead, info.leadership}, {friends, info.friend_max}};
    for (size_t row = 0; row < levelRows.size(); ++row) {
        const float y = py + 120 + 38 * static_cast<float>(row);
        auto label = Misc::getImage(kRowLabels[row], R::ATLAS_UI_1);
        label->setPosition(px + 40, y);
        levelInfoContan->addChild(label);
        Misc::creatText(levelInfoContan,
                        std::to_string(levelRows[row].first) + "->" + std::to_string(levelRows[row].second), px + 180,
                        y, R::FONT_SIZE_25, 0xFFFFFF, 200, 40, "left");
    }
    if (backBtn) backBtn->setVisible(false);
    if (!okBtn) okBtn = button(kOk, [](FightFinish& w) { w.closeLevelUp(); });
    if (okBtn) okBtn->setVisible(true);
    Misc::playSound(R::MP3_LEVELUP);
}

void FightFinish::closeLevelUp() {
    if (okBtn) {
        okBtn->die = true;
        okBtn->setVisible(false);
        // The reset makes showLevelUpInfo draw a new button should it run again, instead of
        // reusing this one.
        okBtn.reset();
    }
    if (levelInfoContan) {
        levelInfoContan->removeFromParent(true);
        levelInfoContan.reset();
    }
    // The panel hid the back button, so it returns here, before the rewards are applied.
    if (backBtn) backBtn->setVisible(true);
    showReward();
}

int FightFinish::setBarLenth() {
    const int w = barWidth();
    if (expBar) {
        // The uncut texture is kept from the first call, because each cut has to start from the
        // full picture. Cutting the already shortened one could never make the bar longer again.
        if (!fullBar_) fullBar_ = expBar->texture();
        if (fullBar_ && w > 0) {
            Misc::resetImageTextur(expBar, fullBar_, engine::Rect{0, 0, static_cast<float>(w), fullBar_->height()});
            expBar->setVisible(true);
        } else {
            expBar->setVisible(false);
        }
    }
    const std::string level = std::to_string(UserData::userInfo.level());
    if (!levelText) {
        const auto at = item(kLevelLabel);
        levelText = Misc::creatText(container, level, at ? at->x + 70.0f : 130, at ? static_cast<float>(at->y) : 490,
                                    R::FONT_SIZE_25, R::FONT_COLOR_YELLOW, 60, 40, "left");
    } else {
        levelText->setText(level);
    }
    return w;
}

// Takes the next free place, draws its ground and puts the picture on top. The ground's name
// carries the cell number, which drawPrize uses to find it. The returned corner lets callers add
// marks and labels of their own.
engine::Point FightFinish::nextCell(const std::shared_ptr<engine::DisplayObject>& picture, bool centred) {
    const engine::Point at = cellAt(cellIndex++);
    auto ground = Misc::getImage(kCellGround, R::ATLAS_UI_1);
    ground->setPosition(at.x, at.y);
    ground->setName("cell" + std::to_string(cellIndex - 1));
    container->addChild(ground);
    if (picture) {
        container->addChild(picture);
        picture->setPosition(at.x, at.y);
        if (centred) {
            // Pictures may have their origin anywhere, so the picture is first put at the corner
            // and measured there, then moved by the distance between its centre and the cell's.
            // With the corner at 100 and a measured centre of 130, the target is 146 and the final
            // x is 116.
            const engine::Rect b = picture->getBounds(container.get());
            picture->setPosition(at.x + (at.x + 46 - (b.x + b.width / 2)), at.y + (at.y + 46 - (b.y + b.height / 2)));
        }
        picture->setTouchable(false);
    }
    return at;
}

void FightFinish::drawPrize() {
    if (prizeDrawn) return;
    prizeDrawn = true;
    auto prize = drawUI(kPrize, item(kPrize));
    // Behind the cells drawn before it.
    if (prize && cellIndex > 0) {
        // The prize ground goes to the lowest index among the cells, which pushes them above it:
        // drawn at 40 with cells at 31 and 33, it moves to 31. Cell numbers without a drawn cell
        // are passed over.
        int lowest = container->getChildIndex(prize.get());
        for (int i = 0; i < cellIndex; ++i)
            if (auto cell = container->getChildByName("cell" + std::to_string(i)))
                lowest = std::min(lowest, container->getChildIndex(cell.get()));
        container->setChildIndex(prize.get(), lowest);
    }
}

void FightFinish::showReward() {
    // The items are added to the player's stock below, so a second pass would credit most of them
    // again.
    if (rewardsShown) return;
    rewardsShown = true;
    if (againBtn) againBtn->setVisible(true);
    if (upGradeBtn) upGradeBtn->setVisible(true);
    // Next is offered while a mission beyond the finished one is open to the player.
    if (nextBtn) nextBtn->setVisible(MissionData::missionMax > UserData::currentMissionID);
    drawBack();
    const auto mission = _missionModel;
    const int chapter = mission ? mission->parent : 0;
    // drawBase leaves this button out for activity missions, so the first chapter adds its own
    // here, at its own position and with its handler set at once.
    if (isActivity() && chapter == kUpGradeChapter && !getChildByName(kUpGrade)) {
        upGradeBtn = button(kUpGrade, [](FightFinish& w) { w.goUpGrade(); });
        if (upGradeBtn) upGradeBtn->setX(static_cast<int>(kActivityUpGradeX));
    } else if (isActivity() && chapter == kSellChapter) {
        button(kSell, [](FightFinish&) { MainData::setWStatus(R::WINDOW_STATUS_EQUIPBAG); });
    }
    // The rewards below are applied within this call, so the delayed step hooks up the buttons
    // after they are done.
    later(kStepHookDelay, [](FightFinish& w) { w.addNextStep(); });
    setBarLenth();

    if (UserData::currentMissionType == R::MISSION_TYPE_EASY && mission &&
        mission->code == BattleState::unlockHeroMissionId) {
        const std::string name = HeroData::checkUnlockHero();
        if (!name.empty())
            Misc::showConfirmationDialog(StringUtil::replace(Misc::lang("congratulate_unlockhero"), "{hero}", name));
    }
    // Drawn ahead of the cells in an ordinary run, so it lies beneath them. A special-drop run
    // leaves it to drops, which draws it when an elixir turns up.
    if (HeroEvolution::vitCode.empty()) drawPrize();

    if (!UserData::pathMissionData) return;
    engine::Json& items = itemsOf(*UserData::pathMissionData);
    // Each kind is guarded separately, so a failure in one does not cost the player the remaining
    // rewards.
    for (const RewardKind& kind : rewardKinds())
        engine::safeCall(kind.name.data(), [&] { kind.run(*this, items); });

    // Has to follow the loop, because drops sets equipDropped there.
    if (equipDropped && isActivity() && chapter == kWearChapter)
        button(kWear, [](FightFinish&) { MainData::setWStatus(R::WINDOW_STATUS_HEROEQUIP); });
}

void FightFinish::addNextStep() {
    // Hooked up before the record is checked, so the battle can be repeated even when no result
    // arrived.
    if (againBtn)
        againBtn->clickHandler = [self = weakSelf()] {
            if (auto w = self.lock(); w && !w->isReleased()) w->fightAgain();
        };
    if (!UserData::pathMissionData || !UserData::pathMissionData->is_object()) return;
    if (BattleState::isWin && !isActivity() && nextBtn) {
        nextBtn->clickHandler = [self = weakSelf()] {
            if (auto w = self.lock(); w && !w->isReleased()) w->NextLevel();
        };
        if (upGradeBtn)
            upGradeBtn->clickHandler = [self = weakSelf()] {
                if (auto w = self.lock(); w && !w->isReleased()) w->goUpGrade();
            };
    }
    // The level-up step points at the hero level-up button: a mop-up or a loss draws none.
    if (upGradeBtn) NewbieCheck::levelUp();
}

// ---------------------------------------------------------------- ways out

void FightFinish::goUpGrade() {
    if (MainData::wStatus() != R::WINDOW_STATUS_UpGrade) MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
}

void FightFinish::goBack() {
    if (clearBattleStatus) {
        // The mop-up flag is lowered once the way out is chosen, so the next result window does
        // not take this branch as well.
        die = true;
        MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
        clearBattleStatus = false;
        return;
    }
    if (!HeroEvolution::vitCode.empty()) {
        // Cleared on the way out, otherwise the next battle would still be handled as a
        // special-drop run.
        HeroEvolution::vitCode.clear();
        if (MainData::wStatus() != R::WINDOW_STATUS_HEROEVOLUTION) MainData::setWStatus(R::WINDOW_STATUS_HEROEVOLUTION);
        return;
    }
    if (BattleState::isNextMission) {
        // Read before the flag is lowered: backTarget tests the same flag and would otherwise give
        // the mission level window.
        const int target = backTarget();
        BattleState::isNextMission = false;
        if (target >= 0 && MainData::wStatus() != target) Misc::redirect(target);
        return;
    }
    if (MainData::wStatus() != R::WINDOW_STATUS_SELECTMISSIONLEVEL)
        MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}

void FightFinish::showBottomMenu() {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
}

void FightFinish::leave() {
    // Guards against a repeated removal event, so the bottom menu is brought back once per window.
    if (left_) return;
    left_ = true;
    showBottomMenu();
}

// ---------------------------------------------------------------- fight again and next

void FightFinish::fightAgain() {
    if (capped(UserData::currentMissionID)) {
        Misc::showHint(std::string(kCountMaxText));
        return;
    }
    // NextLevel may have moved this on to the following mission, so it is set back to the finished
    // one.
    crtMissionLevel = UserData::currentMissionID;
    UserData::currentMission = currentMission;
    onFiring();
}

void FightFinish::NextLevel() {
    // Missions follow one another by id, so the next one is simply the current id plus 1. The
    // daily cap is tested against that mission and not the finished one.
    const int next = UserData::currentMissionID + 1;
    if (capped(next)) {
        Misc::showHint(Misc::lang("overstep_battle_num"));
        return;
    }
    UserData::prevSelectType = 0;
    if (!Misc::checkMiss(next)) return;
    if (!isgoWar) {
        crtMissionLevel = next;
        isgoWar = true;
    }
    const std::string& type = UserData::currentMissionType;
    const auto target = MissionData::getMissionDetail(type, crtMissionLevel);
    const auto finished = MissionData::getMissionDetail(type, UserData::currentMissionID);
    // When the next mission opens another chapter, the selected chapter has to move along with it.
    if (target && finished && target->parent != finished->parent) {
        UserData::currentSelectType = target->parent;
        Misc::setMission(nullptr, crtMissionLevel, "", type);
    }
    onFiring();
}

void FightFinish::onFiring() {
    // The chain is built once and reused by both buttons, which works because its steps read
    // crtMissionLevel when they run.
    if (!chain) chain = startSteps();
    chain->start();
}

std::shared_ptr<StartChain> FightFinish::startSteps() {
    std::weak_ptr<FightFinish> self = weakSelf();
    using Ends = StartChain::Ends;
    // Looked up anew on each call, so the energy and level checks follow the mission chosen last.
    // It gives null once the window is gone.
    const auto target = [self]() -> std::shared_ptr<MissionModel> {
        auto w = self.lock();
        return w ? MissionData::getMissionDetail(UserData::currentMissionType, w->crtMissionLevel) : nullptr;
    };
    std::vector<StartChain::Step> steps;
    steps.push_back(BattleStartSteps::heroCapacity(""));
    steps.push_back(BattleStartSteps::captives(
        Misc::lang("prison_full"),
        [self] {
            if (auto w = self.lock()) w->showBottomMenu();
        },
        [self] {
            if (auto w = self.lock()) w->isclick = false;
        }));
    steps.push_back(BattleStartSteps::bag());
    steps.push_back(BattleStartSteps::energy(target));
    steps.push_back(BattleStartSteps::level([target] {
        const auto mission = target();
        // An unknown mission gives a limit of 0, which leaves the decision to the start itself.
        return mission ? mission->limited : 0;
    }));
    steps.push_back(BattleStartSteps::tenancy([self] {
        if (auto w = self.lock()) w->showBottomMenu();
    }));
    steps.push_back({"start", nullptr, [self](const Ends& ends) {
                         auto w = self.lock();
                         // The chain is ended here when nothing was sent: the window is gone, or
                         // war found the latch taken. Once a start is sent, its answer decides
                         // what follows.
                         if (!w || w->isReleased() || !w->war()) ends.end();
                     }});
    // The checks leave the re-entry latch alone: only the start takes it.
    return StartChain::create(
        std::move(steps),
        [self] {
            auto w = self.lock();
            return w && !w->isReleased();
        },
        StartChain::Latch::Left);
}

// Sends the start request and returns true, or returns false without sending while another delayed
// action holds the latch. The latch and the waiting text are taken together, so the ways out in
// the callback, localData and update have to give both back.
bool FightFinish::war() {
    // The latch is held from here to the answer.
    if (MainData::isTimeDelayed) return false;
    MainData::isTimeDelayed = true;
    Misc::addInfoDialog(Misc::lang("battle_initing"));
    const std::string& type = UserData::currentMissionType;
    UserData::currentMission = MissionData::getMissionDetail(type, crtMissionLevel);
    const auto& mission = UserData::currentMission;
    engine::Json fields{{"action", "start"},
                        {"code", mission ? mission->code : 0},
                        {"mission_type", type},
                        {"level", UserData::missionLevel}};
    // Set before the request goes out, so that update can notice a start that ends without an
    // answer.
    startPending_ = true;
    std::weak_ptr<FightFinish> self = weakSelf();
    DataBridge::pve(fields, [self](const URLRequestOperation& answer) {
        auto w = self.lock();
        // The request can outlive the window. The latch and the waiting text are global, so they
        // are released here even though nobody is left to use the answer.
        if (!w || w->isReleased()) {
            Misc::removeInfoDialog();
            MainData::isTimeDelayed = false;
            return;
        }
        // Cleared first so that update does not also treat this answered start as lost.
        w->startPending_ = false;
        w->localData(engine::jstr(answer.data(), "msg"));
    });
    return true;
}

void FightFinish::localData(const std::string& msg) {
    if (msg == kCountMax) {
        Misc::showHint(std::string(kCountMaxText));
        Misc::removeInfoDialog();
        MainData::isTimeDelayed = false;
        isclick = false;
        return;
    }
    const auto mission = MissionData::getMissionDetail(UserData::currentMissionType, crtMissionLevel);
    // A mission without monsters cannot be fought, so the start is dropped and the buttons are
    // freed.
    if (!mission || !mission->monsters || mission->monsters->size() == 0) {
        MainData::isTimeDelayed = false;
        isclick = false;
        Misc::removeInfoDialog();
        return;
    }
    // Lets one answer through to the battle; a further one that arrives while the switch is under
    // way is ignored.
    if (isclick) return;
    isclick = true;
    MainData::isTimeDelayed = false;
    // The current mission moves on at this point and not earlier, so a refused start leaves the
    // finished mission's id in place for fight again and next.
    UserData::currentMissionID = crtMissionLevel;
    UserData::currentMission = mission;
    Misc::removeInfoDialog();
    // Reset ahead of the battle so that the last win does not carry over into the new one; the
    // change of gStatus then asks for the battle screen.
    BattleState::isWin = false;
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
}

// ---------------------------------------------------------------- frame and end

int FightFinish::update() {
    const int result = BaseWindow::update();
    // A refused or lost start never answers: once nothing is in flight the waiting text goes and
    // both start buttons work again.
    if (startPending_ && !MainData::isLoading) {
        startPending_ = false;
        isclick = false;
        Misc::removeInfoDialog();
        MainData::isTimeDelayed = false;
    }
    return result;
}

void FightFinish::dispose() {
    // A second call does nothing. The clock is detached and purged before the base class disposes
    // of the window, so no tween or delayed step runs on released parts.
    if (isReleased()) return;
    if (auto* app = runtime()) app->juggler().remove(clock_.get());
    clock_->purge();
    BaseWindow::dispose();
}

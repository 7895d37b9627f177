/*
 * Loads the scene, mission and activity tables with the player's progress, stars and daily counts,
 * and brings an unfinished battle back to the battle screen. The state is static, and a load that
 * is already done goes straight to its callback. getMissionInfo fetches stars, then counts, then
 * the tables, where group ties missions to scenes and copyStars fills in the player's numbers.
 * getMissionDetail needs those tables and adds the cells and boss of one mission. A resume runs
 * from checkBattle through resumeBattle to getBattleInfoCallBack, which rebuilds the monsters and
 * sets the next screen.
 */
#include "data/MissionData.h"
#include "connection/URLRequestOperation.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/Misc.h"
#include "data/MainData.h"
#include "data/CharacterBaseData.h"

#include "connection/DataBridge.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "engine/Utf8.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "utils/DebugManager.h"
#include "utils/TableRows.h"

namespace {

// Calls through a local copy, because the callback may start another load that overwrites the same
// slot; without the copy the function would be destroyed while it still runs.
void runStored(const std::function<void()>& stored) {
    if (!stored) return;
    auto call = stored;
    call();
}

// The characters of a layout row: map symbols may be Chinese characters or box-drawing marks.
std::vector<std::string> characters(std::string_view row) {
    std::vector<std::string> out;
    for (size_t i = 0; i < row.size();) {
        const size_t start = i;
        // decodeUtf8 moves i past one whole character, so the bytes from start to i are one symbol
        // and its index in the result is the column of the cell.
        engine::decodeUtf8(row, i);
        out.emplace_back(row.substr(start, i - start));
    }
    return out;
}

// A JSON text of a mission row; null when absent, empty or not valid JSON.
engine::Json decode(const engine::Json& row, std::string_view column, bool singleQuotes = false) {
    const engine::Json& value = engine::jget(row, column);
    // A column that arrived as an array or object needs no parsing; a number or other plain value
    // counts as absent.
    if (!value.is_string()) return value.is_array() || value.is_object() ? value : engine::Json();
    std::string text = value.get<std::string>();
    // Single quotes are not JSON: {'p':2} must become {"p":2} before parsing.
    if (singleQuotes) {
        for (char& c : text)
            if (c == '\'') c = '"';
    }
    if (text.empty()) return engine::Json();
    std::optional<engine::Json> parsed = engine::parseJson(text);
    if (!parsed) {
        DebugManager::console().writeln("mission " + engine::jstr(row, "id") + ": " + std::string(column) +
                                        " is not valid JSON");
        return engine::Json();
    }
    return *parsed;
}

int starOf(const std::optional<MissionData::Stars>& stars, int id) {
    if (!stars) return 0;
    const auto s = stars->get(id);
    return s ? s->count : 0;
}

// Scene rows of the xml path's answer; empty when the answer holds none.
engine::Json sceneRowsOf(const URLRequestOperation& op) {
    if (!op.xml() || !op.xml()->ok()) return engine::Json::array();
    return TableRows::fromXml(op.xml()->root());
}

}  // namespace

// Splits at the commas, then each piece at its colon. "3:2,5:3," gives "3:2", "5:3" and a last
// empty piece, which is skipped for having no id; the map then holds 3 with count 2 and 5 with
// count 3.
std::optional<MissionData::Stars> MissionData::parseStars(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (pieces.front().empty()) return std::nullopt;
    Stars stars;
    for (std::string_view piece : pieces) {
        const size_t colon = piece.find(':');
        const std::string_view idText = piece.substr(0, colon);
        if (idText.empty()) continue;
        auto s = std::make_shared<MissionStarModel>();
        // The field level holds the mission id here and is also the key of the map; a piece
        // without a colon keeps the count a new record starts with.
        s->level = static_cast<int>(engine::asInt(engine::Json(std::string(idText))));
        if (colon != std::string_view::npos)
            s->count = static_cast<int>(engine::asInt(engine::Json(std::string(piece.substr(colon + 1)))));
        stars.put(s->level, s);
    }
    return stars;
}

std::shared_ptr<MissionModel> MissionData::missionFromRow(const engine::Json& row) {
    using T = TableRows;
    auto m = std::make_shared<MissionModel>();
    m->code = T::integer(row, "code");
    m->open_week = T::integer(row, "open_week");
    m->id = T::integer(row, "id");
    m->title = T::text(row, "title");
    m->parent = T::integer(row, "parent");
    m->gold = T::integer(row, "gold");
    m->exp = T::integer(row, "exp");
    m->limited = T::integer(row, "level");
    m->energy = T::integer(row, "energy");
    m->physicalPower = m->energy;
    m->map = T::text(row, "map");
    if (m->map == "0") m->map = std::string(R::ATLAS_GROUND_PLAIN);
    m->monster_param = decode(row, "monster_param", true);
    m->layout = TableRows::gridRows(T::text(row, "layout"));
    m->drops = decode(row, "drops");
    m->drops_elite = decode(row, "drops_elite");
    m->drops_hero = decode(row, "drops_hero");
    m->random_drops = decode(row, "random_drops");
    m->random_drops_elite = decode(row, "random_drops_elite");
    m->random_drops_hero = decode(row, "random_drops_hero");
    return m;
}

// Both group and applyStars use this, so a record gets its numbers whether the lists or the tables
// arrive first; a mission missing from a list gets 0.
void MissionData::copyStars(MissionModel& m) {
    m.normalStar = starOf(normalStars, m.id);
    m.eliteStar = starOf(eliteStars, m.id);
    m.heroStar = starOf(heroStars, m.id);
    m.normalCount = starOf(normalMissionCounts, m.id);
    m.eliteCount = starOf(eliteMissionCounts, m.id);
    m.heroCount = starOf(heroMissionCounts, m.id);
}

// Stars and counts belong to the signed-in player: every fetch rewrites them on the records, 0 where
// the player has none, so records built for an earlier sign-in never show its stars.
void MissionData::applyStars() {
    for (auto* table : {&missions, &activityMissions}) {
        if (!*table) continue;
        for (const auto& m : (*table)->values()) copyStars(*m);
    }
}

// One cursor, next, runs through the mission rows and never goes back, so the rows must stand in
// the order of the scenes. With scenes 1 and 2 and missions 1, 2 and 3 whose parents are 1, 1 and
// 2, scene 1 gets missionStartLevel 1 and maxMissionID 2, and scene 2 gets 3 and 3.
void MissionData::group(const engine::Json& sceneRows, const engine::Json& missionRows,
                        std::vector<std::shared_ptr<MissionModel>>& scenes, Missions& byId) {
    size_t next = 0;
    int lastId = 0;
    for (const engine::Json& sceneRow : sceneRows) {
        auto scene = std::make_shared<MissionModel>();
        scene->id = TableRows::integer(sceneRow, "id");
        scene->title = TableRows::text(sceneRow, "title");
        scene->description = TableRows::text(sceneRow, "desc");
        scenes.push_back(scene);
        bool first = true;
        while (next < missionRows.size()) {
            const engine::Json& row = missionRows[next];
            if (TableRows::integer(row, "parent") != scene->id) break;
            std::shared_ptr<MissionModel> m = missionFromRow(row);
            if (first) scene->missionStartLevel = m->id;
            first = false;
            copyStars(*m);
            m->parentMission = scene;
            m->name = scene->title;
            byId.put(m->id, m);
            scene->addChild(m);
            lastId = m->id;
            ++next;
        }
        // lastId carries over between scenes, so a scene without missions takes the last id before
        // it, or 0 when none came before.
        scene->maxMissionID = lastId;
    }
}

// Sets missionArray and missions together, since loadTables takes missionArray alone as the sign
// that both are there.
void MissionData::buildTables(const engine::Json& sceneRows, const engine::Json& missionRows) {
    std::vector<std::shared_ptr<MissionModel>> scenes;
    Missions byId;
    missionMax = static_cast<int>(missionRows.size());
    group(sceneRows, missionRows, scenes, byId);
    missionArray = std::move(scenes);
    missions = std::move(byId);
}

// The slot holds one callback, so a newer call replaces it. It runs at once when the progress is
// known, else after the answer, whether or not that held an item.
void MissionData::initUserMissionState(Callback callback) {
    stateCallback_ = std::move(callback);
    if (isgetMissionMax) {
        runStored(stateCallback_);
        return;
    }
    DataBridge::getUserMissionData([](const URLRequestOperation& op) {
        const engine::Json& item = engine::jget(op.data(), "item");
        if (item.is_object()) {
            // The answer holds one less than the next playable mission: 7 becomes 8, and 0 opens
            // mission 1.
            UserData::maxMissionID = TableRows::integer(item, "normal") + 1;
            UserData::superMaxMissionID = TableRows::integer(item, "elite") + 1;
            UserData::heroMaxMissionID = TableRows::integer(item, "hero") + 1;
            isgetMissionMax = true;
        } else {
            // Keep what is known; the next call asks again.
            DebugManager::console().writeln("mission progress answer without item");
        }
        runStored(stateCallback_);
    });
}

// The three difficulties share one set of tables, so the type is not passed on. For an unknown
// type the callback is not run.
void MissionData::initMissionData(std::string_view missionType, Callback callback) {
    if (missionType == R::MISSION_TYPE_ACTIVITY) {
        getActivityMissionInfo(std::move(callback));
    } else if (missionType == R::MISSION_TYPE_EASY || missionType == R::MISSION_TYPE_NORMAL ||
               missionType == R::MISSION_TYPE_HARD) {
        getMissionInfo(std::move(callback));
    }
}

void MissionData::loadStars(Callback next) {
    if (missionStarArr) {
        next();
        return;
    }
    DataBridge::getStar([next = std::move(next)](const URLRequestOperation& op) {
        const engine::Json& item = engine::jget(op.data(), "item");
        normalStars = parseStars(engine::jstr(item, "normal"));
        eliteStars = parseStars(engine::jstr(item, "elite"));
        heroStars = parseStars(engine::jstr(item, "hero"));
        // An empty vector is enough, since the test above only asks whether it is present. A
        // player without stars thus counts as loaded too, though the three lists stay absent.
        missionStarArr.emplace();
        // The tables outlive a sign-in, so records may already exist and must get the new numbers
        // before next runs.
        applyStars();
        next();
    });
}

// Works like loadStars, with the same text form: in "5:3" the 3 means three battles today on
// mission 5.
void MissionData::loadCounts(Callback next) {
    if (isGetMissionCount) {
        next();
        return;
    }
    DataBridge::user_mission_count([next = std::move(next)](const URLRequestOperation& op) {
        const engine::Json& item = engine::jget(op.data(), "item");
        normalMissionCounts = parseStars(engine::jstr(item, "normal"));
        eliteMissionCounts = parseStars(engine::jstr(item, "elite"));
        heroMissionCounts = parseStars(engine::jstr(item, "hero"));
        isGetMissionCount = true;
        applyStars();
        next();
    });
}

// Gets the scene rows first, then the mission rows, because group needs both at once. SystemData
// decides for each table whether the server is asked; an empty or unreadable answer falls back to
// the embedded file.
void MissionData::loadTables(Callback next) {
    if (missionArray) {
        next();
        return;
    }
    auto withMissions = [next = std::move(next)](engine::Json sceneRows) {
        if (sceneRows.empty()) {
            DebugManager::console().writeln("no scenes in the server copy: using the embedded ones");
            sceneRows = TableRows::fromFile(DataAssets::SceneXml);
        }
        if (!SystemData::sysMissions) {
            buildTables(sceneRows, TableRows::fromFile(DataAssets::MissionXml));
            next();
            return;
        }
        DataBridge::getMissionLevel({{"level", "normal"}}, {{"mission_type", "normal"}},
                                    [sceneRows, next](const URLRequestOperation& op) {
                                        bool readable = true;
                                        engine::Json rows =
                                            TableRows::fromAnswer(engine::jget(op.data(), "item"), &readable);
                                        // A readable table without rows is refused as well:
                                        // buildTables would set an empty missionArray, and later
                                        // calls would take that as loaded.
                                        if (!readable || rows.empty()) {
                                            DebugManager::console().writeln(
                                                "unreadable server mission table: using the embedded one");
                                            rows = TableRows::fromFile(DataAssets::MissionXml);
                                        }
                                        buildTables(sceneRows, rows);
                                        next();
                                    });
    };
    if (!SystemData::sysScene) {
        withMissions(TableRows::fromFile(DataAssets::SceneXml));
        return;
    }
    DataBridge::getScene([withMissions](const URLRequestOperation& op) { withMissions(sceneRowsOf(op)); });
}

// The steps run one after another with the tables last, so group finds stars and counts in place
// when it builds the records. The lambdas capture nothing, as the callback waits in infoCallback_
// and is read at the end.
void MissionData::getMissionInfo(Callback callback) {
    infoCallback_ = std::move(callback);
    loadStars([] { loadCounts([] { loadTables([] { runStored(infoCallback_); }); }); });
}

// Loads neither stars nor counts: where those lists are absent, the records show 0 until loadStars
// or loadCounts calls applyStars.
void MissionData::getActivityMissionInfo(Callback callback) {
    activityCallback_ = std::move(callback);
    if (activityMissions) {
        runStored(activityCallback_);
        return;
    }
    auto build = [](const engine::Json& rows) {
        std::vector<std::shared_ptr<MissionModel>> scenes;
        Missions byId;
        // The activity scenes come from the embedded file in both cases; only the mission rows may
        // come from the server.
        group(TableRows::fromFile(DataAssets::ActivityMissionXml), rows, scenes, byId);
        // No table gives an activity mission a level of its own: it is played, and started, as "activity".
        for (const auto& m : byId.values()) m->missLevel = std::string(R::MISSION_TYPE_ACTIVITY);
        activityMissionArray = std::move(scenes);
        activityMissions = std::move(byId);
        runStored(activityCallback_);
    };
    if (!SystemData::sysMissionActivity) {
        build(TableRows::fromFile(DataAssets::MissionActivityXml));
        return;
    }
    DataBridge::getMissionLevel({{"level", "normal"}}, {{"mission_type", "activity"}},
                                [build](const URLRequestOperation& op) {
                                    bool readable = true;
                                    engine::Json rows = TableRows::fromAnswer(engine::jget(op.data(), "item"), &readable);
                                    if (!readable || rows.empty()) {
                                        DebugManager::console().writeln(
                                            "unreadable server activity table: using the embedded one");
                                        rows = TableRows::fromFile(DataAssets::MissionActivityXml);
                                    }
                                    build(rows);
                                });
}

// The vector is a copy but its records are shared, so a change to a record is seen by all holders.
// Before the tables are loaded the list is empty.
std::vector<std::shared_ptr<MissionModel>> MissionData::getMissionList(std::string_view missionType) {
    if (missionType == R::MISSION_TYPE_ACTIVITY) return activityMissionArray;
    return missionArray ? *missionArray : std::vector<std::shared_ptr<MissionModel>>{};
}

std::shared_ptr<MissionModel> MissionData::getMissionDetail(std::string_view missionType, int id) {
    const std::optional<Missions>& table = missionType == R::MISSION_TYPE_ACTIVITY ? activityMissions : missions;
    if (!table) return nullptr;
    std::shared_ptr<MissionModel> m = table->get(id);
    if (!m) return nullptr;
    // The stored record is kept between calls: without this reset the cells of an earlier call
    // would stay and be added a second time.
    m->monsters.reset();
    m->boss = nullptr;
    const int n = static_cast<int>(m->layout.size());
    bool first = true;
    for (int i = 0; i < n; ++i) {
        const std::vector<std::string> cells = characters(m->layout[static_cast<size_t>(i)]);
        for (int c = 0; c < 6 && c < static_cast<int>(cells.size()); ++c) {
            const std::string& symbol = cells[static_cast<size_t>(c)];
            if (symbol == ".") continue;
            auto point = std::make_shared<MonsterPointModel>();
            point->x = c;
            // The first layout row is the top one, while y counts from the bottom: with 5 rows,
            // row 0 gets y 4 and row 4 gets y 0.
            point->y = n - 1 - i;
            point->type = symbol;
            m->addMonster(point);
            if (!first) continue;
            // The first unit of the layout tells whether the mission has a boss.
            first = false;
            std::shared_ptr<Monster> unit = MonsterFactory::getInstance().create(symbol);
            if (unit && unit->charType == R::RACE_BOSS) {
                unit->setLocX(point->x);
                unit->setLocY(point->y);
                m->boss = std::move(unit);
            }
        }
    }
    return m;
}

void MissionData::missionOver(const engine::Json& battleId, const engine::Json& winner, std::string_view data,
                              Callback callback) {
    overCallback_ = std::move(callback);
    DataBridge::missionOver(battleId, winner, data, [](const URLRequestOperation&) { runStored(overCallback_); });
}

// Clears the marks together with the lists, so the next load asks the server again and applyStars
// writes the new numbers into the records that stay.
void MissionData::resetting() {
    isgetMissionMax = false;
    isGetMissionCount = false;
    missionStarArr.reset();
    normalStars.reset();
    eliteStars.reset();
    heroStars.reset();
    normalMissionCounts.reset();
    eliteMissionCounts.reset();
    heroMissionCounts.reset();
}

// Dropping missionArray and activityMissions makes the next load build the tables anew. The
// callbacks go too, so an answer that arrives afterwards finds an empty slot, which runStored
// skips.
void MissionData::reset() {
    resetting();
    missions.reset();
    missionArray.reset();
    missionMax = 0;
    activityMissions.reset();
    activityMissionArray.clear();
    stateCallback_ = nullptr;
    infoCallback_ = nullptr;
    activityCallback_ = nullptr;
    overCallback_ = nullptr;
}

// ---------------------------------------------------------------- unfinished battles

void MissionData::checkBattle() {
    DataBridge::checkBattle([](const URLRequestOperation& op) {
        const engine::Json& answer = op.data();
        // Only "1" means that a battle is waiting. The code is then kept twice: as a number to
        // find the mission on resume, and unchanged for the cancel request.
        if (engine::jstr(answer, "msg") != "1") return;
        const std::string type = engine::jstr(answer, "mission_type");
        const engine::Json code = engine::jget(answer, "code");
        const int id = static_cast<int>(engine::asInt(code, 0));
        Misc::showSelectWindows(
            Misc::lang("has_battle"), [type, id] { resumeBattle(type, id); }, [code] { cancelBattle(code); });
    });
}

void MissionData::cancelBattle(const engine::Json& missionId) { DataBridge::cancelBattle(missionId); }

// Loads the tables, picks the mission record, then fetches the battle. currentMission must be set
// before the fetch, since getBattleInfoCallBack takes the boss from it.
void MissionData::resumeBattle(const std::string& missionType, int missionId) {
    Misc::addInfoDialog(Misc::lang("battle_initing"));
    UserData::currentMissionID = missionId;
    UserData::prevSelectType = missionId;
    UserData::currentMissionType = missionType;
    initMissionData(missionType, [missionType, missionId] {
        UserData::currentMission = getMissionDetail(missionType, missionId);
        // Without its mission there is no battle to open: the server drops it and the player stays.
        if (!UserData::currentMission) {
            DebugManager::console().writeln("resumed battle of an unknown mission " + std::to_string(missionId));
            cancelBattle(missionId);
            Misc::removeInfoDialog();
            // The latch is released on this way out too, or handlers that test it would stay
            // blocked.
            MainData::isTimeDelayed = false;
            return;
        }
        DataBridge::getBattleInfo(missionId, [](const URLRequestOperation& op) { getBattleInfoCallBack(op.data()); });
    });
}

// Searches from the right, so the code may hold "_" itself. In "ab3_12" the digit before the bar
// is column 3 and the digits after it are row 12, which gives code "ab" and key "3_12".
bool MissionData::splitUnitName(std::string_view name, std::string& code, std::string& key) {
    const size_t bar = name.rfind('_');
    // A bar below 2 leaves no room for a code before the column digit: "3_4" is refused, "a3_4" is
    // not.
    if (bar == std::string_view::npos || bar < 2 || bar + 1 >= name.size()) return false;
    const std::string_view row = name.substr(bar + 1);
    for (char ch : row)
        if (ch < '0' || ch > '9') return false;
    const char column = name[bar - 1];
    if (column < '0' || column > '9') return false;
    code = std::string(name.substr(0, bar - 1));
    key = std::string(1, column) + "_" + std::string(row);
    return true;
}

// An answer that is not an object changes none of the battle values, but the steps after the block
// run for each answer.
void MissionData::getBattleInfoCallBack(const engine::Json& answer) {
    using B = BattleState;
    if (answer.is_object()) {
        B::lastBattleSetp = engine::jint32(answer, "step");
        B::lastBattleMoney = engine::jint32(answer, "money");
        B::lastBattleGold = engine::jint32(answer, "gold");
        B::lastBattleSoul = engine::jint32(answer, "soul");
        B::lastActionID = engine::jnum(answer, "action_id");
        B::lastBattleHeroResume = engine::jint32(answer, "hero_resume");
        B::lastResumeMax = engine::jint32(answer, "hero_resume_max");
        // gridrow counts from initGridRow, so 0 means that row itself.
        UserData::currentGridRow = engine::jint32(answer, "gridrow") + B::initGridRow;
        B::lastBattleMonsters.clear();
        HeroEvolution::vitCode = engine::jstr(answer, "vit");
        bool hasBoss = false;
        for (const engine::Json& entry : engine::jlist(answer, "layout")) {
            std::string code, key;
            // An entry whose name does not split, whose code has no monster data or whose unit
            // cannot be created is left out; the others are still rebuilt.
            if (!splitUnitName(engine::jstr(entry, "name"), code, key)) continue;
            const auto prototype = CharacterBaseData::getCharacterData(code, R::ALLEGIANCE_MONSTER);
            if (!prototype) continue;
            auto monster = MonsterFactory::getInstance().create(prototype->short_);
            if (!monster) continue;
            if (monster->charType == R::RACE_BOSS) hasBoss = true;
            const std::string hold = engine::jstr(entry, "freezed_type");
            if (!hold.empty()) monster->initLock(hold);
            monster->setLocX(engine::jint32(entry, "x"));
            monster->setLocY(engine::jint32(entry, "y"));
            const int full = engine::jint32(entry, "health_max");
            monster->healthMax = full;
            monster->health = full;
            monster->showHealth();
            // setHealth is given the change, not the new value: with 100 at full and 30 left it
            // gets -70. That is why health was set to full first.
            monster->setHealth(engine::jint32(entry, "health") - full);
            monster->setInstanceName(engine::jstr(entry, "name"));
            B::lastBattleMonsters.put(key, monster);
        }
        const auto& mission = UserData::currentMission;
        // The mission's own boss is added when the layout lists units but none was rebuilt as a
        // boss; an empty layout adds none.
        if (!hasBoss && mission && mission->boss && !engine::jlist(answer, "layout").empty()) {
            auto boss = mission->boss;
            // A mission without a setting for the boss keeps the table's health and level.
            if (const auto params = Misc::getCharacterParams(boss->short_)) {
                // The factor scales the table's health and the result is cut to a whole number:
                // 333 with p 1.5 gives 499. It is written over healthMax, so this must run only
                // once per boss object.
                boss->healthMax = static_cast<int>(boss->healthMax * engine::jnum(*params, "p", 1));
                boss->health = boss->healthMax;
                boss->level = engine::jint32(*params, "l", boss->level);
            }
            boss->showHealth();
            // The key has the form that splitUnitName gives: a boss at column 2, row 4 is stored
            // under "2_4", and its instance name is its code followed by that key.
            const std::string key = std::to_string(boss->locX()) + "_" + std::to_string(boss->locY());
            boss->setInstanceName(boss->code + key);
            B::lastBattleMonsters.put(key, boss);
        }
        B::battleHeros = engine::jlist(answer, "heros");
    }
    Misc::removeInfoDialog();
    // The values above must be in place before the screen state changes, since the resume flag
    // makes the battle screen continue from them.
    B::isGoOnBattle = true;
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    MainData::isTimeDelayed = false;
}

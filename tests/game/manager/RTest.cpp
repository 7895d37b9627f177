/*
 * Pins the constants of R to literal values, so that a changed number or string shows up as a
 * failed test. Most tests walk a table of actual and expected pairs. The others walk the lists
 * returned by codeNames, soundNames and pictureNames, collect the entries that depart from a rule,
 * and compare them with a fixed set of exceptions. No state is shared between tests, so their
 * order does not matter.
 */
#include "manager/R.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Both sides are views, so EXPECT_EQ compares the characters and not the addresses. The expected
// side may be a literal or another constant of R.
struct TextCase {
    std::string_view actual;
    std::string_view expected;
};

// Brace initialisation refuses to narrow, so a constant that became a double would stop the tables
// below from compiling.
struct IntCase {
    int actual;
    int expected;
};

// Brings a constant and a code to one form for comparison: "SON_GOKU" and "SonGoku" both become
// "SONGOKU".
std::string upperWithoutUnderscores(std::string_view s) {
    std::string out;
    for (char ch : s) {
        // toupper is undefined for negative values, which plain char can give for the bytes of
        // Chinese names; the inner cast avoids that.
        if (ch != '_') out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    }
    return out;
}

// Unlike the helper above, this keeps underscores, because sound names carry them too: "HIT_WHIP2"
// becomes "hit_whip2".
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// The count is cast to size_t so that it compares with the unsigned literals in the tests without
// a sign mismatch.
size_t countKind(std::span<const R::ArtName> list, R::ArtKind kind) {
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [kind](const R::ArtName& a) { return a.kind == kind; }));
}

}  // namespace

TEST(R, ScreenStatesBattleModesAndTutorialSteps) {
    // The values are not one unbroken run: the screen states listed here skip 1, and STATE_EXIT is
    // -999, far from the others. Code that loops over a range of them would meet gaps.
    const IntCase cases[] = {
        {R::STATE_SCREEN_WELCOME, 0},
        {R::STATE_SCREEN_HOME, 2},
        {R::STATE_SCREEN_BATTLE, 3},
        {R::STATE_SCREEN_TESTFX, 4},
        {R::STATE_SCREEN_LOAD, 5},
        {R::STATE_SCREEN_LOGIN, 6},
        {R::STATE_SCREEN_PVP, 7},
        {R::STATE_EXIT, -999},
        {R::BATTLE_NET, 1},
        {R::BATTLE_LOCAL, 2},
        {R::NEWBIE_MISSION_ENTRYWAY, 1},
        {R::NEWBIE_BATTLE_OPERATION, 8},
        {R::NEWBIE_BATTLE_HERO_DIE, 10},
        {R::NEWBIE_EQUIP, 13},
        {R::TASK_BATTLE_FIRST, 1},
        {R::MISSION_STATUS_LOCK, -1},
        {R::MISSION_STATUS_UNLOCK, 0},
        {R::MISSION_STATUS_PASS, 1},
        {R::ALLEGIANCE_FRIEND, 1},
        {R::ALLEGIANCE_ENEMY, -1},
        {R::ALLEGIANCE_NEUTRAL, 0},
        {R::SKILL_TYPE_HOLD, 1},
        {R::SKILL_TYPE_HYP, 2},
    };
    // The printed number is the row of the table counted from zero, so "case 3" means the fourth
    // row.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// Both name families form one numbering, 0 to 85, in the order of the window table.
TEST(R, WindowStatesRunFromZeroTo85) {
    // The position in this array is the expected value, so the order of the entries is part of the
    // test. A constant inserted in the middle moves the ones after it and must be matched by a
    // renumbering in R.
    const int states[] = {
        R::WINDOW_STATUS_HOME,
        R::WINDOW_STATUS_MISSION,
        R::WINDOW_STATUS_BATTLE,
        R::WINDOW_STATUS_SHOP,
        R::WINDOW_STATUS_FRIEND,
        R::WINDOW_STATUS_HELP,
        R::WINDOW_STATUS_HEROHOME,
        R::WINDOW_STATUS_PUB,
        R::WINDOW_STATUS_CAPTIVECAMP,
        R::WINDOW_STATUS_UpGrade,
        R::WINDOW_STATUS_ASSIGNMENTREWARD,
        R::WINDOW_STATUS_MAILBOX,
        R::WINDOW_STATUS_EDITMAIL,
        R::WINDOW_STATUS_READMAIL,
        R::WINDOW_STATUS_BUYHERO,
        R::WINDOW_STATUS_HIREHERO,
        R::WINDOW_STATUS_SALECAPTIVE,
        R::WINDOW_STATUS_HEROEQUIP,
        R::WINDOW_STATUS_EQUIPBAG,
        R::WINDOW_STATUS_SELECTHERO,
        R::WINDOW_STATUS_SELECTEQUIP,
        R::WINDOW_STATUS_EQUIPJOIN,
        R::WINDOW_STATUS_SELECTUPGRADEHERO,
        R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE,
        R::WINDOW_STATUS_ACHIEVEMENT,
        R::WINDOW_STATUS_SUPERMISSION,
        R::WINDOW_STATUS_ACTIVITYCOUNTERPART,
        R::WINDOW_STATUS_ADDFRIEND,
        R::WINDOW_STATUS_WARREADY,
        R::WINDOW_STATUS_ROLEINFOEQUIP,
        R::WINDOW_STATUS_ROLEINFOATTRIBUTE,
        R::WINDOW_STATUS_ROLEINFOSKILL,
        R::WINDOW_STATUS_MENU,
        R::WINDOW_STATUS_ARENA,
        R::WINDOW_STATUS_ACTIVITYARENA,
        R::WINDOW_STATUS_PUTARENA,
        R::WINDOW_STATUS_TEAMSET,
        R::WINDOW_STATUS_HEROEVOLUTION,
        R::WINDOW_STATUS_SYNTHETISEFRAGMENT,
        R::WINDOW_STATUS_MYTEAM,
        R::WINDOW_STATUS_SELECTMISSIONLEVEL,
        R::WINDOW_STATUS_SellEQUIP,
        R::WINDOW_STATUS_HEROHOMESELL,
        R::WINDOW_STATUS_FIGHTFINISH,
        R::WINDOW_STATUS_FIGHTFINISHUPGRADE,
        R::WINDOW_STATUS_PICTURE_HERO,
        R::WINDOW_STATUS_SYSTEMSET,
        R::WINDOW_STATUS_DEVELOPERLOGO,
        R::STATE_EQUIPILLUSTRATED,
        R::STATE_MONSTERILLUSTRATED,
        R::STATE_OTHERILLUSTRATED,
        R::STATE_TREASUREILLUSTRATED,
        R::STATE_CHANGERACE,
        R::STATE_FRIENDSHIP,
        R::STATE_AWARDLIFESTONE,
        R::STATE_AWARDFRIENDSHIPEFFECT,
        R::STATE_AWARDLIFESTONEEFFECT,
        R::STATE_GAMESTRATEGY,
        R::STATE_EQUIPMATERIAL,
        R::STATE_ASSIGNMENTDAILYREWARD,
        R::STATE_ASSIGNMENTNORMALREWARD,
        R::STATE_RECHARGE,
        R::STATE_NETNOTICE,
        R::STATE_ASUNDERHERO,
        R::STATE_HEROMISSION,
        R::STATE_CHANGENICKNAME,
        R::STATE_SOCIETYEVENT,
        R::STATE_SOCIETYLIST,
        R::STATE_SOCIETYFORMATION,
        R::STATE_SOCIETYSLAVE,
        R::STATE_SELECTSOCIETYTEAM,
        R::STATE_SOCIETYFIGHT,
        R::STATE_MYCHALLENGE,
        R::STATE_CHALLENGELIST,
        R::STATE_CHALLENGINFO,
        R::STATE_CHALLENGFORMATION,
        R::STATE_CHALLENGESETFORMATION,
        R::STATE_CHALLENGESET,
        R::STATE_FURNACEMY,
        R::STATE_FURNACEFRIEND,
        R::STATE_FURNACECREATE,
        R::STATE_CHALLENGEFIGHT,
        R::STATE_VITMATERIAL,
        R::STATE_RACEGRAMS,
        R::STATE_SUMMON,
        R::STATE_MISSION_INFO,
    };
    // Fatal, because the loop below reads 86 entries whatever the array holds; with a shorter list
    // it would run past the end.
    ASSERT_EQ(std::size(states), 86u);
    for (int i = 0; i < 86; ++i) EXPECT_EQ(states[i], i) << "position " << i;
    // Pins the seam between the two name families: the WINDOW_STATUS names cover 0 to 47 and the
    // STATE names 48 to 85, which makes 48 and 38 entries.
    EXPECT_EQ(R::WINDOW_STATUS_DEVELOPERLOGO, 47);
    EXPECT_EQ(R::STATE_EQUIPILLUSTRATED, 48);
}

TEST(R, ConstantsThatShareAValue) {
    // Both columns are constants, so this proves that two names agree but not what they hold; some
    // of the values are pinned in the tests further down. Where a constant appears in several
    // rows, as RACE_HUMAN does, the names in those rows must agree with one another too.
    const TextCase cases[] = {
        {R::ACTION_TYPE_REVIVE, R::ACTION_TYPE_RESUME},
        {R::ATLAS_HERO, R::ATLAS_WEAPON},
        {R::ATLAS_GROUND_ACTION, R::ATLAS_NEWBI},
        {R::ATLAS_GROUND_ACTION, R::ATLAS_EQUIP},
        {R::ATLAS_GROUND_ACTION, R::ATLAS_EQUIP_BIG},
        {R::PAGE_SOCIETYFIGHT, R::PAGE_CHALLENGEFIGHT},
        {R::PAGE_CHALLENGFORMATION, R::PAGE_CHALLENGESETFORMATION},
        {R::MP3_BIRD, R::MP3_EAGLE},
        {R::HERO_BULL_DEMON_KING, R::HERO_BULL_DEMON_KING_B},
        {R::HERO_THEYAN, R::HERO_THEYAN_B},
        {R::HERO_INSPIRED_KING, R::HERO_INSPIREDBY_THEKING},
        {R::HERO_INSPIRED_KING, R::MONSTER_INSPIREDBYTHEKING},
        {R::HERO_KONGFUPAND, R::MONSTER_KONGFUPANDA},
        {R::HERO_SON_GOKU, R::MONSTER_SON_GOKU},
        {R::HERO_MONK_PIGSY, R::MONSTER_PIGSY},
        {R::VIT_GREENELIXIR, R::UI_GREEN_ELIXIR},
        {R::VIT_BLUEELIXIR, R::UI_BLUE_ELIXIR},
        {R::VIT_PURPLEELIXIR, R::UI_PURPLE_ELIXIR},
        {R::VIT_ORANGEELIXIR, R::UI_ORANGE_ELIXIR},
        {R::VIT_GOLDELIXIR, R::UI_GOLDEN_ELIXIR},
        {R::RACE_HUMAN, R::UI_SHOW_HUMAN},
        {R::RACE_HUMAN, R::UI_SHOW_DEFUALT},
        {R::RACE_HUMAN, R::UI_TEXT_HUMAN},
        {R::RACE_MONSTER, R::UI_SHOW_MONSTER},
        {R::RACE_MONSTER, R::UI_TEXT_MONSTER},
        {R::RACE_MONSTER, R::ALLEGIANCE_MONSTER},
        {R::RACE_GOD, R::UI_SHOW_GOD},
        {R::WEAPON_MONKEY, R::WEAPON_MONKEYSWORD},
        {R::WEAPON_LIGHTNING, R::WINDOW_LIGHTNING},
        {R::MATERIAL_GROUND, R::UI_BG_PAGE_EMPTYHEAD},
        {R::UI_BG_PAGE_GROUND, R::UI_BG_ASSIGNMENTREWARD_INFO},
        {R::UI_BUTTION_BACK, R::UI_GO_BACK_BTN},
        {R::UI_RACE_MONSTER, R::UI_ICON_MONSTER},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    // Kept out of the table because TextCase holds only text.
    EXPECT_EQ(R::TIMEDELAYED, R::TIMECHANGE);
    EXPECT_EQ(R::UI_ENERGY_MAX, 120);
}

TEST(R, CodesThatBreakTheNamingRule) {
    // The values are expected exactly as written, odd spellings such as "PurpleEero" and "batbart"
    // included, since lookups compare names literally. Some also mislead: MISSION_TYPE_EASY holds
    // "normal" while MISSION_TYPE_NORMAL holds "elite", so go by the value and not by the
    // constant's name.
    const TextCase cases[] = {
        {R::MONSTER_WHITEHORSE, "WhiteDragon"},
        {R::HERO_WHITE_HORSE, "WhiteHorse"},
        {R::HERO_MONK_PIGSY, "Pigsy"},
        {R::HERO_KONGFUPAND, "KongFuPanda"},
        {R::HERO_INSPIRED_KING, "InspiredByTheKing"},
        {R::HERO_BULL_DEMON_KING_B, "BullDemonKing"},
        {R::HERO_THEYAN_B, "TheYan"},
        {R::HERO_SKULL, "skull"},
        {R::HERO_DRAGON_KING, "龙王"},
        {R::MP3_BIRD, "eagle"},
        {R::MP3_DEATH_MONEKY, "death_monkey"},
        {R::MISSION_TYPE_EASY, "normal"},
        {R::MISSION_TYPE_NORMAL, "elite"},
        {R::MISSION_TYPE_HARD, "hero"},
        {R::CHAEER_ASSASSIN, "assassin"},
        {R::VIT_PURPLEHERO, "PurpleEero"},
        {R::PURPLE_HERO, "purple_hero"},
        {R::VIT_GOLDELIXIR, "gold_elixir"},
        {R::VIT_SHEART, "SHeart"},
        {R::TX_OMNIPOTENT, "Omnipotent"},
        {R::UI_OMNIPOTENT, "万能碎片"},
        {R::WEAPON_WIND, "tornado"},
        {R::WEAPON_BATDART, "batbart"},
        {R::WEAPON_TUSKS_BIG, "bigtusks"},
        {R::WEAPON_SPIDER_MONSTER_LINE, "spidermonster_p2"},
        {R::WEAPON_THEKINGOFLEOPARD, "TheKingOfLeopard_p"},
        {R::WINDOW_PESTLE1, "pestle1"},
        {R::ATLAS_HERO, "HeroAtlasTexture"},
        {R::ATLAS_CHARACTER_BIG2, "CharacterBig2"},
        {R::ATLAS_GROUND_SEE, "see"},
        {R::UI_ACTION_RIGHT, "右移按钮"},
        {R::UI_TX_SHANGHAI, "tx_shanghai+8"},
        {R::UI_TX_SHANGHAI_MIN, "tx_shanghai-8"},
        {R::CHARACTER_HEALTHMETERGREEN_BIG, "HealthMeterGreen_big"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// A unit or equipment constant is its prefix and the code in capitals, at times with underscores
// between the words; only the listed unit constants depart from that (HERO_SKULL keeps the rule in
// form: it breaks it by naming the tombstone picture rather than a unit).
TEST(R, UnitAndEquipmentConstantsFollowTheirNamingRule) {
    // Each entry differs from its code even after case and underscores are removed.
    // HERO_MONK_PIGSY, for one, leaves "MONKPIGSY" against "PIGSY" from its code "Pigsy".
    const std::set<std::string_view> exceptions = {
        "MONSTER_WHITEHORSE",     "HERO_MONK_PIGSY", "HERO_KONGFUPAND",  "HERO_INSPIRED_KING",
        "HERO_BULL_DEMON_KING_B", "HERO_THEYAN_B",   "HERO_DRAGON_KING",
    };
    // Departures are gathered first and compared as a set afterwards, so one failure message shows
    // the whole difference.
    std::set<std::string_view> departed;
    for (const R::ArtName& code : R::codeNames()) {
        std::string_view prefix;
        if (code.kind == R::ArtKind::Unit) {
            // A unit that does not start with HERO_ is taken to be a MONSTER_ one; the assertion
            // below stops the test if it has neither prefix.
            prefix = code.constant.starts_with("HERO_") ? "HERO_" : "MONSTER_";
        } else if (code.kind == R::ArtKind::Equipment) {
            prefix = "EQUIP_";
        } else {
            // Codes of other kinds, such as items, follow no rule that is checked here.
            continue;
        }
        // Must hold before the prefix is cut off below, or the remainder would be compared from
        // the wrong place.
        ASSERT_TRUE(code.constant.starts_with(prefix)) << code.constant;
        // Underscores are removed on both sides because a code may contain them too:
        // MONSTER_SPIDERRED_B and "SpiderRed_b" both give "SPIDERREDB".
        if (upperWithoutUnderscores(code.constant.substr(prefix.size())) !=
            upperWithoutUnderscores(code.name)) {
            departed.insert(code.constant);
        }
    }
    // Equality works both ways: a new departure fails, and so does a listed exception that has
    // come to follow the rule.
    EXPECT_EQ(departed, exceptions);
}

TEST(R, SoundNamesAreTheLowerCaseNameButForTwo) {
    // MP3_BIRD holds "eagle", and MP3_DEATH_MONEKY holds "death_monkey", whose letters stand in
    // another order than in the constant.
    const std::set<std::string_view> exceptions = {"MP3_BIRD", "MP3_DEATH_MONEKY"};
    std::set<std::string_view> departed;
    std::set<std::string_view> silent;
    for (const R::ArtName& sound : R::soundNames()) {
        // Four characters are cut for "MP3_", so MP3_DEAT_MONSTER is compared as "deat_monster"
        // and passes.
        if (lower(sound.constant.substr(4)) != sound.name) departed.insert(sound.constant);
        // Collects names, not constants, so two constants with one sound name count once, as
        // MP3_BIRD and MP3_EAGLE would.
        if (!sound.hasArt) silent.insert(sound.name);
    }
    EXPECT_EQ(departed, exceptions);
    // Counts constants, so two constants that share a sound name count twice here.
    EXPECT_EQ(R::soundNames().size(), 127u);
    // These names play silence: the sound set has nothing under them.
    EXPECT_EQ(silent.size(), 25u);
    EXPECT_TRUE(silent.contains("death_tiger"));
    EXPECT_TRUE(silent.contains("death_monkey"));
    EXPECT_FALSE(silent.contains("death_bull"));
    // Leaves 123 of the 127 entries with a kind other than Music.
    EXPECT_EQ(countKind(R::soundNames(), R::ArtKind::Music), 4u);
}

// Pictures may share a name only where the table says so; any other clash would draw the wrong art.
TEST(R, OnlyTheListedPicturesShareAName) {
    // Groups constants by picture name alone; the atlas plays no part, so equal names in two
    // different atlases are reported as well.
    std::map<std::string_view, std::set<std::string_view>> byName;
    for (const R::ArtName& pic : R::pictureNames()) {
        // Interface and projectile pictures go into the same map, so a clash across the two kinds
        // shows up, as with "lightning". Repeats that involve another kind are not examined.
        if (pic.kind == R::ArtKind::Interface || pic.kind == R::ArtKind::Projectile) {
            // The inner set ignores repeats, so a constant listed twice does not look like a clash
            // with itself.
            byName[pic.name].insert(pic.constant);
        }
    }
    std::map<std::string_view, std::set<std::string_view>> shared;
    for (const auto& [name, constants] : byName) {
        // Names with a single constant are dropped, which leaves the clashes alone to compare.
        if (constants.size() > 1) shared[name] = constants;
    }
    // The order inside the braces is free because the constants form a set. A new entry belongs
    // here only if both constants are meant to show the same picture.
    const std::map<std::string_view, std::set<std::string_view>> expected = {
        {"bg_equipstonebox", {"MATERIAL_GROUND", "UI_BG_PAGE_EMPTYHEAD"}},
        {"tx_btncancel", {"UI_COMMON_CANCEL", "UI_BTN_CANCEL"}},
        {"tx_btnok", {"UI_COMMON_OK", "UI_BG_SELECTEQUIP_ENTER"}},
        {"tx_chushou", {"UI_COMMON_SALE", "UI_BUTTION_HERO_SELL"}},
        {"tx_shengji", {"UI_COMMON_SWALLOW", "UI_BG_UPGRADE_TITLE"}},
        {"翻页条底图", {"UI_BG_FRIEND_PASS_PAGE", "UI_BG_PAGES_CROLL"}},
        {"挑战", {"UI_TX_FIGHT", "UI_FIGHT_HIM"}},
        {"btn_infobox", {"UI_BG_PAGE_GROUND", "UI_BG_BTN_INFOBOX", "UI_BG_ASSIGNMENTREWARD_INFO"}},
        {"tx_back", {"UI_BUTTION_BACK", "UI_GO_BACK_BTN"}},
        {"名字黑底框", {"UI_BTN_TRIBE", "UI_NAME_BLACK_HEAD_PIC"}},
        {"icon_human_s", {"UI_RACE_HUMAN", "UI_ICON_HUMAN"}},
        {"icon_monster_s", {"UI_RACE_MONSTER", "UI_ICON_MONSTER"}},
        {"icon_god_s", {"UI_RACE_GOD", "UI_ICON_GOD"}},
        {"icon_gold", {"ICON_GOLD", "UI_ICON_GOLD"}},
        {"tx_yingxiong", {"UI_BUTTION_PAGE_MISSION_HERO", "UI_BG_HERO_TITLE"}},
        {"tx_zuyong", {"UI_BUTTION_LIQUOR_HIRE", "UI_TEXT_HIRE_1"}},
        {"tx_zhuangbei", {"UI_BG_HEROEQUIP_TITLE", "BUT_EQUIP"}},
        {"bg_blackmiddle", {"UI_BG_EQUIPJOIN_ADDMAP", "UI_BG_BLACKMIDDLE"}},
        {"bg_pelletevent", {"UI_BG_BLACKDANLU", "RES_DETAILSP"}},
        {"bg_loginbox", {"UI_LOGIN_BACKGROUND", "UI_LOGIN_BOX"}},
        {"lightning", {"WINDOW_LIGHTNING", "WEAPON_LIGHTNING"}},
        {"monkey_p", {"WEAPON_MONKEYSWORD", "WEAPON_MONKEY"}},
    };
    // Whole maps are compared, so a name that is no longer shared fails just as a new clash does.
    EXPECT_EQ(shared, expected);
}

TEST(R, TextConstantsOfEachFamily) {
    // A sample from the families, not the full list of constants. Several values are Chinese text
    // or carry a fixed ending such as "_p", and some serve as a prefix, like "player_level_" with
    // its closing underscore, so a change of one character matters.
    const TextCase cases[] = {
        {R::API_UC, "uc"},
        {R::API_QH360, "qh360"},
        {R::PARTNERID_UC, "2"},
        {R::PARTNERID_QH360, "3"},
        {R::API_ACTION_ENTERGAME, "api_EnterGame"},
        {R::API_ACTION_SHOWFLOATBUTTON, "api_Showfloatbutton"},
        {R::PLATFORM_ANDROID, "android"},
        {R::ACTION_TYPE_NULL, "NULL"},
        {R::ACTION_TYPE_FORWARD, "MF"},
        {R::ACTION_TYPE_BUY_REVIVE, "hero_resume_max"},
        {R::ACTION_TYPE_ATTACK_SPREADER, "ATS"},
        {R::ACTION_TYPE_PICKEDUP, "PCD"},
        {R::ACTION_TYPE_MTR, "MTR"},
        {R::RACE_BEASTKIND, "beastkind"},
        {R::RACE_BOSS, "boss"},
        {R::CAREER_DOCTOR, "doctor"},
        {R::ALLEGIANCE_HERO, "hero"},
        {R::MISSION_TYPE_ACTIVITY, "activity"},
        {R::WHITE, "white"},
        {R::GOLDEN, "golden"},
        {R::PAY_TYPE_PRISONER_MAX, "prisoner_max"},
        {R::SLAVE_TYPE_MASTER, "master"},
        {R::ASSET_GOLD_CHEST, "gold"},
        {R::ANIMATE_SCALE_Y, "scaleY"},
        {R::ITEMNAME, "bg_"},
        {R::UI_HEAD_NAME, "head"},
        {R::ITEM_BTNNAME, "enter"},
        {R::TASK_PLAYER_LEVEL, "player_level_"},
        {R::TASK_NEWBIE_EVOLVE_HERO_GOLDEN, "newbie_evolve_hero_golden"},
        {R::TASK_NEWBIE_HERO_BATTLE, "newbie_hero_battle"},
        {R::SKILL_BUFF_BLOODLUST, "嗜血"},
        {R::SKILL_BUFF_CURE, "医疗"},
        {R::DESC_SKILL_HEALTHNUM, "skill_healthnum"},
        {R::SKILL_BUFF_HELPDAMAGE_, "盟友攻击减成"},
        {R::DESC_SKILL_BUFF_HELPEDARMOR_, "skill_buff_helpedarmor_"},
        {R::SKILL_BUFF_HYPNOTIZE, "反奸"},
        {R::HEROHOME_CUE, "herohome_des"},
        {R::SELECT_UPGRADE_HERO, "team_hero_is_not_evolution"},
        {R::NOT_CAP, "not_cap"},
        {R::STATUS_GAMEOVER, "已通关"},
        {R::UI_User_ENERGY, "体力"},
        {R::UI_CHALLENGE_GOLDEN, "金色"},
        {R::CNAME_HUMAM, "灵族"},
        {R::FONT, "Verdana"},
        {R::ATLAS_UI_3, "ui_3"},
        {R::ATLAS_GROUND_FIRE_CAVE, "fire_cave"},
        {R::ATLAS_GROUND_1, "Ground1"},
        {R::ATLAS_BIRD, "Bird"},
        {R::PAGE_HOME, "pg_home"},
        {R::PAGE_MENU, "pg_menu"},
        {R::PAGE_FURNACE6, "八卦炉炉子"},
        {R::PAGE_EIGHT_TRIGRAMS_FURNA, "八卦炉"},
        {R::PAGE_CHALLENGINFO, "擂台信息"},
        {R::PAGE_SOCIETYFIGHT, "societyFight"},
        {R::PAGE_CHALLENGFORMATION, "tx_leitaizhenxing"},
        {R::MP3_MAIN, "main"},
        {R::MP3_HIT_WHIP2, "hit_whip2"},
        {R::MP3_DEAT_MONSTER, "deat_monster"},
        {R::WEAPON_SWORD, "sword_p"},
        {R::WEAPON_STUMP, "stump_p"},
        {R::UI_ACTION_LEFT, "btn_zuoyi"},
        {R::UI_ACTION_ADVANCE, "btn_qianjin"},
        {R::UI_ACTION_HOLD, "btn_yuandi"},
        {R::UI_WHITE_CARD, "btn_whitebox"},
        {R::UI_GOLDEN_CARD, "btn_goldbox"},
        {R::UI_BTN_WHITECOLOUR, "btn_whitecolour"},
        {R::UI_BTN_GOLDCOLOUR, "btn_goldcolour"},
        {R::UI_COMMON_BUTTON_BG, "btn_middlestone"},
        {R::CHARACTER_HEALTHMETERRED, "HealthMeterRed"},
        {R::MONSTER_PEENTO1, "Peento1"},
        {R::MONSTER_SPIDERRED_B, "SpiderRed_b"},
        {R::MONSTER_NINELINGYUANSAN, "NineLingYuanSAN"},
        {R::HERO_YUTU, "YuTu"},
        {R::EQUIP_IRONSWORD, "Ironsword"},
        {R::EQUIP_JINGANGZHUO, "JinGangzhuo"},
        {R::VIT_RELICS, "Relics"},
        {R::UI_EXPERIENCE, "Experience"},
        {R::MATERIAL, "Material"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(R, NumbersKeepTheirTypes) {
    // These checks run at compile time, so a changed type stops the build instead of failing a
    // test. decltype of a constant variable includes its const, which is why the expected types
    // have it too.
    static_assert(std::is_same_v<decltype(R::TIMER_SCROLL), const double>);
    static_assert(std::is_same_v<decltype(R::SPEED_LIMIT), const double>);
    static_assert(std::is_same_v<decltype(R::FONT_COLOR_GOLDEN), const std::uint32_t>);
    static_assert(std::is_same_v<decltype(R::BASE64), const bool>);
    // Compares with a small tolerance for rounding, which suits 0.45 because it has no exact
    // binary form.
    EXPECT_DOUBLE_EQ(R::TIMER_SCROLL, 0.45);
    EXPECT_DOUBLE_EQ(R::SPEED_LIMIT, 1.0);
    EXPECT_TRUE(R::BASE64);
    // Related values sit side by side without being derived from each other here: GRID_SIZE is 96
    // but GRID_SINGLE_WIDTH is 97, and GRID_WIDTH and GRID_COL are both 6 while GRID_HEIGHT is 10
    // and GRID_ROW is 5. Changing one does not change its neighbour.
    const IntCase cases[] = {
        {R::SCREEN_WIDTH, 640},
        {R::SCREEN_HEIGHT, 960},
        {R::GRID_WIDTH, 6},
        {R::GRID_HEIGHT, 10},
        {R::GRID_SIZE, 96},
        {R::CHARACTER_EXCURSION, 33},
        {R::GRID_PLUS_Y, 36},
        {R::SKILL_TIME, 5},
        {R::DROP_NUM, 7},
        {R::INIT_POSTION, -10000},
        {R::MOUSE_CLICK_RANGE, 16},
        {R::ID_STR, 10000000},
        {R::HEROTEAMLEADER1_X, 22},
        {R::HEROTEAMLEADER6_X, 523},
        {R::HEROTEAMLEADER_Y, 239},
        {R::HEADIMG_WIDTH, 92},
        {R::ADDPANELTIME, 20},
        {R::SYSTEMEQUIP_MAX, 1000},
        {R::BUY_COUND, 6},
        {R::BUY_PVP_NUM, 5},
        {R::UI_UPDATE_EMAIL_TIME, 900},
        {R::SHOW_TASK_TIME_MILLISECOND, 3000},
        {R::UPGRADE_LEVELMAX, 6},
        {R::GRID_SINGLE_WIDTH, 97},
        {R::GRID_ROW, 5},
        {R::GRID_COL, 6},
        {R::SOCIETY_TEAM_DEFAULT_Y, 3},
        {R::SOCIETY_LIST_REFRESH_TIME, 30},
        {R::FPS, 60},
        {R::FONT_SIZE_13, 13},
        {R::FONT_SIZE_30, 30},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    // The left column is the constant and the right its expected value, packed as 0xRRGGBB:
    // FONT_COLOR_RED is 0xFF0000, with red in the highest byte. An array is used because these are
    // uint32_t and would need a narrowing conversion to fit IntCase.
    const std::uint32_t colours[][2] = {
        {R::FONT_COLOR, 0xFF33FF},        {R::FONT_COLOR_YELLOWGREEN, 0xD8CF54},
        {R::FONT_COLOR_WHITE, 0xFFFFFF},  {R::FONT_COLOR_GREEN, 0x38FF38},
        {R::FONT_COLOR_BLUE, 0x4FE6FF},   {R::FONT_COLOR_PURPLE, 0xC170FF},
        {R::FONT_COLOR_ORANGE, 0xCB8B2A}, {R::FONT_COLOR_GOLDEN, 0xFCFA4F},
        {R::FONT_COLOR_RED, 0xFF0000},    {R::FONT_COLOR_YELLOW, 0xFFFF00},
        {R::FONT_COLOR_FTT, 0xFF6609},
    };
    // The expected colour is printed in hexadecimal, so a failing row can be found by searching
    // the table for it.
    for (const auto& c : colours) EXPECT_EQ(c[0], c[1]) << std::hex << c[1];
}

// The art lists are what the asset manifest is checked against, so they must hold every family whole.
TEST(R, ArtListsHoldEveryPictureAndCode) {
    const auto pictures = R::pictureNames();
    const auto codes = R::codeNames();
    // Exact counts make an entry lost from or added to a list fail at once; whoever adds a picture
    // or code has to raise the matching number.
    EXPECT_EQ(countKind(pictures, R::ArtKind::Interface), 549u);
    EXPECT_EQ(countKind(pictures, R::ArtKind::Projectile), 104u);
    EXPECT_EQ(countKind(pictures, R::ArtKind::Skill), 19u);
    EXPECT_EQ(countKind(pictures, R::ArtKind::SkillBig), 19u);
    // The same number as the equipment codes counted below, so a new piece of equipment normally
    // changes both.
    EXPECT_EQ(countKind(pictures, R::ArtKind::EquipmentLarge), 52u);
    EXPECT_EQ(countKind(codes, R::ArtKind::Unit), 217u);
    EXPECT_EQ(countKind(codes, R::ArtKind::Equipment), 52u);
    EXPECT_EQ(countKind(codes, R::ArtKind::Item), 33u);

    // Constants that share a value need one entry: ATLAS_GROUND_ACTION also covers ATLAS_EQUIP,
    // and ATLAS_HERO covers ATLAS_WEAPON. The empty name is accepted as well.
    const std::set<std::string_view> atlases = {
        "",
        R::ATLAS_UI_1,
        R::ATLAS_UI_2,
        R::ATLAS_HERO,
        R::ATLAS_GROUND_ACTION,
        R::ATLAS_CHARACTER_BIG,
        R::ATLAS_CHARACTER_BIG2,
        R::ATLAS_BIRD,
    };
    // Keyed by name and atlas together, so a code whose picture exists only in a different atlas
    // is not taken as drawn.
    std::set<std::pair<std::string_view, std::string_view>> drawn;
    for (const R::ArtName& pic : pictures) {
        EXPECT_FALSE(pic.name.empty()) << pic.constant;
        EXPECT_TRUE(pic.hasArt) << pic.constant;
        EXPECT_TRUE(atlases.contains(pic.atlas)) << pic.constant << " " << pic.atlas;
        drawn.insert({pic.name, pic.atlas});
    }
    // Every code that is drawn appears among the pictures with its atlas; the two hero-quality table
    // codes and the universal fragment's code are never drawn.
    std::set<std::string_view> undrawn;
    // The pictures must be gathered before this loop, since a code is looked up among them.
    for (const R::ArtName& code : codes) {
        if (!code.hasArt) {
            // Codes without art are recorded rather than passed over, so that the final comparison
            // can tell the expected three from one that lost its picture.
            undrawn.insert(code.constant);
            continue;
        }
        EXPECT_TRUE(drawn.contains({code.name, code.atlas})) << code.constant;
    }
    // An extra code without art fails here, and so does one of these three gaining a picture.
    EXPECT_EQ(undrawn, (std::set<std::string_view>{"PURPLE_HERO", "ORANGE_HERO", "TX_OMNIPOTENT"}));

    // Returns the first picture with that name, so for a shared name it tells nothing about the
    // later entries. The iterators belong to the pictures variable above, which is why they may be
    // compared with its end.
    const auto find = [&](std::string_view name) {
        return std::find_if(pictures.begin(), pictures.end(),
                            [&](const R::ArtName& a) { return a.name == name; });
    };
    // Fatal, because the next line reads through the iterator and the end must not be
    // dereferenced.
    ASSERT_NE(find("Bar_l"), pictures.end());
    EXPECT_EQ(find("Bar_l")->atlas, "action");
    ASSERT_NE(find("嗜血大"), pictures.end());
    EXPECT_EQ(find("Relics")->atlas, "HeroAtlasTexture");
    EXPECT_EQ(find("gold_elixir")->atlas, "action");
    // Looks up the value "万能碎片" through its constant, while TX_OMNIPOTENT, the code "Omnipotent",
    // is among the undrawn ones above.
    EXPECT_EQ(find(R::UI_OMNIPOTENT)->atlas, "ui_1");
    // Page pictures have a kind of their own, so the Interface count above does not include this
    // one.
    EXPECT_EQ(find(R::PAGE_FURNACE1)->kind, R::ArtKind::PagePicture);
}

#include "utils/LangManager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/TextLayout.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"

#include <algorithm>

namespace {

class LangManagerTest : public ::testing::Test {
protected:
    void SetUp() override { LangManager::reset(); }
    void TearDown() override { LangManager::reset(); }

    static void load(std::string_view xml) {
        const engine::XmlDocument doc = engine::XmlDocument::parse(xml);
        ASSERT_TRUE(doc.ok()) << doc.error();
        LangManager::init(doc.root());
    }
};

}  // namespace

TEST_F(LangManagerTest, LookupRules) {
    load(R"(<? xml version="1.0" encoding="utf-8"?>
<root>
  <item key="not_enough_gold">金币不足</item>
  <item key="empty"></item>
  <item key="twice">第一次</item>
  <item key="padded">
     两端有空白
  </item>
  <item key="lines">第一行
第二行</item>
  <item key="twice">第二次</item>
  <item>没有键</item>
</root>)");
    EXPECT_EQ(LangManager::lang("not_enough_gold"), "金币不足");
    EXPECT_EQ(LangManager::getValue("not_enough_gold"), "金币不足");
    EXPECT_EQ(LangManager::lang(""), "");
    EXPECT_EQ(LangManager::lang(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(LangManager::lang("No_Such_Key"), "No_Such_Key");  // letter for letter
    EXPECT_EQ(LangManager::lang("获取方式"), "获取方式");        // a finished phrase passes through
    EXPECT_EQ(LangManager::lang("empty"), "empty");              // an empty text yields its key
    EXPECT_EQ(LangManager::lang("twice"), "第二次");             // the later item counts
    EXPECT_EQ(LangManager::lang("padded"), "两端有空白");
    EXPECT_EQ(LangManager::lang("lines"), "第一行\n第二行");
}

TEST_F(LangManagerTest, BeforeInitEveryKeyYieldsItself) {
    EXPECT_EQ(LangManager::lang("network"), "network");
    EXPECT_EQ(LangManager::lang(std::string_view{}), "");
}

TEST_F(LangManagerTest, LessThanRule) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"a<3", "a&lt;3"},
        {"x< y", "x&lt; y"},
        {"<c><d><x>", "&lt;c>&lt;d>&lt;x>"},
        {"end<", "end&lt;"},
        {"<", "&lt;"},
        {"<b>粗</b>", "<b>粗</b>"},
        {"<B>粗</B>", "<B>粗</B>"},
        {"<font color='#ff0000'>红</font>", "<font color='#ff0000'>红</font>"},
        {"<F><i><I><l><p><s><t><u><a>", "<F><i><I><l><p><s><t><u><a>"},
        {"1<2<b>", "1&lt;2<b>"},
        {"<<b>", "&lt;<b>"},
        {"无", "无"},
    };
    for (const auto& c : cases) EXPECT_EQ(LangManager::noSpecialStr(c.in), c.out) << c.in;

    // The rule applies while loading: the file's escaped "<" arrives as a plain "<".
    load(R"(<root><item key="k">1 &lt; 2 &lt;b&gt;ok&lt;/b&gt;</item></root>)");
    EXPECT_EQ(LangManager::lang("k"), "1 &lt; 2 <b>ok</b>");
}

TEST_F(LangManagerTest, PlaceholdersAreTheCallersBusiness) {
    load(R"(<root><item key="k">买{count}个，再买{count}个</item></root>)");
    const std::string text = LangManager::lang("k");
    EXPECT_EQ(text, "买{count}个，再买{count}个");
    std::string filled = text;
    filled.replace(filled.find("{count}"), 7, "3");
    EXPECT_EQ(filled, "买3个，再买{count}个");
}

TEST_F(LangManagerTest, ShippedLanguageFile) {
    ASSERT_TRUE(LangManager::init());
    const std::pair<std::string_view, std::string_view> given[] = {
        {"hero_is_max", "购买的{count}个英雄，超出英雄馆空间"},
        {"hire_hero_is_max", "租用的{count}个英雄，超出英雄馆空间"},
        {"resume_money", "复活次数已经用完，使用灵石购买,{m}灵石购买{c}次复活"},
        {"resume_gold", "剩余复活次数{v}次，本次复活英雄【{h}】需要{g}金币"},
        {"add_awrehouse_conten", "增加仓库{count}个容量"},
        // One text for every window that reads the key: the captive list shows it under its rows, the
        // equipment window as well as the evolution window asks for a hero with it, and the arena's
        // records share their empty-list text with the society's events.
        {"prisoner_des", "点选俘虏出售换取金币，长按可选中本页全部俘虏"},
        {"please_select_hero", "请先选择英雄"},
        {"not_society_event", "暂无记录"},
    };
    for (const auto& [key, text] : given) EXPECT_EQ(LangManager::lang(key), text) << key;

    // The server's message codes, and the keys the shell and sign-in screens show.
    for (std::string_view key :
         {"error_server", "illegal_data", "error_sig", "no_data", "not_enough_exp", "not_enough_energy",
          "not_enough_hero", "not_enough_gold", "resume_not_gold", "not_enough_equip", "not_enough_prisoner", "no_hero",
          "hero_in_team", "out_of_space", "mission_not_open", "no_asset", "no_login", "exits_user_name",
          "not_enough_parameters", "error_para_type", "error_para", "user_forbidden", "register_complete",
          "exist_user_name", "not_exist", "count_is_lacking", "not_exist_monster", "hero_level_is_low",
          "hero_in_challenge_no_evolve", "count_is_zero", "level_is_low", "not_vacancy", "no_data_update", "no_order",
          "cannot_move", "pvp_not_enough", "wait_for_me", "hero_is_live", "hero_rent_count_low", "renthero_not_explode",
          "hero_resume_max", "hero_is_dead", "hero_is_out", "exchange_close", "not_enough_money", "hero_is_unlocked",
          "team_is_empty", "equip_is_max", "resume_max", "need_extend_content", "is_extend_warehouse_conten",
          "register_error", "hero_max_full", "not_friend", "not_friend_apply", "game_initing", "battle_initing",
          "network", "load_ver", "name_empty", "forbidden_word", "pass_empty", "read_agreement", "name_limit",
          "pass_different", "limit_lenth", "email_empty", "email_error", "not_register", "pwd_error", "only_inner_login",
          "need_create_player", "name_is_not_have_space", "race_empty", "game_warning", "warning_has_new_versions",
          "warning_versions_low", "exchangeclose", "slave_not_exist", "task_is_taken", "out_battle", "out_game",
          "battle_net_error", "has_battle", "is_login_again", "tenancy_has_come", "congratulate_unlockhero",
          "add_heroclub_content", "change_race_needmoney", "energy_add_full", "exp_omnipotent", "sapodilla",
          "Peento1", "Phoenix3", "skill_buff_bloodlust", "skill_buff_hypnotize", "not_weapon", "not_treasure"})
        EXPECT_NE(LangManager::lang(key), key) << key;

    // Placeholders the callers fill.
    EXPECT_NE(LangManager::lang("forbidden_word").find("{txt}"), std::string::npos);
    EXPECT_NE(LangManager::lang("warning_has_new_versions").find("{a}"), std::string::npos);
    EXPECT_NE(LangManager::lang("warning_has_new_versions").find("{b}"), std::string::npos);
    EXPECT_NE(LangManager::lang("tenancy_has_come").find("{hero}"), std::string::npos);
    EXPECT_NE(LangManager::lang("skill_buff_helpdamage").find("{name}"), std::string::npos);
    const std::string warning = LangManager::lang("game_warning");
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '&'), 2);
}

namespace {

// Every "{name}" of a text replaced by a long number.
std::string filled(std::string text) {
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        text.replace(open, close - open + 1, "99999");
    }
    return text;
}

}  // namespace

// Every text of the shipped file, its placeholders filled with long values, fits the message box of the
// common dialog (480 x 320 less its insets, 20-point text) without a word cut; the texts of the
// one-line information overlay stay on its one line across the stage at 32 points.
TEST_F(LangManagerTest, ShippedTextsFitWhereTheyAreShown) {
    const auto doc = engine::XmlDocument::parse(DataAssets::readFile(DataAssets::assetDir() + "/lang.xml"));
    ASSERT_TRUE(doc.ok());
    engine::TextFormat dialog;
    dialog.size = 20;
    // Texts shown in a window of their own, not in a dialog: the strategy pages scroll their text.
    const std::set<std::string> shownElsewhere = {"gameStrategy", "gameStrategyTwo", "gameStrategyThree"};
    int texts = 0;
    std::set<std::string> keys;
    for (const pugi::xml_node item : doc.root().children("item")) {
        const std::string key = item.attribute("key").as_string();
        // A second item of a key silently replaces the first, so a window would show a text nobody chose.
        EXPECT_TRUE(keys.insert(key).second) << key << " has more than one text";
        if (shownElsewhere.count(key)) continue;
        const std::string text = filled(item.text().as_string());
        const auto layout = engine::TextLayout::make(text, dialog, 400, 210);
        EXPECT_TRUE(layout.fits()) << key << ": " << text;
        ++texts;
    }
    EXPECT_GT(texts, 100);

    ASSERT_TRUE(LangManager::init());
    engine::TextFormat overlay;
    overlay.size = 32;
    for (const char* key : {"game_initing", "load_ver", "battle_initing"}) {
        const auto layout = engine::TextLayout::make(LangManager::lang(key), overlay, 640, 40);
        EXPECT_EQ(layout.lines().size(), 1u) << key;
        EXPECT_LE(layout.textWidth(), 640 - 2 * engine::TextLayout::kGutter) << key;
    }
}

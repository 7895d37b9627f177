/*
 * Checks the item texts Misc builds for the player: quality names and colours, reward and elixir
 * names, task titles with their placeholders filled, equipment records and equipment attribute
 * lines. Most tests first load a small language table with setLanguage, and the expected strings
 * are made from its entries, so a key that is read wrongly shows up as a wrong or empty text. The
 * equipment record test uses the static table in EquipData instead. Unknown codes are expected to
 * give an empty text or null, not an error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/EquipData.h"
#include "dataclass/EquipModel.h"
#include "dataclass/TaskModel.h"
#include "support/UiTestEnv.h"
#include "ui/Misc.h"

namespace {

class MiscItemTextsTest : public testing_support::UiTestEnv {};

// Fills just the two fields the title test depends on; the rest of the model keeps its defaults.
TaskModel task(std::string title, std::string reward) {
    TaskModel t;
    t.title = std::move(title);
    t.reward = std::move(reward);
    return t;
}

}  // namespace

TEST_F(MiscItemTextsTest, QualityNamesAndColours) {
    setLanguage({{"level_type_white", "白"}, {"level_type_green", "绿"}, {"level_type_blue", "蓝"},
                 {"level_type_purple", "紫"}, {"level_type_orange", "橙"}, {"level_type_golden", "金"}});
    // Index and quality are the same number here. Qualities 1 to 6 have names; 0 and 7 lie just
    // outside and give an empty name and white. Quality 1 is white as well, so the colour alone
    // does not tell a valid quality from an invalid one.
    const char* names[] = {"", "白", "绿", "蓝", "紫", "橙", "金", ""};
    const std::uint32_t colours[] = {0xFFFFFF, 0xFFFFFF, 0x38FF38, 0x4FE6FF, 0xC170FF, 0xCB8B2A, 0xFCFA4F, 0xFFFFFF};
    for (int q = 0; q <= 7; ++q) {
        EXPECT_EQ(Misc::getQuality(q), names[q]) << q;
        EXPECT_EQ(Misc::getColorValue(q), colours[q]) << q;
    }
    EXPECT_EQ(Misc::getQuality(-1), "");
    EXPECT_EQ(Misc::getColorValue(-1), 0xFFFFFFu);
}

TEST_F(MiscItemTextsTest, RewardKindAndElixirNames) {
    // Peento3_1 and Peento3 carry different texts, because the code "peento3" is translated
    // through the first as a reward kind and through the second as an elixir product. Swapping the
    // two keys would fail one of the loops below.
    setLanguage({{"livestone", "灵石"}, {"gold", "金币"}, {"energy_1", "体力"}, {"Peento1_1", "蟠桃一"},
                 {"Peento2_1", "蟠桃二"}, {"Peento3_1", "蟠桃三"}, {"Phoenix1_1", "凤一"}, {"Phoenix2_1", "凤二"},
                 {"Phoenix3_1", "凤三"}, {"Peento3", "九千年蟠桃"}, {"elixir_green", "绿丹"}, {"elixir_blue", "蓝丹"},
                 {"elixir_purple", "紫丹"}, {"elixir_orange", "橙丹"}, {"elixir_golden", "金丹"}});
    // Kinds are matched with their exact case, so "Gold" has no name although "gold" has one.
    const std::pair<const char*, const char*> kinds[] = {
        {"money", "灵石"},     {"gold", "金币"},    {"energy", "体力"},         {"peento1", "蟠桃一"},
        {"peento2", "蟠桃二"}, {"peento3", "蟠桃三"}, {"phoenix1", "凤一"},       {"phoenix2", "凤二"},
        {"phoenix3", "凤三"},  {"green_elixir", "绿丹"}, {"gold_elixir", "金丹"}, {"gift", ""},
        {"Gold", ""},          {"", ""},
    };
    for (const auto& [kind, name] : kinds) EXPECT_EQ(Misc::getattributeName(kind), name) << kind;

    // The product code is "gold_elixir" while its language key is "elixir_golden"; the mixed form
    // "golden_elixir" is therefore unknown and gives an empty name.
    const std::pair<const char*, const char*> products[] = {
        {"peento3", "九千年蟠桃"}, {"green_elixir", "绿丹"},  {"blue_elixir", "蓝丹"}, {"purple_elixir", "紫丹"},
        {"orange_elixir", "橙丹"},  {"gold_elixir", "金丹"}, {"exp", ""},           {"golden_elixir", ""},
    };
    for (const auto& [code, name] : products) EXPECT_EQ(Misc::getElixirCname(code), name) << code;
}

TEST_F(MiscItemTextsTest, TaskTitlesTakeTheAmountAndTheRewardsName) {
    setLanguage({{"gold", "金币"}, {"Phoenix1_1", "只凤凰雏"}, {"elixir_blue", "蓝丹"}});
    struct Case {
        const char* title;
        const char* reward;
        const char* shown;
    };
    // A reward is "kind:amount". For "phoenix1:1" the amount 1 replaces {v} and the name of the
    // kind replaces {c}, wherever each stands in the title. A title without placeholders comes
    // back unchanged, whatever the reward.
    const Case cases[] = {
        {"奖励{v}{c}", "gold:8888", "奖励8888金币"},
        {"获得{v}{c}", "phoenix1:1", "获得1只凤凰雏"},
        {"{c}×{v}", "blue_elixir:3", "蓝丹×3"},
        // Only the first of each is replaced.
        {"{v}{c}，再得{v}{c}", "gold:5", "5金币，再得{v}{c}"},
        // A kind without a name leaves nothing in its place; a reward without an amount likewise.
        {"礼包{v}{c}", "gift:1", "礼包1"},
        {"领取{v}{c}", "gold", "领取金币"},
        {"登录奖励", "gold:100", "登录奖励"},
    };
    for (const auto& c : cases) EXPECT_EQ(Misc::analysisTaskTitle(task(c.title, c.reward)), c.shown) << c.title;
}

TEST_F(MiscItemTextsTest, EquipmentRecordsByCode) {
    EXPECT_EQ(Misc::getEquipBase("Sword"), nullptr) << "before the table is built";
    EquipData::equipBaseDatas.emplace();
    auto sword = std::make_shared<EquipModel>();
    sword->code = "Sword";
    EquipData::equipBaseDatas->put("Sword", sword);
    EXPECT_EQ(Misc::getEquipBase("Sword"), sword);
    // Codes are compared with case, so the lower-case spelling misses the record stored as
    // "Sword".
    EXPECT_EQ(Misc::getEquipBase("sword"), nullptr);
    EXPECT_EQ(Misc::getEquipBase(""), nullptr);
}

TEST_F(MiscItemTextsTest, EquipmentAttributeLines) {
    // The num_shots text holds {v} twice to show that one mark is filled and the second is left:
    // with 2 shots it becomes "攻击2人{v}". Texts without a mark, such as pushback, are shown as they
    // stand and their value does not appear.
    setLanguage({{"live", "生命"},          {"damage", "攻击"},         {"armor", "护甲"},
                 {"num_shots", "攻击{v}人{v}"}, {"pushback", "击退"},     {"healthRecovery", "自疗"},
                 {"miss", "闪避{v}"},        {"barrier", "破障"},        {"freezer", "定身{v}回合"},
                 {"reduceArmor", "破甲{v}"}, {"reduceDamage", "减伤{v}"}, {"healthHelp", "治疗"}});
    EquipModel all;
    all.health = 300;
    all.damage = 0.25;
    all.armor = 0.05;
    all.num_shots = 2;
    all.pushback = 1;
    all.healthRecovery = 0.1;
    all.miss = 0.07;
    all.break_barrier = 0.5;
    all.freezer = 3;
    all.reduceArmor = 0.25;
    all.reduceDamage = 0.1;
    all.healthHelp = 0.3;
    // The whole vector is compared, so the order of the lines is fixed too. Shares below 1 become
    // percentages, such as 0.07 to 7%, while freezer 3 stays a count of rounds.
    EXPECT_EQ(Misc::getEquipAttribute(all),
              (std::vector<std::string>{"生命+300", "攻击+25%", "护甲+5%", "攻击2人{v}", "击退", "自疗", "闪避7%", "破障",
                                        "定身3回合", "破甲25%", "减伤10%", "治疗"}));

    // Health is never a percentage; a value of exactly 1 or more is an amount.
    EquipModel shares;
    shares.health = 0.1;
    shares.damage = 1;
    shares.armor = 1.5;
    shares.num_shots = 1;
    EXPECT_EQ(Misc::getEquipAttribute(shares),
              (std::vector<std::string>{"生命+0.1", "攻击+1", "护甲+1.5", "攻击1人{v}"}));

    // Nothing above 0, nothing shown.
    EquipModel none;
    // A negative value is skipped just as 0 is. The other three fields are above 0 but have no
    // attribute line, so they must not add one either.
    none.damage = -0.2;
    none.exp = 0.3;
    none.fix = 4;
    none.leadership = 5;
    EXPECT_TRUE(Misc::getEquipAttribute(none).empty());
}

/*
 * Checks the pop-ups that describe an equipment, a bead or a creature by its code, from static
 * tables that the fixture fills before each test. Misc shows a pop-up on the screen under a fixed
 * name, while the create functions build one that is not on the screen, which suits tests that
 * only read its contents. Equipment and bead pop-ups share one name, so only one of them is shown
 * at a time; the creature pop-up has its own. Closing removes the mask at once, the pop-up itself
 * on the screen's next frame. The screenshot tests replace the fixture's tables and texts with the
 * game's own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipModel.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/dialog/Mask.h"
#include "ui/dialog/ShowEquipInfoDialog.h"
#include "ui/dialog/ShowOtherInfoDialog.h"
#include "ui/dialog/ShowVitInfoDialog.h"
#include "ui/screens/GameScreen.h"
#include "utils/LangManager.h"
#include "utils/TableRows.h"

namespace {

using testing_support::tableRow;

// Builds a record whose texts derive from its name, so a test can tell the fields apart: 青锋剑 gets
// the description 青锋剑的描述 and the way 青锋剑的来历. The stats are left at their defaults, and the callers
// set those that should give attribute lines.
std::shared_ptr<EquipModel> equip(const std::string& code, const std::string& cname, int levelType, int equipType) {
    auto e = std::make_shared<EquipModel>();
    e->code = code;
    e->cname = cname;
    e->level_type = levelType;
    e->equip_type = equipType;
    e->desc = cname + "的描述";
    e->way = cname + "的来历";
    return e;
}

class ItemInfoDialogTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        // Centred on the 640 by 960 stage, this frame starts at ((640 - 480) / 2, (960 - 320) / 2)
        // = (80, 320), the origin of the positions checked below.
        installAtlas("ui_2", {{"bg_commombox", 480, 320}});
        installAtlas("ui_1", {{"bg_equipdetailtitle", 300, 50},
                              {"btn_close", 50, 50},
                              {"bg_equipdetail", 24, 150},
                              {"bg_equipdetail2", 40, 150},
                              {"btn_tankuangqiehuan1", 150, 56},
                              {"btn_tankuangqiehuan2", 150, 56},
                              {"tx_shuxing", 64, 40},
                              {"tx_huodefangshi", 112, 40},
                              {"btn_shop", 140, 60}});
        // The same names in two atlases at different sizes show which atlas a picture came from.
        installAtlas("action", {{"Sword", 80, 80}, {"RaceBag", 78, 78}, {"Crown", 80, 80}, {"green_elixir", 70, 70}});
        // The elixir is 66 wide here and 70 in the action atlas, so its width alone tells the
        // source.
        installAtlas("HeroAtlasTexture",
                     {{"Relics", 60, 60}, {"green_elixir", 66, 66}, {"Peento1", 92, 92}, {"Rock", 92, 92}});
        // Moss exists only here, which forces the fallback to the large picture. Peento1 is here
        // and in the hero atlas, 176 against 92 wide, which shows the order of the search.
        installAtlas("CharacterBig", {{"Moss", 176, 176}, {"Peento1", 176, 120}});
        // Replaces the game's texts with a small set, so the expected strings can be put together
        // by hand. Placeholders in braces are filled from the record: with 500 as exp, addExp
        // reads 可提供500点经验.
        setLanguage({{"level_type_blue", "蓝色"},
                     {"level_type_orange", "橙色"},
                     {"level_type_green", "绿色"},
                     {"equip_text", "装备"},
                     {"Treasure_text", "法宝"},
                     {"gold_get", "金币收益增加"},
                     {"live", "生命"},
                     {"damage", "攻击"},
                     {"armor", "护甲"},
                     {"miss", "闪避{v}"},
                     {"evolution_material", "进化材料"},
                     {"hero_evolution_up", "英雄进化为"},
                     {"necessary_magic", "品质所需"},
                     {"addExp", "可提供{exp}点经验"},
                     {"price", "售价："},
                     {"gold", "金币"},
                     {"obstacle", "障碍物"},
                     {"获取方式", "获取方式："}});

        // Puts a new, empty table in place and discards what an earlier test left, since the table
        // is static.
        EquipData::equipBaseDatas.emplace();
        // Level 3 and kind 1 are what the pop-up turns into the heading 蓝色装备; the treasures below
        // use 5 and 6 for 橙色法宝.
        auto sword = equip("Sword", "青锋剑", 3, 1);
        // Four stats are set but only the first two get a line. Health is shown as it stands,
        // 生命+0.1, and damage of 110 as 攻击+110, while a fraction in damage or armor becomes a
        // percentage: 0.5 armor on the crown reads 护甲+50%.
        sword->health = 0.1;
        sword->damage = 110;
        sword->armor = 0.05;
        sword->miss = 0.02;
        EquipData::equipBaseDatas->put("Sword", sword);
        // Left without stats, so that the line for its gold gain has a free place.
        EquipData::equipBaseDatas->put("RaceBag", equip("RaceBag", "人种袋", 5, 6));
        auto crown = equip("Crown", "紫金冠", 5, 6);
        crown->armor = 0.5;
        EquipData::equipBaseDatas->put("Crown", crown);

        VitData::baseVitDatas.emplace();
        // Quality 2 is what the bead's description later spells out as 绿色.
        for (auto [code, cname, quality] : {std::tuple{"Relics", "舍利子", 2}, std::tuple{"green_elixir", "绿丹", 2}}) {
            auto bead = std::make_shared<BuddhaBeads>();
            bead->code = code;
            bead->cname = cname;
            bead->level_type = quality;
            // The name is a plain character pointer here; one operand has to be a std::string for
            // the + to join them.
            bead->way = std::string(cname) + "的来历";
            VitData::baseVitDatas->put(code, bead);
        }

        // One row for each way the creature pop-up can turn out: a resource with experience and
        // price, a barrier with texts of its own, a barrier with no small picture, and a fighting
        // monster.
        testing_support::installMonsterTable({
            tableRow({{"code", "Peento1"}, {"cname", "三千年蟠桃"}, {"type", "resource"}, {"exp", 500},
                      {"sale", 3000}, {"desc", "仙桃。"}, {"way", "关卡中捕获"}}),
            tableRow({{"code", "Rock"}, {"cname", "岩石"}, {"type", "barrier"}, {"desc", "石头。"}, {"way", "-"}}),
            tableRow({{"code", "Moss"}, {"cname", "苔藓"}, {"type", "barrier"}}),
            tableRow({{"code", "BlackBear"}, {"cname", "黑熊"}, {"type", "melee"}, {"way", "关卡中遇到"}}),
        });
    }

    // Without an argument any item pop-up matches. Naming the kind also checks the type, which
    // matters because the bead and the equipment pop-up answer to the same name. The result is
    // null when the child is missing or of another kind.
    template <class Kind = ItemInfoDialog>
    std::shared_ptr<Kind> popUp(const std::string& name) const {
        return std::dynamic_pointer_cast<Kind>(screen()->getChildByName(name));
    }
    // The heading comes first, then the stat lines, in the order the pop-up made its fields.
    static std::vector<std::string> attributes(const ItemInfoDialog& d) {
        std::vector<std::string> texts;
        for (const auto& f : d.attributeFields) texts.push_back(f->text());
        return texts;
    }
    // Lists the logical children, the mask and the hot spots. Plain pictures and texts live in the
    // container and do not appear here.
    static std::vector<std::string> childNames(const ItemInfoDialog& d) {
        std::vector<std::string> names;
        for (const auto& k : d.childrens.keys()) names.push_back(k.text());
        return names;
    }
};

}  // namespace

TEST_F(ItemInfoDialogTest, TheEquipmentPopUpsShape) {
    Misc::showEquipInfo("Sword");
    auto d = popUp<ShowEquipInfoDialog>("ShowEquipInfoDialog");
    ASSERT_NE(d, nullptr);

    // The dimmer first, over the whole stage, named by the kind's running number.
    EXPECT_EQ(ShowEquipInfoDialog::dilogNum, 1);
    EXPECT_EQ(d->maskName, "mask_1");
    ASSERT_NE(d->mask, nullptr);
    EXPECT_EQ(d->getChildByName("mask_1"), d->mask);
    // Index 0 puts the mask beneath everything else in the pop-up and, at the same time, above the
    // screen.
    EXPECT_EQ(d->container->getChildAt(0), d->mask->container);
    EXPECT_FLOAT_EQ(d->mask->container->width(), 640);
    EXPECT_FLOAT_EQ(d->mask->container->height(), 960);
    EXPECT_FLOAT_EQ(d->mask->alpha(), 0.3f);
    // Without touch on this rectangle, taps beside the frame would reach the screen.
    EXPECT_TRUE(d->mask->rect->touchable());

    // The frame centred; the picture at its top left, the name on the title plate, close at the top right.
    EXPECT_FLOAT_EQ(d->bg->x(), 80);
    EXPECT_FLOAT_EQ(d->bg->y(), 320);
    auto picture = std::dynamic_pointer_cast<engine::Image>(stage().find("Sword"));
    ASSERT_NE(picture, nullptr);
    // The sword is only in the action atlas, where it is 80 wide.
    EXPECT_FLOAT_EQ(picture->width(), 80) << "the picture of the equipment atlas";
    // 80 + 240 is the middle of the frame, so the picture has to start in the left half.
    EXPECT_LT(picture->x(), 80 + 240);
    EXPECT_LT(picture->y(), 320 + 100);
    auto plate = stage().find("bg_equipdetailtitle");
    ASSERT_NE(plate, nullptr);
    EXPECT_GT(plate->x(), picture->x() + picture->width());
    ASSERT_NE(d->title, nullptr);
    EXPECT_EQ(d->title->text(), "青锋剑");
    EXPECT_TRUE(d->title->autoScale()) << "a long name shrinks to fit the plate";
    EXPECT_FLOAT_EQ(d->title->x(), plate->x());
    EXPECT_FLOAT_EQ(d->title->boxWidth(), plate->width());
    auto closePicture = stage().find("btn_close");
    ASSERT_NE(closePicture, nullptr);
    // The frame ends at 80 + 480 = 560; the close picture must start in its last 80 points.
    EXPECT_GT(closePicture->x(), 80 + 400);
    EXPECT_LT(closePicture->y(), 320 + 30);
    // The detail panel of three pieces below the tabs.
    EXPECT_EQ(stage().findAll("bg_equipdetail").size(), 2u);
    EXPECT_EQ(stage().findAll("bg_equipdetail2").size(), 1u);

    // The hot spots: close, and one over each tab place, 20 points taller than the tab.
    EXPECT_EQ(childNames(*d), (std::vector<std::string>{"mask_1", "close", "1", "2"}));
    // These children are the invisible touch areas; the tab pictures and labels are separate
    // objects.
    auto left = d->getChildByName("1");
    auto right = d->getChildByName("2");
    EXPECT_EQ(left->x(), d->bgX1);
    EXPECT_EQ(right->x(), d->bgX2);
    EXPECT_FLOAT_EQ(left->container->width(), 150);
    // The tab picture is 56 high and 56 + 20 = 76. As the spot starts 10 above the picture, it
    // also reaches 10 below it.
    EXPECT_FLOAT_EQ(left->container->height(), 76);
    EXPECT_FLOAT_EQ(static_cast<float>(left->y()), d->attbg->y() - 10);
    EXPECT_LT(d->bgX1, d->bgX2);

    // The records' fields: quality and kind, the first two attribute lines, the description, the way.
    EXPECT_EQ(attributes(*d), (std::vector<std::string>{"蓝色装备", "生命+0.1", "攻击+110"}));
    EXPECT_EQ(d->descriptionField->text(), "青锋剑的描述");
    EXPECT_EQ(d->wayField->text(), "青锋剑的来历");
}

TEST_F(ItemInfoDialogTest, TheTabsSwitchThePages) {
    Misc::showEquipInfo("Sword");
    auto d = popUp("ShowEquipInfoDialog");
    ASSERT_NE(d, nullptr);
    auto shuxing = stage().find("tx_shuxing");
    auto huode = stage().find("tx_huodefangshi");
    // Remembered before any tap, to compare with the places after all the switching.
    const float labelsX[] = {shuxing->x(), huode->x()};

    // The attribute tab is selected when the pop-up opens.
    EXPECT_EQ(d->attbg->x(), d->bgX1);
    // The two tab backgrounds trade places when the page changes; attbg always marks the page that
    // is showing.
    EXPECT_EQ(d->waybg->x(), d->bgX2);
    EXPECT_TRUE(d->attDes->visible());
    EXPECT_FALSE(d->obtainWay->visible());

    stage().tapOn("1");  // the tab already selected
    EXPECT_EQ(d->attbg->x(), d->bgX1);
    EXPECT_TRUE(d->attDes->visible());

    stage().tapOn("2");
    EXPECT_EQ(d->attbg->x(), d->bgX2) << "the highlight lies under the obtain tab";
    EXPECT_EQ(d->waybg->x(), d->bgX1);
    EXPECT_FALSE(d->attDes->visible());
    EXPECT_TRUE(d->obtainWay->visible());
    // Two taps so far and two clicks: tapping the tab that is already selected sounds as well,
    // though nothing changes.
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{"click", "click"}));

    // A second tap on the same tab must not swap the backgrounds back.
    stage().tapOn("2");
    EXPECT_EQ(d->attbg->x(), d->bgX2);
    EXPECT_TRUE(d->obtainWay->visible());

    stage().tapOn("1");
    EXPECT_EQ(d->attbg->x(), d->bgX1);
    EXPECT_EQ(d->waybg->x(), d->bgX2);
    EXPECT_TRUE(d->attDes->visible());
    EXPECT_FALSE(d->obtainWay->visible());
    // The labels never move.
    EXPECT_FLOAT_EQ(shuxing->x(), labelsX[0]);
    EXPECT_FLOAT_EQ(huode->x(), labelsX[1]);

    // A tap within the 10 points above a tab's picture still reaches its tab.
    const float above = d->attbg->y() - 8;
    // The right tab is tapped first because the left one is selected at this point; a tap there
    // would change nothing and prove nothing. Eight points above the picture is within the spot's
    // margin of ten.
    stage().tap({static_cast<float>(d->bgX2) + 5, above});
    EXPECT_EQ(d->attbg->x(), d->bgX2);
    stage().tap({static_cast<float>(d->bgX1) + 5, above});
    EXPECT_EQ(d->attbg->x(), d->bgX1);
}

TEST_F(ItemInfoDialogTest, TheMaskKeepsTapsFromTheScreenAndTheCloseButtonCloses) {
    int fired = 0;
    auto under = std::make_shared<UIButton>();
    under->name = "btn_shop";
    // Covers x from 10 to 150 and y from 860 to 920, so the taps at (40, 880) land on it unless
    // something lies above.
    under->draw("btn_shop", "ui_1", true, 10, 860);
    under->clickHandler = [&] { ++fired; };
    // Added before the pop-up, so that the pop-up and its mask come to lie over it.
    screen()->addChild(under);

    Misc::showEquipInfo("Sword");
    auto d = popUp("ShowEquipInfoDialog");
    ASSERT_NE(d, nullptr);
    stage().tap({40, 880});
    stage().tap({100, 340});  // on the frame, beside the picture: the frame takes no touch either
    EXPECT_EQ(fired, 0) << "the mask lies over the screen's button";
    EXPECT_FALSE(d->die);

    // The close button answers up to 10 points outside its picture, not further.
    auto closePicture = stage().find("btn_close");
    const engine::Point inside = {closePicture->x() - 8, closePicture->y() + 20};
    // 13 points to the left is past the margin of 10, while 8 is within it. The outside point is
    // tapped first, since the inside one ends the pop-up.
    const engine::Point outside = {closePicture->x() - 13, closePicture->y() + 20};
    stage().tap(outside);
    EXPECT_FALSE(d->die);
    // Taken before closing, because afterwards the pop-up no longer gives access to its mask by
    // name.
    auto mask = d->mask;
    stage().tap(inside);
    EXPECT_TRUE(d->die);
    EXPECT_TRUE(d->isClosed());
    EXPECT_EQ(d->getChildByName("mask_1"), nullptr) << "the mask goes at once";
    EXPECT_TRUE(mask->isReleased());
    // The closed pop-up stays a child of the screen until this frame runs.
    stage().runFrames(1);
    EXPECT_EQ(screen()->getChildByName("ShowEquipInfoDialog"), nullptr) << "the screen drops it on its next pass";
    EXPECT_TRUE(d->isReleased());

    stage().tap({40, 880});
    EXPECT_EQ(fired, 1) << "with the pop-up gone the screen takes taps again";
    d->close();  // a late second close changes nothing
    EXPECT_TRUE(d->die);
}

TEST_F(ItemInfoDialogTest, TreasuresAndTheRaceBag) {
    struct Case {
        const char* code;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A treasure is introduced as such; the race bag's gain takes the next free place.
        {"RaceBag", {"橙色法宝", "金币收益增加"}},
        {"Crown", {"橙色法宝", "护甲+50%"}},
    };
    for (const auto& c : cases) {
        // Made without being shown, so no closing or frame is needed between the cases.
        auto d = ShowEquipInfoDialog::create(c.code);
        EXPECT_EQ(attributes(*d), c.lines) << c.code;
    }
    // With two lines of its own, the race bag's gain has no place left.
    auto bag = EquipData::equipBaseDatas->get("RaceBag");
    // The table hands out the shared record, so this change is seen by the next pop-up that is
    // created.
    bag->health = 50;
    bag->damage = 0.2;
    EXPECT_EQ(attributes(*ShowEquipInfoDialog::create("RaceBag")),
              (std::vector<std::string>{"橙色法宝", "生命+50", "攻击+20%"}));
    // A stat of zero gives no line, which frees the second place for the gold gain again.
    bag->damage = 0;
    EXPECT_EQ(attributes(*ShowEquipInfoDialog::create("RaceBag")),
              (std::vector<std::string>{"橙色法宝", "生命+50", "金币收益增加"}));
    // Two pop-ups from the loop and two from above. The number counts those ever created and does
    // not fall when one is destroyed, so mask names do not repeat.
    EXPECT_EQ(ShowEquipInfoDialog::dilogNum, 4);
    EXPECT_EQ(ShowEquipInfoDialog::create("Sword")->maskName, "mask_5");
}

TEST_F(ItemInfoDialogTest, TheBeadPopUp) {
    Misc::showVitInfo("Relics");
    auto d = popUp<ShowVitInfoDialog>("ShowEquipInfoDialog");
    ASSERT_NE(d, nullptr) << "the bead pop-up bears the equipment pop-up's name";
    EXPECT_EQ(d->maskName, "mask_1");
    EXPECT_EQ(ShowVitInfoDialog::dilogNum, 1);
    EXPECT_EQ(ShowEquipInfoDialog::dilogNum, 0) << "each kind counts its own";
    EXPECT_EQ(d->title->text(), "舍利子");
    // Found on the stage at 60 wide, its size in the hero atlas.
    EXPECT_FLOAT_EQ(stage().find("Relics")->width(), 60) << "a bead from the hero atlas";
    EXPECT_EQ(attributes(*d), (std::vector<std::string>{"进化材料"}));
    // The colour word comes from the bead's quality, 2, and is set in colour by markup inside the
    // text.
    EXPECT_EQ(d->descriptionField->text(), "英雄进化为<font color='#38ff38'>绿色</font>品质所需");
    EXPECT_EQ(d->wayField->text(), "舍利子的来历");
    ASSERT_NE(d->attbg, nullptr);
    stage().tapOn("2");
    EXPECT_TRUE(d->obtainWay->visible());

    // While it is open, neither another bead's nor an equipment pop-up is shown.
    Misc::showEquipInfo("Sword");
    Misc::showVitInfo("green_elixir");
    // The same object as before: both later calls were refused because its name was taken.
    EXPECT_EQ(screen()->getChildByName("ShowEquipInfoDialog"), d);
    EXPECT_EQ(stage().find("Sword"), nullptr);

    // An elixir is drawn from the equipment atlas.
    auto elixir = ShowVitInfoDialog::create("green_elixir");
    bool fromAction = false;
    // This pop-up is not on the stage, so stage().find cannot reach its pictures and the container
    // is searched directly.
    for (int i = 0; i < elixir->container->numChildren(); ++i) {
        auto image = std::dynamic_pointer_cast<engine::Image>(elixir->container->getChildAt(i));
        // 70 is the width in the action atlas; the hero atlas would give 66.
        if (image && image->name() == "green_elixir") fromAction = image->width() == 70;
    }
    EXPECT_TRUE(fromAction);
}

TEST_F(ItemInfoDialogTest, ResourcesBarriersAndMonsters) {
    Misc::showOtherInfo("Peento1");
    auto d = popUp<ShowOtherInfoDialog>("ShowOtherInfoDialog");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title->text(), "三千年蟠桃");
    // The large picture of the same name would be 176 wide.
    EXPECT_FLOAT_EQ(stage().find("Peento1")->width(), 92) << "the hero atlas's picture comes first";
    EXPECT_EQ(attributes(*d), (std::vector<std::string>{"可提供500点经验", "售价：3000金币"}));
    EXPECT_EQ(d->descriptionField->text(), "仙桃。");
    EXPECT_EQ(d->wayField->text(), "关卡中捕获");
    EXPECT_NE(d->getChildByName("2"), nullptr);
    // The equipment pop-up has a name of its own.
    Misc::showEquipInfo("Sword");
    EXPECT_NE(screen()->getChildByName("ShowEquipInfoDialog"), nullptr);

    // A barrier: the attribute page alone, the obstacle text both as attribute and as description.
    auto rock = ShowOtherInfoDialog::create("Rock");
    // A barrier has no second page, so the tab backgrounds, the obtain page and both hot spots are
    // absent. Code that works on any item pop-up has to allow for these being null.
    EXPECT_EQ(rock->attbg, nullptr);
    EXPECT_EQ(rock->waybg, nullptr);
    EXPECT_EQ(rock->obtainWay, nullptr);
    EXPECT_EQ(rock->getChildByName("1"), nullptr);
    EXPECT_EQ(rock->getChildByName("2"), nullptr);
    EXPECT_NE(rock->getChildByName("close"), nullptr);
    ASSERT_NE(rock->attDes, nullptr);
    EXPECT_TRUE(rock->attDes->visible());
    EXPECT_EQ(attributes(*rock), (std::vector<std::string>{"障碍物"}));
    // The record's own description, 石头。, is not used for a barrier.
    EXPECT_EQ(rock->descriptionField->text(), "障碍物");

    // A creature without a small picture takes its large one, shrunk into the head's place.
    auto moss = ShowOtherInfoDialog::create("Moss");
    std::shared_ptr<engine::DisplayObject> portrait;
    for (int i = 0; i < moss->container->numChildren(); ++i)
        if (moss->container->getChildAt(i)->name() == "Moss") portrait = moss->container->getChildAt(i);
    ASSERT_NE(portrait, nullptr);
    // Reduced from 176 to 92, the width of the small pictures in the hero atlas.
    EXPECT_FLOAT_EQ(portrait->width(), 92);

    // A fighting monster keeps both pages and reads as an obstacle.
    auto bear = ShowOtherInfoDialog::create("BlackBear");
    EXPECT_NE(bear->attbg, nullptr);
    // The row has neither experience nor a price, so the obstacle text is the only line.
    EXPECT_EQ(attributes(*bear), (std::vector<std::string>{"障碍物"}));
    EXPECT_EQ(bear->wayField->text(), "关卡中遇到");
}

TEST_F(ItemInfoDialogTest, ACodeWithoutARecordShowsTheFrameAndCloses) {
    // A pop-up to open and the name to find it under. The bead case looks for the equipment
    // pop-up's name, as the two kinds share it.
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"ShowEquipInfoDialog", [] { Misc::showEquipInfo("NoSuchThing"); }},
        {"ShowEquipInfoDialog", [] { Misc::showEquipInfo(""); }},
        {"ShowEquipInfoDialog", [] { Misc::showVitInfo("NoSuchBead"); }},
        {"ShowOtherInfoDialog", [] { Misc::showOtherInfo("peento1"); }},  // the table's codes begin in upper case
    };
    for (const auto& c : cases) {
        c.open();
        auto d = popUp(c.name);
        ASSERT_NE(d, nullptr) << c.name;
        // The mask's name is read from the pop-up because its number grows from case to case. The
        // tab spots 1 and 2 must be missing when there are no pages to switch.
        EXPECT_EQ(childNames(*d), (std::vector<std::string>{d->maskName, "close"}));
        // The mask, the frame, the title plate, the close picture: nothing else.
        std::vector<std::string> shown;
        for (int i = 0; i < d->container->numChildren(); ++i) shown.push_back(d->container->getChildAt(i)->name());
        // The unnamed entries are the mask's container at the bottom and the close button's touch
        // area on top.
        EXPECT_EQ(shown, (std::vector<std::string>{"", "bg_commombox", "bg_equipdetailtitle", "btn_close", ""}));
        EXPECT_EQ(d->attDes, nullptr);
        EXPECT_EQ(d->title, nullptr);
        stage().tapOn("close");
        EXPECT_TRUE(d->die);
        // The first three cases use one name, so each pop-up has to be gone before the next is
        // opened.
        stage().runFrames(1);
        EXPECT_EQ(screen()->getChildByName(c.name), nullptr);
    }

    // Before any table is loaded.
    EquipData::equipBaseDatas.reset();
    // An empty optional differs from an empty table: here there is no table to look in at all.
    VitData::baseVitDatas.reset();
    CharacterBaseData::monstersData.reset();
    // The bead pop-up is left out of this loop and checked through create below.
    for (auto* open : {&Misc::showEquipInfo, &Misc::showOtherInfo}) {
        (*open)("Sword");
        stage().tapOn("close");
        stage().runFrames(1);
    }
    EXPECT_EQ(ShowVitInfoDialog::create("Relics")->attDes, nullptr);
    // Each pop-up shown in this test has been closed and dropped again.
    EXPECT_EQ(screen()->childrens.size(), 0);
}

// The equipment pop-up in the game's built art, over a screen, for a person to look at
// (build/<kind>/screenshots/equip_info_dialog.png); the obtain page in equip_info_dialog_way.png.
TEST_F(ItemInfoDialogTest, ScreenshotOfTheEquipmentPopUp) {
    // Tests that need the built pictures are skipped, not failed, where these do not exist.
    if (!useBuiltArt()) GTEST_SKIP() << "no built art";
    // Drops the fixture's short list of texts before the game's own are loaded.
    LangManager::reset();
    ASSERT_TRUE(LangManager::init());
    EquipData::equipBaseDatas.reset();
    bool built = false;
    EquipData::initEquipBaseData([&] { built = true; });  // the embedded table
    // Checked straight after the call, so the callback has to run before initEquipBaseData
    // returns.
    ASSERT_TRUE(built);
    // Stops the test here if the record is missing, as its name is read through this pointer
    // further down.
    ASSERT_NE(Misc::getEquipBase("NineTooth"), nullptr);
    screen()->container->addChild(engine::Quad::create(640, 960, 0x24402c));
    for (int i = 0; i < 4; ++i) screen()->draw("btn_shop", "ui_1", true, 10 + i * 158, 860);

    Misc::showEquipInfo("NineTooth");
    stage().runFrames(1);
    auto d = popUp("ShowEquipInfoDialog");
    ASSERT_NE(d, nullptr);
    EXPECT_GT(d->bg->width(), 0);
    EXPECT_EQ(d->title->text(), Misc::getEquipBase("NineTooth")->cname);
    // These figures come from the embedded table and have to follow it when its record for
    // NineTooth changes.
    EXPECT_EQ(attributes(*d), (std::vector<std::string>{"紫色装备", "生命+0.05", "攻击+18%"}));

    // The pixel read below is at (20, 200), left of and above the frame. The ground's green is
    // 0x40 = 64, and black at alpha 0.3 leaves 64 * 0.7 = 44.8; the tolerance of 3 allows for
    // rounding.
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(stage().renderPixels(rgba, w, h));
    // The mask darkens the ground beside the frame.
    EXPECT_NEAR(testing_support::pixelAt(rgba, w, 20, 200).g, 0x40 * 0.7, 3);
    ASSERT_TRUE(stage().saveScreenshot("equip_info_dialog.png"));
    // Switches to the obtain page, so the second picture shows the other half of the pop-up.
    stage().tapOn("2");
    ASSERT_TRUE(stage().saveScreenshot("equip_info_dialog_way.png"));
}

// The bead and the creature pop-ups in the game's built art, from the embedded tables, for a person to
// look at (build/<kind>/screenshots/vit_info_dialog.png and other_info_dialog.png).
TEST_F(ItemInfoDialogTest, ScreenshotsOfTheBeadAndTheCreaturePopUps) {
    if (!useBuiltArt()) GTEST_SKIP() << "no built art";
    LangManager::reset();
    ASSERT_TRUE(LangManager::init());
    // The embedded table as the loading chain keeps it (the player's counts come from the server).
    VitData::baseVitDatas.emplace();
    // Fills the table record by record under each bead's code, the key the pop-up looks it up by.
    for (const auto& bead : VitData::records(TableRows::fromFile(DataAssets::VitXml)))
        VitData::baseVitDatas->put(bead->code, bead);
    ASSERT_TRUE(VitData::baseVitDatas->get("Relics"));
    // Both character tables are emptied first, so that the rows checked next come from
    // initCharacter and not from the fixture.
    CharacterBaseData::monstersData.reset();
    CharacterBaseData::herosData.reset();
    CharacterBaseData::initCharacter();
    // The table itself is tested before the lookup, because an optional without a value must not
    // be dereferenced.
    ASSERT_TRUE(CharacterBaseData::monstersData && CharacterBaseData::monstersData->get("Peento1"));
    screen()->container->addChild(engine::Quad::create(640, 960, 0x24402c));
    for (int i = 0; i < 4; ++i) screen()->draw("btn_shop", "ui_1", true, 10 + i * 158, 860);

    Misc::showVitInfo("Relics");
    stage().runFrames(1);
    auto bead = popUp<ShowVitInfoDialog>("ShowEquipInfoDialog");
    ASSERT_NE(bead, nullptr);
    // The expected title is read from the loaded table instead of being written out, so it follows
    // changes in the data.
    EXPECT_EQ(bead->title->text(), (*VitData::baseVitDatas->get("Relics")).cname);
    ASSERT_TRUE(stage().saveScreenshot("vit_info_dialog.png"));
    // Closed before the creature is shown, to keep the bead pop-up out of the second picture; the
    // frame after it makes the screen drop it.
    stage().tapOn("close");
    stage().runFrames(1);

    Misc::showOtherInfo("Peento1");
    stage().runFrames(1);
    auto creature = popUp<ShowOtherInfoDialog>("ShowOtherInfoDialog");
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->title->text(), CharacterBaseData::monstersData->get("Peento1")->cname);
    ASSERT_TRUE(stage().saveScreenshot("other_info_dialog.png"));
}

/*
 * Checks how Misc finds heroes and keeps the player's stock: bag equipment, hero fragments,
 * elixirs and evolution items, along with a few name, icon, row background and type helpers. The
 * stock lives in static lists of UserData, VitData and MterialData; a test fills them, calls Misc
 * and reads them back. The adding functions share a pattern: a code already held has its count
 * raised, and a new code gets a fresh entry, often filled from a base table. The tests pin down
 * where they differ, such as when the count passed in is ignored, or what a missing table row
 * does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipModel.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Quad.h"
#include "manager/R.h"
#include "support/UiTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Monster.h"
#include "ui/equip/EquipBase.h"

namespace {

class MiscRosterTest : public testing_support::UiTestEnv {
protected:
    static std::shared_ptr<Hero> hero(int id, std::string code = "") {
        auto h = std::make_shared<Hero>();
        h->id = id;
        h->code = std::move(code);
        return h;
    }

    // Equipment records (and so factory tokens) for these codes, each of its own slot kind.
    static void equipmentTable(const std::vector<std::string>& codes) {
        // Starts a new table, so records from an earlier call do not remain.
        EquipData::equipBaseDatas.emplace();
        int type = 1;
        for (const auto& code : codes) {
            auto m = std::make_shared<EquipModel>();
            m->code = code;
            // The suffix makes the table's name differ from the code. An entry called "Fan名" can
            // then only have got its name from this table.
            m->name = m->cname = code + "名";
            m->equip_type = type++;
            m->level_type = 2;
            EquipData::equipBaseDatas->put(code, m);
        }
    }

    // Sets the three fields directly without asking the equipment table, so a test can pass an id
    // or count that Misc is expected to replace or ignore.
    static std::shared_ptr<EquipBase> bagItem(const std::string& code, int id, int count) {
        auto item = std::make_shared<EquipBase>();
        item->code = code;
        item->id = id;
        item->count = count;
        return item;
    }

    // The bag as (code, id, count), in bag order.
    static std::vector<std::tuple<std::string, int, int>> bag() {
        std::vector<std::tuple<std::string, int, int>> out;
        // A bag that is not loaded reads the same as an empty one, so a test that cares about the
        // difference has to look at userEquip itself.
        if (UserData::userEquip)
            for (const auto& item : *UserData::userEquip) out.emplace_back(item->code, item->id, item->count);
        return out;
    }

    static std::shared_ptr<FragmentModel> fragment(int id, std::string code, int count) {
        auto f = std::make_shared<FragmentModel>();
        f->id = id;
        f->code = std::move(code);
        f->count = count;
        return f;
    }

    static std::shared_ptr<BuddhaBeads> bead(std::string code, int levelType, int count = 0) {
        auto b = std::make_shared<BuddhaBeads>();
        b->code = std::move(code);
        b->level_type = levelType;
        b->count = count;
        return b;
    }

    // A hero whose equipArr holds these codes ("" for an empty slot).
    static std::shared_ptr<Hero> dressed(const std::vector<std::string>& codes) {
        // Writes equipArr directly and leaves the separate slot members such as equipHat empty.
        // The index is not checked, so codes must not be longer than equipArr.
        auto h = hero(1);
        for (size_t i = 0; i < codes.size(); ++i) {
            if (codes[i].empty()) continue;
            auto piece = std::make_shared<EquipModel>();
            piece->code = codes[i];
            h->equipArr[i] = piece;
        }
        return h;
    }
};

}  // namespace

TEST_F(MiscRosterTest, TheSelectedHeroComesFromTheListOfTheWindow) {
    EXPECT_EQ(Misc::gethero(), nullptr) << "no list loaded";

    // The lists share the id 5 under different codes, so the code of the result tells which list
    // was searched. The roster even holds two heroes with that id, to show that the first is
    // taken.
    UserData::buyHeroData.emplace(std::vector{hero(4), hero(5, "Fox")});
    UserData::hireHeroData.emplace(std::vector{hero(5, "Pigsy")});
    UserData::heroDatas.emplace(std::vector{hero(5, "SonGoku"), hero(5, "Second")});
    UserData::pubDatas.emplace(std::vector{hero(2, "Fox"), hero(5, "TangMonk"), hero(9, "Erlang")});
    // In the fragment window the selected id names a fragment, and the fragment's code then names
    // the hero. Id 5 leads to "Erlang", whose only hero here has the id 9 in pubDatas, so a direct
    // search by id 5 would return a different hero.
    UserData::FragmentDatasArr.emplace(std::vector{fragment(3, "Pigsy", 1), fragment(5, "Erlang", 20)});
    UserData::currentSelect_HeroId = 5;

    struct Case {
        int state;
        const char* code;
    };
    const Case cases[] = {
        {R::WINDOW_STATUS_BUYHERO, "Fox"},
        {R::WINDOW_STATUS_HIREHERO, "Pigsy"},
        {R::WINDOW_STATUS_SYNTHETISEFRAGMENT, "Erlang"},  // the fragment with id 5 is Erlang's
        {R::WINDOW_STATUS_PUB, "TangMonk"},
        {R::WINDOW_STATUS_PICTURE_HERO, "TangMonk"},
        {R::WINDOW_STATUS_HEROHOME, "SonGoku"},  // the first of that id
        {R::WINDOW_STATUS_UpGrade, "SonGoku"},
    };
    for (const auto& c : cases) {
        // The lookup takes no arguments: the window status picks the list and currentSelect_HeroId
        // picks the entry, so both must be set before the call.
        MainData::setWStatus(c.state);
        const auto found = Misc::gethero();
        ASSERT_TRUE(found) << c.state;
        EXPECT_EQ(found->code, c.code) << c.state;
    }

    // The fragment window without a template of the fragment's hero, or without the fragment.
    MainData::setWStatus(R::WINDOW_STATUS_SYNTHETISEFRAGMENT);
    // Index 1 is the fragment with the selected id 5. With this code the fragment is still found,
    // but no hero matches it; the id 7 further down fails one step earlier, at the fragment
    // itself.
    UserData::FragmentDatasArr->at(1)->code = "Nobody";
    EXPECT_EQ(Misc::gethero(), nullptr);
    UserData::currentSelect_HeroId = 7;
    EXPECT_EQ(Misc::gethero(), nullptr);

    // Only the roster is dropped. The other lists stay loaded, so the last lines show that the
    // lookups do not depend on one another.
    UserData::heroDatas.reset();
    EXPECT_EQ(Misc::getHeroCamp(5), nullptr) << "the roster is not loaded";
    EXPECT_EQ(Misc::getHeroByBuyHero(6), nullptr);
    EXPECT_EQ(Misc::getpub(9)->code, "Erlang");
}

TEST_F(MiscRosterTest, AHeroWearsSomethingWhenAnEntryHasACode) {
    // No codes at all leaves the slots of equipArr null, which counts as wearing nothing.
    EXPECT_FALSE(Misc::heroHaveEquip(*dressed({})));
    auto nameless = dressed({});
    nameless->equipArr[3] = std::make_shared<EquipModel>();
    EXPECT_FALSE(Misc::heroHaveEquip(*nameless)) << "an entry without a code";
    EXPECT_TRUE(Misc::heroHaveEquip(*dressed({"", "", "", "", "", "Shoe"})));
    // The slots themselves do not count until setHeroEquipArr has listed them.
    auto unlisted = hero(1);
    // The hat sits in its slot member only, and the check reads equipArr. Code that changes a slot
    // has to call setHeroEquipArr before asking, or it gets the old answer.
    unlisted->equipHat = std::make_shared<EquipModel>();
    unlisted->equipHat->code = "Hat";
    EXPECT_FALSE(Misc::heroHaveEquip(*unlisted));
    Misc::setHeroEquipArr(*unlisted);
    EXPECT_TRUE(Misc::heroHaveEquip(*unlisted));
}

TEST_F(MiscRosterTest, BagCountsAndIds) {
    EXPECT_EQ(Misc::getEquipNum(), 0) << "not loaded";
    EXPECT_EQ(Misc::createEquipId(), 1);
    UserData::userEquip.emplace();
    EXPECT_EQ(Misc::createEquipId(), 1) << "an empty bag";
    UserData::userEquip->push_back(bagItem("Sword", 3, 2));
    UserData::userEquip->push_back(bagItem("Bar", 7, 5));
    // The next id is one above 7, the highest id and also the last one in the bag. Without a bag,
    // or with an empty one, numbering starts at 1.
    EXPECT_EQ(Misc::createEquipId(), 8);
    // Adds up the counts, 2 + 5, and not the number of entries.
    EXPECT_EQ(Misc::getEquipNum(), 7);

    equipmentTable({"Sword", "Bar", "Fan"});
    // Sword goes from 2 to 3. Bar goes from 5 to 4 and then to 3, because a delta of 3 is not read
    // as an amount.
    Misc::setEquipNum("Sword", 1);
    Misc::setEquipNum("Bar", -1);
    Misc::setEquipNum("Bar", 3);  // any delta but 1 takes one off
    EXPECT_EQ(bag(), (std::vector<std::tuple<std::string, int, int>>{{"Sword", 3, 3}, {"Bar", 7, 3}}));

    // A code the bag lacks gets an entry of one piece, whatever the delta.
    Misc::setEquipNum("Fan", -1);
    ASSERT_EQ(UserData::userEquip->size(), 3u);
    const auto fan = UserData::userEquip->back();
    EXPECT_EQ(fan->code, "Fan");
    // The new entry takes the next free id after 7.
    EXPECT_EQ(fan->id, 8);
    EXPECT_EQ(fan->count, 1);
    EXPECT_EQ(fan->cname, "Fan名") << "filled from the equipment table";

    // A code the equipment table lacks changes nothing and says which code it was.
    testing::internal::CaptureStderr();
    Misc::setEquipNum("Nothing", -1);
    EXPECT_EQ(Misc::createUserEquip("Sword2"), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(UserData::userEquip->size(), 3u);
    EXPECT_NE(log.find("Nothing"), std::string::npos) << log;
    EXPECT_NE(log.find("Sword2"), std::string::npos) << log;
}

TEST_F(MiscRosterTest, FilingAnItemIntoTheBag) {
    equipmentTable({"Sword", "Bar"});
    // The bag is made when absent.
    Misc::putEquip(bagItem("Sword", 0, 1));
    // An item with its own count of 3 raises its code's entry by one only.
    Misc::putEquip(bagItem("Sword", 0, 3));
    // A new code joins with the next id and keeps its own count.
    Misc::putEquip(bagItem("Bar", 40, 2));
    // A null item is ignored, and the comparison that follows still finds two entries.
    Misc::putEquip(nullptr);
    // The ids the items brought along are not kept: Sword's 0 became 1 and Bar's 40 became 2.
    // Sword stands at 2 because its first piece was filed and the second call added one.
    EXPECT_EQ(bag(), (std::vector<std::tuple<std::string, int, int>>{{"Sword", 1, 2}, {"Bar", 2, 2}}));

    // Unlike putEquip, this call does not look for an entry with the same code. The bag now holds
    // Sword twice, with the ids 1 and 3.
    const auto made = Misc::createUserEquip("Sword");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->id, 3);
    EXPECT_EQ(made->count, 1);
    EXPECT_EQ(UserData::userEquip->back(), made) << "appended even beside an entry of the code";
}

TEST_F(MiscRosterTest, DressingMovesBagCounts) {
    equipmentTable({"A", "B", "C", "D", "E"});
    UserData::userEquip.emplace(std::vector{bagItem("A", 1, 1), bagItem("B", 2, 2), bagItem("C", 3, 1),
                                            bagItem("D", 4, 1), bagItem("E", 5, 4)});
    // Slot 0: A off, nothing on. Slot 1: nothing worn, B on. Slot 2: C off, D on. Slot 3: E stays.
    const auto worn = dressed({"A", "", "C", "E"});
    // The first argument lists the codes to be worn, slot by slot, and the hero still wears the
    // old ones. A piece taken off goes back to the bag and a piece put on leaves it, so this must
    // run before the hero's slots are changed, or there is no difference left to book.
    Misc::changeEquipNum({"", "B", "D", "E", "", ""}, *worn);
    // A rises from 1 to 2, B falls from 2 to 1, C rises from 1 to 2 and D falls from 1 to 0. D's
    // entry stays in the bag with a count of 0 instead of being removed.
    EXPECT_EQ(bag(), (std::vector<std::tuple<std::string, int, int>>{
                         {"A", 1, 2}, {"B", 2, 1}, {"C", 3, 2}, {"D", 4, 0}, {"E", 5, 4}}));

    // Nothing changed, nothing moves.
    const auto before = bag();
    Misc::changeEquipNum({"", "B", "D", "E", "", ""}, *dressed({"", "B", "D", "E"}));
    EXPECT_EQ(bag(), before);
}

TEST_F(MiscRosterTest, FragmentsOfAHeroAndTheUniversalOne) {
    MterialData::heroMaterialBaseDatas.emplace();
    // This row acts as a template: a new Fox fragment copies its cost and total, while the count
    // comes from the call.
    auto foxRow = fragment(18, "Fox", 0);
    foxRow->cost = 8000;
    foxRow->total = 50;
    MterialData::heroMaterialBaseDatas->put("Fox", foxRow);
    // The universal fragment is kept in a variable of its own and not in the hero list, so adding
    // 2 to its 3 must leave that list alone.
    MterialData::omnipotentMaterial = fragment(0, "Omnipotent", 3);
    UserData::FragmentDatasArr.emplace(std::vector{fragment(4, "Pigsy", 10), fragment(9, "Erlang", 1)});

    Misc::addHeroMeterial("Omnipotent", 2);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 5);
    EXPECT_EQ(UserData::FragmentDatasArr->size(), 2u) << "the list stays as it was";

    Misc::addHeroMeterial("Pigsy", 1);
    EXPECT_EQ(UserData::FragmentDatasArr->at(0)->count, 11);

    // One above 9, the highest id in the list. Asking for an id reserves nothing, so the Fox
    // fragment added next receives the same 10.
    EXPECT_EQ(Misc::createMeterialId(), 10);
    Misc::addHeroMeterial("Fox", 3);
    // A hero without a table row still gets an entry, with cost and total left at 0. Equipment
    // behaves differently: there a missing row stops the entry from being made.
    Misc::addHeroMeterial("Gnome", 1);
    ASSERT_EQ(UserData::FragmentDatasArr->size(), 4u);
    const auto fox = UserData::FragmentDatasArr->at(2);
    EXPECT_EQ(fox->code, "Fox");
    EXPECT_EQ(fox->id, 10);
    EXPECT_EQ(fox->count, 3);
    EXPECT_EQ(fox->cost, 8000);
    EXPECT_EQ(fox->total, 50);
    const auto gnome = UserData::FragmentDatasArr->at(3);
    EXPECT_EQ(gnome->id, 11);
    EXPECT_EQ(gnome->cost, 0) << "no table row";

    // No fragments yet: the list is made, and the first id is 1.
    UserData::FragmentDatasArr.reset();
    // With both the universal fragment and the list gone, the next calls have to create what they
    // need.
    MterialData::omnipotentMaterial.reset();
    EXPECT_EQ(Misc::createMeterialId(), 1);
    Misc::addHeroMeterial("Omnipotent", 2);
    ASSERT_TRUE(MterialData::omnipotentMaterial);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 2);
    EXPECT_EQ(MterialData::omnipotentMaterial->code, "Omnipotent");
    ASSERT_TRUE(UserData::FragmentDatasArr);
    // Adding the universal fragment also creates the hero list, but puts nothing in it.
    EXPECT_TRUE(UserData::FragmentDatasArr->empty());
}

TEST_F(MiscRosterTest, ElixirsAndStoveProducts) {
    VitData::baseVitDatas.emplace();
    // The table is keyed by the bead's own code. Only two elixirs and Agate are listed, which
    // leaves purple_elixir free to serve as the unknown code below.
    for (auto b : {bead("green_elixir", 2), bead("blue_elixir", 3, 0), bead("Agate", 2)})
        VitData::baseVitDatas->put(b->code, b);
    const auto agate = VitData::baseVitDatas->get("Agate");
    agate->count = 2;
    // The owned list holds the very object from the table, not a copy. A count raised through the
    // list can therefore be read through agate.
    VitData::userVit.emplace(std::vector{agate});

    // An item already owned gets the amount added: 2 + 3 = 5.
    Misc::addElixir("Agate", 3);
    EXPECT_EQ(agate->count, 5);
    // Without an amount one piece is added. The code is not owned yet, so it joins the end of the
    // list with a count of 1.
    Misc::addElixir("blue_elixir");
    Misc::addFurnaceElixir("green_elixir", 2);
    std::vector<std::pair<std::string, int>> owned;
    for (const auto& b : *VitData::userVit) owned.emplace_back(b->code, b->count);
    EXPECT_EQ(owned, (std::vector<std::pair<std::string, int>>{{"Agate", 5}, {"blue_elixir", 1}, {"green_elixir", 2}}));

    // A code the item table lacks changes nothing and says which code it was.
    testing::internal::CaptureStderr();
    Misc::addElixir("purple_elixir", 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("purple_elixir"), std::string::npos);
    EXPECT_EQ(VitData::userVit->size(), 3u);

    // The warehouse's peach goes to the warehouse, the evolution items stay.
    UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
    // The peach has its own counter in the warehouse model. It goes from 1 to 3, and the owned
    // list must not grow.
    UserData::userWarehouseDatas->peento3 = 1;
    Misc::addFurnaceElixir("peento3", 2);
    EXPECT_EQ(UserData::userWarehouseDatas->peento3, 3);
    EXPECT_EQ(VitData::userVit->size(), 3u);
}

TEST_F(MiscRosterTest, EvolutionItemsFiledByQuality) {
    auto item = [](const char* json) { return engine::Json::parse(json); };
    Misc::putVit(item(R"({"code": "Relics", "cname": "舍利子", "count": 2, "use_count": 0, "level_type": 2})"));
    // The count of 9 and the use count of 1 are there to be ignored: the entry for the code exists
    // already, so its count goes from 2 to 3 and not to 11.
    Misc::putVit(item(R"({"code": "Relics", "cname": "舍利子", "count": 9, "use_count": 1, "level_type": 2})"));
    // Numbers sent as text are converted, the quality included; otherwise this item would not
    // reach the blue list with a count of 4.
    Misc::putVit(item(R"({"code": "Replete", "cname": "念心珠", "count": "4", "use_count": "2", "level_type": "3"})"));
    // An item without a name or use count is still filed. The quality chooses the list: 2 goes to
    // green, 3 to blue, and both 4 and 5 end up in purple.
    Misc::putVit(item(R"({"code": "Dharma", "count": 1, "level_type": 4})"));
    Misc::putVit(item(R"({"code": "orange_elixir", "count": 1, "level_type": 5})"));
    Misc::putVit(item(R"("Relics")"));  // not an item at all

    ASSERT_EQ(UserData::greenBuddhaBeads.size(), 1u);
    const auto relics = UserData::greenBuddhaBeads[0];
    EXPECT_EQ(relics->count, 3) << "a second one adds one, whatever its own count";
    EXPECT_EQ(relics->use_count, 1) << "a use count of 0 becomes 1";
    EXPECT_EQ(relics->cname, "舍利子");
    EXPECT_EQ(relics->level_type, 2);

    ASSERT_EQ(UserData::blueBuddhaBeads.size(), 1u);
    EXPECT_EQ(UserData::blueBuddhaBeads[0]->count, 4);
    EXPECT_EQ(UserData::blueBuddhaBeads[0]->use_count, 2);

    std::vector<std::string> purple;
    for (const auto& b : UserData::purpleBuddhaBeads) purple.push_back(b->code);
    EXPECT_EQ(purple, (std::vector<std::string>{"Dharma", "orange_elixir"})) << "every other quality";
}

TEST_F(MiscRosterTest, NamesAndIcons) {
    // The first character is raised and the rest is lowered. A leading digit or Chinese character
    // has no upper case and stays, but the letters after it are still lowered, so "蟠Tao" becomes
    // "蟠tao".
    const std::pair<const char*, const char*> spellings[] = {
        {"PEENTO1", "Peento1"}, {"peento1", "Peento1"}, {"pHOENIX3", "Phoenix3"}, {"", ""}, {"x", "X"},
        {"1ab", "1ab"},         {"蟠Tao", "蟠tao"},
    };
    for (const auto& [text, spelled] : spellings) EXPECT_EQ(Misc::toUpperCases(text), spelled) << text;

    EXPECT_EQ(Misc::getStoveMaterialName("peento1"), "") << "no monster table";
    CharacterBaseData::monstersData.emplace();
    auto peach = std::make_shared<Monster>();
    peach->cname = "千年蟠桃";
    // Stored under the capitalised spelling. The lookup converts the code first, so "peento1" and
    // "PEENTO1" both reach this entry.
    CharacterBaseData::monstersData->put("Peento1", peach);
    EXPECT_EQ(Misc::getStoveMaterialName("peento1"), "千年蟠桃");
    EXPECT_EQ(Misc::getStoveMaterialName("PEENTO1"), "千年蟠桃");
    EXPECT_EQ(Misc::getStoveMaterialName("phoenix1"), "");

    // Not every numbered peach or phoenix has its own icon: peento2 and phoenix2 fall back to the
    // gift icon, just like an unknown or empty kind.
    const std::pair<const char*, const char*> prizes[] = {
        {"money", "icon_moneybig"}, {"gold", "icon_goldbig"}, {"energy", "bg_hp"}, {"peento1", "Peento1"},
        {"peento3", "Peento3"},     {"phoenix1", "Phoenix1"}, {"peento2", "礼包"},  {"phoenix2", "礼包"},
        {"gift", "礼包"},            {"", "礼包"},
    };
    for (const auto& [kind, icon] : prizes) EXPECT_EQ(Misc::getPrizeName(kind), icon) << kind;
}

TEST_F(MiscRosterTest, ARowsBackgroundMarksWhetherItCanBePicked) {
    // The background picture comes from this atlas, so it must be installed before getImage and
    // change are called. The width of 552 is checked again on the replacement.
    installAtlas(std::string(R::ATLAS_UI_1), {{std::string(R::UI_BG_BTN_INFOBOX), 552, 96}});
    auto row = engine::Sprite::create();
    auto old = Misc::getImage(R::UI_BG_BTN_INFOBOX, R::ATLAS_UI_1, true);
    // The name "bg_" plus the row's id is how the old background is found. With a different name
    // it would stay in the row beside the new one.
    old->setName("bg_12");
    row->addChild(old);
    auto label = engine::Quad::create(10, 10, 0xFFFFFF);
    row->addChild(label);

    // A state of -1 marks a row that cannot be picked. The background is replaced by a new image
    // at the same depth, which keeps the label drawn above it.
    Misc::change(row, -1, "12");
    ASSERT_EQ(row->numChildren(), 2);
    const auto dark = std::dynamic_pointer_cast<engine::Image>(row->getChildAt(0));
    ASSERT_TRUE(dark);
    EXPECT_NE(dark, old);
    EXPECT_EQ(dark->name(), "bg_12");
    EXPECT_TRUE(dark->touchable());
    EXPECT_EQ(dark->width(), 552);
    const auto filter = std::dynamic_pointer_cast<engine::ColorMatrixFilter>(dark->filter());
    ASSERT_TRUE(filter);
    // Entry 4 is the fifth value of the matrix's first row, the constant added to red. It is on a
    // scale of 0 to 255, so a brightness of -0.2 becomes -51.
    EXPECT_FLOAT_EQ(filter->entry(4), -0.2f * 255) << "brightness lowered by 0.2";
    EXPECT_EQ(old->parent(), nullptr) << "the old background is gone";
    EXPECT_EQ(row->getChildAt(1), label);

    Misc::change(row, 1, "12");
    ASSERT_EQ(row->numChildren(), 2);
    // The background is rebuilt again instead of having its filter removed, so a pointer to the
    // earlier image is stale after the call.
    EXPECT_NE(row->getChildAt(0), dark);
    EXPECT_EQ(row->getChildAt(0)->filter(), nullptr) << "a row that can be picked keeps its light";

    // A row without a background gets one.
    auto bare = engine::Sprite::create();
    Misc::change(bare, 0, "3");
    ASSERT_EQ(bare->numChildren(), 1);
    EXPECT_EQ(bare->getChildAt(0)->name(), "bg_3");
    // A null row is accepted and nothing happens.
    Misc::change(nullptr, 1, "3");
}

TEST_F(MiscRosterTest, TypeTests) {
    const auto h = hero(1);
    // Declared as the base type, so the first check has to look at the object behind the pointer
    // and not at the pointer's declared type.
    const std::shared_ptr<Character> asUnit = h;
    const auto monster = std::make_shared<Monster>();
    EXPECT_TRUE(Misc::isType<Hero>(asUnit));
    EXPECT_TRUE(Misc::isType<Character>(h));
    EXPECT_FALSE(Misc::isType<Hero>(std::shared_ptr<Character>(monster)));
    EXPECT_TRUE(Misc::isType<Dynamic>(monster));
    // A null pointer is not a Hero, so a positive answer also means that there is an object.
    EXPECT_FALSE(Misc::isType<Hero>(std::shared_ptr<Character>()));
    EXPECT_TRUE(Misc::isType<Dynamic>(std::shared_ptr<Character>())) << "any type, even none";

    const FragmentModel plain;
    // Plain pointers to const objects work as well as shared ones, and an unrelated type gives
    // false.
    EXPECT_TRUE(Misc::isType<FragmentModel>(&plain));
    EXPECT_FALSE(Misc::isType<EquipModel>(&plain));
}

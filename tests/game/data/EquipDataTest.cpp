/*
 * Checks how the equipment table and the fragment table are built, and how the player's own
 * equipment and fragments are read from server answers. A test may first swap in small embedded
 * tables; it then starts a load, answers the recorded request by hand and inspects the static
 * lists in UserData. The equipment table is built before the player's rows are answered, because
 * those rows take their name, quality and price from the record with the same code. One shared
 * callback counts finished loads, so an unchanged count means the load failed or is still waiting.
 */
#include "data/EquipData.h"

#include <gtest/gtest.h>

#include "data/EquipMaterialData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "manager/DataAssets.h"
#include "support/RequestTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/equip/EquipBase.h"

namespace {

using testing_support::recordsXml;
using testing_support::ScopedAssets;
using testing_support::tableRow;

// Sale and cost follow from the quality, so quality 4 gives 40 and 400. The target is the code of
// the next item in the chain, and an empty one ends it.
engine::Json item(const char* code, int quality, const char* target, int slot = 1) {
    return tableRow({{"code", code}, {"name", code}, {"level_type", quality}, {"target_code", target},
                     {"equip_type", slot}, {"sale", 10 * quality}, {"cost", 100 * quality}});
}

// Keeps the list's order, so one comparison covers both which records are present and how they are
// sorted.
std::vector<std::string> codesOf(const std::vector<std::shared_ptr<EquipModel>>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m->code);
    return out;
}

class EquipDataTest : public testing_support::RequestTestEnv {
protected:
    // The replaced tables go first, while the base environment they were laid over still stands.
    void TearDown() override {
        assets_.reset();
        RequestTestEnv::TearDown();
    }
    // Has to run before initEquipBaseData, since a table that is already built is not read again.
    // The single fragment row, code A with a total of 30, is there for the fragment test.
    void useTable(const std::vector<engine::Json>& rows) {
        assets_ = std::make_unique<ScopedAssets>(std::map<std::string, std::string>{
            {std::string(DataAssets::EquipXml), recordsXml(rows)},
            {std::string(DataAssets::Equip_material),
             recordsXml({tableRow({{"id", 1}, {"code", "A"}, {"cost", 1000000}, {"total", 30}})})}});
    }
    std::shared_ptr<EquipModel> record(const char* code) { return EquipData::equipBaseDatas->get(code); }

    int calls = 0;
    // Captures the fixture, so handing it to several loads still raises the one counter.
    std::function<void()> count = [this] { ++calls; };
    std::unique_ptr<ScopedAssets> assets_;
};

// Runs without useTable, so the numbers below pin the content of the embedded table itself. With
// the server copy not switched on, building it sends no request and calls back at once.
TEST_F(EquipDataTest, TheGamesTableReadsFractionsAndAmounts) {
    EquipData::initEquipBaseData(count);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(http().requests().empty());
    auto bar = record("Bar");
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->exp, 0.2);
    EXPECT_DOUBLE_EQ(bar->damage, 1000);
    EXPECT_EQ(bar->cname, bar->name);
    EXPECT_DOUBLE_EQ(record("PurpleXia")->damage, 0.25);
    EXPECT_EQ(UserData::systemEquip->size(), 52u);
}

TEST_F(EquipDataTest, ChainsAreNumberedFromTheirFirstQualityAndComeFirst) {
    // The rows are shuffled on purpose: the numbering has to follow A to B to C to D through the
    // target codes, not the row order.
    useTable({item("D", 4, ""), item("E", 1, "", 2), item("C", 3, "D"), item("B", 2, "C"), item("A", 1, "B"),
              item("T", 6, "", 6)});
    EquipData::initEquipBaseData(count);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(record("A")->index, 1);
    EXPECT_EQ(record("B")->index, 2);
    EXPECT_EQ(record("C")->index, 3);
    EXPECT_EQ(record("D")->index, 4);
    // E has quality 1 but neither names a target nor is one, so it belongs to no chain and gets
    // 1000, which sorts it behind the numbered records.
    EXPECT_EQ(record("E")->index, 1000);
    EXPECT_EQ(record("T")->index, 1000);
    const auto order = codesOf(*UserData::systemEquip);
    // Only the first four are compared, because E and T share the index 1000.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(EquipDataTest, ALoopOrAnUnknownTargetEndsTheChain) {
    useTable({item("F", 1, "G"), item("G", 2, "F"), item("H", 1, "Nowhere"), item("I", 1, "J", 2), item("J", 2, "")});
    EquipData::initEquipBaseData(count);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(record("F")->index, 1);
    EXPECT_EQ(record("G")->index, 2);
    EXPECT_EQ(record("H")->index, 3);
    EXPECT_EQ(record("I")->index, 4);
    EXPECT_EQ(record("J")->index, 5);
}

TEST_F(EquipDataTest, ABuiltTableIsNotBuiltAgain) {
    useTable({item("A", 1, "")});
    EquipData::initEquipBaseData(count);
    // The source changes to Z after the build, so finding A afterwards proves that the second call
    // used the finished table. That call still runs its callback.
    assets_->write(std::string(DataAssets::EquipXml), recordsXml({item("Z", 1, "")}));
    EquipData::initEquipBaseData(count);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(codesOf(*UserData::systemEquip), (std::vector<std::string>{"A"}));
    // The re-sign-in reset keeps the table.
    EquipData::resetting();
    EquipData::initEquipBaseData(count);
    EXPECT_EQ(codesOf(*UserData::systemEquip), (std::vector<std::string>{"A"}));
}

// With sysEquips set the table is requested from the server. A failed request calls nobody back
// and leaves the table unbuilt, while an answer without a usable list falls back to the embedded
// table, here the single item A.
TEST_F(EquipDataTest, TheServerCopyAndItsFallback) {
    useTable({item("A", 1, "")});
    SystemData::sysEquips = true;
    EquipData::initEquipBaseData(count);
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(pathOf(*http().last()), "system");
    EXPECT_EQ(lastParams()["type"], "equip");
    failLast(engine::HttpOutcome::IoError);
    EXPECT_EQ(calls, 0);

    EquipData::initEquipBaseData(count);
    ASSERT_EQ(http().requests().size(), 2u) << "a failed build is asked for again";
    // Numbers arrive both as text and as plain numbers, and both forms have to be read. S1 names
    // S2 as its target, so they are numbered 1 and 2.
    answer(R"({"ret":0,"item":[{"code":"S1","level_type":"1","target_code":"S2","p":"0.18"},{"code":"S2","level_type":2}]})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(codesOf(*UserData::systemEquip), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_DOUBLE_EQ(record("S1")->p, 0.18);
    EXPECT_EQ(record("S2")->index, 2);

    // Unlike resetting, reset discards the built table, so the next call builds it anew.
    EquipData::reset();
    EquipData::initEquipBaseData(count);
    answer(R"({"ret":0,"item":"broken"})");
    EXPECT_EQ(codesOf(*UserData::systemEquip), (std::vector<std::string>{"A"})) << "the embedded table stands in";
}

TEST_F(EquipDataTest, ThePlayersEquipmentBecomesTokens) {
    EquipData::initEquipBaseData(count);
    EquipData::getUserEquipDatas(count);
    EXPECT_EQ(lastParams()["action"], "equip");
    // The rows come as members of an object, next to a "ret" that is no row. Pick is dropped for
    // its count of 0 and NoSuchItem for having no table record, which leaves Bar and Crown.
    answer(R"({"ret":0,"item":{"ret":0,"a":{"id":11,"code":"Bar","count":"2"},"b":{"id":12,"code":"Pick","count":0},
               "c":{"id":13,"code":"NoSuchItem","count":1},"d":{"id":14,"code":"Crown","count":1}}})");
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(UserData::userEquip);
    ASSERT_EQ(UserData::userEquip->size(), 2u);
    const EquipBase& bar = *(*UserData::userEquip)[0];
    EXPECT_EQ(bar.code, "Bar");
    EXPECT_EQ(bar.id, 11);
    EXPECT_EQ(bar.count, 2);
    // Id and count come from the answer, the remaining values from the table record.
    EXPECT_EQ(bar.cname, record("Bar")->name);
    EXPECT_EQ(bar.level_type, 4);
    EXPECT_EQ(bar.equip_type, 1);
    EXPECT_EQ(bar.sale, record("Bar")->sale);
    EXPECT_EQ((*UserData::userEquip)[1]->code, "Crown");

    // An answer without a list is an empty list, and the caller still hears of it.
    EquipData::getUserEquipDatas(count);
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(UserData::userEquip);
    EXPECT_TRUE(UserData::userEquip->empty());

    EquipData::getUserEquipDatas(count);
    answer(R"({"ret":110,"msg":"no_data"})");
    EXPECT_EQ(calls, 3) << "a failed answer calls back nobody";

    // The player's list belongs to one sign-in and is dropped here, while the equipment table
    // outlives the same call.
    EquipData::resetting();
    EXPECT_FALSE(UserData::userEquip);
}

TEST_F(EquipDataTest, FragmentsAreFetchedOncePerSignInAndMostOwnedFirst) {
    useTable({item("A", 1, "")});
    EquipMaterialData::getUserEquipMaterial(count);
    // The fragment table is already built at this point, before the request has been answered.
    ASSERT_EQ(EquipMaterialData::equipMaterialBaseDataArr.size(), 1u);
    EXPECT_EQ(EquipMaterialData::equipMaterialBaseDatas->get("A")->total, 30);
    EXPECT_EQ(lastParams()["action"], "equip_material");
    // B has no row in the fragment table and is kept all the same, unlike unknown equipment. Its
    // 12 pieces put it ahead of A with 7.
    answer(R"({"ret":0,"item":{"ret":0,"x":{"id":"1","code":"A","count":"7","total":"30","cost":1000000,"level_type":1,"equip_type":1},
               "y":{"id":2,"code":"B","count":12}}})");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(UserData::equipMaterialArr->size(), 2u);
    EXPECT_EQ((*UserData::equipMaterialArr)[0]->code, "B");
    EXPECT_EQ((*UserData::equipMaterialArr)[1]->count, 7);
    EXPECT_EQ((*UserData::equipMaterialArr)[1]->total, 30);

    EquipMaterialData::getUserEquipMaterial(count);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(http().requests().size(), 1u);

    // Emptying the source shows which part is renewed: after resetting the player's fragments are
    // requested again, but the table keeps its one row.
    assets_->write(std::string(DataAssets::Equip_material), recordsXml({}));
    EquipMaterialData::resetting();
    EquipMaterialData::getUserEquipMaterial(count);
    EXPECT_EQ(http().requests().size(), 2u);
    EXPECT_EQ(EquipMaterialData::equipMaterialBaseDataArr.size(), 1u) << "the table is built once";
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(UserData::equipMaterialArr->empty());
}

}  // namespace

// The slave lookups of Misc over the player's relations with masters and slaves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/UserData.h"
#include "dataclass/SlaveModel.h"
#include "ui/Misc.h"
#include "utils/ResetRegistry.h"

namespace {

// The relations live in the static, optional UserData::societySlaveData, so the state is reset
// before and after a test, and a test starts with no list at all.
class MiscSlaveTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }

    // Appends to the list without creating it, so a test must call emplace first. The returned
    // pointer is the listed object itself: changing its status later changes what Misc sees.
    static std::shared_ptr<SlaveModel> relation(std::string kind, int master, int slave, int status = 0) {
        auto r = std::make_shared<SlaveModel>();
        r->relation = std::move(kind);
        r->user_id = master;
        r->slave_id = slave;
        r->status = status;
        UserData::societySlaveData->push_back(r);
        return r;
    }
};

TEST_F(MiscSlaveTest, NothingLoadedAnswersNothing) {
    EXPECT_FALSE(Misc::checkSlave(5));
    EXPECT_EQ(Misc::getSlave(5), nullptr);
    EXPECT_EQ(Misc::checkSlaveHold(5), 0);
    EXPECT_FALSE(Misc::isHaveSlave());
    UserData::societySlaveData.emplace();
    EXPECT_FALSE(Misc::checkSlave(5));
    EXPECT_FALSE(Misc::isHaveSlave());
}

TEST_F(MiscSlaveTest, SlavesAreFoundByTheirSlaveId) {
    UserData::societySlaveData.emplace();
    relation("master", 9, 1);
    const auto first = relation("slave", 1, 5);
    relation("slave", 1, 5, 1);
    EXPECT_TRUE(Misc::checkSlave(5));
    EXPECT_EQ(Misc::getSlave(5), first);
    EXPECT_FALSE(Misc::checkSlave(9)) << "a master is nobody's slave id here";
    EXPECT_TRUE(Misc::checkSlave(1)) << "the player as the slave of the master";
}

// A master entry matches by user_id and answers 1, a slave entry matches by slave_id and answers
// 2, and the first match ends the search. Id 7 fits both kinds: it gives 2 while the slave entry
// stands first, and 1 once the list is rebuilt the other way round.
TEST_F(MiscSlaveTest, HoldIsDecidedByTheFirstMatchingRelation) {
    UserData::societySlaveData.emplace();
    relation("slave", 1, 7);
    relation("master", 7, 1);
    relation("master", 8, 1);
    EXPECT_EQ(Misc::checkSlaveHold(7), 2) << "named as slave first, as master later";
    EXPECT_EQ(Misc::checkSlaveHold(8), 1);
    EXPECT_EQ(Misc::checkSlaveHold(1), 0) << "the player's own id matches neither way";
    EXPECT_EQ(Misc::checkSlaveHold(42), 0);
    UserData::societySlaveData->clear();
    relation("master", 7, 1);
    relation("slave", 1, 7);
    EXPECT_EQ(Misc::checkSlaveHold(7), 1);
}

TEST_F(MiscSlaveTest, AFreeSlaveIsOneThatDoesNotWork) {
    UserData::societySlaveData.emplace();
    relation("master", 3, 1, 0);
    EXPECT_FALSE(Misc::isHaveSlave()) << "only a master";
    const auto s = relation("slave", 1, 4, 1);
    relation("slave", 1, 6, 1);
    EXPECT_FALSE(Misc::isHaveSlave()) << "every slave at a stove";
    // Status 0 means free, but just for a slave entry: the master entry above has status 0 too and
    // did not count.
    s->status = 0;
    EXPECT_TRUE(Misc::isHaveSlave());
}

}  // namespace

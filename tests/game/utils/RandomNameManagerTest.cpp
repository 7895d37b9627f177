/*
 * Checks how the name lists are read from XML and how names are drawn from them. init splits the
 * three lists into nameMap, and getName joins one entry of first with one of woman or man, using
 * the shared generator in Rnd. init therefore has to come before drawing, and a seed has to be set
 * before any draw sequence that must repeat.
 */
#include "utils/RandomNameManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "utils/ResetRegistry.h"
#include "utils/Rnd.h"
#include "utils/StringUtil.h"

namespace {

class RandomNameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }
};

}  // namespace

TEST_F(RandomNameManagerTest, ListsSplitAtEveryCommaAndDropTheLineBreaks) {
    // The input puts a line break and indentation after a comma, and also has two commas in a row.
    // The whitespace vanishes, but the gap between the commas stays as an empty entry.
    const auto doc = engine::XmlDocument::parse(
        "<root><first>赵,欧阳,\n  钱</first><woman>婉清,,\n语嫣</woman><man>逍遥</man></root>");
    RandomNameManager::init(doc.root());
    ASSERT_TRUE(RandomNameManager::nameMap);
    EXPECT_EQ(RandomNameManager::nameMap->first, (std::vector<std::string>{"赵", "欧阳", "钱"}));
    EXPECT_EQ(RandomNameManager::nameMap->woman, (std::vector<std::string>{"婉清", "", "语嫣"}));
    EXPECT_EQ(RandomNameManager::nameMap->man, (std::vector<std::string>{"逍遥"}));

    // Each init replaces the lists.
    RandomNameManager::init(engine::XmlDocument::parse("<root><first>周</first><woman>a</woman><man>b</man></root>").root());
    EXPECT_EQ(RandomNameManager::nameMap->first, (std::vector<std::string>{"周"}));
}

TEST_F(RandomNameManagerTest, EveryDrawIsOneSurnameAndOneGivenName) {
    RandomNameManager::init(
        engine::XmlDocument::parse("<root><first>A,B</first><woman>x,y</woman><man>p,q,r</man></root>").root());
    // A fixed seed makes the 400 draws the same on every run, so the coverage check below cannot
    // fail by chance.
    Rnd::seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) {
        const std::string name = RandomNameManager::getName();
        ASSERT_EQ(name.size(), 2u) << name;
        EXPECT_NE(std::string("AB").find(name[0]), std::string::npos) << name;
        EXPECT_NE(std::string("xypqr").find(name[1]), std::string::npos) << name;
        seen.insert(name);
    }
    // Both kinds of given names and both surnames come up.
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(RandomNameManagerTest, DrawsAreIndependentAndNeedTheLists) {
    // Without lists the result is an empty string, not an error.
    EXPECT_EQ(RandomNameManager::getName(), "");
    // Both given-name lists hold the same entry, so the result does not depend on which one is
    // picked. The second draw shows that names are not used up.
    RandomNameManager::init(engine::XmlDocument::parse("<root><first>李</first><woman>白</woman><man>白</man></root>").root());
    EXPECT_EQ(RandomNameManager::getName(), "李白");
    EXPECT_EQ(RandomNameManager::getName(), "李白");
}

TEST_F(RandomNameManagerTest, TheEmbeddedNamesMakeNamesTheCreatePlayerScreenAccepts) {
    const auto doc = DataAssets::xml(DataAssets::RandomName);
    ASSERT_TRUE(doc.ok()) << doc.error();
    RandomNameManager::init(doc.root());
    const auto& lists = *RandomNameManager::nameMap;
    EXPECT_GE(lists.first.size(), 50u);
    EXPECT_GE(lists.woman.size(), 20u);
    EXPECT_GE(lists.man.size(), 20u);
    for (const auto* list : {&lists.first, &lists.woman, &lists.man})
        for (const auto& entry : *list) EXPECT_FALSE(entry.empty() || entry.find_first_of(" \n\t") != std::string::npos);
    // Counted in UTF-16 units, because the byte length of a Chinese surname in UTF-8 is larger
    // than its number of characters.
    for (const auto& s : lists.first) EXPECT_LE(StringUtil::toUtf16(s).size(), 2u) << s;
    Rnd::seed(1);
    for (int i = 0; i < 200; ++i) {
        const std::string name = RandomNameManager::getName();
        const int units = StringUtil::strlen(name);
        // Both bounds are inclusive, and every combination drawn has to stay within them.
        EXPECT_TRUE(units >= 4 && units <= 14) << name;
    }
}

// The program seeds once per run: two start-ups propose different names, while the default seed,
// which the tests keep, draws the same names every time.
TEST_F(RandomNameManagerTest, EachRunProposesItsOwnNamesAndTheDefaultSeedRepeats) {
    const auto doc = DataAssets::xml(DataAssets::RandomName);
    ASSERT_TRUE(doc.ok()) << doc.error();
    RandomNameManager::init(doc.root());
    const auto firstNames = [] {
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) names.push_back(RandomNameManager::getName());
        return names;
    };
    // Seeding twice in one process stands in for two start-ups. Three names are compared rather
    // than one, since a single name could well coincide.
    Rnd::seedPerRun();
    const auto run1 = firstNames();
    Rnd::seedPerRun();
    const auto run2 = firstNames();
    EXPECT_NE(run1, run2);

    Rnd::seed(Rnd::kDefaultSeed);
    const auto fixed = firstNames();
    Rnd::seed(Rnd::kDefaultSeed);
    EXPECT_EQ(firstNames(), fixed);
    // Leaves the generator at its default seed, so the draws made here do not shift those of later
    // tests in the same process.
    Rnd::seed(Rnd::kDefaultSeed);
}

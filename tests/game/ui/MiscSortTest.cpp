/*
 * Checks Misc's three-way comparators, which answer -1, 0 or 1, for the orders of heroes,
 * equipment, mail, tasks and other lists. Small builders make records that differ in the fields
 * under test, and expectBefore and expectTie ask a comparator both ways round, going through ref
 * so that plain records and shared pointers work alike. The last test hands three of the
 * comparators to the standard sorts, where contradictory answers would do more than misplace an
 * entry: they would break what std::sort requires.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dataclass/EquipModel.h"
#include "dataclass/FragmentModel.h"
#include "dataclass/MailModel.h"
#include "dataclass/MissionModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SocietyEventModel.h"
#include "dataclass/SocietyRankModel.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseListModel.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/equip/EquipBase.h"

namespace {

// Stands for a time that could not be read. Tests for less, greater or equal with NaN are all
// false, so a comparator that used it directly could take it for a tie with any other time.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Units and tokens are display nodes and cannot be copied: the helpers below make them shared.
template <class T>
const T& ref(const T& record) {
    return record;
}
// Both overloads fit a shared_ptr, and the compiler takes this one as the more specialised. The
// reference stays good during the comparison because the caller's pointer outlives the call.
template <class T>
const T& ref(const std::shared_ptr<T>& record) {
    return *record;
}

// `first` sorts before `second`, whichever way round they are asked.
template <class T, class A, class B>
void expectBefore(int (*compare)(const T&, const T&), const A& first, const B& second, const char* what) {
    // Asking both ways catches a comparator that answers -1 for anything unequal. The exact values
    // count: another negative or positive number would fail.
    EXPECT_EQ(compare(ref(first), ref(second)), -1) << what;
    EXPECT_EQ(compare(ref(second), ref(first)), 1) << what;
}

template <class T, class A, class B>
void expectTie(int (*compare)(const T&, const T&), const A& a, const B& b, const char* what) {
    EXPECT_EQ(compare(ref(a), ref(b)), 0) << what;
    EXPECT_EQ(compare(ref(b), ref(a)), 0) << what;
}

// The parameters stand in the order in which compareHero weighs them.
std::shared_ptr<Hero> hero(int hasSelect, int isBuyHero, int levelType, int level) {
    auto h = std::make_shared<Hero>();
    h->hasSelect = hasSelect;
    h->isBuyHero = isBuyHero;
    h->level_type = levelType;
    h->level = level;
    return h;
}

std::shared_ptr<Hero> evolving(int isEvolution, int level, int levelType = 1) {
    auto h = std::make_shared<Hero>();
    h->isEvolution = isEvolution;
    h->level = level;
    h->level_type = levelType;
    return h;
}

// The level can be set so that a test can show comparePubHero ignoring it.
std::shared_ptr<Hero> offer(int unLockStatus, int cost, int levelType, int level = 1) {
    auto h = std::make_shared<Hero>();
    h->unLockStatus = unLockStatus;
    h->cost = cost;
    h->level_type = levelType;
    h->level = level;
    return h;
}

std::shared_ptr<EquipBase> token(int levelType, int equipType = 1) {
    auto e = std::make_shared<EquipBase>();
    e->level_type = levelType;
    e->equip_type = equipType;
    return e;
}

// An index of 1000 marks an item outside the equipment chains, hence the default.
EquipModel record(int levelType, int equipType, double index = 1000) {
    EquipModel m;
    m.level_type = levelType;
    m.equip_type = equipType;
    m.index = index;
    return m;
}

MailModel mail(int isread, double time) {
    MailModel m;
    m.isread = isread;
    m.time = time;
    return m;
}

TaskModel task(int isComplete, int level, int id = 0) {
    TaskModel t;
    t.isComplete = isComplete;
    t.level = level;
    t.id = id;
    return t;
}

}  // namespace

TEST(MiscSortTest, HeroesByTeamOwnershipQualityAndLevel) {
    // Each key decides only when the ones before it tie.
    expectBefore(Misc::compareHero, hero(1, 0, 1, 1), hero(0, 1, 6, 99), "a team member first, whatever else");
    expectBefore(Misc::compareHero, hero(0, 1, 1, 1), hero(0, 0, 6, 99), "owned quality 1 before rented quality 6");
    expectBefore(Misc::compareHero, hero(0, 0, 4, 1), hero(0, 0, 3, 99), "higher quality");
    expectBefore(Misc::compareHero, hero(1, 1, 3, 20), hero(1, 1, 3, 19), "higher level");
    // Equal in the four keys but different in cost and isEvolution, which are keys of the two
    // comparators below. If compareHero weighed either of them, the tie would break.
    auto tied = hero(1, 1, 3, 20);
    tied->cost = 500;
    tied->isEvolution = 1;
    expectTie(Misc::compareHero, hero(1, 1, 3, 20), tied, "other fields never count");

    expectBefore(Misc::compareHeroEvolution, evolving(1, 1), evolving(0, 99), "ready to evolve first");
    expectBefore(Misc::compareHeroEvolution, evolving(0, 30), evolving(0, 29), "then the higher level");
    expectTie(Misc::compareHeroEvolution, evolving(1, 10, 2), evolving(1, 10, 5), "quality is no key here");

    expectBefore(Misc::comparePubHero, offer(1, 10, 1), offer(0, 9000, 6), "unlocked first");
    // The prices differ by one while the quality points the other way, 1 against 6, so cost has to
    // be weighed before quality.
    expectBefore(Misc::comparePubHero, offer(0, 9000, 1), offer(0, 8999, 6), "then the dearer");
    expectBefore(Misc::comparePubHero, offer(0, 100, 3), offer(0, 100, 2), "then the higher quality");
    expectTie(Misc::comparePubHero, offer(1, 100, 3, 1), offer(1, 100, 3, 40), "level is no key here");
}

TEST(MiscSortTest, EquipmentOrders) {
    // The names say the opposite of what the windows show.
    expectBefore(Misc::compareEquipAscend, token(5), token(2), "the highest quality first");
    expectBefore(Misc::compareEquipDescending, token(2), token(5), "the lowest quality first");
    expectTie(Misc::compareEquipAscend, token(3, 1), token(3, 6), "one quality");
    expectTie(Misc::compareEquipDescending, token(3, 1), token(3, 6), "one quality");

    // Here the lower quality comes first, the reverse of compareEquipAscend. Slot 6 against slot 1
    // makes a comparator that weighs the slot first fail.
    expectBefore(Misc::compareEquipType, record(1, 6), record(2, 1), "quality first");
    expectBefore(Misc::compareEquipType, record(2, 1), record(2, 4), "then the slot kind");
    expectTie(Misc::compareEquipType, record(2, 4, 1), record(2, 4, 7), "the index is no key here");

    expectBefore(Misc::compareEquipIndex, record(6, 6, 1), record(1, 1, 2), "the chain position alone");
    // Being larger than the chain positions used here, 1000 puts such items last by plain
    // ascending order, and two of them tie.
    expectBefore(Misc::compareEquipIndex, record(1, 1, 4), record(1, 1, 1000), "items outside the chains last");
    expectTie(Misc::compareEquipIndex, record(1, 1, 1000), record(4, 2, 1000), "two items outside the chains");
}

TEST(MiscSortTest, FragmentsCaptivesAndOffers) {
    FragmentModel many, few, alsoFew;
    many.count = 30;
    few.count = 2;
    alsoFew.count = 2;
    // Like exp and value on the twins further down, total differs just to prove that it is no key:
    // the counts are equal, so the pair must still tie.
    alsoFew.total = 80;
    expectBefore(Misc::compareFragment, many, few, "the most first");
    expectTie(Misc::compareFragment, few, alsoFew, "one count");

    UserWarehouseListModel dear, cheap, alsoCheap;
    dear.sale = 900;
    cheap.sale = 100;
    alsoCheap.sale = 100;
    alsoCheap.exp = 50;
    expectBefore(Misc::comparePrisoner, dear, cheap, "the dearest first");
    expectTie(Misc::comparePrisoner, cheap, alsoCheap, "one price");

    ShopBuyModel big, small, alsoSmall;
    big.money = 648;
    small.money = 6;
    alsoSmall.money = 6;
    alsoSmall.value = 60;
    expectBefore(Misc::compareRechargeMoney, big, small, "the dearest first");
    expectTie(Misc::compareRechargeMoney, small, alsoSmall, "one price");
}

TEST(MiscSortTest, MailRanksAndEvents) {
    const double today = 1'700'086'400'000, yesterday = 1'700'000'000'000;
    expectBefore(Misc::compareEmail, mail(0, yesterday), mail(1, today), "unread before read, whatever the time");
    expectBefore(Misc::compareEmail, mail(1, today), mail(1, yesterday), "then the newest");
    expectTie(Misc::compareEmail, mail(0, today), mail(0, today), "two unread mails of one moment");
    // A sending time that could not be read sorts as the oldest: as time 0, a strict weak order.
    expectBefore(Misc::compareEmail, mail(1, yesterday), mail(1, kNaN), "an unreadable time last");
    expectTie(Misc::compareEmail, mail(1, 0), mail(1, kNaN), "an unreadable time counts as 0");
    // Counted as 0, the unreadable time is later than -5000 and so comes first. Compared directly,
    // NaN would tie with both today and yesterday although those two do not tie with each other,
    // and a sort needs ties to carry over.
    expectBefore(Misc::compareEmail, mail(1, kNaN), mail(1, -5000), "and after times before 1970");
    expectBefore(Misc::compareEmail, mail(0, kNaN), mail(1, today), "but unread still first");
    expectTie(Misc::compareEmail, mail(1, kNaN), mail(1, kNaN), "two unreadable times");

    SocietyRankModel first, tenth, unranked, alsoUnranked;
    first.ordering = 1;
    tenth.ordering = 10;
    // Players without a rank share one very large ordering, so ascending order alone puts them
    // behind rank 10, and they tie among themselves whatever their score.
    unranked.ordering = alsoUnranked.ordering = 999999999;
    alsoUnranked.society_score = 400;
    expectBefore(Misc::compareSocietyList, first, tenth, "rank 1 first");
    expectBefore(Misc::compareSocietyList, tenth, unranked, "players without a rank after every ranked one");
    expectTie(Misc::compareSocietyList, unranked, alsoUnranked, "two without a rank");

    SocietyEventModel newer, older, alsoOlder, unreadable;
    newer.time = today;
    older.time = alsoOlder.time = yesterday;
    alsoOlder.id = 7;
    unreadable.time = kNaN;
    expectBefore(Misc::compareSocietyEvent, newer, older, "the newest first");
    expectBefore(Misc::compareSocietyEvent, older, unreadable, "an unreadable time last");
    expectTie(Misc::compareSocietyEvent, older, alsoOlder, "one moment");
}

TEST(MiscSortTest, TasksAndActivityMissions) {
    expectBefore(Misc::compareTask, task(1, 50), task(0, 0), "claimable first, whatever the level");
    expectBefore(Misc::compareTask, task(0, 0), task(0, 10), "then a task without a level before level 10");
    // Levels are compared as numbers; as text, 10 would come before 5.
    expectBefore(Misc::compareTask, task(1, 5), task(1, 10), "among the claimable too");
    expectTie(Misc::compareTask, task(0, 10, 1), task(0, 10, 2), "the id is no key");

    MissionModel monday, friday, alsoFriday;
    monday.open_week = 1;
    friday.open_week = alsoFriday.open_week = 5;
    alsoFriday.id = 9;
    expectBefore(Misc::compareMission, monday, friday, "the earlier weekday first");
    expectTie(Misc::compareMission, friday, alsoFriday, "one weekday");
}

// A sort of a shuffled list runs on the comparator alone: the result is ordered and, run under the
// sanitizer build, the sort stays inside the list even with ties and unreadable times among the keys.
TEST(MiscSortTest, ShuffledListsSortIntoTheirOrder) {
    // The fixed seed gives the same lists on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(20240501);
    // Gives 0 to n - 1, so n must be above zero. The cast keeps the remainder in unsigned
    // arithmetic.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    // The keys allow 2 x 2 x 6 x 5 = 120 combinations, so 500 heroes are certain to contain many
    // ties.
    std::vector<std::shared_ptr<Hero>> heroes;
    for (int i = 0; i < 500; ++i)
        heroes.push_back(hero(pick(2), pick(2), 1 + pick(6), 1 + pick(5)));
    std::shuffle(heroes.begin(), heroes.end(), random);
    // The sort needs a strict "comes before". Testing for < 0 is false for a tie, whereas <= 0
    // would claim that each of two equal heroes precedes the other, which std::sort does not
    // allow.
    std::sort(heroes.begin(), heroes.end(), [](const auto& a, const auto& b) { return Misc::compareHero(*a, *b) < 0; });
    // Comparing neighbours covers the whole list as long as the comparator is transitive. 0 is
    // allowed because ties may stand side by side.
    for (size_t i = 1; i < heroes.size(); ++i) ASSERT_LE(Misc::compareHero(*heroes[i - 1], *heroes[i]), 0) << i;
    EXPECT_EQ(heroes.front()->hasSelect, 1);
    EXPECT_EQ(heroes.back()->hasSelect, 0);

    std::vector<std::shared_ptr<MailModel>> mails;
    // About one mail in ten gets an unreadable time; the others fall on 20 values from 0 to
    // 19'000. Unreadable times therefore also meet real times of 0, with which they tie, and
    // either kind may end the sorted list.
    for (int i = 0; i < 500; ++i)
        mails.push_back(std::make_shared<MailModel>(mail(pick(2), pick(10) == 0 ? kNaN : 1000.0 * pick(20))));
    std::shuffle(mails.begin(), mails.end(), random);
    std::sort(mails.begin(), mails.end(), [](const auto& a, const auto& b) { return Misc::compareEmail(*a, *b) < 0; });
    for (size_t i = 1; i < mails.size(); ++i) ASSERT_LE(Misc::compareEmail(*mails[i - 1], *mails[i]), 0) << i;
    EXPECT_EQ(mails.front()->isread, 0);
    EXPECT_TRUE(std::isnan(mails.back()->time) || mails.back()->time == 0)
        << "the read mails with unreadable times end the list, beside those of time 0";

    std::vector<std::shared_ptr<TaskModel>> tasks;
    // Two claim states and four levels make 8 combinations for 300 tasks. The ids all differ but
    // are no key, so large groups still tie.
    for (int i = 0; i < 300; ++i) tasks.push_back(std::make_shared<TaskModel>(task(pick(2), pick(4) * 10, i)));
    std::shuffle(tasks.begin(), tasks.end(), random);
    // Unlike std::sort, stable_sort leaves tied tasks in the order the shuffle gave them. The
    // check below looks at the comparator's order alone, not at that stability.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const auto& a, const auto& b) { return Misc::compareTask(*a, *b) < 0; });
    for (size_t i = 1; i < tasks.size(); ++i) ASSERT_LE(Misc::compareTask(*tasks[i - 1], *tasks[i]), 0) << i;
}

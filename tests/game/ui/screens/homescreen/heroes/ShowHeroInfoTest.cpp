/*
 * Drives the hero card as a player would, with swipes and named touches, and checks which page is
 * shown and what it holds. The card keeps two slot containers: one holds the page in view, and the
 * other is empty while the card is at rest. Its pause flag is set while a page turn runs. The
 * first cases check the static rules without a stage; the later ones open cards directly or from
 * lists, where the window status decides whose heroes are searched. One card may be open at a
 * time, so cases that open several close each before the next.
 */
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Juggler.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/HeroCardTestEnv.h"
#include "ui/Misc.h"
#include "utils/LangManager.h"
#include "ui/ParticleBox.h"
#include "ui/character/CharacterBuff.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"
#include "ui/screens/homescreen/heroes/RaceGrams.h"
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"
#include "ui/screens/homescreen/heroes/RoleInfoEquip.h"
#include "ui/screens/homescreen/heroes/RoleInfoSkill.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

namespace {

using Kind = ShowHeroInfo::PageKind;

class ShowHeroInfoTest : public testing_support::HeroCardTestEnv {
protected:
    // The page object of the kind now shown, and where its container stands.
    static const GameObject* pageOf(const ShowHeroInfo& card, Kind kind) {
        // A null result means that this kind has not been built for the card yet, or that the kind
        // is None. The raw pointer serves only for comparison.
        switch (kind) {
            case Kind::Attribute: return card.attributePage.get();
            case Kind::Equip: return card.equipPage.get();
            case Kind::AttackRange: return card.attackRange.get();
            case Kind::None: break;
        }
        return nullptr;
    }
    // The card shows that page kind, alone, at rest in the slot in use.
    static void expectShows(const ShowHeroInfo& card, Kind kind) {
        EXPECT_EQ(card.shownPage(), kind);
        const GameObject* page = pageOf(card, kind);
        ASSERT_TRUE(page);
        // Which of the two containers is in use can change with a page turn, so it is asked for
        // here and not assumed to be the first.
        const auto& slot = card.slotInUse();
        ASSERT_EQ(slot->numChildren(), 1);
        EXPECT_EQ(slot->getChildAt(0).get(), page->container.get());
        EXPECT_FLOAT_EQ(page->container->x(), 0);
        EXPECT_FLOAT_EQ(slot->x(), 0);
        // The container not in use must be empty, or a page that has slid away would still be held
        // and drawn.
        const auto& other = slot == card.firstContainer ? card.secondContainer : card.firstContainer;
        EXPECT_EQ(other->numChildren(), 0);
        EXPECT_FALSE(card.pause);
    }
};

}  // namespace

// A card with two pages leaves out the equipment, so panel 1 is the attack range there but the
// equipment on a card with three. A panel below zero or past the last page maps to None.
TEST(ShowHeroInfoRules, PanelsMapToPagesByTheNumberOfPages) {
    struct Case {
        int panel, pages;
        Kind kind;
    };
    const Case cases[] = {
        {0, 3, Kind::Attribute}, {1, 3, Kind::Equip}, {2, 3, Kind::AttackRange}, {3, 3, Kind::None},
        {0, 2, Kind::Attribute}, {1, 2, Kind::AttackRange}, {2, 2, Kind::None},   {-1, 3, Kind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ShowHeroInfo::pageAt(c.panel, c.pages), c.kind) << c.panel << "/" << c.pages;
}

// With allDigits set, the whole run of digits is the index, so "skill11..." gives 11; without it
// only the first digit counts, so "equip12X" gives 1 and the rest belongs to the piece's code. A
// wrong prefix, no digit after it, or a run that is too long gives -1, which stands for no index.
TEST(ShowHeroInfoRules, AnIndexIsReadFromTheDigitsAfterItsPrefix) {
    struct Case {
        const char* name;
        const char* prefix;
        bool allDigits;
        int index;
    };
    const Case cases[] = {
        {"skill0嗜血", "skill", true, 0},
        {"skill3闪避", "skill", true, 3},
        {"skill11定身术", "skill", true, 11},  // a skill past the tenth is the one touched
        {"skill嗜血", "skill", true, -1},
        {"skill", "skill", true, -1},
        {"skill1234567x", "skill", true, -1},  // no index is that long
        {"equip2Cymbals", "equip", false, 2},
        {"equip5Kam", "equip", false, 5},
        {"equip12X", "equip", false, 1},  // a slot is one digit
        {"equipKam", "equip", false, -1},
        {"heroImg0", "heroImg", true, 0},
        {"heroImg5", "heroImg", true, 5},
        {"heroImg", "heroImg", true, -1},
        {"race", "skill", true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowHeroInfo::indexAfter(c.name, c.prefix, c.allDigits), c.index) << c.name;
}

// The page count is held within 2 and 3: 1 becomes 2, 7 becomes 3, and 3 is the default.
TEST(ShowHeroInfoRules, ACardHasTwoOrThreePages) {
    EXPECT_EQ(ShowHeroInfo(nullptr).panelNum, 3);
    EXPECT_EQ(ShowHeroInfo(nullptr, 2).panelNum, 2);
    EXPECT_EQ(ShowHeroInfo(nullptr, 1).panelNum, 2);
    EXPECT_EQ(ShowHeroInfo(nullptr, 7).panelNum, 3);
    EXPECT_EQ(ShowHeroInfo(nullptr).name, "ShowHeroInfo");
}

// With 2 pages a swipe left from the attribute page shows the attack-range page and another the
// attribute page again; with 3 the order is attributes, equipment, attack range, and a swipe right
// from the attribute page shows the attack-range page.
TEST_F(ShowHeroInfoTest, SwipesTurnThePagesInTheirOrder) {
    auto hero = rosterHero("SonGoku", 7, 4);
    ASSERT_TRUE(hero);
    struct Case {
        const char* name;
        int pages;
        std::vector<float> swipes;  // dx of each swipe
        std::vector<Kind> shown;    // after each swipe
    };
    // A swipe left adds one to the panel and a swipe right takes one away, both wrapping round.
    // With three pages, right from panel 0 goes to 2, then 1, then 0; with two pages both
    // directions lead to the same page.
    const Case cases[] = {
        {"2 pages left", 2, {-60, -60}, {Kind::AttackRange, Kind::Attribute}},
        {"2 pages right", 2, {60, 60}, {Kind::AttackRange, Kind::Attribute}},
        {"3 pages left", 3, {-60, -60, -60}, {Kind::Equip, Kind::AttackRange, Kind::Attribute}},
        {"3 pages right", 3, {60, 60, 60}, {Kind::AttackRange, Kind::Equip, Kind::Attribute}},
        {"3 pages there and back", 3, {-60, 60}, {Kind::Equip, Kind::Attribute}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = openCard(hero, c.pages);
        expectShows(*card, Kind::Attribute);
        EXPECT_TRUE(card->attributePage->isDrawn());
        for (size_t i = 0; i < c.swipes.size(); ++i) {
            // Taken before the swipe, so it is null on a first visit and the earlier page object
            // on a return.
            const auto before = pageOf(*card, c.shown[i]);
            swipe(c.swipes[i]);
            expectShows(*card, c.shown[i]);
            // Built anew each time it comes into view.
            EXPECT_NE(pageOf(*card, c.shown[i]), before);
        }
        // The equipment page is not built at all on a two-page card, so code using it has to allow
        // for null.
        if (c.pages == 2) {
            EXPECT_FALSE(card->equipPage);
        }
        // The card has to be gone before the next case opens its own.
        ASSERT_TRUE(touch("tx_close"));
        frames(2);
        EXPECT_FALSE(home()->getChildByName("ShowHeroInfo"));
    }
}

// A turn needs two things: more than 30 pixels in all, and a last step of more than one pixel.
// Steps of -10 three times make 30 and snap back, while -11, -10, -10 make 31 and turn. 40, 40, 1
// covers 81 pixels but ends too slowly; with a last step of 2 it turns.
TEST_F(ShowHeroInfoTest, ShortAndStoppedSwipesSnapBack) {
    auto hero = rosterHero("SonGoku", 7, 4);
    auto card = openCard(hero, 3);
    struct Case {
        const char* name;
        std::vector<float> steps;
        bool turns;
    };
    const Case cases[] = {
        {"30 px left", {-10, -10, -10}, false},
        {"30 px right", {10, 10, 10}, false},
        {"31 px left", {-11, -10, -10}, true},
        {"far but the last step 1 px", {-40, -40, -1}, false},
        {"far but stopped", {-40, -40, -0.5f}, false},
        {"far right, last step 1 px", {40, 40, 1}, false},
        {"far right, moving", {40, 40, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same card serves all the cases and the turning ones move it on, so each case
        // compares with the panel it started from.
        const int before = card->currentPanel;
        drag(320, c.steps);
        EXPECT_EQ(card->currentPanel != before, c.turns);
        // Whether the page turned or snapped back, the slot in use has to come to rest at 0.
        EXPECT_FLOAT_EQ(card->slotInUse()->x(), 0);
        EXPECT_FALSE(card->pause);
    }
}

// The name under the first touch decides what a tap does: a skill icon, the race button or a close
// button. The steps build on each other, so their order matters.
TEST_F(ShowHeroInfoTest, TouchesAreRoutedByTheNameTheyBeginOn) {
    auto hero = rosterHero("SonGoku", 7, 4);
    auto card = openCard(hero, 3);
    auto& page = *card->attributePage;
    ASSERT_GE(page.skillImgArr.size(), 2u);
    EXPECT_EQ(page.glowingSkill(), 0);
    ASSERT_TRUE(page.skillDesc);
    EXPECT_EQ(page.skillDesc->text(), hero->skillDesc[0]);

    // A skill icon: its text and its glow.
    const std::string second = page.skillImgArr[1]->name();
    EXPECT_EQ(second.rfind("skill1", 0), 0u);
    ASSERT_TRUE(touch(second));
    EXPECT_EQ(page.glowingSkill(), 1);
    EXPECT_EQ(page.skillDesc->text(), hero->skillDesc[1]);
    EXPECT_TRUE(page.skillImgArr[1]->filter());
    EXPECT_FALSE(page.skillImgArr[0]->filter());

    // The race button puts a chart over the card; the pages stay while it shows; its close button
    // takes it off.
    ASSERT_TRUE(touch("race"));
    ASSERT_TRUE(card->raceGrams);
    auto chart = card->raceGrams;
    EXPECT_EQ(chart->container->parent(), card->container.get());
    // The last child is drawn on top, so the chart covers the whole card and takes the touches.
    EXPECT_EQ(card->container->getChildIndex(chart->container.get()), card->container->numChildren() - 1);
    EXPECT_TRUE(stage().find("bg_zhongzhuxiangketubiao"));
    // Ninety pixels would turn the page at any other time; here the open chart blocks it.
    swipe(-90);
    EXPECT_EQ(card->currentPanel, 0);
    ASSERT_TRUE(touch("close_race"));
    // Closing only takes the chart off the display; the object lives on through the pointers still
    // held.
    EXPECT_FALSE(chart->container->parent());
    swipe(-60);
    EXPECT_EQ(card->shownPage(), Kind::Equip);
    // Made anew at every touch on "race".
    swipe(60);
    ASSERT_TRUE(touch("race"));
    // The old chart is still held by the local pointer, so its address cannot be used again and
    // the comparison is reliable.
    EXPECT_NE(card->raceGrams, chart);
    ASSERT_TRUE(touch("close_race"));

    // The close button ends the card and gives the list its touches back.
    MainData::isPause = true;
    ASSERT_TRUE(touch("tx_close"));
    // The card counts as closed at once, but it leaves the home screen only when a frame has run.
    EXPECT_TRUE(card->isClosed());
    EXPECT_FALSE(MainData::isPause);
    frames(1);
    EXPECT_FALSE(home()->getChildByName("ShowHeroInfo"));
}

// A hero with twelve skills or more: two rows of icons, and the eleventh and twelfth can be chosen.
TEST_F(ShowHeroInfoTest, EverySkillOfAManySkilledHeroCanBeChosen) {
    // Each field set below adds to the hero's skills. They are set before the card opens, so they
    // are in place when the icons and texts are made.
    auto hero = rosterHero("SonGoku", 7, 4);
    auto& b = *hero->buff;
    b.buff_bloodLust = 0.1;
    b.buff_miss = 0.1;
    hero->pushback = true;
    hero->break_barrier = 0.5;
    b.buff_healthRecovery = 0.1;
    b.buff_nextToDamage = 0.1;
    b.buff_helpDamage = 0.1;
    b.buff_helpedArmor = 0.1;
    b.buff_ultimateSacrifice = 1;
    b.buff_martyr = 1;
    b.buff_freezer = 2;
    b.buff_outNumbered = 0.1;
    auto card = openCard(hero, 3);
    auto& page = *card->attributePage;
    ASSERT_GE(page.skillImgArr.size(), 12u);
    // More than eight start higher and wrap after the eighth.
    EXPECT_FLOAT_EQ(page.skillImgArr[0]->y(), RoleInfoAttribute::kSkillYMany);
    EXPECT_FLOAT_EQ(page.skillImgArr[7]->y(), RoleInfoAttribute::kSkillYMany);
    // The ninth icon starts the second row: the same x as the first, one step lower.
    EXPECT_FLOAT_EQ(page.skillImgArr[8]->y(), RoleInfoAttribute::kSkillYMany + RoleInfoAttribute::kSkillStep);
    EXPECT_FLOAT_EQ(page.skillImgArr[8]->x(), page.skillImgArr[0]->x());
    // The description has to move down with the second row, or it would cover the icons there.
    EXPECT_GT(page.skillDesc->y(), page.skillImgArr[8]->y() + page.skillImgArr[8]->height());
    // Indexes 10 and 11 have two digits. Reading just the first digit would choose skill 1
    // instead, and the last round makes sure that skill 1 itself can still be reached.
    for (int i : {10, 11, 1}) {
        ASSERT_TRUE(touch(page.skillImgArr[static_cast<size_t>(i)]->name()));
        EXPECT_EQ(page.glowingSkill(), i);
        EXPECT_EQ(page.skillDesc->text(), hero->skillDesc[static_cast<size_t>(i)]);
    }
}

// The same touch handling serves all pages, and the prefix of the name says which page is meant.
// The weapon in slot 0 is chosen at first, which makes the touch on slot 2 a visible change.
TEST_F(ShowHeroInfoTest, TheEquipmentAndRangePagesAnswerTheirOwnTouches) {
    auto hero = rosterHero("SonGoku", 7, 4);
    hero->takeEquip(Misc::getEquipBase("Eyebrow"));
    hero->takeEquip(Misc::getEquipBase("Cymbals"));
    Misc::setHeroEquipArr(*hero);
    auto card = openCard(hero, 3);
    // Not on the page in view: the other kinds' pages are not built yet.
    EXPECT_FALSE(card->equipPage);
    swipe(-60);
    ASSERT_TRUE(card->equipPage);
    EXPECT_EQ(card->equipPage->selectedSlot(), 0);
    ASSERT_TRUE(touch("equip2Cymbals"));
    EXPECT_EQ(card->equipPage->selectedSlot(), 2);
    EXPECT_EQ(card->equipPage->descriptionText()->text(), "金铙。");
    swipe(-60);
    ASSERT_TRUE(card->attackRange);
    EXPECT_EQ(card->attackRange->selectedQuality(), 0);
    ASSERT_TRUE(touch("heroImg3"));
    EXPECT_EQ(card->attackRange->selectedQuality(), 3);
    // A touch on another name changes nothing.
    ASSERT_TRUE(touch("bg"));
    EXPECT_EQ(card->attackRange->selectedQuality(), 3);
    EXPECT_EQ(card->shownPage(), Kind::AttackRange);
}

// The portrait of a hero row in any list: the lists pass their head taps to showFromList.
TEST_F(ShowHeroInfoTest, APortraitTapInAListOpensTheCard) {
    // Draws a row only if the record holds a hero; a record of another type is skipped.
    class HeroRow : public CharacterBaseListItem {
    public:
        void drawSelf(const ListRecord& data, const std::vector<int>*) override {
            if (const auto* h = data.as<std::shared_ptr<Hero>>()) drawCommon(*h);
        }
    };
    class HeroList : public BaseWindow {
    public:
        std::shared_ptr<MultiSelectScroll> list;

    protected:
        // Item class, sizes and the tap callback are all set before open, which takes the records
        // and builds the list. The record id is the hero's id as text; it is what the callback
        // receives and what the name "head8" ends in.
        void onAddedToStage() override {
            list = std::make_shared<MultiSelectScroll>();
            list->setListItemClass<HeroRow>();
            list->pageSize = 4;
            list->itemHeight = 124;
            list->settings.onHeadTap = [](const std::string& id) { ShowHeroInfo::showFromList(id); };
            std::vector<std::shared_ptr<Hero>> heroes(UserData::heroDatas->begin(), UserData::heroDatas->end());
            list->open("btn_infobox", ListRecord::of(heroes, [](const auto& h) { return std::to_string(h->id); }),
                       container, childrens);
        }
    };
    rosterHero("SonGoku", 7, 4);
    auto pigsy = rosterHero("Pigsy", 8, 2);
    // The factory for this status is replaced, so setting the status opens the list defined here.
    // Both heroes are in the roster by then, since the list copies them when it opens.
    WindowRegistry::set(R::WINDOW_STATUS_SELECTHERO, [] { return std::make_shared<HeroList>(); });
    MainData::setWStatus(R::WINDOW_STATUS_SELECTHERO);
    seconds(0.5);
    ASSERT_TRUE(stage().tapOn("head8"));
    frames(3);
    auto card = std::dynamic_pointer_cast<ShowHeroInfo>(home()->getChildByName("ShowHeroInfo"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->character, pigsy);
    EXPECT_EQ(card->panelNum, 3);
    // Opening from a list also records the chosen hero's id and pauses the list.
    EXPECT_EQ(UserData::currentSelect_HeroId, 8);
    EXPECT_TRUE(MainData::isPause);
    // The list beneath sees nothing of the card's touches.
    ASSERT_TRUE(stage().tapOn("head7"));
    frames(3);
    EXPECT_EQ(card->character, pigsy);
    ASSERT_TRUE(touch("tx_close"));
    EXPECT_FALSE(MainData::isPause);
}

// The owned, offered and rented heroes all carry id 7, so the id alone cannot tell them apart; the
// card must pick the list that belongs to the window now open.
TEST_F(ShowHeroInfoTest, EachListOpensTheCardOfItsOwnHeroes) {
    auto owned = rosterHero("SonGoku", 7, 4);
    // The hero is cloned before its id is changed, so the shared prototype keeps its own.
    auto offered = HeroData::pubHeros.get("Pigsy")->clone();
    offered->id = 7;
    UserData::buyHeroData.emplace();
    UserData::buyHeroData->push_back(offered);
    auto rented = HeroData::pubHeros.get("TangMonk")->clone();
    rented->id = 7;
    UserData::hireHeroData.emplace();
    UserData::hireHeroData->push_back(rented);
    // The tavern windows find their lists held and send nothing.
    HeroData::buyHeroRefreshTime = HeroData::hireHeroRefreshTime = HeroData::oneDateTime;
    UserData::pubUnlockData.emplace();
    UserData::taskDatas.emplace();
    UserData::shopBuyInfo.emplace();
    const auto prototype = HeroData::pubHeros.get("WhiteHorse");
    struct Case {
        int state;
        std::string id;
        std::shared_ptr<Character> hero;
        int pages;
        bool pauses;
    };
    // The roster's heroes get three pages, while those for sale, for hire or from the handbook get
    // two, without equipment. The handbook is the one window here that is not paused.
    const Case cases[] = {
        {R::WINDOW_STATUS_BUYHERO, "7", offered, 2, true},
        {R::WINDOW_STATUS_HIREHERO, "7", rented, 2, true},
        {R::WINDOW_STATUS_PICTURE_HERO, std::to_string(prototype->id), prototype, 2, false},
        {R::WINDOW_STATUS_MYTEAM, "7", owned, 3, true},
        {R::WINDOW_STATUS_SELECTUPGRADEHERO, "7", owned, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        MainData::setWStatus(c.state);
        frames(2);
        // Cleared after the window has opened, so the flag tested below can only come from opening
        // the card.
        MainData::isPause = false;
        auto card = ShowHeroInfo::showFromList(c.id);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->character, c.hero);
        EXPECT_EQ(card->panelNum, c.pages);
        EXPECT_EQ(MainData::isPause, c.pauses);
        EXPECT_EQ(card.get(), home()->getChildByName("ShowHeroInfo").get());
        // One card at a time.
        EXPECT_FALSE(ShowHeroInfo::showFromList(c.id));
        frames(3);
        if (c.state == R::WINDOW_STATUS_PICTURE_HERO) {
            // The handbook's prototypes have no level worth showing.
            EXPECT_EQ(card->attributePage->valueText(0), LangManager::lang("nothing"));
        } else {
            EXPECT_EQ(card->attributePage->valueText(0), std::to_string(c.hero->level));
        }
        ASSERT_TRUE(touch("tx_close"));
        frames(1);
    }
    // An id no list holds, or no id at all: nothing opens.
    MainData::setWStatus(R::WINDOW_STATUS_MYTEAM);
    frames(2);
    MainData::isPause = false;
    // The three ids fail in different ways: unknown, empty and not a number. Each returns null and
    // must leave the pause flag alone, because with no card there would be no close button to
    // clear it.
    EXPECT_FALSE(ShowHeroInfo::showFromList("99"));
    EXPECT_FALSE(ShowHeroInfo::showFromList(""));
    EXPECT_FALSE(ShowHeroInfo::showFromList("x7"));
    EXPECT_FALSE(MainData::isPause);
    EXPECT_FALSE(home()->getChildByName("ShowHeroInfo"));
}

// Weak pointers watch the card, a page and the display container separately, so the test shows
// which of them is still held if one is not released.
TEST_F(ShowHeroInfoTest, AClosedCardIsReleasedWithItsPagesAndTimers) {
    auto hero = rosterHero("SonGoku", 7, 4);
    // The number of running animations is taken before the card exists, as the figure to return
    // to.
    const size_t juggled = stage().juggler().size();
    std::weak_ptr<ShowHeroInfo> weakCard;
    std::weak_ptr<RoleInfoAttribute> weakPage;
    std::weak_ptr<engine::Sprite> weakContainer;
    {
        // Held only inside this block, so that after it nothing in the test keeps the card alive.
        auto card = openCard(hero, 3);
        ASSERT_TRUE(touch("race"));
        ASSERT_TRUE(touch("close_race"));
        swipe(-60);
        weakCard = card;
        weakPage = card->attributePage;
        weakContainer = card->container;
        // Closed in the middle of a page turn, with its timers and the slide still to come.
        stage().press({320, 500});
        // The two moves add up to 80 pixels with a last step of 40, enough to start a turn. No
        // frame runs after the release, so the slide and its timers are still pending when the
        // card is closed.
        stage().move({280, 500});
        stage().move({240, 500});
        stage().release({240, 500});
        ASSERT_TRUE(card->pause);
        ASSERT_GT(card->pendingTimers(), 0u);
        card->onCloseClick();
        // Closing removes the card's timers at once, not when their time comes.
        EXPECT_EQ(card->pendingTimers(), 0u);
    }
    frames(2);
    // A full second leaves time for a slide that was wrongly kept to end, and for the stage to
    // drop what it held.
    seconds(1);
    EXPECT_FALSE(weakCard.lock());
    EXPECT_FALSE(weakPage.lock());
    EXPECT_FALSE(weakContainer.lock());
    EXPECT_EQ(stage().juggler().size(), juggled);
    EXPECT_EQ(hero.use_count(), 2);  // the roster and this case
}

// For a person to look at: the three pages and the race chart over them.
TEST_F(ShowHeroInfoTest, ScreenshotsOfThePagesAndTheRaceChart) {
    // No picture is compared here; the test fails only if a touch finds nothing or a call before
    // it breaks. The waits let the drawing and the chart settle before each image is taken.
    auto hero = rosterHero("SonGoku", 7, 4, 24);
    hero->takeEquip(Misc::getEquipBase("Ironsword"));
    hero->takeEquip(Misc::getEquipBase("Cymbals"));
    Misc::setHeroEquipArr(*hero);
    auto card = openCard(hero, 3);
    seconds(0.5);
    screenshot("hero_card_attributes.png");
    ASSERT_TRUE(touch("race"));
    seconds(0.3);
    screenshot("hero_card_race_chart.png");
    ASSERT_TRUE(touch("close_race"));
    swipe(-60);
    screenshot("hero_card_equipment.png");
    swipe(-60);
    ASSERT_TRUE(touch("heroImg4"));
    screenshot("hero_card_attack_range.png");
}

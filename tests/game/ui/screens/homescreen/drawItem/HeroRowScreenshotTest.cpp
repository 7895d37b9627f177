/*
 * Puts six hero rows with the game's own art into a real list window and saves a picture of it.
 * HeroPage is registered as the window for R::WINDOW_STATUS_BUYHERO, so switching to that status
 * builds it, and it fills its ScrollPanel with altered clones of the embedded heroes once it is on
 * the stage. The test itself checks little more than that all six rows and their frame textures
 * are there; the look of the rows is left to whoever opens the picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ScrollPanel.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

namespace {

class PlainHeroRow : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) override {
        if (const auto* h = data.as<std::shared_ptr<Hero>>()) drawCommon(*h);
        drawSelectBox(recordSelects);
    }
};

// Six heroes of the embedded table, one of each quality, in one list page tall enough to show them all.
class HeroPage : public BaseWindow {
public:
    std::shared_ptr<ScrollPanel> list;

protected:
    void onAddedToStage() override {
        struct Pick {
            const char* code;
            int level, quality, health, damage, healthBonus, damageBonus;
        };
        const Pick picks[] = {
            {"WhiteHorse", 3, 1, 180, 21, 0, 0},    {"TangMonk", 8, 2, 260, 18, 40, 0},
            {"Pigsy", 15, 3, 520, 64, 0, 12},       {"SonGoku", 24, 4, 730, 118, 60, 30},
            {"Erlang", 31, 5, 960, 157, 0, 0},      {"BullDemonKing", 40, 6, 1480, 233, 0, 0},
        };
        std::vector<std::shared_ptr<Hero>> heroes;
        int id = 100;
        for (const auto& p : picks) {
            auto proto = HeroData::pubHeros.get(p.code);
            // A code the table lacks is skipped, so the row count of 6 in the test is what reveals
            // it.
            if (!proto) continue;
            auto h = proto->clone();
            h->id = ++id;
            h->level = p.level;
            h->level_type = p.quality;
            h->health = p.health;
            h->damage = p.damage;
            h->equipBuff->health = p.healthBonus;
            h->equipBuff->damage = p.damageBonus;
            heroes.push_back(h);
        }
        list = std::make_shared<ScrollPanel>();
        list->setListItemClass<PlainHeroRow>();
        list->itemHeight = 124;
        list->itemSpace = 4;
        list->initY = 152;
        list->maskY = 148;
        // Six rows of 124 with five gaps of 4 take 764, which fits into 812 without scrolling.
        list->maskHeight = 812;
        list->isShowPage = false;
        // Ids run from 101, so 104 is the fourth hero, SonGoku, whose row shows the tick.
        list->recordSelects = {104};
        list->setDataArr(ListRecord::of(heroes, [](const auto& h) { return std::to_string(h->id); }));
        list->setTopContainer(container);
        list->init();
        list->listenOnLayer();
        container->addChild(list->maskLayer);
        childrens.put("btn_infobox", std::static_pointer_cast<GameObject>(list));
        list->drawScrollPannel("btn_infobox");
    }
};

class HeroRowScreenshotTest : public testing_support::HomeTestEnv {};

}  // namespace

// For a person to look at: build/<kind>/screenshots/hero_rows.png, the hero rows of the six
// qualities in the game's art, with their frames, level colours, races, skills and green bonuses.
TEST_F(HeroRowScreenshotTest, APageOfHeroRowsOfAllSixQualities) {
    CharacterBaseData::initCharacter();
    HeroData::setPubData();
    ASSERT_TRUE(HeroData::pubHeros.get("BullDemonKing"));
    WindowRegistry::set(R::WINDOW_STATUS_BUYHERO, [] { return std::make_shared<HeroPage>(); });
    // The home status is opened first, and only the later change to the other status brings up the
    // page.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    openHome();
    MainData::setWStatus(R::WINDOW_STATUS_BUYHERO);
    seconds(1);
    auto page = std::dynamic_pointer_cast<HeroPage>(home()->currentWindow);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->list->itemArr.size(), 6u);
    HomeScreen::addHomeScreenBtnSprite->setVisible(false);
    // A texture that failed to load could leave rows that exist but show no frame, which the row
    // count would not notice.
    for (int q = 0; q < 6; ++q) EXPECT_GT(ParticleBox::textures[q]->width(), 0) << q;
    screenshot("hero_rows.png");
}

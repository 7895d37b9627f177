// The result overlay over a mission battle and after a fight: the star arc, the fight's award
// layouts, the way out by a tap or by itself, and screenshots of the win and loss overlays.

#include "ui/screens/battlescreen/SettleAccounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/screens/battlescreen/BattleScreen.h"

namespace {

class SettleAccountsTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        setAppearRow(8);
        teamHero("TangMonk", 2, 1);
        useMission({"......", "..s...", "......"});
        openBattleScreen();
        runSeconds(0.5 + 2 * 0.2 + 0.8 + 0.2);
        // Back to 0, so that a status seen later can only come from the overlay's way out.
        MainData::setWStatus(0);
    }
    // Null while no overlay is on the screen. It is looked up at each call, because a test may
    // show several results one after another.
    std::shared_ptr<SettleAccounts> overlay() const {
        return std::dynamic_pointer_cast<SettleAccounts>(battleScreen()->getChildByName("SettleAccounts"));
    }
    // The overlay's pictures by name, in drawing order, with their scales.
    std::vector<std::pair<std::string, float>> pictures() const {
        std::vector<std::pair<std::string, float>> out;
        auto o = overlay();
        // Without an overlay the loop does not run and the list stays empty. Text fields and other
        // children that are not images are passed over.
        for (int i = 0; o && i < o->container->numChildren(); ++i) {
            auto child = o->container->getChildAt(i);
            if (std::dynamic_pointer_cast<engine::Image>(child)) out.emplace_back(child->name(), child->scaleX());
        }
        return out;
    }
    // The name of the empty star begins with the name of the full one, so this one prefix finds
    // both kinds.
    std::vector<std::pair<std::string, float>> stars() const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& p : pictures())
            if (p.first.rfind("bg_zhandouxingxing", 0) == 0) out.push_back(p);
        return out;
    }
    // The smallest record that the star arc needs; a finished mission would leave a fuller one in
    // the same place.
    static void record(int stars) { UserData::pathMissionData = engine::Json{{"star_count", stars}}; }

    // The box of a picture's visible pixels (alpha above 32) on screen, for a picture that turns about
    // its pivot the box of the circle they sweep.
    static engine::Rect ink(const engine::Image& image, bool turning) {
        const auto& t = *image.texture();
        auto& data = *t.data();
        const auto px = data.pixels();
        // The limits start inside out, so the first visible pixel sets all four. A picture with no
        // visible pixel would keep them that way and give a box of negative size, unless it turns:
        // then its reach is 0.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, reach = 0;
        for (int y = 0; y < static_cast<int>(t.region().height); ++y)
            for (int x = 0; x < static_cast<int>(t.region().width); ++x) {
                // A texture may be a region of a larger sheet, so the region's corner is added
                // before indexing. With a region at (10, 20) on a sheet 100 wide, pixel (2, 3) is
                // row 23, column 12: (2300 + 12) * 4 + 3 = 9251, its alpha byte.
                const auto row = static_cast<size_t>(t.region().y) + y, column = static_cast<size_t>(t.region().x) + x;
                if (px[(row * data.width() + column) * 4 + 3] <= 32) continue;
                // Taken at the pixel's centre, measured from the pivot and then scaled, because
                // x() and y() of the picture give where its pivot stands.
                const float lx = (x + 0.5f - image.pivotX()) * image.scaleX();
                const float ly = (y + 0.5f - image.pivotY()) * image.scaleY();
                x0 = std::min(x0, lx), y0 = std::min(y0, ly), x1 = std::max(x1, lx), y1 = std::max(y1, ly);
                reach = std::max(reach, std::hypot(lx, ly));
            }
        // The farthest visible pixel sweeps a circle of radius reach, so a square of twice that
        // side holds the picture at whatever angle it has when the test looks.
        if (turning) x0 = y0 = -reach, x1 = y1 = reach;
        return {image.x() + x0, image.y() + y0, x1 - x0, y1 - y0};
    }
};

}  // namespace

TEST_F(SettleAccountsTest, AWinsStarArcFillsThePlacesInTheirOrder) {
    const std::string full = "bg_zhandouxingxing", empty = "bg_zhandouxingxingditu";
    // The places are listed in drawing order: two outer pairs, then the largest. Lit stars fill
    // them from the front, so three stars take both places of the first pair and one of the
    // second. A lit star of the second pair has scale 0.75, an empty one 0.7.
    const struct {
        int stars;
        std::vector<std::pair<std::string, float>> expected;
    } cases[] = {
        {3, {{full, 0.5f}, {full, 0.5f}, {full, 0.75f}, {empty, 0.7f}, {empty, 1}}},
        {0, {{empty, 0.5f}, {empty, 0.5f}, {empty, 0.7f}, {empty, 0.7f}, {empty, 1}}},
        {5, {{full, 0.5f}, {full, 0.5f}, {full, 0.75f}, {full, 0.75f}, {full, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        record(c.stars);
        // Each pass shows a new result on the same screen. The exact list of stars below also
        // proves that none are left from the pass before.
        battleScreen()->showPVEResult(1);
        ASSERT_TRUE(overlay());
        EXPECT_EQ(SettleAccounts::gameResult, 1);
        EXPECT_EQ(SettleAccounts::battleType, 1);
        // The banner first; the stars 0.8 s later.
        runSeconds(0.75);
        EXPECT_TRUE(stars().empty());
        EXPECT_FALSE(overlay()->canLeave());
        // The stars land between 0.75 s and 0.85 s, and their landing shakes the screen just once,
        // however many are lit.
        const int shakesBefore = shakes();
        runSeconds(0.1);
        EXPECT_EQ(stars(), c.expected);
        EXPECT_EQ(SettleAccounts::starAmount, c.stars);
        EXPECT_EQ(shakes(), shakesBefore + 1);
        if (c.stars == 3) {
            ASSERT_TRUE(stage().saveScreenshot("battle_result_win.png"));
        }
    }
    // From the last pass. The light must come first in the child list, so that it is drawn behind
    // the word, and by now the word has settled at its full scale.
    const auto banner = pictures();
    EXPECT_EQ(banner[0].first, R::UI_BG_ACCOUNT_WIN_LIGHT);
    EXPECT_EQ(banner[1].first, R::UI_BG_ACCOUNT_WIN);
    EXPECT_FLOAT_EQ(banner[1].second, 1);
}

TEST_F(SettleAccountsTest, ATapLeavesOnceTheAwardShowsAndWithoutOneItLeavesByItself) {
    record(2);
    battleScreen()->showPVEResult(1);
    // Before the award a tap does nothing.
    runSeconds(0.5);
    // At 0.5 s the award, due at 0.8 s, is not out yet, so the status stays 0. The same tap at 1 s
    // leaves.
    ASSERT_TRUE(stage().tapOn("SettleAccounts"));
    EXPECT_EQ(MainData::wStatus(), 0);
    runSeconds(0.5);
    ASSERT_TRUE(stage().tapOn("SettleAccounts"));
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FIGHTFINISH);

    // A loss leaves 4.8 s after show.
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    MainData::setWStatus(0);
    // A value that no record here holds, so that any write by the lost battle would show at the
    // end.
    SettleAccounts::starAmount = 4;
    battleScreen()->showPVEResult(0);
    EXPECT_EQ(pictures().back().first, R::UI_BG_ACCOUNT_LOST);
    // 4.7 s is just short of the 4.8 s, and the next 0.15 s carry it past. No star, lit or empty,
    // is drawn for a loss.
    runSeconds(4.7);
    EXPECT_EQ(MainData::wStatus(), 0);
    EXPECT_TRUE(stars().empty());
    ASSERT_TRUE(stage().saveScreenshot("battle_result_loss.png"));
    runSeconds(0.15);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FIGHTFINISH);
    // The stars change only with a won battle's.
    EXPECT_EQ(SettleAccounts::starAmount, 4);
}

TEST_F(SettleAccountsTest, AFightsAwardAndItsWayOut) {
    struct Case {
        const char* what;
        bool society;
        int result;
        engine::Json record;
        std::vector<std::string> pictures;  // award pictures
        int list;
    };
    // A slave of "0" or an empty string both mean that none was taken, and a score of 0 earns no
    // badge; only a name brings the slave badge.
    const engine::Json scoreOnly = {{"items", {{"master_addscore", 12}, {"slave", "0"}}}};
    const engine::Json both = {{"items", {{"master_addscore", 8}, {"slave", "小明"}}}};
    const engine::Json none = {{"items", {{"master_addscore", 0}, {"slave", ""}}}};
    const Case cases[] = {
        {"society win, score alone", true, 1, scoreOnly, {"gb_huodejifen"}, R::STATE_SOCIETYLIST},
        {"society win, score and slave", true, 1, both, {"gb_huodejifen", "bg_huodenuli"}, R::STATE_SOCIETYLIST},
        {"society win, no award", true, 1, none, {}, R::STATE_SOCIETYLIST},
        {"society loss, no record", true, 0, engine::Json(), {}, R::STATE_SOCIETYLIST},
        // An arena pays nothing at the fight: its history says the prize waits to be shared out.
        {"arena win, a score in the record", false, 1, both, {}, R::STATE_CHALLENGELIST},
        {"arena loss", false, 0, both, {}, R::STATE_CHALLENGELIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        MainData::setWStatus(0);
        // This flag tells a society fight from an arena one. It decides both whether the award is
        // shown and which list the way out leads to, so it is set before the result is shown.
        SocietyData::checkFightStatus = c.society;
        // A null record in the table stands for no record at all: the optional is emptied rather
        // than filled with a null value.
        if (c.record.is_null()) UserData::pathMissionData.reset();
        else UserData::pathMissionData = c.record;
        if (c.result == 1) battleScreen()->showPVPWine();
        else battleScreen()->showPVPLost();
        EXPECT_EQ(SettleAccounts::battleType, 2);
        runSeconds(0.85);
        std::vector<std::string> award;
        // Keeps only the two badges; the banner and its light are images of the overlay too.
        for (const auto& p : pictures())
            if (p.first == "gb_huodejifen" || p.first == "bg_huodenuli") award.push_back(p.first);
        EXPECT_EQ(award, c.pictures);
        if (std::string(c.what) == "society win, score alone") {
            // Centred between the two places, its text below it.
            auto score = overlay()->container->getChildByName("gb_huodejifen");
            ASSERT_TRUE(score);
            // With both badges each has its own place; a single one moves to the midpoint.
            EXPECT_FLOAT_EQ(score->x(), (SettleAccounts::kScoreX + SettleAccounts::kSlaveX) / 2);
        }
        // A fight's result stays for 30 s after the award's 0.8 s, with or without an award. At
        // 0.85 + 29.9 = 30.75 s it is still open, and at 30.85 s it has gone.
        runSeconds(29.9);
        EXPECT_EQ(MainData::wStatus(), 0);
        runSeconds(0.1);
        EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
        EXPECT_EQ(MainData::wStatus(), c.list);
    }
}

// The word, and the light behind a win, lie between the rows the two sides of a fight stand on (the
// defenders' at the top of the view, down to y 288; the attackers' from y 672) and above whatever the
// award shows: the star arc, the score and slave badges and their figures.
TEST_F(SettleAccountsTest, TheBannerCoversNoSideOfAFightNorTheAward) {
    const engine::Json both = {{"items", {{"master_addscore", 8}, {"slave", "小明"}}}};
    const struct {
        const char* what;
        int result, type;
    } cases[] = {{"mission win", 1, 1}, {"mission loss", 0, 1}, {"fight win", 1, 2}, {"fight loss", 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        // A society fight, since an arena shows no badges and would leave the banner nothing to
        // collide with.
        SocietyData::checkFightStatus = true;
        // Five stars light the whole arc. The lost mission gets the same record and must still
        // show no stars.
        if (c.type == 1) record(5);
        else UserData::pathMissionData = both;
        if (c.type == 1) battleScreen()->showPVEResult(c.result);
        else if (c.result == 1) battleScreen()->showPVPWine();
        else battleScreen()->showPVPLost();
        runSeconds(0.9);
        auto o = overlay();
        ASSERT_TRUE(o);
        std::vector<engine::Rect> banner, award;
        for (int i = 0; i < o->container->numChildren(); ++i) {
            auto child = o->container->getChildAt(i);
            const std::string& name = child->name();
            // Banner pictures are measured by their visible pixels, as their transparent margins
            // may well overlap other things. The light turns, so the circle it sweeps is measured
            // instead of its present angle. The remaining children count as award, except one that
            // bears the overlay's own name.
            if (auto image = std::dynamic_pointer_cast<engine::Image>(child);
                image && (name == R::UI_BG_ACCOUNT_WIN || name == R::UI_BG_ACCOUNT_LOST ||
                          name == R::UI_BG_ACCOUNT_WIN_LIGHT))
                banner.push_back(ink(*image, name == R::UI_BG_ACCOUNT_WIN_LIGHT));
            else if (name != "SettleAccounts")
                award.push_back(child->getBounds(o->container.get()));
        }
        // A win has the word and the light, a loss the word alone. Checking both counts first
        // keeps the overlap loop from passing on empty lists.
        ASSERT_EQ(banner.size(), c.result == 1 ? 2u : 1u);
        EXPECT_EQ(award.size(), c.type == 2 ? 4u : c.result == 1 ? 5u : 0u) << "the stars, or two badges and their figures";
        for (const engine::Rect& b : banner) {
            // y grows downwards: the banner may begin at 3 * 96 = 288 at the earliest and must end
            // by 7 * 96 = 672.
            EXPECT_GE(b.top(), 3 * 96) << "over the defenders' rows";
            EXPECT_LE(b.bottom(), 7 * 96) << "over the attackers' rows";
            for (const engine::Rect& a : award) {
                const engine::Rect overlap = b.intersection(a);
                EXPECT_TRUE(overlap.isEmpty()) << "over the award at " << a.x << ", " << a.y;
            }
        }
    }
}

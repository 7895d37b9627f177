// The sign-in pages of the page-layout table drawn with the built art, saved for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Quad.h"
#include "manager/Assets.h"
#include "manager/DataAssets.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "support/TestStage.h"
#include "ui/UIButton.h"
#include "ui/screens/GameScreen.h"

TEST(SignInPages, Screenshot) {
    // Both are static and shared by the whole process, so they are reset before and after to keep
    // one test's art and layouts from reaching another.
    Assets::reset();
    PageLayout::reset();
    const auto dir = std::filesystem::path(DataAssets::generatedDir()).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    for (std::string_view page : {R::UI_PG_LOGIN, R::UI_PG_REGISTER_TITLE, R::UI_PG_LOGIN_ENTER, R::PAGE_LOGIN}) {
        // A new stage for each page keeps the previous page's pictures out of the next screenshot.
        testing_support::TestStage ts;
        ts.stage().addChild(engine::Quad::create(640, 960, 0x3b2a4a));
        auto panel = engine::Quad::create(490, 530, 0x000000);
        panel->setAlpha(0.7f);
        panel->setX(75);
        panel->setY(51);
        ts.stage().addChild(panel);
        auto screen = std::make_shared<GameScreen>();
        const auto layout = PageLayout::gamePageLayout(page);
        ASSERT_TRUE(layout) << page;
        for (const auto& [key, item] : layout->index()) {
            // Trailing digits tell apart keys that use the same picture: a key like "tx_btnok2"
            // draws "tx_btnok". The cast is needed because isdigit is undefined for a negative
            // char, which a byte of UTF-8 text can be.
            std::string picture = key.text();
            while (!picture.empty() && std::isdigit(static_cast<unsigned char>(picture.back()))) picture.pop_back();
            // Items on a background are the pages' buttons.
            const auto p = item->bg.empty() ? screen->drawUI(picture, item) : screen->drawBtn(picture, item)->image;
            ASSERT_TRUE(p);
            // A picture the atlas lacks comes back with width 0 instead of null, so this is the
            // check that catches missing art.
            EXPECT_GT(p->width(), 0) << page << "/" << key.text();
        }
        ts.stage().addChild(screen->container);
        ts.runFrames(1);
        EXPECT_TRUE(ts.screenshot((dir / ("page_" + std::string(page) + ".png")).string()));
    }
    Assets::reset();
    PageLayout::reset();
}

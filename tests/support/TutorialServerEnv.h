#pragma once
// The home fixture for the tutorial's steps over loopback: its overlay, and one sub-step taken as the
// player takes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "support/GameHarness.h"
#include "support/ServerHomeEnv.h"
#include "ui/newbie/ExplainBox.h"
#include "ui/newbie/NewbieBase.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/FightFinish.h"

namespace testing_support {

class TutorialServerEnv : public ServerHomeEnv {
protected:
    using Targets = std::vector<std::pair<std::string, engine::Rect>>;

    // The tutorial's overlay on the current screen, null when none.
    std::shared_ptr<NewbieBase> overlay() const {
        auto screen = h ? h->currentScreen() : nullptr;
        return screen ? std::dynamic_pointer_cast<NewbieBase>(screen->getChildByName(NewbieBase::kName)) : nullptr;
    }
    bool loading() const {
        auto screen = h->currentScreen();
        return MainData::loadingNum > 0 || (screen && screen->getChildByName(HttpRequest::kLoadDialogName));
    }
    // The stage rectangles of the explanation shown, its panel and the drawn part of its guide figure
    // (the picture's clear rows and columns left out); none while no explanation is shown.
    Targets explanationParts() const {
        auto box = overlay() ? std::dynamic_pointer_cast<ExplainBox>(overlay()->getChildByName("newbie_explainBox"))
                             : nullptr;
        if (!box) return {};
        Targets parts;
        const auto corners = [](const engine::DisplayObject& node, engine::Rect local) {
            const engine::Point a = node.localToGlobal({local.x, local.y});
            const engine::Point b = node.localToGlobal({local.x + local.width, local.y + local.height});
            return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        };
        parts.emplace_back("panel", box->panel->getBounds(nullptr));
        const auto texture = box->guide ? box->guide->texture() : nullptr;
        if (texture && texture->data()) {
            const engine::Rect r = texture->region();
            const int w = static_cast<int>(r.width), hh = static_cast<int>(r.height);
            const auto px = texture->data()->copyRegion(static_cast<int>(r.x), static_cast<int>(r.y), w, hh);
            int x0 = w, y0 = hh, x1 = -1, y1 = -1;
            for (int y = 0; y < hh && px.size() >= static_cast<size_t>(w * hh * 4); ++y)
                for (int x = 0; x < w; ++x)
                    if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] > 0)
                        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            if (x1 >= x0)
                parts.emplace_back("guide figure",
                                   corners(*box->guide, {static_cast<float>(x0), static_cast<float>(y0),
                                                         static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)}));
        }
        return parts;
    }
    // The explanation shown leaves each of the named rectangles wholly in view (rectangles that only
    // touch at an edge are clear of each other).
    void expectExplanationClearOf(const Targets& targets) const {
        for (const auto& [part, p] : explanationParts())
            for (const auto& [what, t] : targets) {
                const bool apart = p.x + p.width <= t.x || t.x + t.width <= p.x || p.y + p.height <= t.y ||
                                   t.y + t.height <= p.y;
                EXPECT_TRUE(apart) << "the explanation's " << part << " (" << p.x << ", " << p.y << ", " << p.width
                                   << " x " << p.height << ") covers " << what << " (" << t.x << ", " << t.y << ", "
                                   << t.width << " x " << t.height << ")";
            }
    }
    // What the result window shows of the battle: the money, gold and experience gained, and the
    // player's level and experience bar.
    static Targets resultFigures(const FightFinish& w) {
        Targets figures;
        const auto add = [&](const char* what, const std::shared_ptr<engine::DisplayObject>& node) {
            if (node) figures.emplace_back(what, node->getBounds(nullptr));
        };
        add("the money gained", w.moneyText);
        add("the gold gained", w.goldText);
        add("the experience gained", w.expText);
        add("the level", w.levelText);
        add("the experience bar", w.expBar);
        return figures;
    }
    // Waits until the window of the state is up under the overlay's hole with nothing loading, saves
    // the picture at that path, checks that the explanation leaves the hole and the other targets in
    // view, and puts a finger down and up in the middle of the hole.
    void tapSubStep(int state, const std::string& shot, const std::function<Targets()>& alsoInView = nullptr) {
        SCOPED_TRACE(shot);
        int quiet = 0;
        ASSERT_TRUE(runUntil([&] {
            const bool ready = home() && home()->lastState == state && MainData::wStatus() == state && overlay() &&
                               overlay()->clickRect && !loading();
            quiet = ready ? quiet + 1 : 0;
            return quiet >= 40;
        })) << "window " << (home() ? home()->lastState : -1) << " state " << MainData::wStatus() << " overlay "
            << (overlay() != nullptr) << " hole " << (overlay() && overlay()->clickRect) << " loading " << loading();
        EXPECT_TRUE(h->stage().saveScreenshot(shot));
        const engine::Rect r = *overlay()->clickRect;
        Targets targets{{"the hole", r}};
        if (alsoInView)
            for (auto& t : alsoInView()) targets.push_back(std::move(t));
        expectExplanationClearOf(targets);
        h->stage().press({r.x + r.width / 2, r.y + r.height / 2});
        h->stage().release({r.x + r.width / 2, r.y + r.height / 2});
    }
};

}  // namespace testing_support

/*
 * Opens the dialogs of Misc over a test screen, taps their buttons by name and reads back
 * positions, texts and bookkeeping. A dialog is reachable in two ways: as a named child of the
 * screen, and through the registry and count that BaseDialog shares between the kinds. Closing has
 * two stages: the dialog leaves the registry and the count at once, but the screen drops the child
 * only on its next frame. Tests therefore run a frame before they expect the child gone or open
 * the same kind again. The expected coordinates follow from the fixture's picture sizes on a 640
 * by 960 stage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/TextField.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/StoneButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/ConfirmationDialog.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/dialog/Mask.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/screens/GameScreen.h"

namespace {

class DialogTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        // The box size fixes the coordinates the tests expect: a 400 by 300 box centred on the
        // stage starts at ((640 - 400) / 2, (960 - 300) / 2) = (120, 330). Changing it here shifts
        // the message and button positions too.
        installAtlas("ui_2", {{"bg_commombox", 400, 300},
                              {"btn_middlestone", 120, 50},
                              {"tx_btnok", 60, 20},
                              {"tx_btncancel", 60, 20},
                              {"tx_chushou", 60, 20},
                              {"tx_kuochongrongliang", 60, 20},
                              {"tx_tedingdiaoluo", 60, 20},
                              {"tx_putongdiaoluo", 60, 20},
                              {"tx_chongzhimiddle", 60, 20},
                              {"tx_lijigengxin", 60, 20},
                              {"tx_jszaicitiaozhan", 60, 20}});
        // Wider than bg_commombox on purpose: the width of a dialog's box, 500 or 400, tells which
        // of the two pictures it chose.
        installAtlas("ui_1", {{"bg_commombox2", 500, 400}});
    }

    // Null when the screen has no child of that name or the child is no BaseDialog. A closed
    // dialog is still found here until the screen has run a frame, so a non-null result does not
    // mean that it is open.
    std::shared_ptr<BaseDialog> dialog(const std::string& name) const {
        return std::dynamic_pointer_cast<BaseDialog>(screen()->getChildByName(name));
    }
    // The dialog's buttons in their row, left to right.
    static std::vector<std::shared_ptr<UIButton>> buttons(const BaseDialog& d) {
        std::vector<std::shared_ptr<UIButton>> row;
        // Children of other kinds fail the cast and are left out.
        for (const auto& child : d.childrens.values())
            if (auto b = std::dynamic_pointer_cast<UIButton>(child)) row.push_back(b);
        // Sorting by x makes the index mean the place on the screen, whatever order the dialog
        // added its buttons in.
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a->x() < b->x(); });
        return row;
    }
};

}  // namespace

TEST_F(DialogTest, AConfirmationIsADimmerABoxAMessageAndOneButton) {
    Misc::showConfirmationDialog("你好", nullptr);
    auto d = dialog("confirmationDialog");
    ASSERT_NE(d, nullptr);
    // The count is static and so outlives a single test; exactly 1 also requires that nothing was
    // left open before.
    EXPECT_EQ(BaseDialog::dilogNum, 1);
    EXPECT_TRUE(BaseDialog::dialogs().containsKey(d->key()));

    // The dimmer comes first, as large as the stage, named by the registry key.
    ASSERT_NE(d->mask, nullptr);
    EXPECT_EQ(d->mask->name, d->key());
    EXPECT_EQ(d->container->getChildAt(0), d->mask->container);
    EXPECT_FLOAT_EQ(d->mask->container->width(), 640);
    EXPECT_FLOAT_EQ(d->mask->container->height(), 960);
    EXPECT_FLOAT_EQ(d->mask->alpha(), 0.3f);
    EXPECT_EQ(d->mask->rect->name(), "");

    // The box centred, the message 40 points in, 80 narrower and 110 lower, white 20-point Verdana.
    EXPECT_FLOAT_EQ(d->bg->x(), 120);
    EXPECT_FLOAT_EQ(d->bg->y(), 330);
    EXPECT_FALSE(d->bg->touchable());
    EXPECT_FLOAT_EQ(d->txt->x(), 160);
    EXPECT_FLOAT_EQ(d->txt->y(), 370);
    EXPECT_FLOAT_EQ(d->txt->boxWidth(), 320);
    // 300 - 110 = 190, as the width above is 400 - 80 = 320.
    EXPECT_FLOAT_EQ(d->txt->boxHeight(), 190);
    EXPECT_EQ(d->txt->text(), "你好");
    EXPECT_EQ(d->txt->fontSize(), 20);
    EXPECT_EQ(d->txt->colour(), 0xFFFFFFu);

    // One OK, centred in the box, its top 70 points above the box's bottom.
    auto row = buttons(*d);
    ASSERT_EQ(row.size(), 1u);
    // A prefix test: rfind with position 0 can match only at the start. The rest of the name is
    // left open, which is why the tests tap a button by the name they read from it.
    EXPECT_EQ(row[0]->name.rfind("combtnok_", 0), 0u);
    // 120 + 140 = 260, so a button 120 wide has its middle at 320, the middle of the stage.
    EXPECT_EQ(row[0]->x(), 120 + (400 - 120) / 2);
    EXPECT_EQ(row[0]->y(), 330 + 300 - 70);
}

TEST_F(DialogTest, AButtonClosesTheDialogFirstThenRunsItsCallback) {
    bool closedWhenCalled = false;
    int calls = 0;
    std::shared_ptr<BaseDialog> d;
    // The callback captures d by reference because the dialog can be looked up only after this
    // call has returned. It runs at the tap, when d has been set.
    Misc::showConfirmationDialog("msg", [&] {
        ++calls;
        // Recorded inside the callback, since checks after the tap could not tell whether closing
        // came before or after it.
        closedWhenCalled = d->isClosed() && d->die && d->mask->isReleased();
    });
    d = dialog("confirmationDialog");
    stage().tapOn(buttons(*d)[0]->name);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(closedWhenCalled);
    EXPECT_EQ(BaseDialog::dilogNum, 0);
    EXPECT_TRUE(BaseDialog::dialogs().isEmpty());
    stage().runFrames(1);
    EXPECT_EQ(dialog("confirmationDialog"), nullptr);
    // The test's own pointer keeps the object alive after the screen has dropped it, so its state
    // can still be read.
    EXPECT_TRUE(d->isReleased());
}

TEST_F(DialogTest, OneDialogOfAKindPerScreen) {
    Misc::showConfirmationDialog("first");
    // Both confirmations would bear the same node name, and the screen keeps the one that is
    // already there.
    Misc::showConfirmationDialog("second");
    EXPECT_EQ(dialog("confirmationDialog")->txt->text(), "first");
    EXPECT_EQ(screen()->childrens.size(), 1);
    // The refused one was never shown and, held by nobody, has left the count.
    EXPECT_EQ(BaseDialog::dilogNum, 1);

    // A callback of a closing confirmation that asks for another gets none: the closing one still holds
    // the name until the screen's pass removes it.
    auto first = dialog("confirmationDialog");
    // Set on the open dialog, which was made without a callback.
    first->doOk = [] { Misc::showConfirmationDialog("from the callback"); };
    stage().tapOn(buttons(*first)[0]->name);
    stage().runFrames(1);
    EXPECT_EQ(dialog("confirmationDialog"), nullptr);
    EXPECT_EQ(BaseDialog::dilogNum, 0);
}

TEST_F(DialogTest, SelectDialogRowsAndBoxes) {
    int ok = 0, action = 0;
    // Unlike the confirmation, this call hands back the dialog, so no lookup by name is needed.
    auto two = Misc::showSelectWindows("choose", [&] { ++ok; });
    EXPECT_EQ(two->name, "selectDialog");
    EXPECT_FLOAT_EQ(two->bg->width(), 400);  // bg_commombox
    auto row = buttons(*two);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0]->name.rfind("combtnok_", 0), 0u);
    EXPECT_EQ(row[1]->name.rfind("combtncancel_", 0), 0u);

    // Cancel without a callback only closes.
    stage().tapOn(row[1]->name);
    EXPECT_TRUE(two->isClosed());
    EXPECT_EQ(ok, 0);
    // Lets the screen drop the closed dialog. Without this frame the name selectDialog would still
    // be taken and the next one refused.
    stage().runFrames(1);

    // A third button: the larger box, three buttons with the third in the middle; the caller's buttons
    // keep their names and pictures.
    auto update = std::make_shared<BtnUpdata>();
    auto again = std::make_shared<BtnAgainBattle>();
    // The callbacks come first, then the caller's own buttons, then the callback of the third one.
    // No cancel button is passed, so the row ends with a stock one, known by its prefix.
    auto three = Misc::showSelectWindows(
        "choose", [&] { ++ok; }, nullptr, update, nullptr, again, [&] { ++action; });
    EXPECT_FLOAT_EQ(three->bg->width(), 500);  // bg_commombox2
    row = buttons(*three);
    ASSERT_EQ(row.size(), 3u);
    // Compares pointers: the row must hold the very objects passed in, not buttons like them.
    EXPECT_EQ(row[0], update);
    EXPECT_EQ(row[1], again);
    EXPECT_EQ(row[2]->name.rfind("combtncancel_", 0), 0u);
    EXPECT_EQ(update->image->name(), "tx_lijigengxin");
    stage().tapOn(again->name);
    EXPECT_EQ(action, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(three->isClosed());
}

TEST_F(DialogTest, EveryKindBindsItsButtonsToItsCallbacks) {
    // One kind of dialog and what to expect of it. The lists prefixes and calls run in parallel:
    // calls[i] names the callback that the i-th button from the left must run.
    struct Case {
        std::string node;
        std::function<void(std::vector<std::string>&)> open;
        std::vector<std::string> prefixes;  // left to right
        std::vector<std::string> calls;     // the callback each button runs
        float boxWidth;
    };
    // The returned callback refers to the log but owns its copy of the word, because the parameter
    // is gone once rec returns. The log must therefore outlive the taps.
    auto rec = [](std::vector<std::string>& log, std::string what) {
        return [&log, what] { log.push_back(what); };
    };
    const std::vector<Case> cases = {
        {"confirmationDialog",
         [&](auto& l) { Misc::showConfirmationDialog("m", rec(l, "ok")); },
         {"combtnok_"},
         {"ok"},
         400},
        {"selectDialog",
         [&](auto& l) { Misc::showSelectWindows("m", rec(l, "ok"), rec(l, "cancel")); },
         {"combtnok_", "combtncancel_"},
         {"ok", "cancel"},
         400},
        {"prisonerLimit",
         [&](auto& l) {
             // The names differ from what the buttons run: the one with the prefix combtnSale_
             // runs the ok callback, and none of the three runs sale.
             Misc::showPrisonerLimit("m", rec(l, "ok"), rec(l, "cancel"), rec(l, "sale"), rec(l, "expand"));
         },
         {"combtnSale_", "combtnExpand_", "combtncancel_"},
         {"ok", "expand", "cancel"},
         500},
        {"showExpandDialog",
         [&](auto& l) { Misc::showExpandDialog("m", rec(l, "ok"), rec(l, "cancel")); },
         {"combtnExpand_", "combtncancel_"},
         {"ok", "cancel"},
         400},
        {"getTreasureDialog",
         [&](auto& l) { Misc::showTreasure("m", rec(l, "ok"), rec(l, "cancel"), rec(l, "sale")); },
         {"specially", "normalDrop", "combtncancel_"},
         {"ok", "sale", "cancel"},
         500},
        {"eneryDialog",
         [&](auto& l) { Misc::showEneryDialog("m", rec(l, "ok"), rec(l, "cancel")); },
         {"combtnok_", "combtncancel_"},
         {"ok", "cancel"},
         400},
        {"showPayMoneyDialog",
         [&](auto& l) { Misc::showPayMoneyDialog("m", rec(l, "ok"), rec(l, "cancel")); },
         {"combtnPayMoney_", "combtncancel_"},
         {"ok", "cancel"},
         400},
    };
    for (const auto& c : cases) {
        // A tap closes the dialog, so it is opened afresh for each button: once for the
        // confirmation, three times for prisonerLimit.
        for (size_t i = 0; i < c.prefixes.size(); ++i) {
            std::vector<std::string> log;
            c.open(log);
            auto d = dialog(c.node);
            ASSERT_NE(d, nullptr) << c.node;
            EXPECT_FLOAT_EQ(d->bg->width(), c.boxWidth) << c.node;
            EXPECT_EQ(d->txt->text(), "m");
            auto row = buttons(*d);
            ASSERT_EQ(row.size(), c.prefixes.size()) << c.node;
            for (size_t j = 0; j < row.size(); ++j)
                EXPECT_EQ(row[j]->name.rfind(c.prefixes[j], 0), 0u) << c.node << " " << row[j]->name;
            stage().tapOn(row[i]->name);
            // Comparing the whole log shows that the right callback ran, that it ran once, and
            // that no other ran with it.
            EXPECT_EQ(log, std::vector<std::string>{c.calls[i]}) << c.node << " button " << i;
            EXPECT_TRUE(d->isClosed());
            // Frees the node name before the next round opens the same kind.
            stage().runFrames(1);
            EXPECT_EQ(dialog(c.node), nullptr);
        }
    }
    EXPECT_EQ(BaseDialog::dilogNum, 0);
}

TEST_F(DialogTest, ClearAllClosesEveryOpenDialogWhateverOpenedAndClosedBefore) {
    BaseDialog::clearAll();  // none open: nothing happens
    EXPECT_EQ(BaseDialog::dilogNum, 0);

    Misc::showConfirmationDialog("A");
    Misc::showExpandDialog("B");
    auto a = dialog("confirmationDialog");
    auto b = dialog("showExpandDialog");
    // Closing the older dialog first is the point of the sequence. If keys came from the count, A
    // and B would get 1 and 2, the count would fall back to 1, and C would get 2 again and push B
    // out of the registry.
    a->close();  // B's dimmer lies over A: A is closed by other means
    Misc::showEneryDialog("C");
    auto c = dialog("eneryDialog");
    // Keys are never given twice: C does not take B's entry.
    EXPECT_NE(c->key(), b->key());
    EXPECT_EQ(BaseDialog::dialogs().size(), 2);
    EXPECT_EQ(BaseDialog::dilogNum, 2);

    BaseDialog::clearAll();
    EXPECT_TRUE(b->isClosed());
    EXPECT_TRUE(c->isClosed());
    EXPECT_EQ(BaseDialog::dilogNum, 0);
    EXPECT_TRUE(BaseDialog::dialogs().isEmpty());
    stage().runFrames(1);
    EXPECT_EQ(screen()->childrens.size(), 0);
    // Closing again (a late tap, say) changes nothing.
    b->close();
    // A second decrement would show here as -1.
    EXPECT_EQ(BaseDialog::dilogNum, 0);
}

TEST_F(DialogTest, DialogsOfAReplacedScreenAreNeverReachedAgain) {
    Misc::showConfirmationDialog("on the old screen");
    Misc::addInfoDialog("loading");
    // Held weakly on purpose: a shared pointer would keep the dialog alive and hide whether
    // anything else still does.
    std::weak_ptr<BaseDialog> confirm = dialog("confirmationDialog");
    // The info overlay counts as a dialog too.
    EXPECT_EQ(BaseDialog::dilogNum, 2);

    // The root clears a screen it leaves and lets it go.
    screen()->clear();
    // Null only when no owner is left, so the registry must not have kept the dialog alive either.
    EXPECT_EQ(confirm.lock(), nullptr);
    EXPECT_EQ(BaseDialog::dilogNum, 0);
    EXPECT_TRUE(BaseDialog::dialogs().isEmpty());
    BaseDialog::clearAll();
    EXPECT_EQ(InfoDialog::existing(), nullptr);

    // Released with its screen: closed, and the overlay is made anew next time.
    Misc::addInfoDialog("again");
    auto info = InfoDialog::existing();
    ASSERT_NE(info, nullptr);
    // The other way for a screen to end, dispose instead of clear; info is held so that its state
    // can be read afterwards.
    screen()->dispose();
    EXPECT_TRUE(info->isClosed());
    EXPECT_EQ(InfoDialog::existing(), nullptr);
    EXPECT_EQ(BaseDialog::dilogNum, 0);
}

TEST_F(DialogTest, TheInfoOverlayIsOneCentredLineAndKeepsItsFirstText) {
    Misc::addInfoDialog("正在初始化");
    auto info = InfoDialog::existing();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(dialog("InfoDialog"), info);
    EXPECT_FALSE(info->bg->visible());
    EXPECT_TRUE(buttons(*info).empty());
    EXPECT_EQ(info->line->text(), "正在初始化");
    EXPECT_EQ(info->line->fontSize(), 32);
    EXPECT_FLOAT_EQ(info->line->boxWidth(), 640);
    EXPECT_FLOAT_EQ(info->line->boxHeight(), 40);
    // (960 - 40) / 2 = 460 would centre the line; it stands 80 lower, at 540.
    EXPECT_FLOAT_EQ(info->line->y(), (960 - 40) / 2 + 80);
    EXPECT_EQ(info->line->hAlign(), engine::HAlign::Center);

    // With an overlay already open the text passed is ignored and the same object comes back.
    EXPECT_EQ(InfoDialog::getInstance("other text"), info);
    Misc::addInfoDialog("other text");
    EXPECT_EQ(info->line->text(), "正在初始化");
    EXPECT_EQ(screen()->childrens.size(), 1);

    Misc::removeInfoDialog();
    EXPECT_TRUE(info->isClosed());
    EXPECT_EQ(InfoDialog::existing(), nullptr);
    Misc::removeInfoDialog();  // none: nothing happens
    // The closed overlay holds its name on the screen until this frame has run; the new one needs
    // that name.
    stage().runFrames(1);
    Misc::addInfoDialog("new");
    ASSERT_NE(InfoDialog::existing(), nullptr);
    // The old overlay is still held by info, so the new one cannot have been given the same
    // address.
    EXPECT_NE(InfoDialog::existing(), info);
    EXPECT_EQ(InfoDialog::existing()->line->text(), "new");

    // Closed by any other path, it is forgotten too.
    BaseDialog::clearAll();
    EXPECT_EQ(InfoDialog::existing(), nullptr);
}

TEST_F(DialogTest, ADialogBlocksTouchesToWhatLiesBeneath) {
    int under = 0;
    auto b = std::make_shared<UIButton>();
    b->name = "under";
    b->draw("btn_middlestone", "ui_2", true)->setName("under");
    b->clickHandler = [&] { ++under; };
    screen()->addChild(b);
    Misc::showConfirmationDialog("over");
    // The point lies outside the box, which begins at (120, 330), so it is the dimmer that has to
    // take this tap.
    stage().tap({30, 20});
    EXPECT_EQ(under, 0);
    BaseDialog::clearAll();
    stage().runFrames(1);
    stage().tap({30, 20});
    EXPECT_EQ(under, 1);
}

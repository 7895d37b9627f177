#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// The race chart: a full-screen page that explains the counter cycle of the three races (god beats
// monster, monster beats human, human beats god) with the chart, its damage markers, a text and a
// legend. Everything is drawn when the container joins the stage; the opaque background "bg" takes
// every touch, so nothing beneath the chart reacts while it shows.
//
// One class for every opener:
// - the battle screen's race-chart button: showInBattle adds a new chart as the screen's child
//   "RaceGrams" (so at most one at a time); its close button "close_race" marks it to die, and the
//   screen's next update takes it away;
// - the hero card: the card keeps the node and puts only its container over itself, and takes it off
//   again when "close_race" (the button or its picture) is touched;
// - the home screen's window slot of its state.
class RaceGrams : public BaseWindow {
public:
    static constexpr std::string_view kName = "RaceGrams";
    static constexpr std::string_view kCloseName = "close_race";

    RaceGrams();

    // The items of page "pg_race_contrary".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The close button's action: the node is removed on its parent's next update.
    void deleteThis();

    // A new chart on the battle screen, unless the battle is over or a chart already shows; null then.
    static std::shared_ptr<RaceGrams> showInBattle(const std::shared_ptr<GameObject>& battleScreen);

protected:
    void onAddedToStage() override;

private:
    void drawLegend(const std::shared_ptr<engine::Image>& frame);
};

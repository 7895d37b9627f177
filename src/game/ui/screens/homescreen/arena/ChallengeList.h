#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class ChallengeListScroll;
class UIButton;

// The arena list window (state 73): the arenas of other players one colour at a time, chosen on six
// colour cards (the colour shown glows). Every arena fight returns here, and entry first applies its
// outcome once (gameOverSetWin). Then the shop list and the attack teams are loaded (so that the
// windows that follow know the attempt prices and teams) and only then the list is built and the
// cards act. A card press while the latch is taken, or on the colour shown, does nothing.
class ChallengeList : public BaseWindow {
public:
    static constexpr std::array<std::string_view, 6> kColours = {"white", "green", "blue", "purple", "orange", "golden"};

    // The winner of the last arena fight applied to the arena in focus: the player's own win adds
    // the player to its winners, another's adds an attack; then there is no outcome left.
    static void gameOverSetWin();

    std::shared_ptr<ChallengeListScroll> list;

    void changeChallengList(std::string_view colour);
    std::shared_ptr<UIButton> card(std::string_view colour) const;
    bool ready() const { return ready_; }

protected:
    void onAddedToStage() override;

private:
    void showList();

    std::array<std::shared_ptr<UIButton>, 6> cards_;
    std::shared_ptr<UIButton> glowing_;
    bool ready_ = false;
};

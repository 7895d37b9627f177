#pragma once
#include <memory>

#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class ChallengModel;

// The arena attack window (state 81): the player's attack team of the list's colour on the
// formation board, its members chosen in the PvP team picker (state 70), the pieces dragged, and OK
// starting the fight against the arena in focus. The attack model arrives with get_fight_challenge;
// until then OK, reset and the picker button do nothing.
//
// OK, in order: the latch; no heroes ("team_is_empty"); a piece not of the colour's quality
// ("请全部选择" + the colour's name + "品质英雄"); the fee question (none for a random attack); the
// gold test ("not_enough_gold"); a changed team saved with challenge_fight_team first; the positions
// recorded; the fight sent. The latch is held from OK until the fight's answer (or a failure
// dialog), so a second OK never sends a second fight; every refusal frees it. With the fight record
// kept, the fee is paid, the fight is marked an arena fight and the PvP battle screen opens.
class ChallengeFight : public BaseWindow {
public:
    ChallengeFight();
    ~ChallengeFight() override;

    // The quality of an arena colour (1 for any other word).
    static int getHeroLevelType(std::string_view colour);

    std::shared_ptr<ChallengModel> fightChallenge;

    void onFiring();
    void reseting();
    void goSelectSocietyTeam();
    bool hasModel() const { return fightChallenge != nullptr; }

protected:
    void onAddedToStage() override;

private:
    void showTeam();
    bool checkChallengeLevelType() const;
    void afterFee();
    void startFight();

    engine::ListenerId removedListener_ = 0;
};

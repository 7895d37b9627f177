#pragma once
#include "ui/screens/homescreen/BaseWindow.h"

// The pre-fight window of the society league (window state 71), opened by the ranking and the
// masters-and-slaves lists once the target is in SocietyData::pvp_id: the society team on the
// formation grid, as the defence team window shows it. OK saves the team first when its pieces
// moved and then starts the fight, whose answer the PvP battle screen replays.
//
// The window releases the re-entry latch when it opens and OK takes it, so that a second tap saves
// and fights no second time; every refusal and every refused answer releases it again.
class SocietyFight : public BaseWindow {
public:
    // The window the fight window was opened from (the ranking or the masters and slaves); a return
    // from the picker leaves it as it was.
    static inline int wLastStatus = 0;

    // UI_OK: the refusals, the save when needed, then the fight.
    void fight();
    void goBack();

    static void reset() { wLastStatus = 0; }

protected:
    void onAddedToStage() override;

private:
    void startFight();
};

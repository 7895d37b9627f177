#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class ChallengeMyScroll;

// The my-arenas window (state 72): its own tab as a picture, the tabs of the arena list (73) and
// of the defence formation (76), back to the hub, the refresh of the list, the create button and
// the list of the player's arenas. Create opens the creation form (77) once the player's level has
// reached the server's challenge.open; below it a hint tells the level needed.
class ChallengeMy : public BaseWindow {
public:
    std::shared_ptr<ChallengeMyScroll> list;

    // The create button: the level test, then the creation form.
    void goCreate();
    // The refresh button: ignored while the latch is taken.
    void refresh();

protected:
    void onAddedToStage() override;
};

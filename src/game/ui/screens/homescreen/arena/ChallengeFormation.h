#pragma once
#include "ui/screens/homescreen/BaseWindow.h"

// The arena formation tab window of state 75, which nothing opens: its own tab as a picture and the
// my-arenas (72) and arena-list (73) tabs. The set-up slider (ChallengeSetBase) is never put on it.
class ChallengeFormation : public BaseWindow {
protected:
    void onAddedToStage() override;
};

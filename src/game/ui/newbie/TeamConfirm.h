#pragma once
#include "ui/newbie/NewbieBase.h"

class URLRequestOperation;

// Step 6, over the hero team window: the overlay draws the two marks and the window's bottom strip
// with its set and cancel buttons (as pictures), and its tap on the set button puts the first two
// heroes of the roster, in roster order, into slots 0 and 1 and uploads the team. Success ends the
// step and returns to the pre-battle window, which raises step 7.
//
// The upload holds the re-entry latch (MainData::isTimeDelayed) until its answer; the request
// layer's failure notices release it, so after a failed upload the next tap sends the team again.
class TeamConfirm : public NewbieBase {
public:
    static constexpr engine::Rect kSetButton{348, 884, 130, 50};

    void init() override;
    void show() override;
    void layout() override;
    // The upload's answer.
    void setTeamCall(const URLRequestOperation& answer);

private:
    void tap();
};

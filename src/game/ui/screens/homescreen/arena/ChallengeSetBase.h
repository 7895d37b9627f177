#pragma once
#include <memory>
#include <string_view>

#include "engine/Sprite.h"
#include "ui/screens/homescreen/ShowInfoBase.h"

// The arena set-up slider: an overlay of two panels, the creation form's picture (0) and the
// formation board's (1), each new panel sliding in from 500 points aside in 0.2 s. Only the arena
// formation tab window would put it up, and it never does.
class ChallengeSetBase : public ShowInfoBase {
public:
    static constexpr std::string_view kName = "challengeSet";

    explicit ChallengeSetBase(int panels = 2);

    // The panel's pictures, not added anywhere.
    static std::shared_ptr<engine::Sprite> buildPanel(int panel);

protected:
    void createBackGround() override;
    void addInfoPanel() override;
    void addCloseBtn() override;
    void addPanel() override;
    void onCloseClick() override;
};

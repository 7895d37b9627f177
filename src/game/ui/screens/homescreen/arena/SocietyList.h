#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/BaseWindow.h"

class SocietyListScroll;
class UIButton;

// The society league's ranking (window state 67), the league's main window: the player's score,
// attempts and rank, the ranking with trends and relations, join or leave, the renewal of the
// ranking once its countdown has run out, the players' cards and the fights.
//
// On entry, in this order: a won society fight is applied to the cached ranking (both rows' scores,
// the account's score with the own row, and the win for today); the latch is released; the society
// team is decoded from the account once per sign-in; the page is drawn; the renewal button is grey
// while the countdown runs; the list starts its loading chain.
//
// The renewal button is counting (grey, the countdown shown) from each ranking load until the
// countdown reaches 0, ready (the renew-now picture) from then, and renewing (the countdown text,
// taps ignored) from a tap until the new ranking arrives.
class SocietyList : public BaseWindow {
public:
    // The window shown, none when it is not; the list greys the renewal button through it.
    static inline std::weak_ptr<SocietyList> society;

    // The player is a member of the league: society_jointime neither empty nor "null".
    static bool isMember();
    // A won fight on the cached ranking, the account's score and the win history.
    static void applyFight();

    // false: the grey look. true: no grey look, the renew-now picture shown and the countdown hidden.
    void setRefurbishBtnStatus(bool ready);
    void refurbishTimeString(const std::string& text);
    int update() override;

    void joinSociety();
    void exitSociety();
    void refurbishList();

    std::shared_ptr<SocietyListScroll> list;
    const std::shared_ptr<engine::TextField>& countdownText() const { return timeText_; }
    const std::shared_ptr<engine::TextField>& scoreText() const { return scoreText_; }
    const std::shared_ptr<UIButton>& refurbishButton() const { return refurbishBtn_; }
    bool refurbishGrey() const;
    bool refurbishReady() const { return refreshNow_ && refreshNow_->visible(); }

protected:
    void onAddedToStage() override;

private:
    void drawMembership();
    void countdownTick();

    std::shared_ptr<UIButton> refurbishBtn_;
    std::shared_ptr<engine::Image> refreshNow_;
    std::shared_ptr<engine::TextField> timeText_;
    std::shared_ptr<engine::TextField> scoreText_;
    std::shared_ptr<GameObject> memberBtn_;
    bool ticking_ = false;
    std::int64_t tickFrom_ = 0;
};

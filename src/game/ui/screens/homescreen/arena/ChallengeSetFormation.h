#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Json.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class ChallengModel;
class ChallengeMyModel;
class UIButton;

// The defence formation of the player's arenas (state 76), in one of two modes by
// ChallengeData::isNewCreate:
//   new-arena mode: the colour the creation form chose is fixed (its card lies on the band) and OK
//     sends challenge_new with the pieces and the form's pool, fee and hours;
//   team-change mode: six colour buttons on the band show each colour's stored defence team, which
//     OK stores again with challenge_team while nobody has attacked that arena.
// The pieces are the colour model's clones of its chosen heroes on the 6 x 5 board, dragged with the
// formation drag; the members are chosen in the PvP team picker (state 70), which returns here.
//
// OK takes the re-entry latch and every refusal and answer frees it. Its refusals, in order:
//   new-arena mode: no heroes ("select_hero");
//   team-change mode: locked ("challenge_team_limit"), no heroes ("select_hero"), no stored team
//     (the colour's "..._card_not_build"), nothing changed ("challenge_not_change").
// Leaving for any window but the picker ends the new-arena mode, forgets the colour and discards a
// team never stored; every leave undoes unsaved moves.
class ChallengeSetFormation : public BaseWindow {
public:
    static constexpr std::array<std::string_view, 6> kColours = {"white", "green", "blue", "purple", "orange", "golden"};
    // Where the board and its band stand in the window.
    static constexpr float kGridX = 33, kGridY = 228;
    static constexpr float kBandWidth = 568, kBandHeight = 93;
    static constexpr std::uint32_t kBandColour = 0x19271C;

    ChallengeSetFormation();
    ~ChallengeSetFormation() override;

    // The colour's own arena for the lock and the attack count: its live record when there is one,
    // else the first of that colour; null without one or while the list is not loaded.
    static std::shared_ptr<ChallengeMyModel> ownArena(std::string_view colour);

    std::string currentLeveType;
    bool isMove = true;
    std::shared_ptr<UIButton> prevBtn;

    // The model of the colour shown.
    std::shared_ptr<ChallengModel> model() const;

    void goChallengeList();
    void goChallengeMy();
    void onBack();
    void goSelectSocietyTeam();
    void createChallenge();
    void reseting();
    void changeChalleng(std::string_view colour);
    void createCall();
    void changeCall(const engine::Json& answer);

    std::shared_ptr<UIButton> colourButton(std::string_view colour) const;

protected:
    void onAddedToStage() override;

private:
    void drawBand();
    void initHero();
    // Takes the pieces off the board; with `discard` they are released too.
    void removePieces(bool discard);
    // The lock test and the stored-team test of team-change mode; each refusal shows its hint.
    bool editable() const;
    bool stored() const;
    void onLeave();

    std::array<std::shared_ptr<UIButton>, 6> colourBtns_;
    engine::ListenerId removedListener_ = 0;
};

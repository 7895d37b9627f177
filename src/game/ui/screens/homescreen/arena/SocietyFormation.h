#pragma once
#include <memory>
#include <string_view>

#include "ui/screens/homescreen/BaseWindow.h"

// The society defence team window (window state 68), one of the four society tabs: the society team
// (SocietyData::societyChallenge) on the formation grid, its members chosen in the PvP team picker
// and its pieces dragged to their cells; OK saves it when the pieces stand otherwise than the server
// last heard. The pre-fight window shows the same pieces, so unsaved moves are shared by both and
// survive leaving either.
class SocietyFormation : public BaseWindow {
public:
    // Lays the society team's pieces on the window: a fresh row along the bottom in slot order when
    // the members are not those of the pieces, else the pieces where they stand (each one's reset
    // cell becomes that cell). The pieces outlive the window: they are taken off it when it leaves,
    // so that its disposal does not release them.
    static void placeTeam(const std::shared_ptr<GameObject>& window);
    // The 6 x 5 grid at the page's item "formation_grid", with the dark band over its top row, in
    // which no piece stands.
    static void drawBoard(GameObject& window, std::string_view page);
    // The picker, editing the society team's members.
    static void openPicker(bool withLeaveAnimation);

    // UI_OK: saves the team when it changed; refuses an empty one.
    void saveTeam();
    // UI_RESETTING: every piece back to its reset cell.
    void resetTeam();

protected:
    void onAddedToStage() override;
};

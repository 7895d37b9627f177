#pragma once

// The saved cell of one piece of a PvP team: what was last sent to or received from the server.
class SocietyTeamModel {
public:
    int id = 0;    // the hero's id
    int locX = 0;  // column 0 to 5
    int locY = 0;  // formation row 3 to 6
};

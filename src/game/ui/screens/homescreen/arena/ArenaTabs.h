#pragma once
#include <string_view>

class GameScreen;

// The head the arena list and the my-arenas windows open with: the window's own tab as a picture,
// the tabs of the other arena windows (arena list, my arenas, defence formation, in that order), the
// division bar and the way back to the hub, all placed by the window's page. A tab or back writes its
// window state only when that state is not the one shown.
class ArenaTabs {
public:
    // `page` is the window's own page and tab.
    static void draw(GameScreen& window, std::string_view page);
};

#pragma once
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/arena/ChallengeArenaScroll.h"

// The list of the my-arenas window: the player's own arenas (UserData::myChallengeData) in the
// server's order, one MyChallengListItem each. It loads the arenas, then the defence teams, and
// draws only then: at the page and offset it was left on, or only the cue "我的擂台为空" when there
// is no arena. A tap on a row ("bg_" + id) while the re-entry latch is free makes that arena the one
// in focus and opens its details.
//
// refurbish drops the cached arenas and fetches them anew; the rows are then drawn from the top of
// the page shown (or built, when the window opened empty) and the latch is freed.
class ChallengeMyScroll : public ChallengeArenaScroll {
public:
    // Where the list reopens; back to 0 at a new sign-in.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    static constexpr int kExtraHeight = 120;
    static constexpr int kExtraFrom = 4;

    // The list of the window, joining the window's children under the layout item's name.
    static std::shared_ptr<ChallengeMyScroll> create(const std::shared_ptr<GameObject>& window,
                                                     std::shared_ptr<const LayoutModel> layout);

    ChallengeMyScroll();

    void refurbish();

protected:
    const ChallengeData::Arenas* arenas() const override;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/TeamPickScroll.h"
#include "utils/ResetRegistry.h"

class Hero;
class UserTeam;

// The PvP team picker's list: the owned heroes a PvP team may take, sorted as the hero lists are,
// each row ticked while its hero is chosen. It only chooses members; where they stand is the
// calling window's business.
//
// The caller hands over the team it edits (`team`, shared with it) and, for an arena team, the
// team's colour (`ChallengeType`). Opened by the society windows it offers every owned hero; opened
// by an arena window only the owned heroes of the colour's quality and whoever is a member now, so
// that a member of the wrong quality can still be taken out. Rented heroes are never offered, but
// a rented member stays chosen and counts towards the six.
//
// The list opens with the members chosen in slot order. Confirming rewrites `team`, slot k taking
// the k-th hero chosen, and returns to the caller; cancel puts the choice back to `team` and stays.
// At six the unticked rows dim and refuse taps. Nothing is sent to the server.
class SelectSocietyTeamScroll : public TeamPickScroll {
public:
    // The team being edited; its members are the roster's own heroes.
    static inline std::shared_ptr<UserTeam> team;
    // The arena colour of that team ("white" .. "golden"); set by the arena windows only.
    static inline std::string ChallengeType;

    static std::shared_ptr<SelectSocietyTeamScroll> create(const std::string& itemName,
                                                           std::shared_ptr<engine::Sprite> windowContainer,
                                                           GameObject::Children& windowChildren,
                                                           std::shared_ptr<const PageLayout::Page> page,
                                                           std::function<void()> goBack);

    // The heroes offered to a picker opened from that window state, in list order.
    static std::vector<std::shared_ptr<Hero>> setHeroData(int caller);
    // The ids of the members of `team` in slot order.
    static std::vector<int> teamIds();

    SelectSocietyTeamScroll();

    // The quality of ChallengeType (1 white .. 6 golden; 1 for anything else).
    int levelType = 1;
    std::function<void()> goBack;

    // The confirm button: `team` := the chosen heroes in choosing order, then back to the caller.
    void selectEnter();
    // The cancel button: the bar goes and the choice is `team` again.
    void cancelSelect();

    static void reset() {
        team.reset();
        ChallengeType.clear();
    }

private:
    void configure(std::shared_ptr<const PageLayout::Page> page);
};

inline const bool kSelectSocietyTeamScrollReset =
    ResetRegistry::atFresh("SelectSocietyTeamScroll", &SelectSocietyTeamScroll::reset);

#pragma once
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

// The society ranking's list. It loads, each from its cache when held: the relations, the friends
// (for the player card), the ranking, the shop (for the offers of the fight checks) and the wins;
// then it shows the ranking in its held order from the first page, or the cue "not_societylist".
// After a won fight it first drops the cached relations and events so that the fight's new ones
// are fetched. A refused request stops the chain: the list area stays blank.
//
// Taps: a head opens the member's player card; "fight" + id runs the fight checks in their order
// (not a member, oneself, one's slave, beaten today, left the league, the slave capacity offer, the
// attempts offer), which lead to the pre-fight window. Each refusal is a hint and frees the latch.
class SocietyListScroll : public ScrollPanel {
public:
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The list of the window, built into its container when its data has arrived.
    static std::shared_ptr<SocietyListScroll> create(const std::shared_ptr<GameObject>& window);

    SocietyListScroll();

    // The fight checks against that member.
    void fightHim(int id);
    // The member's player card.
    void showCard(int id);
    // The ranking fetched anew; the rows drawn again from the top of the page.
    void refurbish();

    bool built() const { return built_; }

protected:
    void mouseUpClick() override;

private:
    void load();
    void show();
    void build();

    std::weak_ptr<GameObject> window_;
    bool built_ = false;
};

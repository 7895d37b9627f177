#pragma once
#include <memory>

#include "ui/screens/homescreen/ScrollPanel.h"

// The list of the masters and slaves window: the relations in the order the server gave them, with
// the capacity (rows against the account's slave_max) under them. It loads the shop first when it
// is not held (the offers' prices), then the relations; a refused request leaves the area blank.
//
// Taps, while the latch is free: "free" + relation id frees an idle slave after a question (a slave
// at work at a stove is refused); "fight" + user id runs the fight checks against the master (not a
// member, the master left, the attempts offer, the capacity offer), which lead to the pre-fight
// window. The attempts come before the capacity here, unlike in the ranking.
class SocietySlaveScroll : public ScrollPanel {
public:
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    static std::shared_ptr<SocietySlaveScroll> create(const std::shared_ptr<GameObject>& window);

    SocietySlaveScroll();

    void freeSlave(int id);
    void fightHim(int id);
    bool built() const { return built_; }

protected:
    void mouseUpClick() override;

private:
    void show();

    std::weak_ptr<GameObject> window_;
    bool built_ = false;
};

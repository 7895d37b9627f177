#pragma once
#include <memory>

#include "ui/screens/homescreen/ScrollPanel.h"

// The list of the society event log: the events, newest first, as the society data manager holds
// them (fetched once, then cached until a won fight or a new sign-in drops them). Rows take no
// taps. A refused request leaves the area blank, without the cue.
class SocietyEventScroll : public ScrollPanel {
public:
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    static std::shared_ptr<SocietyEventScroll> create(const std::shared_ptr<GameObject>& window);

    SocietyEventScroll();

private:
    void show();

    std::weak_ptr<GameObject> window_;
    bool built_ = false;
};

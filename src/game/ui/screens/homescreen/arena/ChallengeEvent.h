#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

// The attack history of the arena in focus, newest first, one ChallengeListItem each. It always
// asks the server anew; with no attack only the cue "not_society_event" shows. Rows take no tap.
class ChallengeEvent : public ScrollPanel {
public:
    static std::shared_ptr<ChallengeEvent> create(const std::shared_ptr<GameObject>& window,
                                                  std::shared_ptr<const LayoutModel> layout);

    ChallengeEvent();

    bool shown() const { return shown_; }

private:
    void show();

    std::weak_ptr<GameObject> window_;
    std::shared_ptr<const LayoutModel> layout_;
    bool shown_ = false;
};

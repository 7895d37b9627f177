#pragma once
#include <memory>
#include <vector>

#include "data/ChallengeData.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

// What the arena lists share: one MyChallengListItem per arena, in the server's order, drawn once the
// arenas have come (show): the rows, or only the cue when there is no arena. A tap on a row ("bg_" + id)
// while the re-entry latch is free makes that arena the one in focus and opens its details.
//
// A list class names its arenas, where it reopens (its statics, or the top when it gives none) and the
// room it adds below the rows once it has extraFrom rows or more.
class ChallengeArenaScroll : public ScrollPanel {
public:
    bool built() const { return built_; }
    // The arenas have arrived and the list (or its cue) is drawn.
    bool shown() const { return shown_; }

protected:
    struct Reopen {
        int extraHeight = 0;
        int extraFrom = 0;
        double* keepPrevY = nullptr;
        int* keepCurrentPanel = nullptr;
    };
    explicit ChallengeArenaScroll(Reopen reopen);

    // Null until the arenas are loaded.
    virtual const ChallengeData::Arenas* arenas() const = 0;

    void show();
    // After the arenas were loaded again: a list never built is shown, a built one draws the rows anew
    // from the top of the page on show.
    void redraw();
    void mouseUpClick() override;

    std::weak_ptr<GameObject> window_;
    std::shared_ptr<const LayoutModel> layout_;
    bool built_ = false;
    bool shown_ = false;

private:
    void build();
    std::vector<ListRecord> records() const;
    void addExtraHeight();

    Reopen reopen_;
};

#pragma once
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

// The friend applications of the add-friend window. It asks for the applications first and is built
// only when there are some (else only the cue "not_friend_apply" shows). A tap on an agree or reject
// button ("agree1" / "agree2" + relation id), while the re-entry latch is free, asks once more and
// then answers the application; the answered one leaves the list, an agreed one joins the friend list.
// Other taps do nothing. Leaving the screen keeps the scroll offset and page, which no new sign-in
// forgets.
class FriendAddScroll : public ScrollPanel {
public:
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The list of the window, registered among the window's children under the layout item's name
    // once it is built.
    static std::shared_ptr<FriendAddScroll> create(const std::shared_ptr<GameObject>& window,
                                                   std::shared_ptr<const LayoutModel> layout,
                                                   std::shared_ptr<const PageLayout::Page> pageItems);

    FriendAddScroll();

    // Shows exactly the applications now loaded: builds the list when it was never built and there are
    // some, else draws it again at scroll offset 0 on the same page (clamped); with none only the cue.
    void showApplications();

    bool built() const { return built_; }

protected:
    void mouseUpClick() override;

private:
    void build();
    void answer(char answer, int relationId);

    std::weak_ptr<GameObject> window_;
    std::shared_ptr<const LayoutModel> layout_;
    std::shared_ptr<const PageLayout::Page> pageItems_;
    bool built_ = false;
};

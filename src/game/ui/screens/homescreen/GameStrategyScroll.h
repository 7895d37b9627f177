#pragma once
#include <functional>
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

// The strategy guide's list: one row (GameStrategyListItem) whose content scrolls over 2600 points.
// It reopens at the offset and page it had when it last left the stage, also after a new sign-in.
class GameStrategyScroll : public ScrollPanel {
public:
    static constexpr int kContentHeight = 2600;

    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // Builds the list into the window's container and registers it among the window's children; the
    // return function is kept and never called.
    static std::shared_ptr<GameStrategyScroll> create(const std::string& listName,
                                                      std::shared_ptr<const LayoutModel> layout,
                                                      std::shared_ptr<engine::Sprite> windowContainer,
                                                      GameObject::Children& windowChildren,
                                                      std::shared_ptr<const PageLayout::Page> pageItems,
                                                      std::function<void()> back);

    GameStrategyScroll();

private:
    std::function<void()> back_;
    std::shared_ptr<const PageLayout::Page> pageItems_;
};

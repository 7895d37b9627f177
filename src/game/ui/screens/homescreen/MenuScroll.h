#pragma once
#include <functional>
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

// The more menu's list: one row per entry, its id naming what a tap opens (1 a new sign-in, 2 the
// handbook, 3 the notices, 4 the strategy pages, 5 the options, 6 about).
class MenuScroll : public ScrollPanel {
public:
    using Open = std::function<void(int state)>;

    // Where the list reopens; kept when it leaves, zeroed by a new sign-in.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // Builds the list into the window's container and registers it among the window's children.
    static std::shared_ptr<MenuScroll> create(const std::string& listName, std::shared_ptr<const LayoutModel> layout,
                                              std::shared_ptr<engine::Sprite> windowContainer,
                                              GameObject::Children& windowChildren,
                                              std::shared_ptr<const PageLayout::Page> pageItems, Open open);

    MenuScroll();

    // The entries in list order: the notices only with the game's own accounts.
    static std::vector<int> setMenuArr();

protected:
    void mouseUpClick() override;

private:
    void onClick(const std::string& id);

    Open open_;
    std::shared_ptr<const PageLayout::Page> pageItems_;
};

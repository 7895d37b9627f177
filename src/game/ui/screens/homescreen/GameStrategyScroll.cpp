/*
 * Builds the one-row list and carries its place from one list to the next through two static
 * values. The create method puts them into the new list, then hands over their addresses so that
 * the place can be kept again.
 */
#include "ui/screens/homescreen/GameStrategyScroll.h"

#include "ui/screens/homescreen/drawItem/GameStrategyListItem.h"
#include "utils/ResetRegistry.h"

namespace {

// Zeroed for a fresh process only: the guide keeps its place across sign-ins.
const bool kGameStrategyScrollFresh = ResetRegistry::atFresh("GameStrategyScroll", [] {
    GameStrategyScroll::keepPrevY = 0;
    GameStrategyScroll::keepCurrentPanel = 0;
});

}  // namespace

GameStrategyScroll::GameStrategyScroll() { setListItemClass<GameStrategyListItem>(); }

std::shared_ptr<GameStrategyScroll> GameStrategyScroll::create(const std::string& listName,
                                                               std::shared_ptr<const LayoutModel> layout,
                                                               std::shared_ptr<engine::Sprite> windowContainer,
                                                               GameObject::Children& windowChildren,
                                                               std::shared_ptr<const PageLayout::Page> pageItems,
                                                               std::function<void()> back) {
    auto list = std::make_shared<GameStrategyScroll>();
    list->back_ = std::move(back);
    list->pageItems_ = std::move(pageItems);
    list->setDataArr({ListRecord{"1", std::any(1)}});
    // The kept offset and page go in before init and before listenOnLayer gets the addresses, so
    // the new list starts from the old place.
    list->setY(keepPrevY);
    list->setCurrentPanel(keepCurrentPanel);
    list->setTopContainer(windowContainer);
    list->init();
    list->listenOnLayer(&keepPrevY, &keepCurrentPanel);
    if (windowContainer) windowContainer->addChild(list->maskLayer);
    windowChildren.put(listName, std::static_pointer_cast<GameObject>(list));
    list->drawScrollPannel(listName, std::move(layout));
    // Set after the panel is drawn, so that 2600 stands whatever height the drawing gave.
    list->pannelHeight = kContentHeight;
    return list;
}

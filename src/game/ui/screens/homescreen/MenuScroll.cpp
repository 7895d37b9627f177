/*
 * Fills a scroll list with the entry ids of the more menu and turns a tap on a row into a window
 * state or a new sign-in. create() restores the kept scroll position before init, then hands the
 * same two statics to the list for the next opening. A tap passes from mouseUpClick to onClick,
 * which leaves the opening of windows to the callback given to create().
 */
#include "ui/screens/homescreen/MenuScroll.h"

#include "data/Config.h"
#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/drawItem/MenuListItem.h"
#include "utils/ResetRegistry.h"

namespace {

void zero() {
    MenuScroll::keepPrevY = 0;
    MenuScroll::keepCurrentPanel = 0;
}

const bool kMenuScrollFresh = ResetRegistry::atFresh("MenuScroll", &zero);
const bool kRelogin = ResetRegistry::atRelogin("MenuScroll", &zero);

}  // namespace

MenuScroll::MenuScroll() {
    itemHeight = 89;
    initX = 60;
    // Six rows of 89 fit the list's window only 4 apart; the page counter stands above the list, beside
    // the back button, where no row runs under it.
    itemSpace = 4;
    PageProportionY = 190;
    setListItemClass<MenuListItem>();
}

// Gives 2, 3, 4, 5, 6, 1 when Config::API is empty and 2, 4, 5, 6, 1 otherwise. The ids stay fixed
// whatever the order, because onClick matches on them and not on the row's place.
std::vector<int> MenuScroll::setMenuArr() {
    std::vector<int> ids{2};
    if (Config::API.empty()) ids.push_back(3);
    for (int id : {4, 5, 6, 1}) ids.push_back(id);
    return ids;
}

std::shared_ptr<MenuScroll> MenuScroll::create(const std::string& listName, std::shared_ptr<const LayoutModel> layout,
                                               std::shared_ptr<engine::Sprite> windowContainer,
                                               GameObject::Children& windowChildren,
                                               std::shared_ptr<const PageLayout::Page> pageItems, Open open) {
    auto list = std::make_shared<MenuScroll>();
    list->open_ = std::move(open);
    list->pageItems_ = std::move(pageItems);
    list->setDataArr(ListRecord::of(setMenuArr(), [](int id) { return std::to_string(id); }));
    list->setY(keepPrevY);
    list->setCurrentPanel(keepCurrentPanel);
    list->setTopContainer(windowContainer);
    list->init();
    // The addresses are those of statics, so they stay valid after the list itself has gone.
    list->listenOnLayer(&keepPrevY, &keepCurrentPanel);
    if (windowContainer) windowContainer->addChild(list->maskLayer);
    windowChildren.put(listName, std::static_pointer_cast<GameObject>(list));
    list->drawScrollPannel(listName, std::move(layout));
    return list;
}

void MenuScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    const auto touched = BaseListItem::parseTouchedName(target->name());
    // Only the row's background carries an id to open; a tap on another part is ignored.
    if (touched.kind != BaseListItem::TouchedName::Kind::Background) return;
    onClick(touched.id);
}

void MenuScroll::onClick(const std::string& id) {
    if (id == "1") {
        // Yes signs out to the sign-in screen: the list lets its display go, then the reset runs.
        std::weak_ptr<GameObject> self = weak_from_this();
        Misc::showSelectWindows(Misc::lang("is_login_again"), [self] {
            if (auto list = self.lock()) list->dispose();
            Misc::relogin();
        });
        return;
    }
    static const std::pair<std::string_view, int> kStates[] = {
        {"2", R::WINDOW_STATUS_PICTURE_HERO}, {"3", R::STATE_NETNOTICE},       {"4", R::STATE_GAMESTRATEGY},
        {"5", R::WINDOW_STATUS_SYSTEMSET},    {"6", R::WINDOW_STATUS_DEVELOPERLOGO},
    };
    // An id without an entry here falls through and does nothing, so a new row needs both an id in
    // setMenuArr and a state in this table.
    for (const auto& [key, state] : kStates) {
        if (id != key) continue;
        if (MainData::wStatus() != state && open_) open_(state);
        return;
    }
}

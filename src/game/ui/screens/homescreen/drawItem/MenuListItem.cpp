/*
 * Draws a menu row from a bare integer id: the touchable ground is named after the id, then the
 * matching table entry supplies the icon and label. An id outside the table still gets its ground,
 * but nothing on it.
 */
#include "ui/screens/homescreen/drawItem/MenuListItem.h"

#include <string>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

struct Entry {
    int id;
    std::string_view icon;
    std::string_view label;
    float labelX;
};

// The icon comes from the first UI atlas and the label from the second. labelX is set per entry
// because the labels are pictures placed by their left edge.
const Entry kEntries[] = {
    {1, R::MENU_LOADER_AGAIN_ICON, R::MENU_LOADER_AGAIN, 175},
    {2, R::MENU_PICTURE_ICON, R::MENU_PICTURE, 212},
    {3, R::MENU_NOTICE_ICON, R::MENU_NOTICE, 212},
    {4, R::MENU_STRATEGY_ICON, R::MENU_STRATEGY, 212},
    {5, R::MENU_SET_ICON, R::MENU_SET, 212},
    {6, R::MENU_DEVELOPER_ICON, R::MENU_DEVELOPER, 195},
};

// A picture the atlas lacks is left out.
void add(const std::shared_ptr<engine::Sprite>& row, std::string_view texture, std::string_view atlas, float x,
         float y, bool touchable = false) {
    auto picture = Misc::getImage(texture, atlas, touchable);
    if (picture->name().empty()) return;
    picture->setPosition(x, y);
    row->addChild(picture);
}

}  // namespace

void MenuListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const int* id = data.as<int>();
    if (!id) return;
    auto ground = Misc::getImage(R::UI_BG_MENU, R::ATLAS_UI_1, true);
    // This test has to come before setName, since an empty name is the sign of a missing picture
    // and renaming would hide it.
    if (!ground->name().empty()) {
        ground->setName(backgroundName(std::to_string(*id)));
        container->addChild(ground);
    }
    for (const auto& e : kEntries) {
        if (e.id != *id) continue;
        add(container, e.icon, R::ATLAS_UI_1, 35, 15);
        add(container, e.label, R::ATLAS_UI_2, e.labelX, 28);
    }
}

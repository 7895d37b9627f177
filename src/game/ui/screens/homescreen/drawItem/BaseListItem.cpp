/*
 * Makes the names of a row's touchable pictures and reads them back, so the prefixes used on both
 * sides must stay the same: "bg_7" gives Background with id "7".
 */
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

#include "manager/R.h"

std::string BaseListItem::backgroundName(std::string_view id) {
    return std::string(R::ITEMNAME) + std::string(id);
}

std::string BaseListItem::headName(std::string_view id) {
    return std::string(R::UI_HEAD_NAME) + std::string(id);
}

// Only a prefix at the very start counts. The rest is returned as text without a check that it is
// a number, and may be empty.
BaseListItem::TouchedName BaseListItem::parseTouchedName(std::string_view name) {
    if (name.rfind(R::ITEMNAME, 0) == 0) return {TouchedName::Kind::Background, std::string(name.substr(R::ITEMNAME.size()))};
    if (name.rfind(R::UI_HEAD_NAME, 0) == 0) return {TouchedName::Kind::Head, std::string(name.substr(R::UI_HEAD_NAME.size()))};
    return {};
}

void BaseListItem::drawSelf(const ListRecord&, const std::vector<int>*) {}

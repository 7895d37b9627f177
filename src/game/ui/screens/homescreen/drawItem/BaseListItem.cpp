#include "ui/screens/homescreen/drawItem/BaseListItem.h"

void BaseListItem::drawSelf(const ListRecord&, const std::vector<int>*) {}

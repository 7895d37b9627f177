#pragma once
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// The strategy guide's row: the guide's three parts one under the other, the first at once and the
// others 200 ms apart. The delayed parts hold the row's display weakly: a row that is gone by then
// gets nothing, one that has only left the stage gets them out of sight.
class GameStrategyListItem : public BaseListItem {
public:
    static constexpr int kPartDelayMs = 200;

    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;

    // The text of a part's language key with its Windows line breaks made plain.
    static std::string partText(std::string_view key);
};

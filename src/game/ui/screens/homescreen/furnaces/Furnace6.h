#pragma once
#include "manager/R.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"

// The page of the "eight_trigrams_furna" kind.
class Furnace6 : public FurnaceBase {
public:
    explicit Furnace6(bool showBg = false) : FurnaceBase(showBg) {}

protected:
    std::string_view layoutPage() const override { return R::PAGE_EIGHT_TRIGRAMS_FURNA; }
    // This page alone draws an item named otherwise than the page.
    std::string_view pictureItem() const override { return R::PAGE_FURNACE6; }
};

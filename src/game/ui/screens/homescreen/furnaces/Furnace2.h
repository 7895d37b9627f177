/*
 * Supplies FurnaceBase with PAGE_FURNACE2 as layout page and, through the default pictureItem, as
 * picture name too.
 */
#pragma once
#include "manager/R.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"

// The page of the "copper_furnace" kind.
class Furnace2 : public FurnaceBase {
public:
    explicit Furnace2(bool showBg = false) : FurnaceBase(showBg) {}

protected:
    std::string_view layoutPage() const override { return R::PAGE_FURNACE2; }
};

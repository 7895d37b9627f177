/*
 * Supplies FurnaceBase with PAGE_FURNACE4 as layout page and, through the default pictureItem, as
 * picture name too.
 */
#pragma once
#include "manager/R.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"

// The page of the "phoenix_furnace" kind.
class Furnace4 : public FurnaceBase {
public:
    explicit Furnace4(bool showBg = false) : FurnaceBase(showBg) {}

protected:
    std::string_view layoutPage() const override { return R::PAGE_FURNACE4; }
};

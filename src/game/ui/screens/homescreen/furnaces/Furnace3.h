/*
 * Supplies FurnaceBase with PAGE_FURNACE3 as layout page and, through the default pictureItem, as
 * picture name too.
 */
#pragma once
#include "manager/R.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"

// The page of the "bronze_furnace" kind.
class Furnace3 : public FurnaceBase {
public:
    explicit Furnace3(bool showBg = false) : FurnaceBase(showBg) {}

protected:
    std::string_view layoutPage() const override { return R::PAGE_FURNACE3; }
};

#pragma once
#include "manager/R.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"

// The page of the "iron_furnace" kind.
class Furnace1 : public FurnaceBase {
public:
    explicit Furnace1(bool showBg = false) : FurnaceBase(showBg) {}

protected:
    std::string_view layoutPage() const override { return R::PAGE_FURNACE1; }
};

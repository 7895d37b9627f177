/*
 * Sets up the currency pickup with touch switched off.
 */
#include "ui/asset/Money.h"

#include "manager/R.h"

Money::Money() : Asset(R::ASSET_MONEY, R::ICON_MONEY, R::ATLAS_UI_1, false) { canTouch = false; }

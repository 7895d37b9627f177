/*
 * Sets up the gold pickup as touchable, leaving canDrag alone.
 */
#include "ui/asset/GoldChest.h"

#include "manager/R.h"

GoldChest::GoldChest() : Asset(R::ASSET_GOLD_CHEST, R::ASSET_GOLD_CHEST, R::ATLAS_WEAPON, true) { canTouch = true; }

/*
 * Keeps a table from drop kind to constructor, filled when the single shared instance is first
 * asked for. A kind without an entry, or with an empty function, gives null, so a caller tests the
 * result before using it.
 */
#include "ui/asset/AssetFactory.h"

#include "manager/R.h"
#include "ui/asset/GoldChest.h"
#include "ui/asset/HealthStone.h"
#include "ui/asset/Money.h"

AssetFactory& AssetFactory::getInstance() {
    static AssetFactory factory;
    return factory;
}

AssetFactory::AssetFactory() {
    types.put(R::ASSET_GOLD_CHEST, [] { return std::shared_ptr<Asset>(std::make_shared<GoldChest>()); });
    types.put(R::ASSET_HEALTH_STONE, [] { return std::shared_ptr<Asset>(std::make_shared<HealthStone>()); });
    types.put(R::ASSET_MONEY, [] { return std::shared_ptr<Asset>(std::make_shared<Money>()); });
}

std::shared_ptr<Asset> AssetFactory::create(std::string_view kind) const {
    const auto* construct = types.find(kind);
    return construct && *construct ? (*construct)() : nullptr;
}

#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "ui/asset/Asset.h"
#include "utils/HashMap.h"

// Makes the pickup of a drop kind: "gold" a GoldChest, "health" a HealthStone, "money" Money.
class AssetFactory {
public:
    static AssetFactory& getInstance();

    // Kind to constructor, filled once.
    HashMap<std::function<std::shared_ptr<Asset>()>> types;

    // A new pickup of the kind; null for any other kind.
    std::shared_ptr<Asset> create(std::string_view kind) const;

private:
    AssetFactory();
};

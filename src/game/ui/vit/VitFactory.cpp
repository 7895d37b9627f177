/*
 * Maps item codes to token kinds and builds a fresh icon token on request. The constructor indexes
 * the constant table kVits once, on the first getInstance call, and create then only looks codes
 * up, so a new kind needs a new table row and no new branch.
 */
#include "ui/vit/VitFactory.h"

#include "manager/R.h"

namespace {

struct VitRow {
    VitFactory::VitClass kind;
    // The item code the kind is also found under ("" when it is the class name).
    std::string_view itemCode;
};

// The two hero cards are named and drawn by their class names, not by their item codes.
constexpr VitRow kVits[] = {
    {{"Relics", R::VIT_RELICS}, ""},
    {{"Bodhi", R::VIT_BODHI}, ""},
    {{"GiantClam", R::VIT_GIANTCLAM}, ""},
    {{"Coloured", R::VIT_COLOURED}, ""},
    {{"Agate", R::VIT_AGATE}, ""},
    {{"Confidence", R::VIT_CONFIDENCE}, ""},
    {{"Replete", R::VIT_REPLETE}, ""},
    {{"Diligence", R::VIT_DILIGENCE}, ""},
    {{"Blazing", R::VIT_BLAZING}, ""},
    {{"Centering", R::VIT_CENTERING}, ""},
    {{"Dharma", R::VIT_DHARMA}, ""},
    {{"Back", R::VIT_BACK}, ""},
    {{"Wary", R::VIT_WARY}, ""},
    {{"SHeart", R::VIT_SHEART}, ""},
    {{"Benefit", R::VIT_BENEFIT}, ""},
    {{"GreenElixir", R::VIT_GREENELIXIR}, R::VIT_GREENELIXIR},
    {{"BlueElixir", R::VIT_BLUEELIXIR}, R::VIT_BLUEELIXIR},
    {{"PurpleElixir", R::VIT_PURPLEELIXIR}, R::VIT_PURPLEELIXIR},
    {{"OrangeElixir", R::VIT_ORANGEELIXIR}, R::VIT_ORANGEELIXIR},
    {{"GoldElixir", R::VIT_GOLDELIXIR}, R::VIT_GOLDELIXIR},
    {{"PurpleEero", R::VIT_PURPLEHERO}, R::PURPLE_HERO},
    {{"OrangeHero", R::VIT_ORANGEHERO}, R::ORANGE_HERO},
};
// The count guards against a row lost or added by accident and must change together with the
// table.
static_assert(std::size(kVits) == 22);

}  // namespace

VitFactory& VitFactory::getInstance() {
    static VitFactory factory;
    return factory;
}

// The 22 class names plus the 7 filled item codes give the 29 keys. The map stores pointers into
// kVits, which stay valid because the table has static storage.
VitFactory::VitFactory() {
    for (const VitRow& row : kVits) {
        if (!row.itemCode.empty()) types.put(row.itemCode, &row.kind);
        types.put(row.kind.className, &row.kind);
    }
}

// Each successful call allocates its own token, so changing one token leaves the others alone.
std::shared_ptr<BaseVit> VitFactory::create(std::string_view code) const {
    if (code.empty()) return nullptr;
    const VitClass* kind = types.get(code);
    if (!kind) return nullptr;
    auto token = std::make_shared<BaseVit>();
    token->name = std::string(kind->picture);
    token->draw(kind->picture);
    return token;
}

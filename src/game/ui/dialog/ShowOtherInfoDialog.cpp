/*
 * Looks a code up in the monster table, fills the content of an item pop-up from the record and
 * has the base class build it. A resource creature gets its figures and its own description, any
 * other kind the obstacle text. A code with no record still builds a pop-up, from a Content left
 * at its defaults.
 */
#include "ui/dialog/ShowOtherInfoDialog.h"

#include "data/CharacterBaseData.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {
const bool kShowOtherInfoDialogFresh = ResetRegistry::atFresh("ShowOtherInfoDialog", [] { ShowOtherInfoDialog::dilogNum = 0; });
constexpr std::string_view kResource = "resource";

// The portrait from the hero atlas, or the large one when the hero atlas has none of that name.
std::shared_ptr<engine::Image> portrait(const std::string& code) {
    // The atlas itself may be absent, which also leads to the large portrait.
    auto heroes = Assets::getAtlas(R::ATLAS_HERO);
    const bool small = heroes && heroes->getTexture(code);
    return Misc::getImage(code, small ? R::ATLAS_HERO : R::ATLAS_CHARACTER_BIG);
}
}  // namespace

ShowOtherInfoDialog::ShowOtherInfoDialog() : ItemInfoDialog("ShowOtherInfoDialog") {}

std::shared_ptr<ShowOtherInfoDialog> ShowOtherInfoDialog::create(const std::string& code) {
    std::shared_ptr<ShowOtherInfoDialog> dialog(new ShowOtherInfoDialog());
    Content content;
    // The table pointer may be null; that is treated like an unknown code.
    auto creature = CharacterBaseData::monstersData ? CharacterBaseData::monstersData->get(code) : nullptr;
    if (creature) {
        content.found = true;
        content.picture = portrait(code);
        content.cname = creature->cname;
        content.tabs = creature->charType != R::RACE_BARRIER;
        content.attributeHeading = Misc::lang("属性");
        content.descriptionHeading = Misc::lang("描述");
        if (creature->charType == kResource) {
            // The text holds a placeholder: with exp 50, "{exp}" becomes "50".
            content.attributes.push_back(StringUtil::replaceFirst(Misc::lang("addExp"), "{exp}", std::to_string(creature->exp)));
            content.attributes.push_back(Misc::lang("price") + std::to_string(creature->sale) + Misc::lang("gold"));
            content.description = creature->description;
        } else {
            // The same text serves as attribute and description.
            content.attributes.push_back(Misc::lang("obstacle"));
            content.description = Misc::lang("obstacle");
        }
        content.way = creature->way;
    }
    dialog->build(++dilogNum, content);
    return dialog;
}

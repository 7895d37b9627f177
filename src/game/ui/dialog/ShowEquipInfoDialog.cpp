/*
 * Turns an equipment code into the content of an item pop-up and has the base class build it. An
 * unknown code still builds a pop-up, from a Content left at its defaults.
 */
#include "ui/dialog/ShowEquipInfoDialog.h"

#include "dataclass/EquipModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/EquipType.h"
#include "utils/ResetRegistry.h"

namespace {
// The constant exists for its initializer, which registers the reset of the pop-up counter.
const bool kShowEquipInfoDialogFresh = ResetRegistry::atFresh("ShowEquipInfoDialog", [] { ShowEquipInfoDialog::dilogNum = 0; });
}  // namespace

ShowEquipInfoDialog::ShowEquipInfoDialog() : ItemInfoDialog("ShowEquipInfoDialog") {}

std::shared_ptr<ShowEquipInfoDialog> ShowEquipInfoDialog::create(const std::string& code) {
    std::shared_ptr<ShowEquipInfoDialog> dialog(new ShowEquipInfoDialog());
    Content content;
    if (auto equip = Misc::getEquipBase(code)) {
        content.found = true;
        content.picture = Misc::getImage(code, R::ATLAS_EQUIP);
        content.cname = equip->cname;
        content.attributeHeading = Misc::lang("装备属性");
        content.descriptionHeading = Misc::lang("装备描述");
        content.attributes.push_back(Misc::getQuality(equip->level_type) +
                                     Misc::lang(equip->equip_type < EquipType::TREASURE ? "equip_text" : "Treasure_text"));
        auto lines = Misc::getEquipAttribute(*equip);
        // The race bag's gain shows among its attributes, in the first free place.
        if (code == R::EQUIP_RACEBAG) lines.push_back(Misc::lang("gold_get"));
        // At most two lines follow the quality line: a race bag with one attribute of its own
        // shows "gold_get" second, one with two does not show it.
        for (size_t i = 0; i < lines.size() && i < 2; ++i) content.attributes.push_back(lines[i]);
        content.description = equip->desc;
        content.way = equip->way;
    }
    // Counted up before use, so the first pop-up after a reset gets 1.
    dialog->build(++dilogNum, content);
    return dialog;
}

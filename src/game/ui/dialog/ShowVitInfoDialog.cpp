/*
 * Fills the content of an item pop-up from the record of a bead or elixir and has the base class
 * build it. The description is put together from fixed texts around the quality name in its own
 * colour. A code with no record still builds a pop-up, from a Content left at its defaults.
 */
#include "ui/dialog/ShowVitInfoDialog.h"

#include <cstdio>

#include "data/VitData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/ResetRegistry.h"

namespace {
const bool kShowVitInfoDialogFresh = ResetRegistry::atFresh("ShowVitInfoDialog", [] { ShowVitInfoDialog::dilogNum = 0; });

// Wraps the text in a font tag. The mask drops everything above 24 bits, so 0xFFFF0000 gives
// '#ff0000', and the opening tag keeps to 22 characters, within the buffer.
std::string coloured(const std::string& text, std::uint32_t colour) {
    char open[32];
    std::snprintf(open, sizeof open, "<font color='#%06x'>", static_cast<unsigned>(colour & 0xFFFFFF));
    return open + text + "</font>";
}
}  // namespace

ShowVitInfoDialog::ShowVitInfoDialog() : ItemInfoDialog("ShowEquipInfoDialog") {}

std::shared_ptr<ShowVitInfoDialog> ShowVitInfoDialog::create(const std::string& code) {
    std::shared_ptr<ShowVitInfoDialog> dialog(new ShowVitInfoDialog());
    Content content;
    auto bead = VitData::baseVitDatas ? VitData::baseVitDatas->get(code) : nullptr;
    if (bead) {
        content.found = true;
        // Elixirs are drawn with the equipment, beads with the heroes.
        const bool elixir = code.ends_with("elixir");
        content.picture = Misc::getImage(code, elixir ? R::ATLAS_EQUIP : R::ATLAS_WEAPON);
        content.cname = bead->cname;
        content.attributeHeading = Misc::lang("佛珠属性");
        content.descriptionHeading = Misc::lang("佛珠描述");
        content.attributes.push_back(Misc::lang("evolution_material"));
        content.description = Misc::lang("hero_evolution_up") +
                              coloured(Misc::getQuality(bead->level_type), Misc::getColorValue(bead->level_type)) +
                              Misc::lang("necessary_magic");
        content.way = bead->way;
    }
    dialog->build(++dilogNum, content);
    return dialog;
}

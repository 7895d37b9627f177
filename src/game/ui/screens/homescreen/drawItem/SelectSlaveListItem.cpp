/*
 * Draws one relation record as a pickable row. The background goes in first, with the plate, name,
 * portrait, relation text and check box laid over it in that order. The record and its id are
 * stored in the row before anything is drawn.
 */
#include "ui/screens/homescreen/drawItem/SelectSlaveListItem.h"

#include "data/HeroData.h"
#include "dataclass/SlaveModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kFrameX = 21, kFrameY = 18;
constexpr float kPlateX = 164, kPlateY = 17, kPlateWidth = 146, kPlateHeight = 29;
constexpr float kRelationX = 164, kRelationY = 62;

}  // namespace

void SelectSlaveListItem::drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) {
    const auto* record = data.as<std::shared_ptr<SlaveModel>>();
    if (!record || !*record) return;
    const SlaveModel& slave = **record;
    heroData = *record;
    recordId = std::to_string(slave.id);
    // The background's name and the row's name are both derived from the relation's id, not from
    // the id of either player.
    blackground = makeBackground(recordId, false);
    name = backgroundName(recordId);
    container->addChild(blackground);

    auto plate = Misc::getImage(R::UI_BTN_TRIBE, R::ATLAS_UI_2);
    plate->setPosition(kPlateX, kPlateY);
    container->addChild(plate);
    // Other players chose these names: shown as typed, never read as markup.
    Misc::creatText(container, StringUtil::plainText(slave.name), kPlateX, kPlateY, R::FONT_SIZE_25,
                    R::FONT_COLOR_YELLOWGREEN, kPlateWidth, kPlateHeight, "center");

    // An image code that matches no known hero simply leaves the portrait area empty; the rest of
    // the row is drawn as usual.
    if (const auto prototype = HeroData::pubHeros.get(slave.image)) {
        auto frame = ParticleBox::create(creatImage(prototype->code, R::ATLAS_HERO, false), 1);
        // Without this the frame, lying over the background, could take the tap meant for the row.
        frame->setTouchable(false);
        frame->setPosition(kFrameX, kFrameY);
        container->addChild(frame);
    }
    // Any relation other than the master type is labelled as a slave.
    const bool master = slave.relation == R::SLAVE_TYPE_MASTER;
    Misc::creatText(container, Misc::lang("society_relation") + Misc::lang(master ? "society_master" : "society_slave"),
                    kRelationX, kRelationY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 280, 28);
    tick_ = drawSelectBox(recordSelects);
}

/*
 * Draws a hero fragment row through the shared helpers, with the framed portrait placed between
 * the divider and the mark. The universal fragment leaves after the area and divider, so its stamp
 * and text getters return null.
 */
#include "ui/screens/homescreen/drawItem/FragmentListItem.h"

#include "data/HeroData.h"
#include "dataclass/FragmentModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"

namespace {

constexpr float kTextWidth = 230;

}  // namespace

void FragmentListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<FragmentModel>>();
    if (!record || !*record) return;
    const FragmentModel& fragment = **record;
    const std::string id = std::to_string(fragment.id);
    const bool blank = fragment.code == R::TX_OMNIPOTENT;

    drawArea(blank ? std::string() : backgroundName(id));
    drawDivider(false);
    if (blank) return;

    const auto prototype = HeroData::pubHeros.get(fragment.code);
    auto portrait = creatImage(fragment.code, R::ATLAS_HERO, true);
    auto frame = ParticleBox::create(portrait, 1);
    frame->setPosition(kPictureX, kPictureY);
    container->addChild(frame);
    // Renamed only after the frame is made, because the frame takes over the portrait's name at
    // that moment and must keep the code.
    portrait->setName(headName(id));
    drawMark();

    drawTexts(prototype ? prototype->cname : fragment.cname, fragment.cost, fragment.count, fragment.total, kTextWidth,
              kTextWidth);
    // The stamp bears the row's name whether or not the fragments suffice, so a tap on an
    // incomplete row is reported under the same name.
    drawStamp(fragment.count >= fragment.total, backgroundName(id));
}

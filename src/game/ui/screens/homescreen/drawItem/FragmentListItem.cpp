#include "ui/screens/homescreen/drawItem/FragmentListItem.h"

#include "data/HeroData.h"
#include "dataclass/FragmentModel.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"

namespace {

constexpr float kFrameX = 6, kFrameY = 3;
constexpr float kTextX = 112;
constexpr float kNameY = 6, kNameWidth = 230;
constexpr float kCostY = 40;
constexpr float kProgressY = 70;
constexpr float kStampX = 440, kStampY = 4;
constexpr float kDividerHeight = 4;

}  // namespace

void FragmentListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<FragmentModel>>();
    if (!record || !*record) return;
    const FragmentModel& fragment = **record;
    const std::string id = std::to_string(fragment.id);
    const bool blank = fragment.code == R::TX_OMNIPOTENT;

    auto area = std::make_shared<engine::Quad>(kWidth, kHeight);
    area->setAlpha(0);
    area->setTouchable(true);
    if (!blank) area->setName(backgroundName(id));
    container->addChild(area);
    hitArea_ = area;

    auto divider = Misc::getImage(R::UI_BG_FRAGMENTLINE, R::ATLAS_UI_1);
    divider->setPosition(0, kHeight);
    divider->setWidth(kWidth);
    divider->setHeight(kDividerHeight);
    divider->setTouchable(false);
    container->addChild(divider);
    if (blank) return;

    const auto prototype = HeroData::pubHeros.get(fragment.code);
    auto portrait = creatImage(fragment.code, R::ATLAS_HERO, true);
    auto frame = ParticleBox::create(portrait, 1);
    frame->setPosition(kFrameX, kFrameY);
    container->addChild(frame);
    portrait->setName(headName(id));
    auto mark = Misc::getImage(R::MATERIAL, R::ATLAS_HERO);
    mark->setPosition(kFrameX, kFrameY);
    mark->setTouchable(false);
    container->addChild(mark);

    nameText_ = Misc::creatText(container, prototype ? prototype->cname : fragment.cname, kTextX, kNameY,
                                R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN, kNameWidth, 32);
    costText_ = Misc::creatText(container, "合成费用:" + std::to_string(fragment.cost), kTextX, kCostY, R::FONT_SIZE_20,
                                R::FONT_COLOR_WHITE, kNameWidth, 28);
    progressText_ = Misc::creatText(container,
                                    Misc::lang("progress") + std::to_string(fragment.count) + "/" +
                                        std::to_string(fragment.total),
                                    kTextX, kProgressY, R::FONT_SIZE_15, R::FONT_COLOR_GREEN, kNameWidth, 24);

    stamp_ = Misc::getImage(fragment.count >= fragment.total ? R::UI_FRAGMENT_BTN_YES : R::UI_FRAGMENT_BTN_NOT,
                            R::ATLAS_UI_1, true);
    stamp_->setName(backgroundName(id));
    stamp_->setPosition(kStampX, kStampY);
    container->addChild(stamp_);
}

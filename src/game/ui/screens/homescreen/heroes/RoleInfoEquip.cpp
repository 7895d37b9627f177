/*
 * Draws the equipment page for one hero and moves the selection between the worn pieces. Joining
 * the stage loads the layout, draws the still parts and creates empty text fields, then requests
 * the equipment table, whose callback draws the frames and pieces and selects the first worn slot.
 * A selection goes through setGolw, which moves the glow and hands the piece's code to showInfo
 * for the texts. Two flags keep the order: drawn_ lets the page be drawn once, and tableReady_
 * holds selections back until the frames exist.
 */
#include "ui/screens/homescreen/heroes/RoleInfoEquip.h"

#include <algorithm>

#include "data/EquipData.h"
#include "dataclass/EquipModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/Character.h"
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"
#include "utils/ResetRegistry.h"

namespace {

// The layout is static and shared by all pages of this class, so a reset has to drop it here;
// item() then gives null until a page loads it again.
const bool kRoleInfoEquipFresh = ResetRegistry::atFresh("RoleInfoEquip", [] { RoleInfoEquip::layoutInfo.reset(); });

constexpr std::string_view kDescriptionLabel = "装备描述";
constexpr std::string_view kAttributeLabel = "装备属性";

constexpr float kNameX = 160, kNameY = 30, kNameWidth = 320, kNameHeight = 48;
constexpr float kPortraitX = 231, kPortraitY = 206;
constexpr float kDescX = 150, kDescY = 566, kDescWidth = 450, kDescHeight = 100;
constexpr float kAttributeY = 700, kAttributeHeight = 44, kAttributeWidth = 220;
constexpr float kFirstAttributeX = 150, kSecondAttributeX = 380;

std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return RoleInfoEquip::layoutInfo ? RoleInfoEquip::layoutInfo->get(std::string(name)) : nullptr;
}

// The field starts empty and is filled later by showInfo. The result can be null, which is why
// showInfo tests each field before it writes.
std::shared_ptr<engine::TextField> infoText(const std::shared_ptr<engine::Sprite>& parent, float x, float y, float width,
                                            float height) {
    auto field = Misc::creatText(parent, "", x, y, R::FONT_SIZE_18, R::FONT_COLOR_WHITE, width, height);
    if (field) {
        field->setAutoScale(true);
        field->setVAlign(engine::VAlign::Center);
    }
    return field;
}

}  // namespace

const std::array<std::string_view, RoleInfoEquip::kSlots> RoleInfoEquip::kFrames = {
    R::UI_WEAPON_WEAPON, R::UI_WEAPON_SHIELD,  R::UI_WEAPON_TREASURE,
    R::UI_WEAPON_CAP,    R::UI_WEAPON_CLOTHES, R::UI_WEAPON_SHOES};

RoleInfoEquip::RoleInfoEquip(std::shared_ptr<Character> hero)
    : currentHero(std::move(hero)), glow(std::make_shared<engine::GlowFilter>(0xFFFF00, 5.0f, 5.0f)) {}

void RoleInfoEquip::onAddedToStage() {
    // Joining the stage a second time must not add another set of children.
    if (drawn_) return;
    drawn_ = true;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_ROLEINFOEQUIP);
    // An empty hook in this class. It runs before currentHero is first read, so a subclass can
    // still supply the hero here.
    gethero();
    drawUI(R::UI_BG_TITLE, item(R::UI_BG_TITLE));
    if (const auto line = item(R::UI_BG_FRAGMENTLINE)) {
        // A count of 0 still draws one divider. Divider i is shifted by i steps: with y 100, dy 50
        // and count 3 they stand at 100, 150 and 200.
        for (int i = 0; i < std::max(1, line->count); ++i) {
            auto divider = draw(R::UI_BG_FRAGMENTLINE, line->assets);
            if (divider) divider->setPosition(static_cast<float>(line->x + line->dx * i), static_cast<float>(line->y + line->dy * i));
        }
    }
    if (currentHero) {
        portrait_ = RoleInfoAttribute::bigPortrait(*currentHero);
        portrait_->setPosition(kPortraitX, kPortraitY);
        container->addChild(portrait_);
        Misc::creatText(container, RoleInfoAttribute::heroName(*currentHero), kNameX, kNameY, R::FONT_SIZE_29,
                        R::FONT_COLOR_YELLOWGREEN, kNameWidth, kNameHeight, "center");
    }
    drawUI(kDescriptionLabel, item(kDescriptionLabel));
    drawUI(kAttributeLabel, item(kAttributeLabel));
    // The three fields must exist before the table is requested: when the table is already built
    // the callback runs at once and showInfo writes into them.
    desc_ = infoText(container, kDescX, kDescY, kDescWidth, kDescHeight);
    firstAttribute_ = infoText(container, kFirstAttributeX, kAttributeY, kAttributeWidth, kAttributeHeight);
    secondAttribute_ = infoText(container, kSecondAttributeX, kAttributeY, kAttributeWidth, kAttributeHeight);

    // The table may come from the server: the page may be gone by then.
    std::weak_ptr<GameObject> self = weak_from_this();
    // The weak pointer keeps the request from holding the page alive. A failed lock covers a
    // destroyed page, isReleased one that is released but still referenced elsewhere.
    EquipData::initEquipBaseData([self] {
        auto page = std::static_pointer_cast<RoleInfoEquip>(self.lock());
        if (page && !page->isReleased()) page->drawSlots();
    });
}

void RoleInfoEquip::drawSlots() {
    // A second call would draw the frames and pieces again on top of the first ones.
    if (tableReady_) return;
    tableReady_ = true;
    bgContainerArr.clear();
    int first = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string_view frameName = kFrames[static_cast<size_t>(slot)];
        auto frame = drawUI(frameName, item(frameName));
        // Stored before the check for an empty slot, so that an index into bgContainerArr is the
        // slot number even when some slots are empty.
        bgContainerArr.push_back(frame);
        // The slot number indexes kFrames and equipArr alike, so both must keep the same order.
        // Without a hero every slot counts as empty and only the frames are drawn.
        const auto& piece = currentHero ? currentHero->equipArr[static_cast<size_t>(slot)] : nullptr;
        if (!piece || piece->code.empty()) continue;
        auto picture = Misc::getImage(piece->code, R::ATLAS_EQUIP, true);
        // The slot is a single digit, so it is the sixth character of the name and the code starts
        // right after it.
        picture->setName("equip" + std::to_string(slot) + piece->code);
        picture->setTouchable(true);
        // Centres the piece in the square: one 60 wide starts 6 + (84 - 60) / 2 = 18 from the
        // frame's left edge. A piece wider than 84 gets a negative share and overhangs both sides
        // equally.
        picture->setPosition(frame->x() + kSquareInset + (kSquareSide - picture->width()) / 2,
                             frame->y() + kSquareInset + (kSquareSide - picture->height()) / 2);
        container->addChild(picture);
        if (first < 0) first = slot;
    }
    // With nothing worn, index_ stays -1, no frame glows and the texts stay empty.
    if (first >= 0) setGolw(first);
}

void RoleInfoEquip::setGolw(int index) {
    if (!tableReady_ || index == index_ || index < 0 || index >= kSlots) return;
    // index_ is -1 until the first selection, when there is no old frame to clear. One filter
    // object serves all frames, so it is taken off the old frame before the new one gets it.
    if (index_ >= 0 && index_ < static_cast<int>(bgContainerArr.size())) bgContainerArr[static_cast<size_t>(index_)]->setFilter(nullptr);
    if (index < static_cast<int>(bgContainerArr.size())) bgContainerArr[static_cast<size_t>(index)]->setFilter(glow);
    index_ = index;
    const auto& piece = currentHero ? currentHero->equipArr[static_cast<size_t>(index)] : nullptr;
    if (piece) showInfo(piece->code);
}

void RoleInfoEquip::showInfo(const std::string& code) {
    if (code.empty()) return;
    // A code without a record blanks all three texts, so that nothing of the piece shown before
    // remains.
    const auto record = Misc::getEquipBase(code);
    const std::vector<std::string> lines = record ? Misc::getEquipAttribute(*record) : std::vector<std::string>{};
    // Only the first two attribute lines have a place.
    if (desc_) desc_->setText(record ? record->desc : "");
    if (firstAttribute_) firstAttribute_->setText(lines.size() > 0 ? lines[0] : "");
    // A piece with a single attribute line clears the second field, which may still hold the
    // previous piece's text.
    if (secondAttribute_) secondAttribute_->setText(lines.size() > 1 ? lines[1] : "");
}

/*
 * Builds a mailbox row in layers, background first, so that the delete zone added later lies above
 * it and takes its own taps. The background and the delete zone both carry the mail's id in their
 * names, which is how a tap on the row is told from a tap on delete. The background's measured
 * size then anchors the delete zone and the unread badge to the right edge.
 */
#include "ui/screens/homescreen/drawItem/MailListItem.h"

#include <memory>
#include <string>

#include "data/HeroData.h"
#include "dataclass/MailModel.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kRowWidth = 572;
constexpr float kRowHeight = 124;
constexpr float kHeadX = 18, kHeadY = 16;
constexpr float kHeadSize = 92;
constexpr float kTextX = 128;
constexpr float kSenderWidth = 150;
constexpr float kTimeWidth = 290;
constexpr float kDeleteRight = 16;
constexpr float kBadgeInset = 4;

}  // namespace

void MailListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<MailModel>>();
    if (!record || !*record) return;
    const MailModel& mail = **record;
    const std::string id = std::to_string(mail.id);

    auto bg = Misc::getImage(R::UI_BG_PAGE_GROUND, R::ATLAS_UI_1, true);
    bg->setName(backgroundName(id));
    container->addChild(bg);
    // The constants stand in when the background reports no size; otherwise the right-aligned
    // parts would get negative positions.
    const float rowWidth = bg->width() > 0 ? bg->width() : kRowWidth;
    const float rowHeight = bg->height() > 0 ? bg->height() : kRowHeight;

    // Sender id 0 marks system mail, which has no portrait. Its icon is centred in the 92 square a
    // portrait frame would start in: an icon 60 wide lands at 18 + 16 = 34.
    if (mail.sender_id == 0) {
        auto icon = Misc::getImage(R::UI_SYSTEM_EMAIL_ICON, R::ATLAS_UI_1);
        icon->setPosition(kHeadX + (kHeadSize - icon->width()) / 2, kHeadY + (kHeadSize - icon->height()) / 2);
        container->addChild(icon);
    } else {
        auto portrait = Misc::getImage(mail.image, R::ATLAS_HERO);
        auto frame = ParticleBox::create(portrait, 1);
        // Keeps the frame from taking the tap meant for the row's background.
        frame->setTouchable(false);
        frame->setPosition(kHeadX, kHeadY);
        container->addChild(frame);
    }

    // Other players chose these names: shown as typed.
    Misc::creatText(container, StringUtil::plainText(mail.sender), kTextX, 22, R::FONT_SIZE_23,
                    R::FONT_COLOR_YELLOWGREEN, kSenderWidth, 32, "center");
    auto time = Misc::creatText(container, StringUtil::plainText(mail.send_time), kTextX, 74, R::FONT_SIZE_18,
                                R::FONT_COLOR_WHITE, kTimeWidth, 28, "right");

    auto deletePicture = Misc::getImage(R::UI_DELETE_MAIL, R::ATLAS_UI_1);
    // With a row of 572 by 124 the zone starts at 572 - 16 - 99 = 457 and (124 - 63) / 2 = 30.5.
    const float deleteX = rowWidth - kDeleteRight - kDeleteZoneWidth;
    const float deleteY = (rowHeight - kDeleteZoneHeight) / 2;
    deletePicture->setPosition(deleteX + (kDeleteZoneWidth - deletePicture->width()) / 2,
                               deleteY + (kDeleteZoneHeight - deletePicture->height()) / 2);
    container->addChild(deletePicture);
    // The zone, not the picture, is the touch target, so the tappable area stays 99 by 63 whatever
    // size the picture has. Alpha 0 keeps it unseen.
    auto zone = engine::Quad::create(kDeleteZoneWidth, kDeleteZoneHeight, 0x000000);
    zone->setAlpha(0);
    zone->setTouchable(true);
    zone->setName(std::string(kDeletePrefix) + id);
    zone->setPosition(deleteX, deleteY);
    container->addChild(zone);

    if (mail.isread == 0) {
        auto badge = Misc::getImage(R::UI_ICON_NEW, R::ATLAS_UI_2);
        badge->setName(std::string(kUnreadBadge));
        badge->setPosition(rowWidth - badge->width() - kBadgeInset, kBadgeInset);
        container->addChild(badge);
    }
}

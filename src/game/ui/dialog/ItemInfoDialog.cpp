/*
 * Lays out an item pop-up from a filled Content: head first, then the pages, then the tabs.
 * Positions are worked out from the frame's corner, so the frame is centred before anything else
 * is placed. Both pages stand on the same spot and a tab click only swaps the tab pictures and the
 * pages' visibility. Unlike BaseDialog it keeps no registry or count, so closing only drops the
 * dimmer and marks the pop-up dead.
 */
#include "ui/dialog/ItemInfoDialog.h"

#include <algorithm>

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/dialog/Mask.h"

namespace {

// Pictures that have no constant of their own: the cap and the middle piece of the detail panel.
constexpr std::string_view kDetailCap = "bg_equipdetail";
constexpr std::string_view kDetailMiddle = "bg_equipdetail2";

// Where things stand inside the frame, in points from its top left corner.
constexpr float kHeadX = 16, kHeadY = 10, kHeadSize = 92;
// The head's place ends at 16 + 92 = 108, so the title plate starts 8 points to its right.
constexpr float kTitleX = 116;
constexpr float kCloseInset = 10;
// The close button and the tabs answer to touches this far outside their pictures.
constexpr int kTouchMargin = 10;
// The head's place ends at 10 + 92 = 102, which leaves 4 points above the tabs.
constexpr float kTabY = 106, kTabInset = 30;
constexpr float kPanelInset = 16;
constexpr float kPageInset = 30, kPageTop = 8;
constexpr float kLine = 22, kHeadingLine = 24;

// Top alignment keeps a short text at the start of a tall field, such as the description's two
// rows.
std::shared_ptr<engine::TextField> text(const std::shared_ptr<engine::Sprite>& page, const std::string& words,
                                        float x, float y, int size, std::uint32_t colour, float width,
                                        float height) {
    auto field = Misc::creatText(page, words, x, y, size, colour, width, height);
    field->setVAlign(engine::VAlign::Top);
    return field;
}

}  // namespace

ItemInfoDialog::ItemInfoDialog(std::string nodeName) {
    name = std::move(nodeName);
}

void ItemInfoDialog::build(int serial, const Content& content) {
    maskName = "mask_" + std::to_string(serial);
    mask = std::make_shared<Mask>(static_cast<float>(R::SCREEN_WIDTH), static_cast<float>(R::SCREEN_HEIGHT));
    mask->name = maskName;
    addChild(mask);

    bg = draw(R::UI_COMMON_WINDOW_1, R::ATLAS_UI_2, false);
    setPosition();

    drawHead(content);
    // Without a record the pages and tab pictures stay null, which is why the tab handlers test
    // them.
    if (!content.found) return;
    drawPages(content);
    if (content.tabs) drawTabs();
}

void ItemInfoDialog::setPosition() {
    if (!bg) return;
    bg->setX((R::SCREEN_WIDTH - bg->width()) / 2);
    bg->setY((R::SCREEN_HEIGHT - bg->height()) / 2);
}

void ItemInfoDialog::drawHead(const Content& content) {
    const float fx = bg->x(), fy = bg->y(), fw = bg->width();
    if (content.found && content.picture) {
        // Large portraits are shrunk into the head's place, a battle cell's picture; smaller ones keep their size.
        auto& picture = *content.picture;
        const float w = picture.width(), h = picture.height();
        // The smaller ratio makes both sides fit and keeps the proportions: 184 by 230 gives
        // min(0.5, 0.4) = 0.4, so 73.6 by 92. The picture's size is read again below, so the
        // centring works with the scaled size.
        if (w > kHeadSize || h > kHeadSize) picture.setScale(std::min(kHeadSize / w, kHeadSize / h));
        picture.setPosition(fx + kHeadX + (kHeadSize - picture.width()) / 2,
                            fy + kHeadY + (kHeadSize - picture.height()) / 2);
        picture.setTouchable(false);
        container->addChild(content.picture);
    }

    auto plate = draw(R::UI_BG_EQUIP_DETAIL_TITLE, R::ATLAS_UI_1, false);
    plate->setPosition(fx + kTitleX, fy + kHeadY + (kHeadSize - plate->height()) / 2);
    if (content.found)
        title = Misc::creatText(container, content.cname, plate->x(), plate->y(), R::FONT_SIZE_25, R::FONT_COLOR_YELLOW,
                                plate->width(), plate->height(), "center");

    auto closePicture = draw(R::UI_BG_READMAIL_CLOSE, R::ATLAS_UI_1, false);
    closePicture->setPosition(fx + fw - closePicture->width() - kCloseInset, fy + kCloseInset);
    // The button callbacks hold the pop-up weakly, so they do not keep it alive and do nothing
    // once it is gone.
    std::weak_ptr<ItemInfoDialog> self = std::static_pointer_cast<ItemInfoDialog>(shared_from_this());
    EquipSelectBtn::create(
        "close", shared_from_this(),
        [self](const std::string& n) {
            if (auto d = self.lock()) d->deleteThis(n);
        },
        static_cast<int>(closePicture->x()) - kTouchMargin, static_cast<int>(closePicture->y()) - kTouchMargin,
        static_cast<int>(closePicture->width()) + 2 * kTouchMargin,
        static_cast<int>(closePicture->height()) + 2 * kTouchMargin);
}

void ItemInfoDialog::drawPages(const Content& content) {
    const float fx = bg->x(), fy = bg->y(), fw = bg->width();
    // The detail panel under the tabs: the cap mirrored, the stretched middle, the cap.
    const float tabHeight = Misc::getImage(R::UI_BTN_TANKUANGQIEHUAN1, R::ATLAS_UI_1)->height();
    // The tab's height is measured from its picture because the tabs themselves are drawn later;
    // the panel starts exactly at their lower edge.
    const float panelY = fy + kTabY + tabHeight;
    const float cap = Misc::getImage(kDetailCap, R::ATLAS_UI_1)->width();
    // The middle piece takes what the insets and the two caps leave: a frame of 500 with caps of
    // 20 gives 500 - 32 - 40 = 428. A frame too narrow gives 0, not a negative width.
    Misc::draw_fragment(kDetailCap, kDetailMiddle, R::ATLAS_UI_1, container, fx + kPanelInset - 1, panelY,
                        std::max(0.0f, fw - 2 * kPanelInset - 2 * cap));

    const float width = std::max(0.0f, fw - 2 * kPageInset);
    attDes = engine::Sprite::create();
    attDes->setName("attDes");
    attDes->setPosition(fx + kPageInset, panelY + kPageTop);
    container->addChild(attDes);

    float y = 0;
    text(attDes, content.attributeHeading, 0, y, R::FONT_SIZE_20, R::FONT_COLOR_YELLOW, width, kHeadingLine);
    y += kHeadingLine;
    // Lines beyond the third are ignored. The rows start at 24 and 46; the second line gets half
    // the width even when there is no third.
    for (size_t i = 0; i < content.attributes.size() && i < 3; ++i) {
        // The first line on its own row, the next two side by side below it.
        const float x = i == 2 ? width / 2 : 0;
        const float lineY = i == 0 ? y : y + kLine;
        attributeFields.push_back(text(attDes, content.attributes[i], x, lineY, R::FONT_SIZE_18,
                                       R::FONT_COLOR_YELLOWGREEN, i == 0 ? width : width / 2, kLine));
    }
    // Both attribute rows are reserved however many lines there are, so the description does not
    // move: its heading stands at 24 + 46 = 70 and its text at 94.
    y += 2 * kLine + 2;
    text(attDes, content.descriptionHeading, 0, y, R::FONT_SIZE_20, R::FONT_COLOR_YELLOW, width, kHeadingLine);
    y += kHeadingLine;
    descriptionField = text(attDes, content.description, 0, y, 16, R::FONT_COLOR_YELLOWGREEN, width, 2 * kLine);

    if (!content.tabs) return;
    obtainWay = engine::Sprite::create();
    obtainWay->setName("obtainWay");
    obtainWay->setPosition(fx + kPageInset, panelY + kPageTop);
    // Hidden at the start, to agree with drawTabs, which puts the highlight on the attribute tab.
    obtainWay->setVisible(false);
    container->addChild(obtainWay);
    text(obtainWay, lang("获取方式"), 0, 0, R::FONT_SIZE_20, R::FONT_COLOR_YELLOW, width, kHeadingLine);
    wayField = text(obtainWay, content.way, 0, kHeadingLine, R::FONT_SIZE_18, R::FONT_COLOR_YELLOWGREEN, width,
                    5 * kLine);
}

void ItemInfoDialog::drawTabs() {
    const float fx = bg->x(), fy = bg->y(), fw = bg->width();
    attbg = draw(R::UI_BTN_TANKUANGQIEHUAN2, R::ATLAS_UI_1, false);
    waybg = draw(R::UI_BTN_TANKUANGQIEHUAN1, R::ATLAS_UI_1, false);
    const float tabW = attbg->width(), tabH = attbg->height();
    // The places are kept as whole numbers so that the click handlers can compare the highlight's
    // x with them exactly. With the frame at 100, 500 wide, and tabs of 150, they are 130 and 420.
    bgX1 = static_cast<int>(fx + kTabInset);
    bgX2 = static_cast<int>(fx + fw - kTabInset - tabW);
    const float tabY = fy + kTabY;
    attbg->setPosition(static_cast<float>(bgX1), tabY);
    waybg->setPosition(static_cast<float>(bgX2), tabY);

    // The labels stay on their places; only the highlight moves.
    auto label = [&](std::string_view picture, int place) {
        auto l = draw(picture, R::ATLAS_UI_1, false);
        l->setPosition(static_cast<float>(place) + (tabW - l->width()) / 2, tabY + (tabH - l->height()) / 2);
    };
    label(R::UI_TX_SHUXING, bgX1);
    label(R::UI_TX_HUODEFANGSHI, bgX2);

    std::weak_ptr<ItemInfoDialog> self = std::static_pointer_cast<ItemInfoDialog>(shared_from_this());
    // The tabs' touch areas grow above and below only; their width stays that of the picture.
    const int spotY = static_cast<int>(tabY) - kTouchMargin;
    const int spotH = static_cast<int>(tabH) + 2 * kTouchMargin;
    EquipSelectBtn::create(
        "1", shared_from_this(),
        [self](const std::string& n) {
            if (auto d = self.lock()) d->attbgClick(n);
        },
        bgX1, spotY, static_cast<int>(tabW), spotH);
    EquipSelectBtn::create(
        "2", shared_from_this(),
        [self](const std::string& n) {
            if (auto d = self.lock()) d->waybgClick(n);
        },
        bgX2, spotY, static_cast<int>(tabW), spotH);
}

void ItemInfoDialog::attbgClick(const std::string&) {
    // The highlight's own place tells which page is shown, so no separate flag is kept. A click on
    // the tab already chosen changes nothing.
    if (!attbg || !waybg || static_cast<int>(attbg->x()) == bgX1) return;
    attbg->setX(static_cast<float>(bgX1));
    waybg->setX(static_cast<float>(bgX2));
    if (attDes) attDes->setVisible(true);
    if (obtainWay) obtainWay->setVisible(false);
}

void ItemInfoDialog::waybgClick(const std::string&) {
    if (!attbg || !waybg || static_cast<int>(attbg->x()) == bgX2) return;
    // The mirror of attbgClick: the two pictures trade places, so attbg is the highlight under
    // either label and not the attribute tab's own picture.
    attbg->setX(static_cast<float>(bgX2));
    waybg->setX(static_cast<float>(bgX1));
    if (attDes) attDes->setVisible(false);
    if (obtainWay) obtainWay->setVisible(true);
}

void ItemInfoDialog::close() {
    if (closed_) return;
    // Set first, so the dimmer is removed only once even if the close button is clicked again
    // before the screen drops the pop-up.
    closed_ = true;
    if (mask) removeChild(mask);
    die = true;
}

void ItemInfoDialog::deleteThis(const std::string&) {
    close();
}

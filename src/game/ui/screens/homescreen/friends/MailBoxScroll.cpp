/*
 * Loads the stores that attachments go into and then the mail, builds the scrolling list from it,
 * and runs the message panel where a mail is read, answered, taken or deleted. Two latches steer
 * this: isEnter stops a row tap from opening a mail, and the shared MainData::isTimeDelayed lets
 * one read, take or delete request run at a time. Callbacks hold the list weakly and free the
 * shared latch even when the list is gone. The panel's buttons are children of the window, not of
 * the panel, so opening and closing have to handle both.
 */
#include "ui/screens/homescreen/friends/MailBoxScroll.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <cmath>
#include <utility>
#include <vector>

#include "data/EmailData.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MterialData.h"
#include "data/PrisonerData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/MailModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/drawItem/MailListItem.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"
#include "utils/UIUtil.h"

namespace {

void zero() {
    MailBoxScroll::keepPrevY = 0;
    MailBoxScroll::keepCurrentPanel = 0;
}

const bool kMailBoxScrollFresh = ResetRegistry::atFresh("MailBoxScroll", [] {
    zero();
    MailBoxScroll::mailBoxScroll.reset();
});
// A new sign-in forgets the scroll offset and page but leaves the mailBoxScroll pointer, which the
// fresh reset above clears as well.
const bool kRelogin = ResetRegistry::atRelogin("MailBoxScroll", &zero);

constexpr std::string_view kNoEmail = "no_email";
constexpr std::string_view kBarMiddle = "bg_tools2";
constexpr std::string_view kTagRented = "tx_zuyong";
constexpr std::string_view kTagOwned = "tx_yongjiu";
constexpr std::string_view kFragmentMark = "Material";
constexpr std::string_view kExperience = "Experience";

// The panel's inner places, from the panel background's top left corner.
constexpr float kInset = 20;
constexpr float kTitleY = 16, kTitleHeight = 36;
constexpr float kBodyY = 62, kBodyHeight = 150;
constexpr float kAwardY = 218, kBarY = 250, kBarHeight = 132;
constexpr float kItemSize = 92, kItemGap = 6, kItemY = 8;
constexpr float kCountHeight = 26;

const std::string_view kElixirs[] = {"gold_elixir", "orange_elixir", "purple_elixir", "green_elixir", "blue_elixir"};

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_MAILBOX, name); }

// Reads the id from a touched object's name, and the rest after the prefix must be a whole number.
// With "bg_", "bg_12" gives 12, while "bg_", "bg_12x" and a number too large for int give nothing.
std::optional<int> idAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    int id = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    const auto [at, error] = std::from_chars(begin, end, id);
    if (error != std::errc() || at != end) return std::nullopt;
    return id;
}

std::vector<ListRecord> records() {
    if (!UserData::emailArr) return {};
    return ListRecord::of(*UserData::emailArr, [](const std::shared_ptr<MailModel>& m) {
        // A null entry gets an empty key in place of an id.
        return m ? std::to_string(m->id) : std::string();
    });
}

// Splits a value into items at itemSep and each item into fields at colons. With ';', "a:1:2;b:3"
// gives {a,1,2} and {b,3}. An empty value or a trailing separator still yields an item with one
// empty field, so callers check the field count before they read.
std::vector<std::vector<std::string>> fieldsOf(std::string_view value, char itemSep) {
    std::vector<std::vector<std::string>> items;
    size_t start = 0;
    while (start <= value.size()) {
        const size_t end = std::min(value.find(itemSep, start), value.size());
        const std::string_view item = value.substr(start, end - start);
        std::vector<std::string> fields;
        size_t f = 0;
        while (true) {
            const size_t colon = item.find(':', f);
            fields.emplace_back(item.substr(f, colon == std::string_view::npos ? std::string_view::npos : colon - f));
            if (colon == std::string_view::npos) break;
            f = colon + 1;
        }
        items.push_back(std::move(fields));
        start = end + 1;
    }
    return items;
}

// Lenient, unlike idAfter: "+5" gives 5 and "12x" gives 12, while empty text, text without a
// leading number or an overflowing number gives 0. The plus is skipped by hand because from_chars
// doesn't accept it.
int number(const std::string& text) {
    int n = 0;
    const char* begin = text.data();
    if (!text.empty() && *begin == '+') ++begin;
    std::from_chars(begin, text.data() + text.size(), n);
    return n;
}

}  // namespace

MailBoxScroll::MailBoxScroll() {
    itemHeight = 124;
    // The clipped area ends at 315 + 455 = 770, four above the page number, so a taller mask would
    // run into it.
    maskY = 315;
    maskHeight = 455;
    initY = 320;
    changeDescY = 80;
    // The page number between the clipped rows and the notice ticker.
    PageProportionY = 774;
    cueStr = std::string(kNoEmail);
    setListItemClass<MailListItem>();
}

MailBoxScroll::~MailBoxScroll() = default;

std::shared_ptr<MailBoxScroll> MailBoxScroll::create(const std::shared_ptr<BaseWindow>& window,
                                                     std::shared_ptr<const LayoutModel> layout) {
    auto list = std::make_shared<MailBoxScroll>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    // A latch still set from an earlier request would make take and deleteMail return without
    // doing anything.
    MainData::isTimeDelayed = false;
    // This static pointer is weak, so the list lives only as long as the returned pointer or
    // another owner holds it.
    mailBoxScroll = list;
    // load needs weak_from_this, which is still empty inside the constructor, so it runs once the
    // shared pointer exists.
    list->load();
    return list;
}

// Each store an attachment goes into, then the mail; each step starts from the callback of the one
// before, and a list that has left meanwhile stops the chain.
void MailBoxScroll::load() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    const auto alive = [weak] { return std::static_pointer_cast<MailBoxScroll>(weak.lock()); };
    // The steps are written last to first because each lambda captures its successor. They run as
    // bag, fragments, warehouse, shop, mail.
    const auto mail = [alive] {
        if (!alive()) return;
        EmailData::getMail([alive] {
            if (auto self = alive()) self->build();
        });
    };
    const auto shop = [alive, mail] {
        if (alive()) ShopData::getShopInfo(mail);
    };
    const auto warehouse = [alive, shop] {
        if (!alive()) return;
        // A warehouse or bag that is already loaded is not requested again; the chain goes
        // straight to the next step.
        if (PrisonerData::isLoaderUserWarehouse) shop();
        else PrisonerData::userWarehouseData(shop);
    };
    const auto fragments = [alive, warehouse] {
        if (alive()) MterialData::getFragmentFromServices(warehouse);
    };
    const auto bag = [alive, fragments] {
        if (!alive()) return;
        if (UserData::userEquip) fragments();
        else EquipData::getUserEquipDatas(fragments);
    };
    VitData::initVitBaseData(bag);
}

void MailBoxScroll::build() {
    auto window = window_.lock();
    // build runs from a callback, so the window may have closed by now. scrollSprite is checked
    // beside built_ because the empty branch below leaves built_ false.
    if (!window || window->isReleased() || built_ || scrollSprite) return;
    // With no mail the explanation is shown in place of rows. Since built_ stays false, againShow
    // then does nothing.
    if (!UserData::emailArr || UserData::emailArr->empty()) {
        setTopContainer(window->container);
        addScrollSprite();
        addExplain();
        return;
    }
    built_ = true;
    setDataArr(records());
    setY(keepPrevY);
    setCurrentPanel(keepCurrentPanel);
    setTopContainer(window->container);
    init();
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The addresses of the static offset and page are handed over so that their values outlast
    // this list. The callback clears mailBoxScroll only while it still points here, because a
    // newer list may have registered itself before this one left.
    listenOnLayer(&keepPrevY, &keepCurrentPanel, [weak] {
        auto self = std::static_pointer_cast<MailBoxScroll>(weak.lock());
        if (self && mailBoxScroll.lock() == self) mailBoxScroll.reset();
    });
    window->container->addChild(maskLayer);
    // Beneath the panel, should one be open already.
    if (panel_) window->container->setChildIndex(maskLayer.get(), window->container->getChildIndex(panel_->container.get()));
    const std::string listName(R::UI_BG_PAGE_GROUND);
    window->childrens.put(listName, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName, layout_);
    // The same extra height is added in againShow after its refresh, so a change here has to be
    // made there too.
    pannelHeight += kExtraHeight;
}

// Makes the rows again from the current mail, as deleteMail needs once a mail is gone. It does
// nothing for a list that was not built or whose layer is off the stage.
void MailBoxScroll::againShow() {
    if (!built_ || !maskLayer || !maskLayer->stage()) return;
    setDataArr(records());
    refreshContainer(0);
    pannelHeight += kExtraHeight;
}

// ---------------------------------------------------------------- taps

void MailBoxScroll::mouseUpClick() {
    // A drag, or a release while the list still moves at kTapSpeed or faster, doesn't count as a
    // tap.
    if (!isTap() || std::abs(speed) >= kTapSpeed) return;
    const auto target = touchedObject();
    if (!target) return;
    clickName = target->name();
    if (const auto id = idAfter(clickName, "bg_")) {
        // isEnter holds back opening but not the delete button in the branch below.
        if (!isEnter) openMail(*id);
    } else if (const auto del = idAfter(clickName, MailListItem::kDeletePrefix)) {
        askDelete(*del, false);
    }
}

void MailBoxScroll::hint(const std::string& text) {
    auto window = window_.lock();
    Misc::showHint(text, window ? window->container : nullptr);
}

// ---------------------------------------------------------------- the panel

std::shared_ptr<UIButton> MailBoxScroll::panelButton(std::string_view name, std::function<void(MailBoxScroll&)> action) {
    // The button is drawn into the window, so closePanel has to find it by name; a button added
    // here must be listed there too.
    auto window = window_.lock();
    if (!window) return nullptr;
    // An old button of the same name goes first, since closePanel removes one child per name and a
    // second would stay behind.
    if (auto old = window->getChildByName(name)) window->removeChild(old);
    auto button = window->drawBtn(name, item(name));
    // The window holds the button and the button holds this handler, so a strong pointer here
    // would keep the list alive through its own button.
    std::weak_ptr<GameObject> weak = weak_from_this();
    button->clickHandler = [weak, action] {
        if (auto self = std::static_pointer_cast<MailBoxScroll>(weak.lock())) action(*self);
    };
    return button;
}

// Shows one mail in a fresh panel, draws its attachment and buttons, and reports it as read if
// needed. An id without a mail opens nothing and leaves an open panel as it is.
void MailBoxScroll::openMail(int id) {
    auto window = window_.lock();
    const auto mail = EmailData::find(id);
    if (!window || !mail) return;
    // This has to come before isEnter is set, because closePanel clears it.
    closePanel();
    currentSelectMail = mail;
    isEnter = true;
    mailItem.reset();
    // Rows carry the mail id as their name. The match is kept weakly for the read callback, which
    // removes the unread badge from it if the row still exists.
    for (const auto& row : itemArr)
        if (row && row->name() == std::to_string(id)) mailItem = row;

    panel_ = std::make_shared<GameObject>();
    panel_->name = std::string(kPanelName);
    auto& box = panel_->container;
    auto dark = engine::Quad::create(static_cast<float>(R::SCREEN_WIDTH), static_cast<float>(R::SCREEN_HEIGHT), 0x000000);
    dark->setAlpha(0.3f);
    dark->setTouchable(true);
    // The window's content is shifted by my, so -my puts the dimmer's top back at the top of the
    // screen.
    dark->setY(static_cast<float>(-window->my));
    box->addChild(dark);
    const auto bgItem = item(R::UI_EMAIL_BG);
    const float px = bgItem ? static_cast<float>(bgItem->x) : 44;
    // Layout positions are screen positions, so the window's shift is taken off: the fallback 250
    // with my at 100 gives 150. drawAttachment repeats this sum, and the two must agree or the bar
    // leaves the panel.
    const float py = (bgItem ? static_cast<float>(bgItem->y) : 250) - static_cast<float>(window->my);
    auto bg = Misc::getImage(R::UI_EMAIL_BG, R::ATLAS_UI_1);
    bg->setPosition(px, py);
    if (bg->height() > 0) bg->setHeight(kPanelHeight);
    box->addChild(bg);
    // A picture without a width counts as 552, which leaves 552 - 2 * 20 = 512 for the text.
    const float width = (bg->width() > 0 ? bg->width() : 552) - 2 * kInset;

    auto title = Misc::creatText(box, StringUtil::plainText(EmailData::replaceTags(mail->title, false)), px + kInset,
                                 py + kTitleY, R::FONT_SIZE_23, R::FONT_COLOR_YELLOW, width, kTitleHeight, "center");
    auto body = Misc::creatText(box, StringUtil::plainText(EmailData::replaceTags(mail->content, true, mail->value)),
                                px + kInset, py + kBodyY, R::FONT_SIZE_20, R::FONT_COLOR_WHITE, width, kBodyHeight);
    title->setName("mailTitle");
    body->setName("mailContent");
    body->setVAlign(engine::VAlign::Top);
    // The panel goes in before the buttons are drawn, so that they lie above its touchable dimmer
    // and receive their taps.
    window->addChild(panel_);

    getButton_.reset();
    // take passes this count to the hero limit check; for other kinds it is 0.
    heroNum = mail->email_type == "hero" ? EmailData::heroNum(mail->value) : 0;
    if (mail->hasAttachment()) {
        drawAttachment(*mail);
        getButton_ = panelButton(R::UI_BTN_GET, [](MailBoxScroll& self) { self.take(); });
        // Grey is only a look: the button still answers a tap, and take then shows the hint that
        // the attachment was already taken.
        if (getButton_ && mail->taken == 1) getButton_->container->setFilter(UIUtil::grayFilter());
    }
    panelButton(R::UI_DELETE_MAIL, [](MailBoxScroll& self) {
        if (self.currentSelectMail) self.askDelete(self.currentSelectMail->id, true);
    });
    panelButton(R::UI_TX_CLOSE, [](MailBoxScroll& self) { self.closePanel(); });
    if (mail->sender_id != 0) panelButton(R::UI_BG_BIGPIC, [](MailBoxScroll& self) { self.answer(); });

    // A mail with sender id 0 has no answer button and frees isEnter at once. For other senders it
    // stays set until the panel closes or the read request below comes back.
    if (mail->sender_id == 0) isEnter = false;
    // If another request holds the latch, no read request goes out. While isread stays 0, take
    // refuses the attachment.
    if (mail->isread == 0 && !MainData::isTimeDelayed) {
        MainData::isTimeDelayed = true;
        std::weak_ptr<GameObject> weak = weak_from_this();
        EmailData::readEmail(mail, [weak] {
            // Freed before the check on the list, so that a list closed in the meantime can't
            // leave the latch set.
            MainData::isTimeDelayed = false;
            auto self = std::static_pointer_cast<MailBoxScroll>(weak.lock());
            if (!self) return;
            if (auto row = self->mailItem.lock())
                if (auto badge = row->getChildByName(std::string(MailListItem::kUnreadBadge))) badge->removeFromParent(true);
            self->isEnter = false;
        });
    }
}

// Takes down the panel and its window buttons, and can be called with nothing open.
// currentSelectMail is kept, so resetting getButton_ is what stops a late take callback from
// greying a button that is gone.
void MailBoxScroll::closePanel() {
    isEnter = false;
    getButton_.reset();
    auto window = window_.lock();
    if (!window) return;
    for (std::string_view name : {R::UI_BTN_GET, R::UI_DELETE_MAIL, R::UI_TX_CLOSE, R::UI_BG_BIGPIC})
        if (auto button = window->getChildByName(name)) window->removeChild(button);
    if (panel_) {
        // The window removes the panel if it still holds it under that name; otherwise the panel
        // is disposed of directly.
        if (window->getChildByName(panel_->name) == panel_) window->removeChild(panel_);
        else panel_->dispose();
        panel_.reset();
    }
}

void MailBoxScroll::answer() {
    if (!currentSelectMail) return;
    // The addressee is written to the statics before the status changes, because that change is
    // what leads on to the compose window.
    EditMail::senderName = currentSelectMail->sender;
    EditMail::sendId = currentSelectMail->sender_id;
    if (MainData::wStatus() != R::WINDOW_STATUS_EDITMAIL) MainData::setWStatus(R::WINDOW_STATUS_EDITMAIL);
}

// ---------------------------------------------------------------- the attachment

void MailBoxScroll::drawAttachment(const MailModel& mail) {
    // Needs panel_, so openMail creates it first. The mail's kind decides how value is read: one
    // number for gold, money and exp, comma-separated items for heroes, and semicolon-separated
    // items for the rest.
    auto& box = panel_->container;
    const auto bgItem = item(R::UI_EMAIL_BG);
    auto window = window_.lock();
    const float px = bgItem ? static_cast<float>(bgItem->x) : 44;
    const float py = (bgItem ? static_cast<float>(bgItem->y) : 250) - static_cast<float>(window ? window->my : 0);
    Misc::creatText(box, Misc::lang("award") + ":", px + kInset, py + kAwardY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN,
                    200, 30);
    auto cap = Misc::getImage(R::UI_BG_TOOLS, R::ATLAS_UI_1);
    const float barWidth = 552 - 2 * kInset;
    // The middle piece gets what the two end caps leave of 512: caps 30 wide leave 452. The floor
    // at 0 covers caps wider than half the bar.
    Misc::draw_fragment(R::UI_BG_TOOLS, kBarMiddle, R::ATLAS_UI_1, box, px + kInset - 1, py + kBarY,
                        std::max(barWidth - 2 * cap->width(), 0.f));

    // The items stand on the bar, clipped to it.
    auto strip = engine::Sprite::create();
    strip->setName("mailAttachment");
    strip->setPosition(px + kInset, py + kBarY);
    strip->setClipRect(engine::Rect{0, 0, barWidth, kBarHeight});
    box->addChild(strip);
    // Items start at 10 and advance by 92 + 6 = 98. Five fit, the fifth ending at 494; a sixth
    // starts at 500 and shows 12 units before the clip at 512.
    float x = kInset / 2;
    const auto countText = [&](const std::string& text, float left, float w) {
        // The count stands right under the picture, from 8 + 92 = 100 to 126, inside the bar's
        // height of 132.
        auto t = Misc::creatText(strip, text, left, kItemY + kItemSize, R::FONT_SIZE_20, R::FONT_COLOR_WHITE, w,
                                 kCountHeight, "center");
        return t;
    };
    const auto amountBeside = [&](std::string_view picture, std::string_view atlas) {
        auto icon = Misc::getImage(picture, atlas);
        // Centres the icon on the height of an item: one 52 high lands at 8 + (92 - 52) / 2 = 28.
        icon->setPosition(x, kItemY + (kItemSize - icon->height()) / 2);
        strip->addChild(icon);
        Misc::creatText(strip, std::to_string(number(mail.value)), x + icon->width() + 12,
                        kItemY + (kItemSize - 34) / 2, R::FONT_SIZE_25, R::FONT_COLOR_WHITE, 260, 34);
    };
    const std::string& kind = mail.email_type;
    // Each of these kinds draws a single icon with its amount and leaves the method here.
    if (kind == "gold") return amountBeside(R::UI_GOLD_AWARD, R::ATLAS_UI_1);
    if (kind == "money") return amountBeside(R::UI_MONEY_AWARD, R::ATLAS_UI_1);
    if (kind == "exp") return amountBeside(kExperience, R::ATLAS_HERO);
    if (kind == "hero") {
        for (const auto& fields : fieldsOf(mail.value, ',')) {
            // Four fields are needed because the use value is the fourth; shorter items, such as
            // the one an empty value yields, are skipped and take up no place.
            if (fields.size() < 4) continue;
            const int use = number(fields[3]);
            auto frame = ParticleBox::create(Misc::getImage(fields[0], R::ATLAS_HERO), number(fields[2]));
            frame->setPosition(x, kItemY);
            strip->addChild(frame);
            countText("X1", x, kItemSize);
            // -2 puts the fragment mark in the middle of the picture. Otherwise a corner tag is
            // drawn: a value above 0 gives kTagRented, and 0 or another negative gives kTagOwned.
            if (use == -2) {
                auto mark = Misc::getImage(kFragmentMark, R::ATLAS_HERO);
                mark->setPosition(x + (kItemSize - mark->width()) / 2, kItemY + (kItemSize - mark->height()) / 2);
                strip->addChild(mark);
            } else {
                auto tag = Misc::getImage(use > 0 ? kTagRented : kTagOwned, R::ATLAS_UI_1);
                tag->setPosition(x + kItemSize - tag->width(), kItemY + kItemSize - tag->height());
                strip->addChild(tag);
            }
            x += kItemSize + kItemGap;
        }
        return;
    }
    // Items here are code:count, so "a:2;b:3" draws a with X2 and b with X3. An item without a
    // count is skipped.
    for (const auto& fields : fieldsOf(mail.value, ';')) {
        if (fields.size() < 2) continue;
        const std::string& code = fields[0];
        std::shared_ptr<engine::DisplayObject> picture;
        if (kind == "warehouse") {
            picture = ParticleBox::create(Misc::getImage(Misc::toUpperCases(code), R::ATLAS_HERO), 1);
        } else {
            // Elixirs have their pictures in the equipment atlas, so they are picked out by code
            // whatever the mail's kind.
            const bool elixir = std::find(std::begin(kElixirs), std::end(kElixirs), code) != std::end(kElixirs);
            const bool equipAtlas = kind == "equip" || elixir;
            auto image = Misc::getImage(code, equipAtlas ? R::ATLAS_EQUIP : R::ATLAS_HERO);
            image->setPosition((kItemSize - image->width()) / 2, (kItemSize - image->height()) / 2);
            // The image keeps its centring offset inside this holder, 16 for an image 60 wide,
            // while the holder is moved to the item's place. Positioning the image directly would
            // overwrite the offset.
            auto holder = engine::Sprite::create();
            holder->addChild(image);
            picture = holder;
        }
        picture->setPosition(x, kItemY);
        strip->addChild(picture);
        countText("X" + std::to_string(number(fields[1])), x, kItemSize);
        x += kItemSize + kItemGap;
    }
}

// ---------------------------------------------------------------- taking

void MailBoxScroll::take() {
    // The mail is held in a local and captured by the callbacks, because currentSelectMail may
    // name another mail by the time they run.
    const auto mail = currentSelectMail;
    // An unread mail is refused silently and before the latch is set, so nothing has to be undone.
    if (!mail || mail->isread == 0) return;
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    if (mail->taken == 1) {
        hint(Misc::lang("get_mail_cease"));
        // This branch sends nothing, so no callback would free the latch and it has to be done
        // here.
        MainData::isTimeDelayed = false;
        return;
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    const auto send = [weak, mail] {
        EmailData::takenEmail(mail, [weak, mail] {
            auto self = std::static_pointer_cast<MailBoxScroll>(weak.lock());
            // The button turns grey only if the panel still shows the mail that was taken; the
            // success hint appears either way.
            if (self && self->currentSelectMail == mail && self->getButton_)
                self->getButton_->container->setFilter(UIUtil::grayFilter());
            if (self) self->hint(Misc::lang("get_mail_success"));
            MainData::isTimeDelayed = false;
        });
    };
    // Heroes go through the limit check first, which receives send as its continuation; other
    // kinds send at once. The latch is already set while the check runs.
    if (mail->email_type == "hero") HeroData::heroMax(heroNum, send, Misc::lang("hero_max_full"));
    else send();
}

// ---------------------------------------------------------------- deleting

void MailBoxScroll::askDelete(int id, bool fromPanel) {
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The question carries the id and not the mail, which is looked up after the confirmation. If
    // the mail has gone by then, deleteMail gets a null and returns.
    Misc::showSelectWindows(Misc::lang("isdelete"), [weak, id, fromPanel] {
        auto self = std::static_pointer_cast<MailBoxScroll>(weak.lock());
        if (!self) return;
        if (fromPanel) self->closePanel();
        self->deleteMail(EmailData::find(id));
    });
}

void MailBoxScroll::deleteMail(const std::shared_ptr<MailModel>& mail) {
    if (!mail || MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    _id = mail->id;
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The callback holds its own copy of the id, so the mail can be dropped from the data even
    // after the list is gone.
    EmailData::deleteMail(mail, [weak, id = _id] {
        auto self = std::static_pointer_cast<MailBoxScroll>(weak.lock());
        if (self) self->hint(Misc::lang("emial_delete_success"));
        // The removal comes before againShow, which makes its rows from the mail data and would
        // otherwise show the deleted mail again.
        EmailData::remove(id);
        if (self) self->againShow();
        // The latch is freed last, once the data and the rows agree again.
        MainData::isTimeDelayed = false;
    });
}

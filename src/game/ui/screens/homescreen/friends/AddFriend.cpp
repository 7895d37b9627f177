/*
 * Lays a ranked player's card over the current screen and turns taps on three labelled areas into
 * mail, a friend request or a deletion. show adds the card, onAddedToStage draws it from row_ and
 * binds the areas, and each action takes the latch, tests the row against the player and the
 * friend list, then stops with a hint or goes on. The latch is MainData::isTimeDelayed, shared
 * beyond this card, so an action that took it must free it on each way out, including from a later
 * callback.
 */
#include "ui/screens/homescreen/friends/AddFriend.h"

#include <string>
#include <utility>

#include "Game.h"
#include "data/FriendData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "dataclass/SocietyRankModel.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

const bool kAddFriendFresh = ResetRegistry::atFresh("AddFriend", [] { AddFriend::layoutInfo.reset(); });

constexpr float kTextX = 210, kTextWidth = 200, kTextHeight = 36;
constexpr float kTitleY = 100, kNameY = 160, kLevelY = 389;
constexpr float kLabelY[] = {500, 560, 620};
// The touch areas surround their labels: the first label spans y 500 to 536 and x 210 to 410, its
// area y 490 to 540 and x 200 to 420. Labels and areas are paired by index, so they must move
// together.
constexpr int kAreaX = 200, kAreaWidth = 220, kAreaHeight = 50;
constexpr int kAreaY[] = {490, 550, 610};
constexpr float kPortraitX = 220, kPortraitY = 200;
constexpr std::string_view kSent = "发送成功！等待对方确认";
constexpr std::string_view kNotFriend = "还不是您的好友";

void releaseLatch() { MainData::isTimeDelayed = false; }

// Takes the latch for an action; false while another action holds it.
bool takeLatch() {
    if (MainData::isTimeDelayed) return false;
    MainData::isTimeDelayed = true;
    return true;
}

// Ends an action whose caller holds the latch; the next tap is accepted again once the hint is up.
void stop(const std::string& text) {
    Misc::showHint(text);
    releaseLatch();
}

// The big portrait of a hero code: CharacterBig, else CharacterBig2.
std::shared_ptr<engine::Texture> bigPortrait(const std::string& code) {
    for (std::string_view atlas : {R::ATLAS_CHARACTER_BIG, R::ATLAS_CHARACTER_BIG2}) {
        const auto source = Assets::getAtlas(atlas);
        auto texture = source ? source->getTexture(code) : nullptr;
        // A missing or zero-width texture counts as not found, so the second atlas is tried; null
        // from both leaves the card without a portrait.
        if (texture && texture->width() > 0) return texture;
    }
    return nullptr;
}

}  // namespace

AddFriend::AddFriend(std::shared_ptr<const SocietyRankModel> rankRow) : row_(std::move(rankRow)) {
    name = std::string(kName);
}

std::shared_ptr<AddFriend> AddFriend::show(std::shared_ptr<const SocietyRankModel> rankRow) {
    auto screen = Game::game ? Game::game->currentScreen : nullptr;
    if (!screen || !rankRow) return nullptr;
    auto card = std::make_shared<AddFriend>(std::move(rankRow));
    // When the screen refuses the card, this local pointer is its last owner and the card is
    // destroyed on return.
    return screen->addChild(card) ? card : nullptr;
}

std::shared_ptr<FriendModel> AddFriend::friendRecord() const {
    if (!UserData::friendData || !row_) return nullptr;
    // The row's id is matched with user_id, the account; a friend record's own id is a different
    // field, the one deleteFriend uses.
    for (const auto& f : *UserData::friendData)
        if (f && f->user_id == row_->id) return f;
    return nullptr;
}

bool AddFriend::isSelf() const { return row_ && row_->id == UserData::userInfo.id; }

void AddFriend::onAddedToStage() {
    // A latch still held when the card opens would make all three actions ignore their taps.
    releaseLatch();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_PG_APPLYFRIEND);
    auto bg = draw(R::BG_MAIN, R::ATLAS_UI_2, true);
    if (bg) bg->setTouchable(true);

    // show turns away a null row, and a card constructed directly needs one just the same, since
    // row_ is read here unchecked.
    const SocietyRankModel& row = *row_;
    Misc::creatText(container, "添加好友", kTextX, kTitleY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN, kTextWidth,
                    kTextHeight, "center");
    Misc::creatText(container, StringUtil::plainText(row.name), kTextX, kNameY, R::FONT_SIZE_20, R::FONT_COLOR_WHITE,
                    kTextWidth, kTextHeight, "center");
    Misc::creatText(container, "等级：" + std::to_string(row.level), kTextX, kLevelY, R::FONT_SIZE_20,
                    R::FONT_COLOR_YELLOWGREEN, kTextWidth, kTextHeight, "center");
    // The row's image is used as a hero code; one that pubHeros does not know draws no portrait.
    if (HeroData::pubHeros.get(row.image)) {
        if (auto texture = bigPortrait(row.image)) {
            auto portrait = engine::Image::create(texture);
            portrait->setName(row.image);
            auto frame = ParticleBox::create(portrait, 1, ParticleBox::TYPE_BIG);
            frame->setPosition(kPortraitX, kPortraitY);
            container->addChild(frame);
        }
    }

    const std::string_view labels[] = {"发送信息", "添加好友", "删除好友"};
    const std::string_view areas[] = {kSendMessage, kApply, kDelete};
    // The handlers hold the card weakly, so they do not keep it alive and do nothing once it is
    // gone.
    std::weak_ptr<GameObject> self = weak_from_this();
    for (int i = 0; i < 3; ++i) {
        Misc::creatText(container, std::string(labels[i]), kTextX, kLabelY[i], R::FONT_SIZE_25, R::FONT_COLOR_WHITE,
                        kTextWidth, kTextHeight, "center");
        EquipSelectBtn::create(std::string(areas[i]), shared_from_this(),
                               [self](const std::string& area) {
                                   auto card = std::static_pointer_cast<AddFriend>(self.lock());
                                   // A closed card stays on screen until it is removed, so taps in
                                   // between are dropped here.
                                   if (!card || card->die) return;
                                   if (area == kSendMessage) card->sendMessage();
                                   else if (area == kApply) card->applyFriend();
                                   else card->deleteFriend();
                               },
                               kAreaX, kAreaY[i], kAreaWidth, kAreaHeight);
    }
    if (auto closeButton = drawBtn(R::UI_TE_EMAILCLOSE, PageLayout::item(R::PAGE_PG_APPLYFRIEND, R::UI_TE_EMAILCLOSE)))
        closeButton->clickHandler = [self] {
            if (auto card = std::static_pointer_cast<AddFriend>(self.lock())) card->close();
        };
}

// Only marks the card; the removal happens later, so the caller may go on using its members after
// this call.
void AddFriend::close() { die = true; }

void AddFriend::sendMessage() {
    if (!takeLatch()) return;
    // Being oneself is tested before friendship, as the player is normally not in their own friend
    // list and would otherwise get the "not your friend" hint.
    if (isSelf()) return stop("不能发送给自已!");
    const auto record = friendRecord();
    if (!record) return stop(StringUtil::plainText(row_->name) + std::string(kNotFriend));
    // This way out does not pass through stop, so the latch is freed by hand before the window
    // changes.
    releaseLatch();
    close();
    // The recipient travels in EditMail's static fields, which must be filled before the status
    // change opens the mail window. The name comes from the friend record, not from the ranking
    // row.
    EditMail::senderName = record->name;
    EditMail::sendId = record->user_id;
    MainData::setWStatus(R::WINDOW_STATUS_EDITMAIL);
}

void AddFriend::applyFriend() {
    if (!takeLatch()) return;
    // A second tap after a sent request repeats the success hint without sending again; the flag
    // belongs to this card, so a new card for the same player starts unsent.
    if (sent_) return stop(std::string(kSent));
    if (friendRecord()) return stop("您已存在该ID好友!");
    if (isSelf()) return stop("不能添加自已!");
    std::weak_ptr<GameObject> self = weak_from_this();
    // The request carries the id with R::ID_STR appended, while friendRecord compares the bare id.
    // The latch stays taken until the callback runs, and stop frees it there even if the card has
    // closed meanwhile.
    FriendData::addFriend(row_->id + R::ID_STR, [self] {
        if (auto card = std::static_pointer_cast<AddFriend>(self.lock())) card->sent_ = true;
        stop(std::string(kSent));
    });
}

void AddFriend::deleteFriend() {
    if (!takeLatch()) return;
    if (isSelf()) return stop("不能删除自已!");
    const auto record = friendRecord();
    if (!record) return stop(StringUtil::plainText(row_->name) + std::string(kNotFriend));
    // The latch stays held while the question is open; it is freed by the callback after the
    // deletion or by releaseLatch, passed as the other choice.
    Misc::showSelectWindows(
        Misc::lang("is_delete_friend"),
        [record] {
            // The callbacks capture the record and its id but not the card, so the deletion
            // completes after the card has closed. The list is tested again because it may have
            // changed during the wait, and each entry with that id is erased.
            FriendData::deleteFriend(record, [id = record->id] {
                if (UserData::friendData)
                    std::erase_if(*UserData::friendData, [id](const auto& f) { return f && f->id == id; });
                stop("删除成功");
            });
        },
        &releaseLatch);
}

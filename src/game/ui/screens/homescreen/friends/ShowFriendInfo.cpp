/*
 * Shows one friend's card and carries out its two actions, deleting the friend and changing the
 * remark. A touch that begins on a named picture goes to the card's own actions or, as long as the
 * editor sprite exists, to the editor's two buttons alone. The callbacks given to FriendData hold
 * the card weakly: they update the friend data first and touch the card only if it is still there.
 */
#include "ui/screens/homescreen/friends/ShowFriendInfo.h"

#include <utility>

#include "data/FriendData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/friends/FriendInfoPanel.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

const bool kShowFriendInfoFresh = ResetRegistry::atFresh("ShowFriendInfo", [] { ShowFriendInfo::layoutInfo.reset(); });

constexpr float kNameY = 350, kNameHeight = 36;
// Where the friend list's editor has its field, wide enough for twelve ideographs.
constexpr float kInputWidth = 250, kInputHeight = 40;
constexpr int kInputFont = 20;
// The editor's buttons, from the box's top-left corner.
constexpr float kOkDx = 80, kCancelDx = 250, kButtonsDy = 220;

void hint(const std::string& text) { Misc::showHint(text, nullptr, {}, 0, ShowFriendInfo::kHintY); }

}  // namespace

ShowFriendInfo::ShowFriendInfo(std::shared_ptr<FriendModel> friendModel, std::function<void()> refresh)
    : friend_(std::move(friendModel)), refresh_(std::move(refresh)) {
    name = std::string(kName);
    panelNum = 1;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_HEROINFO);
    // In this constructor's body virtual calls already reach this class's overrides, and friend_
    // and refresh_ are set; neither would hold in the base's constructor.
    initBase();
}

ShowFriendInfo::~ShowFriendInfo() {
    // The home screen's shared input pointer is dropped only while it still names this card's
    // field; a field that has replaced it stays.
    if (input_ && HomeScreen::textInput == input_) HomeScreen::textInput.reset();
    fields_.removeAll();
}

void ShowFriendInfo::createBackGround() {
    auto backdrop = engine::Quad::create(static_cast<float>(R::SCREEN_WIDTH), static_cast<float>(R::SCREEN_HEIGHT), 0x000000);
    backdrop->setAlpha(0.8f);
    // Touchable, so a touch beside the panel lands on "bg", a name onMouseDown has no action for.
    backdrop->setTouchable(true);
    backdrop->setName("bg");
    downContainer->addChild(backdrop);
}

void ShowFriendInfo::addInfoPanel() {
    panel_ = std::make_shared<FriendInfoPanel>();
    addChild(panel_);
    // On the panel's box.
    nameText_ = Misc::creatText(container, StringUtil::plainText(friend_ ? friend_->shownName() : ""), 0, kNameY,
                                R::FONT_SIZE_25, R::FONT_COLOR_WHITE, static_cast<float>(R::SCREEN_WIDTH), kNameHeight,
                                "center");
}

void ShowFriendInfo::addCloseBtn() {
    auto close = Misc::getImage(R::UI_BG_READMAIL_CLOSE, R::ATLAS_UI_1, true);
    // The base closes the card on a touch that ends on this name.
    close->setName(std::string(kCloseName));
    if (const auto at = PageLayout::item(R::PAGE_HEROINFO, R::UI_BG_READMAIL_CLOSE))
        close->setPosition(static_cast<float>(at->x), static_cast<float>(at->y));
    container->addChild(close);
}

void ShowFriendInfo::onMouseDown(const std::string& touched) {
    if (touched.empty() || touched == kCloseName) return;
    // With the editor open, "del" and "change" do nothing, so a second editor cannot be opened
    // over the first.
    if (editor_) {
        if (touched == "okBg") remarkOk();
        else if (touched == "cancelBg") closeRemark();
        return;
    }
    if (touched == "del") askDelete();
    else if (touched == "change") openRemark();
}

void ShowFriendInfo::askDelete() {
    const auto friendModel = friend_;
    if (!friendModel) return;
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The dialog keeps the friend alive but not the card, so the deletion can still go ahead after
    // the card has gone.
    Misc::showSelectWindows(Misc::lang("is_delete_friend"), [weak, friendModel] {
        FriendData::deleteFriend(friendModel, [weak, id = friendModel->id] {
            // The shared list is corrected before the card is looked up, so the friend leaves it
            // even without a card. Null entries stay.
            if (UserData::friendData)
                std::erase_if(*UserData::friendData, [id](const auto& f) { return f && f->id == id; });
            auto card = std::static_pointer_cast<ShowFriendInfo>(weak.lock());
            if (!card) return;
            // The refresh runs last, when the friend is out of the list and the card is closed.
            auto refresh = card->refresh_;
            card->onCloseClick();
            engine::safeCall("friend card refresh", refresh);
        });
    });
}

void ShowFriendInfo::openRemark() {
    editor_ = engine::Sprite::create();
    auto box = Misc::getImage(R::UI_COMMON_WINDOW_1, R::ATLAS_UI_2, true);
    // Centres the box. The buttons are placed from this corner, the caption and the field from the
    // middle of the screen.
    const float boxX = (R::SCREEN_WIDTH - box->width()) / 2, boxY = (R::SCREEN_HEIGHT - box->height()) / 2;
    box->setPosition(boxX, boxY);
    editor_->addChild(box);
    const float inputX = R::SCREEN_WIDTH / 2.f - 90, inputY = R::SCREEN_HEIGHT / 2.f - 30;
    Misc::creatText(editor_, "请输入好友备注：", inputX, inputY - 40, 21, R::FONT_COLOR_YELLOWGREEN, 260, 30);
    for (const auto& [label, target, dx] : {std::tuple{R::UI_BG_SELECTEQUIP_ENTER, "okBg", kOkDx},
                                            std::tuple{R::UI_BTN_CANCEL, "cancelBg", kCancelDx}}) {
        // The stone carries the name that onMouseDown compares. The label is centred on it by half
        // the difference in size: a stone 100 wide and a label 60 wide leave 20 on each side.
        auto stone = Misc::getImage(R::UI_COMMON_BUTTON_BG, R::ATLAS_UI_1, true);
        stone->setName(target);
        stone->setPosition(boxX + dx, boxY + kButtonsDy);
        editor_->addChild(stone);
        auto face = Misc::getImage(label, R::ATLAS_UI_1);
        face->setPosition(stone->x() + (stone->width() - face->width()) / 2, stone->y() + (stone->height() - face->height()) / 2);
        editor_->addChild(face);
    }
    // Over the panel and the name.
    container->addChild(editor_);

    // The field is given the card's container, not the editor sprite, which is why closeRemark
    // clears fields_ as well as removing the sprite.
    input_ = fields_.add(std::string(kInputName), container.get(), inputX, inputY, kInputWidth, kInputHeight,
                         kInputFont, kRemarkChars);
    input_->field().setHAlign(engine::HAlign::Left);
    input_->setBordered(true);
    input_->focus();
    HomeScreen::textInput = input_;
}

void ShowFriendInfo::remarkOk() {
    if (!input_ || !friend_) return;
    // Sent as typed: the card neither trims nor tests for blanks.
    const std::string text = input_->text();
    if (text.empty()) return hint("备注不能为空");
    const auto friendModel = friend_;
    std::weak_ptr<GameObject> weak = weak_from_this();
    FriendData::remarkFriend(friendModel, text, [weak, friendModel, text] {
        // The friend's remark changes even if the card has gone. The refresh waits for the
        // confirmation dialog to call back, after the editor is closed.
        friendModel->remark = text;
        auto card = std::static_pointer_cast<ShowFriendInfo>(weak.lock());
        if (!card) return;
        if (card->nameText_) card->nameText_->setText(StringUtil::plainText(text));
        card->closeRemark();
        auto refresh = card->refresh_;
        Misc::showConfirmationDialog("更改成功!", [refresh] { engine::safeCall("friend card refresh", refresh); });
    });
}

// Also runs with no editor open, through onCloseClick, so each step tolerates empty members. The
// shared pointer is compared before input_ is reset, as afterwards there would be nothing to
// compare; resetting editor_ gives touches back to the card.
void ShowFriendInfo::closeRemark() {
    if (input_ && HomeScreen::textInput == input_) HomeScreen::textInput.reset();
    fields_.removeAll();
    input_.reset();
    if (editor_) {
        editor_->removeFromParent(true);
        editor_.reset();
    }
}

void ShowFriendInfo::onCloseClick() {
    closeRemark();
    ShowInfoBase::onCloseClick();
}

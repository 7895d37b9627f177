/*
 * Loads the friends, draws them as scrolling rows and handles what the player does with one of
 * them. create() sends the request and onFriends() builds the rows or shows the empty cue.
 * mouseUpClick() acts on the name of the touched object: a row opens the menu, a menu entry leads
 * to deleting, remarking or mailing. openMenu() stores the friend in menuFriend_, on which those
 * actions work, and isRemark_ keeps the menu shut while the remark editor is up. Request answers
 * hold the list weakly and change the shared data first, so they take effect even after it is
 * gone.
 */
#include "ui/screens/homescreen/friends/FriendScroll.h"

#include <charconv>
#include <utility>

#include "Game.h"
#include "data/FriendData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/dialog/Mask.h"
#include "ui/screens/homescreen/friends/EditMail.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/friends/ShowFriendInfo.h"
#include "ui/screens/homescreen/drawItem/FriendListItem.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

// Zeroed for a fresh process only: the list keeps its place across sign-ins.
const bool kFriendScrollFresh = ResetRegistry::atFresh("FriendScroll", [] {
    FriendScroll::keepPrevY = 0;
    FriendScroll::keepCurrentPanel = 0;
});

constexpr std::string_view kDeleteLabel = "删除好友";
constexpr float kEntryX = 19, kEntryY = 26, kEntryGap = 5;
constexpr double kMenuGrowSeconds = 0.2;
constexpr float kInputWidth = 173, kInputHeight = 40;
// The font at which eight ideographs fit the field.
constexpr int kInputFont = 20;
constexpr float kTitleHeight = 30;

// The home screen is preferred, the current screen stands in, and without a game the result is
// null. It is looked up anew on each call, so two calls may give different parents.
std::shared_ptr<GameObject> overlayParent() {
    if (HomeScreen::homeScreen) return HomeScreen::homeScreen;
    return Game::game ? Game::game->currentScreen : nullptr;
}

// Only names that parse as a row's background yield an id; names of other parts of a row, and ids
// that are not wholly a number or do not fit an int, give nothing.
std::optional<int> relationIdOf(std::string_view rowName) {
    const auto touched = BaseListItem::parseTouchedName(rowName);
    if (touched.kind != BaseListItem::TouchedName::Kind::Background) return std::nullopt;
    int id = 0;
    const auto* end = touched.id.data() + touched.id.size();
    const auto [at, error] = std::from_chars(touched.id.data(), end, id);
    if (error != std::errc() || at != end) return std::nullopt;
    return id;
}

// A list not loaded yet reads as empty. Rows are keyed by relation id, the same number that
// relationIdOf() reads back from a touched row.
std::vector<ListRecord> records() {
    if (!UserData::friendData) return {};
    return ListRecord::of(*UserData::friendData, [](const std::shared_ptr<FriendModel>& f) {
        return f ? std::to_string(f->id) : std::string();
    });
}

void removeFriend(int relationId) {
    if (!UserData::friendData) return;
    // Null entries are kept, and should an id occur twice, both go.
    std::erase_if(*UserData::friendData, [relationId](const auto& f) { return f && f->id == relationId; });
}

void hint(const std::string& text) { Misc::showHint(text, nullptr, {}, 0, FriendScroll::kHintY); }

}  // namespace

FriendScroll::FriendScroll() {
    itemHeight = 124;
    cueStr = std::string(R::NOT_FRIEND);
    setListItemClass<FriendListItem>();
}

// The remark field is put into the overlay parent's container and not into this list, so it would
// stay behind without this.
FriendScroll::~FriendScroll() { fields_.removeAll(); }

std::shared_ptr<FriendScroll> FriendScroll::create(const std::shared_ptr<GameObject>& window,
                                                   std::shared_ptr<const LayoutModel> layout,
                                                   std::shared_ptr<const PageLayout::Page> pageItems) {
    auto list = std::make_shared<FriendScroll>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    list->pageItems_ = std::move(pageItems);
    // Layout and window are in place before the request, so even an immediate answer can build.
    std::weak_ptr<GameObject> weak = list;
    FriendData::getFriends([weak] {
        if (auto self = std::static_pointer_cast<FriendScroll>(weak.lock())) self->onFriends();
    });
    return list;
}

void FriendScroll::onFriends() {
    auto window = window_.lock();
    // A later answer must not build the rows twice.
    if (!window || window->isReleased() || built_) return;
    // Not loaded and loaded without friends look the same to the player: only the cue appears, and
    // built_ stays false.
    if (!UserData::friendData || UserData::friendData->empty()) {
        setTopContainer(window->container);
        addScrollSprite();
        addExplain();
        return;
    }
    build();
}

void FriendScroll::build() {
    auto window = window_.lock();
    if (!window) return;
    built_ = true;
    // Rows, offset and page are set before init(), so the list starts where the player left it.
    setDataArr(records());
    setY(keepPrevY);
    setCurrentPanel(keepCurrentPanel);
    setTopContainer(window->container);
    init();
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The statics are passed by address because the place must outlive the list. The callback
    // closes the remark editor, which hangs on another parent and would not go away with the
    // layer.
    listenOnLayer(&keepPrevY, &keepCurrentPanel, [weak] {
        if (auto self = std::static_pointer_cast<FriendScroll>(weak.lock())) self->closeRemark();
    });
    window->container->addChild(maskLayer);
    const std::string listName(R::UI_BG_PAGE_GROUND);
    // The window's registry takes a shared pointer, so it helps keep the list alive; the list
    // holds the window only weakly, which avoids a cycle.
    window->childrens.put(listName, std::static_pointer_cast<GameObject>(shared_from_this()));
    drawScrollPannel(listName, layout_);
}

// Starts again at offset 0. A list never built has no rows to renew, so it is left alone.
void FriendScroll::redraw() {
    if (!built_) return;
    setDataArr(records());
    refreshContainer(0);
}

// The result is the pivot, the point of the menu that is laid on the touch. A greater y therefore
// lifts the menu: a touch at 450 gives 160, so its top lies at 290; a touch at 700 gives the
// height less 10, so its bottom lies at 710. Up to and including 334 the menu hangs down from the
// touch.
engine::Point FriendScroll::menuAnchor(engine::Point touch, float menuWidth, float menuHeight, float stageWidth) {
    // Near the right edge the menu opens to the left. With a stage 480 wide and a menu 160 wide, a
    // touch at 330 gives pivot 160 and the menu covers 170 to 330.
    const float x = touch.x > stageWidth - menuWidth ? menuWidth : 0;
    float y = 0;
    if (touch.y > 660)
        y = menuHeight - 10;
    else if (touch.y > 580)
        y = menuHeight - 130;
    else if (touch.y > 500)
        y = 260;
    else if (touch.y > 434)
        y = 160;
    else if (touch.y > 334)
        y = 100;
    return {x, y};
}

// ---------------------------------------------------------------- taps

void FriendScroll::mouseMoveClick() {
    if (menu_ && !isRemark_) closeMenu();
}

// The tests go from menu entries to rows. Another tap with the menu open closes it first, and if
// that tap hit a row, the menu opens again for the new friend.
void FriendScroll::mouseUpClick() {
    if (!isTap()) return;
    const auto target = touchedObject();
    if (!target) return;
    // A copy, because the menu that holds the touched object may be taken down before the name is
    // read again.
    const std::string touched = target->name();
    if (touched == kDelete && !isRemark_) {
        askDelete();
    } else if (touched == kChange && !isRemark_) {
        openRemark();
    } else if (touched == kSendMail) {
        // Returns at once, since the state switch has left this window and no menu may open after
        // it.
        handOver();
        return;
    } else if (!isRemark_ && menu_) {
        closeMenu();
    }
    // Tested after the actions above, because openRemark() may just have set isRemark_. While a
    // request holds the latch no new menu opens.
    if (isRemark_ || MainData::isTimeDelayed) return;
    if (const auto id = relationIdOf(touched)) openMenu(*id, {touch->globalX, touch->globalY});
}

// At most one menu exists: the old one goes first, even when the new id turns out to be unknown.
void FriendScroll::openMenu(int relationId, engine::Point at) {
    closeMenu();
    const auto friendModel = Misc::getFriend(relationId);
    if (!friendModel) return;
    menuFriend_ = friendModel;

    menu_ = engine::Sprite::create();
    menu_->setName("friendMenu");
    auto body = engine::Quad::create(kMenuWidth, kMenuHeight, 0x000000);
    // The body takes touches so that a tap between the entries lands on the menu and not on the
    // row under it.
    body->setTouchable(true);
    menu_->addChild(body);
    const struct {
        std::string_view name;
        std::string_view label;
    } entries[] = {{kSendMail, R::UI_TX_FASONGYOUJIAN}, {kChallenge, R::UI_TX_FIGHT},
                   {kChange, R::UI_TX_XIUGAIBEIZHU}, {kDelete, kDeleteLabel}};
    // Entries are stacked by their own height plus the gap: buttons 60 high stand at y 26, 91, 156
    // and 221.
    float y = kEntryY;
    for (const auto& entry : entries) {
        auto bg = Misc::getImage(R::UI_BG_BTN_BIG, R::ATLAS_UI_1, true);
        bg->setName(std::string(entry.name));
        bg->setPosition(kEntryX, y);
        menu_->addChild(bg);
        auto label = Misc::getImage(entry.label, R::ATLAS_UI_1);
        label->setPosition(kEntryX + (bg->width() - label->width()) / 2, y + (bg->height() - label->height()) / 2);
        menu_->addChild(label);
        y += bg->height() + kEntryGap;
    }
    // The frame: top and bottom across the whole width, the sides between them.
    auto top = Misc::getImage(R::UI_BG_HAOYOUXINXIDITUSHANG, R::ATLAS_UI_1);
    auto bottom = Misc::getImage(R::UI_BG_HAOYOUXINXIDITUXIA, R::ATLAS_UI_1);
    auto left = Misc::getImage(R::UI_BG_HAOYOUXINXIDITUZUO, R::ATLAS_UI_1);
    auto right = Misc::getImage(R::UI_BG_HAOYOUXINXIDITUYOU, R::ATLAS_UI_1);
    bottom->setY(kMenuHeight - bottom->height());
    left->setY(top->height());
    right->setPosition(kMenuWidth - right->width(), top->height());
    for (const auto& piece : {top, bottom, left, right}) menu_->addChild(piece);

    const engine::Point anchor = menuAnchor(at, kMenuWidth, kMenuHeight, static_cast<float>(R::SCREEN_WIDTH));
    // The thresholds in menuAnchor() are stage coordinates, but the menu becomes a child of
    // maskLayer, so its position has to be converted.
    const engine::Point local = maskLayer->globalToLocal(at);
    menu_->setPivotX(anchor.x);
    menu_->setPivotY(anchor.y);
    menu_->setPosition(local.x, local.y);
    maskLayer->addChild(menu_);
    // The menu is shrunk only when a juggler can grow it back; otherwise it would stay at scale 0
    // and be invisible. As scaling works around the pivot, it grows out of the touch point.
    if (Game::game && Game::game->app) {
        menu_->setScaleX(0);
        menu_->setScaleY(0);
        menu_->setAlpha(0.3f);
        Game::game->app->juggler().tween(menu_, kMenuGrowSeconds)->scaleTo(1).fadeTo(1);
    }
}

// menuFriend_ stays set on purpose: openRemark() closes the menu and still needs the friend.
void FriendScroll::closeMenu() {
    if (!menu_) return;
    // The tween goes first, or it would keep driving a disposed sprite when the menu is closed
    // while still growing.
    if (Game::game && Game::game->app) Game::game->app->juggler().removeTweens(menu_.get());
    menu_->removeFromParent(true);
    menu_.reset();
}

void FriendScroll::askDelete() {
    // The friend is held by the question and the request themselves, so a menu opened meanwhile
    // for someone else does not change who is deleted.
    const auto friendModel = menuFriend_;
    if (!friendModel) return;
    std::weak_ptr<GameObject> weak = weak_from_this();
    Misc::showSelectWindows(Misc::lang("is_delete_friend"), [weak, friendModel] {
        FriendData::deleteFriend(friendModel, [weak, id = friendModel->id] {
            // The shared list is changed first, since redraw() reads its rows from there, and also
            // when this list is already gone.
            removeFriend(id);
            if (auto self = std::static_pointer_cast<FriendScroll>(weak.lock())) {
                self->closeMenu();
                self->redraw();
            }
        });
    });
}

void FriendScroll::handOver() {
    if (!menuFriend_) return;
    // The receiver is set before the state switch, because the compose window reads the name as it
    // is put on the stage.
    EditMail::senderName = menuFriend_->name;
    EditMail::sendId = menuFriend_->user_id;
    MainData::setWStatus(R::WINDOW_STATUS_EDITMAIL);
}

// ---------------------------------------------------------------- the remark editor

void FriendScroll::openRemark() {
    auto parent = overlayParent();
    if (!parent || !menuFriend_) return;
    // From here taps on rows and the other menu entries are ignored until closeRemark() resets it.
    isRemark_ = true;
    closeMenu();

    editor_ = std::make_shared<GameObject>();
    editor_->name = std::string(kEditorName);
    auto dimmer = std::make_shared<Mask>(static_cast<float>(R::SCREEN_WIDTH), static_cast<float>(R::SCREEN_HEIGHT));
    dimmer->name = "mask";
    editor_->addChild(dimmer);
    auto box = Misc::getImage(R::UI_COMMON_WINDOW_1, R::ATLAS_UI_2);
    box->setPosition((R::SCREEN_WIDTH - box->width()) / 2, (R::SCREEN_HEIGHT - box->height()) / 2);
    editor_->container->addChild(box);
    const float inputX = R::SCREEN_WIDTH / 2.f - 90, inputY = R::SCREEN_HEIGHT / 2.f - 30;
    Misc::creatText(editor_->container, "请输入好友备注：", inputX, inputY - kTitleHeight - 10, 21,
                    R::FONT_COLOR_YELLOWGREEN, 260, kTitleHeight);
    std::weak_ptr<GameObject> weak = weak_from_this();
    for (std::string_view name : {R::UI_BG_SELECTEQUIP_ENTER, R::UI_BTN_CANCEL}) {
        auto button = Misc::drawBtn(name, PageLayout::item(R::PAGE_FRIEND, name));
        button->name = std::string(name);
        const bool ok = name == R::UI_BG_SELECTEQUIP_ENTER;
        // Both buttons share one handler; ok, fixed when the button is made, decides between
        // saving and closing.
        button->clickHandler = [weak, ok] {
            auto self = std::static_pointer_cast<FriendScroll>(weak.lock());
            if (!self) return;
            ok ? self->remarkOk() : self->closeRemark();
        };
        editor_->addChild(button);
    }
    parent->addChild(editor_);

    // The field is added to the parent's container, not to the editor, so removing the editor does
    // not remove it; closeRemark() does both.
    remarkInput_ = fields_.add(std::string(kInputName), parent->container.get(), inputX, inputY, kInputWidth,
                               kInputHeight, kInputFont, kRemarkChars);
    remarkInput_->field().setHAlign(engine::HAlign::Left);
    remarkInput_->setBordered(true);
    remarkInput_->focus();
    HomeScreen::textInput = remarkInput_;
}

// On a refused text the editor stays open for another try. Outer white space is dropped first, so
// " Ann " is saved as "Ann" while "Ann Lee" is refused.
void FriendScroll::remarkOk() {
    if (!remarkInput_ || !menuFriend_) return;
    const std::string text = StringUtil::trimWhiteSpace(remarkInput_->text());
    if (text.find(' ') != std::string::npos) return hint(Misc::lang("name_is_not_have_space"));
    if (text.empty()) {
        // What is left in the field is only white space, so it is cleared for fresh input.
        remarkInput_->setText("");
        return hint("备注不能为空");
    }
    const auto friendModel = menuFriend_;
    std::weak_ptr<GameObject> weak = weak_from_this();
    FriendData::remarkFriend(friendModel, text, [weak, friendModel, text] {
        // The friend's record is updated whether or not the list still exists.
        friendModel->remark = text;
        auto self = std::static_pointer_cast<FriendScroll>(weak.lock());
        if (self) {
            // The row is changed in place, as redraw() would throw the list back to its top.
            self->showRemarkOnRow(friendModel->id, text);
            self->closeRemark();
        }
        Misc::showHint("更改成功!");
    });
}

// Rows are found by their name, which is compared with the relation id in decimal. Rows without
// the name text are passed over, and when no row matches nothing happens.
void FriendScroll::showRemarkOnRow(int relationId, const std::string& text) {
    const std::string id = std::to_string(relationId);
    for (const auto& row : itemArr) {
        if (!row || row->name() != id) continue;
        auto child = row->getChildByName(std::string(FriendListItem::kNameTextName));
        if (auto field = std::dynamic_pointer_cast<engine::TextField>(child)) field->setText(StringUtil::plainText(text));
    }
}

// Also called when no editor is open, so each step copes with a missing field or editor.
void FriendScroll::closeRemark() {
    isRemark_ = false;
    // Withdrawn only while it is still this field, and before remarkInput_ is reset, since the
    // comparison needs it.
    if (remarkInput_ && HomeScreen::textInput == remarkInput_) HomeScreen::textInput.reset();
    fields_.removeAll();
    remarkInput_.reset();
    if (editor_) {
        // The overlay parent may have changed since the editor was opened. If the editor is not
        // found under the present one, it is disposed of directly.
        if (auto parent = overlayParent(); parent && parent->getChildByName(editor_->name) == editor_)
            parent->removeChild(editor_);
        else
            editor_->dispose();
        editor_.reset();
    }
}

// ---------------------------------------------------------------- the friend card

void FriendScroll::openFriendInfo(const std::string& rowName) {
    const auto id = relationIdOf(rowName);
    if (!id) return;
    const auto friendModel = Misc::getFriend(*id);
    auto parent = overlayParent();
    if (!friendModel || !parent) return;
    // The pause is set before the card is added and taken back only if the parent refuses it, as
    // then no card is up that the pause could belong to.
    MainData::isPause = true;
    std::weak_ptr<GameObject> weak = weak_from_this();
    // The card gets a callback to renew the rows and may outlive the list, in which case the call
    // does nothing.
    auto card = std::make_shared<ShowFriendInfo>(friendModel, [weak] {
        if (auto self = std::static_pointer_cast<FriendScroll>(weak.lock())) self->redraw();
    });
    if (!parent->addChild(card)) MainData::isPause = false;
}

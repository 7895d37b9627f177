/*
 * Shows the player's own id, looks up another player by id and hosts the list of received
 * applications. search() passes the typed text through checkSearch() and, when nothing stops it,
 * chains the lookup, a question and the application; refresh() reloads friends and then
 * applications. Both start only while MainData::isTimeDelayed is free and hold it during their
 * requests. The input field is also published as HomeScreen::textInput and withdrawn by
 * removeInput() when the window leaves the stage or is destroyed.
 */
#include "ui/screens/homescreen/friends/FriendAdd.h"

#include "data/FriendData.h"
#include "data/MainData.h"
#include "dataclass/FriendModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/friends/FriendAddScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kFriendAddFresh = ResetRegistry::atFresh("FriendAdd", [] { FriendAdd::layoutInfo.reset(); });

constexpr std::string_view kBarCap = "bg_blackmiddle";
constexpr std::string_view kBarMiddle = "bg_blackmiddle2";
constexpr float kBarX = 34, kBarY = 281, kBarWidth = 320;
constexpr float kInputX = 44, kInputY = 288, kInputWidth = 320, kInputHeight = 50;
constexpr float kIdTextY = 238, kIdLabelX = 20, kIdValueX = 100;
constexpr std::string_view kSent = "发送成功！等待对方确认";

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_ADDFRIEND, name); }

void open(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

void releaseLatch() { MainData::isTimeDelayed = false; }

// A display id is the account id plus R::ID_STR. The sum is made in long long so that a large
// account id cannot overflow int. A list that is not loaded holds nobody, and null entries are
// skipped.
bool holdsDisplayId(const UserData::List<FriendModel>& list, int displayId) {
    if (!list) return false;
    for (const auto& f : *list)
        if (f && static_cast<long long>(f->user_id) + R::ID_STR == displayId) return true;
    return false;
}

}  // namespace

FriendAdd::FriendAdd() {
    // The handler uses a bare this, which is why the destructor removes it before anything else.
    // The target test keeps removals of other objects from taking the field down.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) removeInput();
    });
}

FriendAdd::~FriendAdd() {
    container->removeEventListener(removedListener_);
    removeInput();
}

// Works on its arguments alone and sends nothing. The result starts as Hint, so the early returns
// need to set only the text.
FriendAdd::SearchCheck FriendAdd::checkSearch(std::string_view typed, const UserData::List<FriendModel>& friends,
                                              const UserData::List<FriendModel>& applications, int ownAccountId) {
    SearchCheck check;
    if (typed.empty()) {
        check.text = Misc::lang("please_input_id");
        return check;
    }
    // Signs and spaces are refused as well: "-1234567" has eight characters but is no number here.
    // As this comes before the length test, "12a" is told to be a number while "123" is told that
    // no such user exists.
    if (typed.find_first_not_of("0123456789") != std::string_view::npos) {
        check.text = Misc::lang("please_input_number");
        return check;
    }
    if (typed.size() != kDisplayIdLength) {
        check.text = Misc::lang("user_not_exist");
        return check;
    }
    // Cannot throw or overflow: the text is exactly eight digits by now, so the value is at most
    // 99999999.
    const int displayId = std::stoi(std::string(typed));
    check.displayId = displayId;
    // Friends are tested before applicants, so someone found in both lists gets the friend hint.
    if (holdsDisplayId(friends, displayId)) {
        check.text = "您已存在该ID好友!";
        return check;
    }
    if (holdsDisplayId(applications, displayId)) {
        check.kind = SearchCheck::Kind::AlreadyApplied;
        check.text = "该好友已在申请列表中\n点击【同意】就可以添加！";
        return check;
    }
    if (static_cast<long long>(ownAccountId) + R::ID_STR == displayId) {
        check.text = "不能添加自已!";
        return check;
    }
    check.kind = SearchCheck::Kind::Search;
    return check;
}

void FriendAdd::onAddedToStage() {
    setY();
    // A latch still held from another window would leave search and refresh without effect.
    releaseLatch();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_ADDFRIEND);
    drawUI(R::UI_BUTTION_FRIEND_ADD, item(R::UI_BUTTION_FRIEND_ADD));
    if (auto friends = drawBtn(R::UI_BUTTION_FRIEND_FRIENDS, item(R::UI_BUTTION_FRIEND_FRIENDS)))
        friends->clickHandler = [] { open(R::WINDOW_STATUS_FRIEND); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { open(R::WINDOW_STATUS_HOME); };
    std::weak_ptr<GameObject> self = weak_from_this();
    if (auto find = drawBtn(R::UI_BG_ADDFRIEND_SCARCH, item(R::UI_BG_ADDFRIEND_SCARCH)))
        find->clickHandler = [self] {
            if (auto window = std::static_pointer_cast<FriendAdd>(self.lock())) window->search();
        };
    drawUI(R::UI_FRIEND_APPLY, item(R::UI_FRIEND_APPLY));
    if (auto again = drawBtn(R::UI_REFURBISH, item(R::UI_REFURBISH)))
        again->clickHandler = [self] {
            if (auto window = std::static_pointer_cast<FriendAdd>(self.lock())) window->refresh();
        };

    Misc::creatText(container, Misc::lang("your_id"), kIdLabelX, kIdTextY, 21, R::FONT_COLOR_YELLOWGREEN, 80, 30);
    Misc::creatText(container, std::to_string(static_cast<long long>(UserData::userInfo.id) + R::ID_STR), kIdValueX,
                    kIdTextY, 21, R::FONT_COLOR_WHITE, 160, 30);
    const auto cap = Misc::getImage(kBarCap, R::ATLAS_UI_1);
    // The middle piece fills what the two caps leave of the bar: caps 10 wide leave 300 of the
    // 320.
    Misc::draw_fragment(kBarCap, kBarMiddle, R::ATLAS_UI_1, container, kBarX - 1, kBarY,
                        kBarWidth - 2 * cap->width());

    list = FriendAddScroll::create(shared_from_this(), item(R::UI_BG_PAGE_GROUND), layoutInfo);

    input_ = fields_.add("txtFriendId", container.get(), kInputX, kInputY, kInputWidth, kInputHeight, R::FONT_SIZE_30 + 2,
                         kMaxChars);
    // Light digits: the bar behind the field is near black.
    input_->field().setColour(R::FONT_COLOR_WHITE);
    // Makes the field known outside this window; removeInput() has to take it back.
    HomeScreen::textInput = input_;
}

void FriendAdd::removeInput() {
    fields_.removeAll();
    // Cleared only while it is still this window's field, so one that another window has set since
    // is kept. The comparison needs input_, which is therefore reset last.
    if (input_ && HomeScreen::textInput == input_) HomeScreen::textInput.reset();
    input_.reset();
}

// The latch is taken before the text is read, so each way out below has to free it.
void FriendAdd::search() {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const std::string typed = input_ ? input_->text() : "";
    const SearchCheck check = checkSearch(typed, UserData::friendData, UserData::friendAddData, UserData::userInfo.id);
    if (check.kind == SearchCheck::Kind::Hint) {
        Misc::showHint(check.text);
        return releaseLatch();
    }
    if (check.kind == SearchCheck::Kind::AlreadyApplied) {
        Misc::showConfirmationDialog(check.text);
        return releaseLatch();
    }
    const int displayId = check.displayId;
    // The answers carry only the display id and never touch the window, so the question and the
    // application still work after the player has left.
    FriendData::searchFriend(typed, [displayId] {
        // Freed before the question is put, so declining leaves nothing held; accepting takes it
        // again.
        releaseLatch();
        Misc::showSelectWindows("成功搜索到该ID玩家!\n是否发送好友申请?", [displayId] {
            // The application is under way until its answer (or the failure the request layer shows).
            MainData::isTimeDelayed = true;
            FriendData::addFriend(displayId, [] {
                Misc::showHint(std::string(kSent));
                releaseLatch();
            });
        });
    });
}

// The two loads run one after the other under a single latch. The old applications stay until the
// friends have arrived, and search() is blocked while the friend list is null, so it cannot take a
// friend for a stranger.
void FriendAdd::refresh() {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    std::weak_ptr<GameObject> self = weak_from_this();
    UserData::friendData.reset();
    FriendData::getFriends([self] {
        UserData::friendAddData.reset();
        FriendData::getFriendAdd([self] {
            // The lists are shared data and stay loaded even when the window has gone; only the
            // drawing is skipped. The latch is freed in both cases.
            if (auto window = std::static_pointer_cast<FriendAdd>(self.lock()); window && window->list)
                window->list->showApplications();
            releaseLatch();
        });
    });
}

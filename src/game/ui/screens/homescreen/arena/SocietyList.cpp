/*
 * Shows the society ranking tab with the player's figures, the join or quit button and the timed
 * renewal of the list. On opening it first adds the result of a society fight, so that the header
 * and rows are drawn with the new scores. The renewal runs on two shared values: `refurbishTime`
 * counts down in milliseconds from `update`, and `isCanRefresh` opens the button once it reaches
 * zero. Joining and leaving hold the latch `MainData::isTimeDelayed` across dialogs and requests,
 * and redraw the membership button when they succeed.
 */
#include "ui/screens/homescreen/arena/SocietyList.h"

#include "Game.h"
#include "engine/Application.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SocietyHistoryModel.h"
#include "dataclass/SocietyRankModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Sprite.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SocietyListScroll.h"
#include "ui/task/TaskCheck.h"

namespace {

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_SOCIETYLIST, name); }

void release() { MainData::isTimeDelayed = false; }

void redirectUnlessThere(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

// The text "null" counts as absent, just like an empty string.
bool isSet(const std::string& text) { return !text.empty() && text != "null"; }

// Without system data the level is 0, so it does not hold back a player whose level is 0 or more.
int openLevel() {
    const auto& model = SystemData::systemDataModel;
    return model ? engine::jint32(model->society, "open") : 0;
}

// Whole hours lose their decimals: 24.0 gives "24", while 1.5 goes through std::to_string and
// gives "1.500000".
std::string hoursText(double hours) {
    const auto whole = static_cast<long long>(hours);
    return static_cast<double>(whole) == hours ? std::to_string(whole) : std::to_string(hours);
}

// Header places: the figures on the left, the rank in the middle, the buttons on the right.
constexpr float kTextX = 30, kScoreY = 228, kPvpY = 262, kTextWidth = 210;
constexpr float kRankX = 240, kRankY = 224, kRankWidth = 200, kRankHeight = 70;

}  // namespace

bool SocietyList::isMember() { return isSet(UserData::userInfo.society_jointime); }

// Adds the last fight's points to the loaded data, so the new scores show without fetching the
// ranking again.
void SocietyList::applyFight() {
    auto& account = UserData::userInfo;
    const auto own = Misc::getSocietyUser(account.id);
    const auto other = Misc::getSocietyUser(SocietyData::pvp_id);
    const bool won = SocietyData::winner == account.id;
    // `master_addscore` goes to the winner and `slave_addscore` to the loser. With 10 and -5, a
    // win gives the player 10 and the opponent -5; a defeat gives the player -5 and the opponent
    // 10.
    const int mine = won ? SocietyData::master_addscore : SocietyData::slave_addscore;
    const int theirs = won ? SocietyData::slave_addscore : SocietyData::master_addscore;
    // The account's score moves together with the player's row; without a row in the ranking
    // neither is changed.
    if (own) {
        own->society_score += mine;
        account.society_score += mine;
    }
    if (other) other->society_score += theirs;
    // Only wins enter the history, which is created with the first one.
    if (!won) return;
    if (!SocietyData::societyHistory) SocietyData::societyHistory.emplace();
    auto win = std::make_shared<SocietyHistoryModel>();
    win->created = SystemData::getDateSystem();
    win->target_id = SocietyData::pvp_id;
    SocietyData::societyHistory->push_back(std::move(win));
}

void SocietyList::onAddedToStage() {
    setY();
    // An arena win never credits the last society fight again.
    if (SocietyData::isSocietyFight && SocietyData::checkFightStatus) applyFight();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    release();
    auto self = std::static_pointer_cast<SocietyList>(shared_from_this());
    society = self;
    Misc::getChallengeTeam(SocietyData::societyChallenge, UserData::userInfo.society_team);
    container->addEventListener(engine::events::RemovedFromStage, [weak = std::weak_ptr<SocietyList>(self)](engine::Event& e) {
        auto w = weak.lock();
        if (!w || e.target() != w->container.get()) return;
        // A newer ranking window may have registered itself already; its entry must survive the
        // removal of this one.
        if (society.lock() == w) society.reset();
    });

    drawUI(R::PAGE_SOCIETYLIST, item(R::PAGE_SOCIETYLIST));
    const struct {
        std::string_view button;
        int state;
    } tabs[] = {{R::PAGE_SOCIETYFORMATION, R::STATE_SOCIETYFORMATION},
                {R::PAGE_SOCIETYSLAVE, R::STATE_SOCIETYSLAVE},
                {R::PAGE_SOCIETYEVENT, R::STATE_SOCIETYEVENT},
                {R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME}};
    for (const auto& tab : tabs)
        if (auto b = drawBtn(tab.button, item(tab.button))) b->clickHandler = [state = tab.state] { redirectUnlessThere(state); };

    const auto& account = UserData::userInfo;
    scoreText_ = Misc::creatText(container, "我的积分:" + std::to_string(account.society_score), kTextX, kScoreY,
                                 R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, kTextWidth, 30);
    Misc::creatText(container, "pvp次数:" + std::to_string(account.pvp), kTextX, kPvpY, R::FONT_SIZE_20,
                    R::FONT_COLOR_YELLOWGREEN, kTextWidth, 30);
    // A rank of 0 or less means unranked: the header then shows a text in the smaller font instead
    // of the number.
    const bool ranked = account.society_rank > 0;
    Misc::creatText(container, ranked ? std::to_string(account.society_rank) : Misc::lang("not_on_rank"), kRankX, kRankY,
                    ranked ? 48 : R::FONT_SIZE_25, R::FONT_COLOR_YELLOW, kRankWidth, kRankHeight, "center");
    drawMembership();

    std::weak_ptr<GameObject> weak = self;
    refurbishBtn_ = drawBtn(R::UI_BG_BIG, item(R::UI_BG_BIG));
    if (refurbishBtn_) {
        refurbishBtn_->clickHandler = [weak] {
            if (auto w = std::static_pointer_cast<SocietyList>(weak.lock())) w->refurbishList();
        };
        // The label and the countdown are placed relative to the button's picture; the fixed sizes
        // stand in when it has none.
        const auto& stone = refurbishBtn_->image;
        const float x = stone ? stone->x() : 0, y = stone ? stone->y() : 0;
        const float w = stone ? stone->width() : 220, h = stone ? stone->height() : 70;
        refreshNow_ = Misc::getImage(R::UI_REFURBISH, R::ATLAS_UI_1);
        refreshNow_->setTouchable(false);
        // Centres the label on the picture: with x 0, a width of 220 and a label 100 wide it
        // starts at 60.
        refreshNow_->setPosition(x + (w - refreshNow_->width()) / 2, y + (h - refreshNow_->height()) / 2);
        refreshNow_->setVisible(false);
        refurbishBtn_->container->addChild(refreshNow_);
        if (SocietyData::refurbishTime > 0) setRefurbishBtnStatus(false);
        // The countdown is 34 high, so on a picture 70 high it starts 18 below the top edge.
        timeText_ = Misc::creatText(refurbishBtn_->container, "00:00:00", x, y + (h - 34) / 2, R::FONT_SIZE_25,
                                    R::FONT_COLOR_WHITE, w, 34, "center");
        timeText_->setTouchable(false);
        // A ranking time outlives its ranking (a new sign-in, a failed renewal): without a ranking the
        // renewal waits for the list's own load to time it anew.
        if (UserData::societyRankData && !UserData::societyRankData->empty()) {
            if (SocietyData::countRefurbishTime() > 0) {
                refurbishTimeString(Misc::timeString(SocietyData::refurbishTime));
            } else {
                // The waiting time is already over, so the button opens at once; `countdownTick`
                // would not do it, since it stops early at a time of zero.
                SocietyData::isCanRefresh = true;
                setRefurbishBtnStatus(true);
            }
        }
    }
    list = SocietyListScroll::create(self);
}

// Draws the button that fits the present membership in place of the old one. The handler keeps the
// membership it was drawn with, so this has to run again after each change.
void SocietyList::drawMembership() {
    if (memberBtn_) {
        removeChild(memberBtn_);
        memberBtn_.reset();
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    const bool member = isMember();
    const auto name = member ? R::UI_QUIT_SOCIETY : R::UI_IN_SOCIETY;
    auto button = drawBtn(name, item(name));
    if (!button) return;
    button->clickHandler = [weak, member] {
        auto w = std::static_pointer_cast<SocietyList>(weak.lock());
        if (!w) return;
        if (member)
            w->exitSociety();
        else
            w->joinSociety();
    };
    memberBtn_ = button;
}

// Reads the state from the picture itself: `setRefurbishBtnStatus` puts a filter on it while
// waiting and removes it when ready.
bool SocietyList::refurbishGrey() const {
    return refurbishBtn_ && refurbishBtn_->image && refurbishBtn_->image->filter() != nullptr;
}

void SocietyList::setRefurbishBtnStatus(bool ready) {
    if (!refurbishBtn_) return;
    // A saturation of -1 takes the colour out, which makes the button grey.
    const auto filter = ready ? nullptr : engine::ColorMatrixFilter::saturation(-1);
    for (const auto& picture : {refurbishBtn_->image, refurbishBtn_->bgImage})
        if (picture) picture->setFilter(filter);
    // Waiting changes only the colour here; `refurbishList` is what swaps the label back to the
    // countdown.
    if (!ready) return;
    if (refreshNow_) refreshNow_->setVisible(true);
    if (timeText_) timeText_->setVisible(false);
}

void SocietyList::refurbishTimeString(const std::string& text) {
    if (timeText_) timeText_->setText(text);
}

// The countdown has no timer of its own and moves only while the window is being updated.
int SocietyList::update() {
    countdownTick();
    return BaseWindow::update();
}

void SocietyList::countdownTick() {
    if (SocietyData::refurbishTime <= 0 || SocietyData::societyCreateTime <= 0) {
        // Forgetting the mark lets the next countdown begin with a full second instead of
        // measuring from an old time.
        ticking_ = false;
        return;
    }
    auto* app = Game::game ? Game::game->app : nullptr;
    if (!app) return;
    const std::int64_t now = app->clock().nowMs();
    // The first pass only sets the mark; the first second is taken off at least 1000 ms later.
    if (!ticking_) {
        ticking_ = true;
        tickFrom_ = now;
        return;
    }
    if (now - tickFrom_ < 1000) return;
    // A longer gap still counts one second, as the server clock does.
    SocietyData::refurbishTime = std::max<std::int64_t>(0, SocietyData::refurbishTime - 1000);
    tickFrom_ = now;
    refurbishTimeString(Misc::timeString(SocietyData::refurbishTime));
    // Reached once per countdown, because the next pass returns at the top.
    if (SocietyData::refurbishTime == 0) {
        SocietyData::isCanRefresh = true;
        setRefurbishBtnStatus(true);
    }
}

// Checks run from the cheapest to the request: membership, level, then the waiting time after an
// earlier exit. The latch is held until a refusal or the answer releases it.
void SocietyList::joinSociety() {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    if (isMember()) {
        // The latch stays taken while the dialog is up, since `release` is passed as its callback.
        Misc::showConfirmationDialog("你已加入了江湖", &release);
        return;
    }
    const int open = openLevel();
    if (UserData::userInfo.level() < open) {
        Misc::showHint(std::to_string(open) + "级才能加入江湖");
        release();
        return;
    }
    auto& account = UserData::userInfo;
    if (isSet(account.society_exittime)) {
        // Works out the remaining wait against the server's time; `joinTime` above zero means the
        // player is still too early.
        SocietyData::setJoinInterTime(SystemData::serverTime);
        if (SocietyData::joinTime > 0) {
            Misc::showConfirmationDialog(Misc::lang("you_need_wait") + "\n" + SocietyData::getJoinInterTime() + "\n" +
                                         Misc::lang("can_join_society"));
            release();
            return;
        }
        // The wait is over, so the exit time is dropped and later attempts skip this check.
        account.society_exittime.clear();
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    SocietyData::joinSociety([weak] {
        TaskCheck::newbie_society_join();
        // Any text other than "null" makes `isMember` true, so this marker is enough; it has to be
        // set before the button is redrawn.
        UserData::userInfo.society_jointime = "joined";
        if (auto w = std::static_pointer_cast<SocietyList>(weak.lock()); w && !w->isReleased()) w->drawMembership();
        Misc::showHint(Misc::lang("join_society_success"));
        release();
    });
}

// The latch is taken before the question and passed on: agreeing keeps it until the exit is
// answered, and the dialog's other callback is `release` itself.
void SocietyList::exitSociety() {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const double hours = SystemData::systemDataModel ? SystemData::systemDataModel->society_join_intertime : 0;
    std::weak_ptr<GameObject> weak = weak_from_this();
    Misc::showSelectWindows(
        "江湖积分和排名会清0!\n重新加入江湖要等" + hoursText(hours) + "小时!\n是否退出江湖?",
        [weak] {
            SocietyData::exitSociety([weak] {
                // The membership is cleared even if the window has gone; only the redraw needs it.
                UserData::userInfo.society_jointime.clear();
                if (auto w = std::static_pointer_cast<SocietyList>(weak.lock()); w && !w->isReleased()) w->drawMembership();
                Misc::showConfirmationDialog("成功退出了江湖!");
                release();
            });
        },
        &release);
}

void SocietyList::refurbishList() {
    // Clearing the flag first makes further taps do nothing until it is raised again, for instance
    // at the end of the next countdown.
    if (!SocietyData::isCanRefresh) return;
    SocietyData::isCanRefresh = false;
    if (refreshNow_) refreshNow_->setVisible(false);
    if (timeText_) timeText_->setVisible(true);
    if (list) list->refurbish();
}

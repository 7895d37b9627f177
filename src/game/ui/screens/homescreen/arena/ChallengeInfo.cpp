/*
 * Shows one arena in detail, counts its remaining time down and lets the player attack it or, if
 * it is the player's own, cancel it. The window last shown, MainData::wLastStatus, decides which
 * of the two views is built, which layout page is used and where back leads. showChallengeInfo
 * draws from ChallengeData::currentChalleng and picks the action button, update drives the
 * countdown, and the attack history is requested last. Cancelling runs through cancelChallenge,
 * cancelConnect and challengeCancelCall, with the latch taken at the start and freed on the
 * answer.
 */
#include "ui/screens/homescreen/arena/ChallengeInfo.h"

#include <algorithm>
#include <charconv>

#include "Game.h"
#include "connection/DataBridge.h"
#include "data/ChallengeData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeMyModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/arena/ChallengeEvent.h"
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"
#include "utils/StringUtil.h"

namespace {

// Evaluated at each lookup, so wLastStatus must not change while the window is being drawn, or its
// parts would come from two pages.
std::string_view page() {
    return MainData::wLastStatus == R::STATE_MYCHALLENGE ? R::PAGE_CHALLENGINFO : R::PAGE_CHALLENGINFO_OTHER;
}

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(page(), name); }

void release() { MainData::isTimeDelayed = false; }

// Without a running app the clock reads 0, so the countdown stands still instead of failing.
std::int64_t nowMs() { return Game::game && Game::game->app ? Game::game->app->clock().nowMs() : 0; }

std::string pair(std::string_view key, const std::string& value) { return Misc::lang(key) + ":" + value; }

constexpr float kHeadX = 48, kHeadY = 240;
constexpr float kFactsX = 180;
constexpr float kTitleWidth = 170;

}  // namespace

// winnerArr holds ids as text. Blank and lone comma entries are skipped, and an entry counts only
// if it is a number to its end: for player 12, "12" matches and "12x" or "123" does not.
bool ChallengeInfo::isWiner() {
    const auto& arena = ChallengeData::currentChalleng;
    if (!arena) return false;
    for (const std::string& entry : arena->winnerArr) {
        if (entry.empty() || entry == ",") continue;
        int id = 0;
        const auto [at, error] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
        if (error == std::errc() && at == entry.data() + entry.size() && id == UserData::userInfo.id) return true;
    }
    return false;
}

// The cancel rate is the share kept back: a pool of 105 at a rate of 0.1 gives 94.5, cut to 94.
// Without settings the rate is 0 and the whole pool is returned.
int ChallengeInfo::refundOf(int pool) {
    const auto& settings = SystemData::systemDataModel;
    const double rate = settings ? engine::jnum(settings->challenge, "cancel") : 0;
    return static_cast<int>(pool - pool * rate);
}

void ChallengeInfo::onAddedToStage() {
    setY();
    isOwn = MainData::wLastStatus == R::STATE_MYCHALLENGE;
    MainData::isTimeDelayed = false;
    if (auto tab = drawBtn(R::PAGE_MYCHALLENGE, item(R::PAGE_MYCHALLENGE)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_MYCHALLENGE); };
    if (auto tab = drawBtn(R::PAGE_CHALLENGELIST, item(R::PAGE_CHALLENGELIST)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_CHALLENGELIST); };
    if (auto tab = drawBtn(R::PAGE_CHALLENGFORMATION, item(R::PAGE_CHALLENGFORMATION)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_CHALLENGESETFORMATION); };
    drawUI(R::UI_DIVISION_BAR, item(R::UI_DIVISION_BAR));
    if (auto back = drawBtn(R::UI_GO_BACK_BTN, item(R::UI_GO_BACK_BTN)))
        back->clickHandler = [] { MainData::setWStatus(MainData::wLastStatus); };
    showChallengeInfo();
    // The member keeps the list alive: the request's answer only holds it weakly.
    history = ChallengeEvent::create(std::static_pointer_cast<GameObject>(shared_from_this()),
                                     item(R::UI_BG_PAGE_GROUND));
}

void ChallengeInfo::showChallengeInfo() {
    const auto arena = ChallengeData::currentChalleng;
    if (!arena) return;
    drawUI(R::UI_HEAD_PIC, item(R::UI_HEAD_PIC));
    std::shared_ptr<engine::Image> head;
    int quality = 1;
    // The player's own arena shows the first team member with that hero's quality; another's shows
    // the picture the arena carries, at quality 1. With neither, no frame is drawn.
    if (isOwn) {
        if (const auto leader = UserData::team.getMember(0)) {
            head = Misc::getImage(leader->code, R::ATLAS_HERO);
            quality = leader->level_type;
        }
    } else if (!arena->image.empty()) {
        head = Misc::getImage(arena->image, R::ATLAS_HERO);
    }
    if (head) {
        auto frame = ParticleBox::create(head, quality);
        frame->setTouchable(false);
        frame->setPosition(kHeadX, kHeadY);
        container->addChild(frame);
    }
    auto badge = Misc::getImage(Misc::getChallengeLevelType(arena->level_type), R::ATLAS_UI_1);
    badge->setPosition(kFactsX - 40, 242);
    container->addChild(badge);
    auto box = drawUI(R::UI_BG_PAGE_PRICE, item(R::UI_BG_PAGE_PRICE));
    const float boxX = box ? box->x() : kFactsX;
    const float boxY = box ? box->y() : 240;
    // The box spans the title's width, whatever the picture's own.
    if (box && box->width() > 0) box->setScaleX(kTitleWidth / box->width());
    // The owner chose the name: shown as typed, never read as markup.
    Misc::creatText(container, StringUtil::plainText(arena->title), boxX, boxY, R::FONT_SIZE_20,
                    R::FONT_COLOR_YELLOWGREEN, kTitleWidth, box ? box->height() : 34, "center");
    Misc::creatText(container, pair("reward", std::to_string(arena->gold)), kFactsX, 290, R::FONT_SIZE_30,
                    R::FONT_COLOR_YELLOWGREEN, 420, 40);
    Misc::creatText(container, pair("challenge_fee", std::to_string(arena->pay)), kFactsX, 335, R::FONT_SIZE_30,
                    R::FONT_COLOR_YELLOWGREEN, 420, 40);
    Misc::creatText(container, pair("challenge_count", std::to_string(arena->total)), kFactsX, 382, R::FONT_SIZE_20,
                    R::FONT_COLOR_YELLOWGREEN, 300, 30);
    Misc::creatText(container, Misc::lang("overplus_time"), kFactsX, 414, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN,
                    100, 30);
    timeLeft = MyChallengListItem::timeLeft(*arena);
    countdown_ = Misc::creatText(container, "", kFactsX + 100, 414, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 160, 30);
    countdown_->setName(std::string(kCountdownName));
    setTimeText();

    std::weak_ptr<GameObject> weak = weak_from_this();
    // Action by case, none once time is up: another player's arena gets the won text or the fight
    // button, the player's own gets the cancel button only while its challenge count is 0.
    if (!isOwn && timeLeft > 0) {
        if (isWiner()) {
            Misc::creatText(container, Misc::lang("已战胜"), 440, 450, R::FONT_SIZE_25, R::FONT_COLOR_GREEN, 150, 36);
        } else if ((fight_ = drawBtn(R::UI_IN_A_MINUTE_FIGHT, item(R::UI_IN_A_MINUTE_FIGHT)))) {
            fight_->clickHandler = [weak] {
                if (auto self = std::static_pointer_cast<ChallengeInfo>(weak.lock()); self && !self->isReleased())
                    self->onFight();
            };
        }
    } else if (isOwn && timeLeft > 0 && arena->total == 0) {
        if ((cancel_ = drawBtn(R::UI_TX_QUXIAOLEITAI, item(R::UI_TX_QUXIAOLEITAI))))
            cancel_->clickHandler = [weak] {
                if (auto self = std::static_pointer_cast<ChallengeInfo>(weak.lock()); self && !self->isReleased())
                    self->cancelChallenge();
            };
    }
}

void ChallengeInfo::setTimeText() {
    const auto& arena = ChallengeData::currentChalleng;
    // With no time left, an arena with 3 challenges reads "已结束" and one with 0 reads "时间到".
    if (timeLeft <= 0) timeText = arena && arena->total > 0 ? "已结束" : "时间到";
    else timeText = Misc::timeString(timeLeft);
    if (countdown_) countdown_->setText(timeText);
}

// The first frame only records the time. Stamped at 5000, a frame at 5990 changes nothing and one
// at 6016 takes off 1000 and stamps 6016. The last step stops at 0, so 400 ms left becomes 0, and
// since the countdown then no longer runs, timeEnded is called once.
int ChallengeInfo::update() {
    if (timeLeft > 0) {
        const std::int64_t now = nowMs();
        if (!lastStepMs) {
            lastStepMs = now;
        } else if (now - *lastStepMs >= 1000) {
            // One second a step, however long the frames kept it waiting.
            timeLeft = std::max<std::int64_t>(timeLeft - 1000, 0);
            lastStepMs = now;
            setTimeText();
            if (timeLeft == 0) timeEnded();
        }
    }
    return BaseWindow::update();
}

void ChallengeInfo::timeEnded() {
    const auto& arena = ChallengeData::currentChalleng;
    // Only the player's own arena has a defence model here to lose.
    if (arena && arena->user_id == UserData::userInfo.id) ChallengeData::deteleChallengeFormation(arena->level_type);
    setTimeText();
}

// The start step captures nothing, so it still works if it is run after the window has gone. With
// pvp at 0 or below it is handed to connectbuyPvp instead of being run here.
void ChallengeInfo::onFight() {
    auto start = [] {
        // Set first, because the fight window reads it to choose colour and fee.
        ChallengeData::isRandomChallenge = false;
        MainData::setWStatus(R::STATE_CHALLENGEFIGHT);
    };
    if (UserData::userInfo.pvp <= 0) {
        ShopData::connectbuyPvp(start, Misc::lang("pvp_equal_zero"));
        return;
    }
    start();
}

void ChallengeInfo::cancelChallenge() {
    if (MainData::isTimeDelayed) return;
    const auto arena = ChallengeData::currentChalleng;
    if (!arena) return;
    MainData::isTimeDelayed = true;
    // Fixed before the question, so the amount shown is the amount credited later, whatever the
    // arena's gold does meanwhile.
    refund = refundOf(arena->gold);
    std::weak_ptr<GameObject> weak = weak_from_this();
    Misc::showSelectWindows(
        StringUtil::replace(Misc::lang("cancel_challenge_return_gold"), "{gold}", std::to_string(refund)) + "\n" +
            "是否要取消该擂台?",
        [weak] {
            if (auto self = std::static_pointer_cast<ChallengeInfo>(weak.lock()); self && !self->isReleased())
                self->cancelConnect();
            else
                release();
        },
        &release);
}

void ChallengeInfo::cancelConnect() {
    const auto arena = ChallengeData::currentChalleng;
    if (!arena) return release();
    // Copied into the callback together with the arena, so the bookkeeping needs nothing from the
    // window, which may be gone by then.
    const int amount = refund;
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::challengeCancel(engine::Json{{"pvp_type", arena->level_type}}, [weak, arena, amount](const URLRequestOperation&) {
        // What the server did holds whether or not the window is still there.
        UserData::userInfo.setGold(UserData::userInfo.gold() + amount);
        ChallengeData::deteleChallengeFormation(arena->level_type);
        if (auto& mine = UserData::myChallengeData) {
            // The cancelled arena by its id: an expired arena of the same colour stays listed.
            mine->erase(std::remove(mine->begin(), mine->end(), arena), mine->end());
            // Catches another object with the same id, such as one from a list loaded again during
            // the request.
            mine->erase(std::remove_if(mine->begin(), mine->end(),
                                       [&](const auto& a) { return a && a->id == arena->id; }),
                        mine->end());
        }
        // Comes before the window test, so the latch is freed whether or not the window remains.
        release();
        auto self = std::static_pointer_cast<ChallengeInfo>(weak.lock());
        if (self && !self->isReleased()) self->challengeCancelCall();
    });
}

void ChallengeInfo::challengeCancelCall() {
    Misc::showHint("删除擂台成功");
    MainData::setWStatus(MainData::wLastStatus);
}

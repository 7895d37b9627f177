/*
 * Lets the player arrange an attack team and sends it into an arena fight. onAddedToStage draws
 * the board and requests the attack model, and showTeam puts its pieces on the board. OK then runs
 * onFiring, afterFee and startFight in turn, with a question and a save between them when needed.
 * The pieces and their positions live in the shared model, not in the window, so they can be used
 * again by a later window; MainData::isTimeDelayed is the latch across the asynchronous steps.
 */
#include "ui/screens/homescreen/arena/ChallengeFight.h"

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "dataclass/ChallengModel.h"
#include "dataclass/ChallengeMyModel.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"
#include "utils/StringUtil.h"

namespace {

using Pieces = HashMap<std::shared_ptr<Hero>>;

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_CHALLENGEFIGHT, name); }

void release() { MainData::isTimeDelayed = false; }

bool hasMembers(const ChallengModel& m) { return m.selectTeam && m.selectTeam->length() > 0; }

constexpr std::string_view kGridItem = "formation_grid";
constexpr float kBandWidth = 568, kBandHeight = 93;
constexpr std::uint32_t kBandColour = 0x19271C;

}  // namespace

ChallengeFight::ChallengeFight() {
    // The pieces outlive the window in their model: they leave its display without being released.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() != container.get() || !fightChallenge || !fightChallenge->teamArr) return;
        for (const auto& piece : *fightChallenge->teamArr)
            if (piece) removeRender(piece);
    });
}

// The listener captures a bare this, so it has to go before the window does, in case something
// else still holds the container.
ChallengeFight::~ChallengeFight() { container->removeEventListener(removedListener_); }

int ChallengeFight::getHeroLevelType(std::string_view colour) { return Misc::mutualExchangeLevelType(colour); }

void ChallengeFight::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    MainData::isTimeDelayed = false;
    auto grid = engine::Sprite::create();
    const auto at = item(kGridItem);
    grid->setPosition(at ? static_cast<float>(at->x) : 33.0f, at ? static_cast<float>(at->y) : 228.0f);
    grid->setTouchable(false);
    Misc::drawGrid(grid);
    container->addChild(grid);
    // No piece stands on the top row: a plain band covers it.
    auto band = engine::Quad::create(kBandWidth, kBandHeight, kBandColour);
    band->setPosition(grid->x() + 2, grid->y() + 2);
    container->addChild(band);
    drawUI(R::UI_SOCIETY_WAR_READ, item(R::UI_SOCIETY_WAR_READ));
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { MainData::setWStatus(R::STATE_CHALLENGELIST); };
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Turns a member function into a click handler that does nothing once the window is gone or
    // released; the weak pointer keeps a button from holding the window alive.
    auto on = [weak](void (ChallengeFight::*step)()) {
        return [weak, step] {
            if (auto self = std::static_pointer_cast<ChallengeFight>(weak.lock()); self && !self->isReleased())
                ((*self).*step)();
        };
    };
    if (auto b = drawBtn(R::UI_OK, item(R::UI_OK))) b->clickHandler = on(&ChallengeFight::onFiring);
    if (auto b = drawBtn(R::UI_SOCIETY_TEAM_MEMBER, item(R::UI_SOCIETY_TEAM_MEMBER)))
        b->clickHandler = on(&ChallengeFight::goSelectSocietyTeam);
    if (auto b = drawBtn(R::UI_RESETTING, item(R::UI_RESETTING))) b->clickHandler = on(&ChallengeFight::reseting);

    ChallengeData::setFigthChallenges();
    ChallengeData::getFightChallenge([weak] {
        if (auto self = std::static_pointer_cast<ChallengeFight>(weak.lock()); self && !self->isReleased())
            self->showTeam();
    });
}

void ChallengeFight::showTeam() {
    if (fightChallenge) return;
    const auto& arena = ChallengeData::currentChalleng;
    const std::string colour =
        ChallengeData::isRandomChallenge || !arena ? ChallengeData::challengListType : arena->level_type;
    fightChallenge = ChallengeData::fightChallengeOf(colour);
    if (!fightChallenge) return;
    Misc::checkTeamHeroStatus(fightChallenge);
    auto& m = *fightChallenge;
    if (!hasMembers(m)) return;
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    // New pieces are made only when there are none yet or the chosen members have changed;
    // otherwise the existing ones are put back on this window.
    if (!m.teamArr || Misc::checkTeamChange(m.selectTeam, &*m.teamArr)) {
        if (m.teamArr)
            for (const auto& piece : *m.teamArr)
                if (piece) piece->container->dispose();
        m.heros = std::make_shared<Pieces>();
        // emplace drops the old pieces and leaves an empty list for newSocietyTeam to work on; the
        // dereference below needs the optional to hold a value.
        m.teamArr.emplace();
        Misc::newSocietyTeam(self, m.heros, m.selectTeam, *m.teamArr);
    } else {
        Misc::oldSocietyTeam(self, *m.teamArr, m.heros);
    }
}

void ChallengeFight::goSelectSocietyTeam() {
    if (!fightChallenge) return;
    SelectSocietyTeamScroll::team = fightChallenge->selectTeam;
    SelectSocietyTeamScroll::ChallengeType = ChallengeData::challengListType;
    MainData::setWStatus(R::STATE_SELECTSOCIETYTEAM);
}

void ChallengeFight::reseting() {
    if (!fightChallenge) return;
    Misc::societyTeamReseting(fightChallenge->teamArr ? &*fightChallenge->teamArr : nullptr);
}

// Reads teamArr unchecked, so it may be called only after onFiring has found pieces. The first
// piece of another quality ends the check with a hint; null entries are passed over.
bool ChallengeFight::checkChallengeLevelType() const {
    const int quality = getHeroLevelType(ChallengeData::challengListType);
    for (const auto& piece : *fightChallenge->teamArr) {
        if (piece && piece->level_type != quality) {
            Misc::showHint("请全部选择" + Misc::getChallengeName(ChallengeData::challengListType) + "品质英雄");
            return false;
        }
    }
    return true;
}

void ChallengeFight::onFiring() {
    // Both tests come before the latch is taken: leaving here must not free a latch that some
    // other step holds.
    if (!fightChallenge || MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    auto& m = *fightChallenge;
    if (!hasMembers(m) || !m.teamArr || m.teamArr->empty()) {
        Misc::showHint(Misc::lang("team_is_empty"));
        return release();
    }
    if (!checkChallengeLevelType()) return release();
    if (ChallengeData::isRandomChallenge) return afterFee();
    const auto& arena = ChallengeData::currentChalleng;
    const int fee = arena ? arena->pay : 0;
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Either answer must end the latch or hand it on: yes goes to afterFee, or frees it if the
    // window has gone meanwhile, and no runs release.
    Misc::showSelectWindows(
        StringUtil::replace(Misc::lang("pay_gold"), "{cost}", std::to_string(fee)) + "\n" + Misc::lang("is_start_war"),
        [weak] {
            if (auto self = std::static_pointer_cast<ChallengeFight>(weak.lock()); self && !self->isReleased())
                self->afterFee();
            else
                release();
        },
        &release);
}

void ChallengeFight::afterFee() {
    const auto& arena = ChallengeData::currentChalleng;
    // Tested after the answer, on the gold held at that moment. A fee of 500 passes with exactly
    // 500 gold and is refused with 499.
    if (!ChallengeData::isRandomChallenge && arena && UserData::userInfo.gold() < arena->pay) {
        Misc::showHint(Misc::lang("not_enough_gold"));
        return release();
    }
    auto& m = *fightChallenge;
    // With no positions recorded yet, null is passed. A changed team is saved first and startFight
    // waits for that answer, so the fight is not sent ahead of its formation.
    if (Misc::teamIsChange(&*m.teamArr, m.teamPoint ? &*m.teamPoint : nullptr)) {
        std::weak_ptr<GameObject> weak = weak_from_this();
        ChallengeData::setFigthChallengeTeam(*m.teamArr, [weak] {
            auto self = std::static_pointer_cast<ChallengeFight>(weak.lock());
            if (self && !self->isReleased()) self->startFight();
            else release();
        });
        return;
    }
    startFight();
}

void ChallengeFight::startFight() {
    auto model = fightChallenge;
    // emplace starts a fresh record, so positions of an earlier team cannot linger; afterFee
    // checks the pieces against it on the next attack.
    auto& points = model->teamPoint.emplace();
    Misc::setSocietyTeamPoint(*model->teamArr, points);
    // Held by the callback, so the fee comes off for the arena attacked even if the focus moves on
    // meanwhile; null for a random attack, which costs nothing.
    const auto arena = ChallengeData::isRandomChallenge ? nullptr : ChallengeData::currentChalleng;
    // The latch stays taken until the fight's answer: a second OK must not send a second fight. A
    // refusal shows the request layer's dialog or hint, which frees it.
    ChallengeData::challengyFight(*model->teamArr, [arena] {
        SocietyData::checkFightStatus = false;
        if (arena) UserData::userInfo.setGold(UserData::userInfo.gold() - arena->pay);
        release();
        MainData::gStatus = R::STATE_SCREEN_PVP;
    });
}

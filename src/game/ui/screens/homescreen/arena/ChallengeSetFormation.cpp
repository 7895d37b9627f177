/*
 * Shows one colour's defence team as pieces on a board and sends it to the server, as a new arena
 * or as a change to a stored team. ChallengeData::isNewCreate picks the mode and levelType the
 * colour, while the team itself lives in the colour's ChallengModel, not in the window. On entry
 * initHero builds the pieces or puts back those the model kept. OK runs createChallenge, whose
 * answer ends in createCall or changeCall and either takes a new snapshot or restores the old one.
 * When the window goes, onLeave reads the new window state to decide what the model keeps.
 */
#include "ui/screens/homescreen/arena/ChallengeSetFormation.h"

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengModel.h"
#include "dataclass/ChallengeMyModel.h"
#include "engine/GlowFilter.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/arena/ChallengeSet.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"
#include "ui/task/TaskCheck.h"

namespace {

using Pieces = HashMap<std::shared_ptr<Hero>>;

std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return PageLayout::item(R::PAGE_CHALLENGESETFORMATION, name);
}

void open(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

// Frees the latch that createChallenge takes. A path out of it without this call would leave OK
// dead, as the next press returns at its first line.
void release() { MainData::isTimeDelayed = false; }

std::shared_ptr<engine::Filter> glow() { return std::make_shared<engine::GlowFilter>(0xFFFF00, 1.0f, 2.0f); }

// kCards must stay in the order of kColours, because the index found in one is used in the other:
// "blue" is index 2 in both. An unknown word gets the white card.
std::string_view cardOf(std::string_view colour) {
    static constexpr std::array<std::string_view, 6> kCards = {R::UI_WHITE_CARD,  R::UI_GREEN_CARD,  R::UI_BLUE_CARD,
                                                               R::UI_PURPLE_CARD, R::UI_ORANGE_CARD, R::UI_GOLDEN_CARD};
    for (std::size_t i = 0; i < ChallengeSetFormation::kColours.size(); ++i)
        if (ChallengeSetFormation::kColours[i] == colour) return kCards[i];
    return kCards[0];
}

bool hasPieces(const ChallengModel& model) { return model.teamArr && !model.teamArr->empty(); }
bool hasMembers(const ChallengModel& model) { return model.selectTeam && model.selectTeam->length() > 0; }

// What a stored team leaves in its model: stored, its positions, the snapshot an undo restores.
void markStored(ChallengModel& model, const std::shared_ptr<ChallengModel>& shared) {
    model.isSet = true;
    // emplace starts from an empty list, so positions of an earlier store do not stay behind.
    // createChallenge compares the pieces with this list, so OK pressed again without a move is
    // refused as unchanged.
    auto& points = model.teamPoint.emplace();
    if (model.teamArr) Misc::setSocietyTeamPoint(*model.teamArr, points);
    ChallengeData::challengeTeamOld(shared);
}

// The picker rewrites this very team and offers heroes of the colour's quality.
void handOverToPicker(const std::shared_ptr<UserTeam>& team, const std::string& colour) {
    SelectSocietyTeamScroll::team = team;
    SelectSocietyTeamScroll::ChallengeType = colour;
}

}  // namespace

ChallengeSetFormation::ChallengeSetFormation() {
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        // The target test lets only the removal of the window's own container count, not an event
        // that comes from something inside it.
        if (e.target() == container.get()) onLeave();
    });
}

// The listener holds a plain this, so it must be gone before the object is.
ChallengeSetFormation::~ChallengeSetFormation() { container->removeEventListener(removedListener_); }

std::shared_ptr<ChallengeMyModel> ChallengeSetFormation::ownArena(std::string_view colour) {
    if (!UserData::myChallengeData) return nullptr;
    std::shared_ptr<ChallengeMyModel> first;
    for (const auto& arena : *UserData::myChallengeData) {
        if (!arena || arena->level_type != colour) continue;
        // A live record wins wherever it stands in the list. With an expired white record first
        // and a running one second, the second is returned; if both have expired, the first is.
        if (MyChallengListItem::timeLeft(*arena) > 0) return arena;
        if (!first) first = arena;
    }
    return first;
}

std::shared_ptr<ChallengModel> ChallengeSetFormation::model() const { return ChallengeData::challengeOf(currentLeveType); }

std::shared_ptr<UIButton> ChallengeSetFormation::colourButton(std::string_view colour) const {
    for (std::size_t i = 0; i < kColours.size(); ++i)
        if (kColours[i] == colour) return colourBtns_[i];
    return nullptr;
}

void ChallengeSetFormation::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    drawUI(R::PAGE_CHALLENGFORMATION, item(R::PAGE_CHALLENGFORMATION));
    if (auto tab = drawBtn(R::PAGE_CHALLENGELIST, item(R::PAGE_CHALLENGELIST)))
        tab->clickHandler = [] { open(R::STATE_CHALLENGELIST); };
    if (auto tab = drawBtn(R::PAGE_MYCHALLENGE, item(R::PAGE_MYCHALLENGE)))
        tab->clickHandler = [] { open(R::STATE_MYCHALLENGE); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { open(R::WINDOW_STATUS_HOME); };
    drawUI(R::UI_DIVISION_BAR, item(R::UI_DIVISION_BAR));
    // The handlers hold the window weakly, so a button does not keep its own window alive, and a
    // press after the release does nothing.
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto on = [weak](void (ChallengeSetFormation::*step)()) {
        return [weak, step] {
            if (auto self = std::static_pointer_cast<ChallengeSetFormation>(weak.lock()); self && !self->isReleased())
                ((*self).*step)();
        };
    };
    if (auto b = drawBtn(R::UI_SOCIETY_TEAM_MEMBER, item(R::UI_SOCIETY_TEAM_MEMBER)))
        b->clickHandler = on(&ChallengeSetFormation::goSelectSocietyTeam);
    if (auto b = drawBtn(R::UI_OK, item(R::UI_OK))) b->clickHandler = on(&ChallengeSetFormation::createChallenge);
    if (auto b = drawBtn(R::UI_RESETTING, item(R::UI_RESETTING))) b->clickHandler = on(&ChallengeSetFormation::reseting);

    // The board lies under everything the window adds after it.
    auto grid = engine::Sprite::create();
    grid->setPosition(kGridX, kGridY);
    grid->setTouchable(false);
    Misc::drawGrid(grid);
    container->addChild(grid);

    // A levelType without a model falls back to white. This has to be settled before drawBand and
    // initHero, since both work from currentLeveType.
    if (!ChallengeData::challengeOf(ChallengeData::levelType)) ChallengeData::levelType = std::string(R::WHITE);
    currentLeveType = ChallengeData::levelType;
    drawBand();
    Misc::checkTeamHeroStatus(model());
    initHero();
}

void ChallengeSetFormation::drawBand() {
    auto band = engine::Quad::create(kBandWidth, kBandHeight, kBandColour);
    band->setPosition(kGridX + 2, kGridY + 2);
    container->addChild(band);
    // With a fixed colour no buttons are made: colourBtns_ and prevBtn stay null, which is why
    // their users test for null.
    if (ChallengeData::isNewCreate) {
        drawUI(cardOf(currentLeveType), item(cardOf(currentLeveType)));
        return;
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        const std::string colour(kColours[i]);
        const auto picture = ChallengeSet::buttonOf(colour);
        auto button = drawBtn(picture, item(picture));
        colourBtns_[i] = button;
        if (!button) continue;
        button->clickHandler = [weak, colour] {
            if (auto self = std::static_pointer_cast<ChallengeSetFormation>(weak.lock()); self && !self->isReleased())
                self->changeChalleng(colour);
        };
    }
    prevBtn = colourButton(currentLeveType);
    if (!prevBtn) prevBtn = colourBtns_[0];
    if (prevBtn) prevBtn->container->setFilter(glow());
}

void ChallengeSetFormation::initHero() {
    const auto m = model();
    if (!m) return;
    const auto arena = ownArena(currentLeveType);
    // The pieces are locked only when a stored team, a loaded list, an arena of the colour and a
    // total other than 0 come together. A stored team whose arena has total 3 gives false; with
    // total 0, or with no arena found, it gives true.
    isMove = !m->isSet || !UserData::myChallengeData || !arena || arena->total == 0;
    if (!hasMembers(*m)) return;
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    // Pieces are made anew when there are none yet or when the members no longer match them, as
    // after a changed choice in the picker. Otherwise the kept pieces go back on the board with
    // the positions they have.
    if (!m->teamArr || Misc::checkTeamChange(m->selectTeam, &*m->teamArr)) {
        removePieces(true);
        m->heros = std::make_shared<Pieces>();
        m->teamArr.emplace();
        // New pieces are movable whatever the colour's record says: only pieces put back are locked.
        Misc::newSocietyTeam(self, m->heros, m->selectTeam, *m->teamArr);
    } else {
        Misc::oldSocietyTeam(self, *m->teamArr, m->heros, isMove);
    }
}

// Without discard the pieces stay in the model, so initHero can show them again later. With
// discard teamArr and heros are emptied as well, so a caller that goes on to build pieces must
// create both again first.
void ChallengeSetFormation::removePieces(bool discard) {
    const auto m = model();
    if (!m || !m->teamArr) return;
    for (const auto& piece : *m->teamArr) {
        if (!piece) continue;
        if (discard) {
            // A piece that is not a child of this window cannot be taken out by removeChild, so
            // its container is disposed of directly.
            if (!removeChild(piece)) piece->container->dispose();
        } else {
            removeRender(piece);
        }
    }
    if (discard) {
        m->teamArr.reset();
        m->heros.reset();
    }
}

bool ChallengeSetFormation::editable() const {
    if (isMove) return true;
    Misc::showHint(Misc::lang("challenge_team_limit"));
    return false;
}

bool ChallengeSetFormation::stored() const {
    const auto m = model();
    if (m && m->isSet) return true;
    Misc::showHint(Misc::getCard(currentLeveType));
    return false;
}

void ChallengeSetFormation::goChallengeList() { open(R::STATE_CHALLENGELIST); }
void ChallengeSetFormation::goChallengeMy() { open(R::STATE_MYCHALLENGE); }
void ChallengeSetFormation::onBack() { open(R::WINDOW_STATUS_HOME); }

void ChallengeSetFormation::goSelectSocietyTeam() {
    const auto m = model();
    if (!m) return;
    // The lock is tested before the stored team, and the first refusal ends the test, so the
    // player sees one hint and not two.
    if (!ChallengeData::isNewCreate && (!editable() || !stored())) return;
    handOverToPicker(m->selectTeam, currentLeveType);
    MainData::setWStatus(R::STATE_SELECTSOCIETYTEAM);
}

void ChallengeSetFormation::createChallenge() {
    // The latch stays taken until the server has answered, so a second press meanwhile cannot send
    // the same request twice.
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const auto m = model();
    if (!m) return release();
    std::weak_ptr<GameObject> weak = weak_from_this();
    if (ChallengeData::isNewCreate) {
        if (!hasMembers(*m) || !hasPieces(*m)) {
            Misc::showHint(Misc::lang("select_hero"));
            return release();
        }
        // The callback holds the model strongly and the window weakly: the answer can still be
        // recorded in the model after the window has closed.
        ChallengeData::createChallenge(*m->teamArr, [weak, m] {
            auto self = std::static_pointer_cast<ChallengeSetFormation>(weak.lock());
            if (self && !self->isReleased()) return self->createCall();
            // The window has gone meanwhile: what the server did still holds here.
            TaskCheck::newbie_challenge_new();
            markStored(*m, m);
            UserData::userInfo.setGold(UserData::userInfo.gold() - ChallengeData::createChallengeGold);
            UserData::myChallengeData.reset();
            release();
        });
        return;
    }
    if (!editable()) return release();
    if (!hasMembers(*m) || !hasPieces(*m)) {
        Misc::showHint(Misc::lang("select_hero"));
        return release();
    }
    if (!stored()) return release();
    if (!Misc::teamIsChange(&*m->teamArr, m->teamPoint ? &*m->teamPoint : nullptr)) {
        Misc::showHint(Misc::lang("challenge_not_change"));
        return release();
    }
    // The colour is copied because the player may switch while the request is under way. If white
    // was sent and blue is shown when the answer comes, changeCall would work on blue's model, so
    // the branch below updates white's model through m instead.
    const std::string colour = currentLeveType;
    ChallengeData::levelType = colour;
    ChallengeData::changeChallenge(*m->teamArr, [weak, m, colour](const engine::Json& answer) {
        auto self = std::static_pointer_cast<ChallengeSetFormation>(weak.lock());
        if (self && !self->isReleased() && self->currentLeveType == colour) return self->changeCall(answer);
        if (engine::jstr(answer, "msg") == "challenge_attacked") {
            if (const auto arena = ownArena(colour)) arena->total = static_cast<int>(engine::jint(answer, "total"));
            ChallengeData::recoverChallengeTeam(m);
        } else {
            markStored(*m, m);
        }
        release();
    });
}

void ChallengeSetFormation::createCall() {
    const auto m = model();
    TaskCheck::newbie_challenge_new();
    // The team must be marked as stored before the state changes at the end: onLeave throws away
    // the pieces and members of a team whose isSet is still false.
    if (m) markStored(*m, m);
    UserData::userInfo.setGold(UserData::userInfo.gold() - ChallengeData::createChallengeGold);
    Misc::showHint(Misc::lang("stove_create_success"));
    ChallengeData::isNewCreate = false;
    // Dropping the list makes ownArena return null until it is loaded again, so no outdated record
    // is used for the lock.
    UserData::myChallengeData.reset();
    release();
    MainData::setWStatus(R::STATE_MYCHALLENGE);
}

void ChallengeSetFormation::changeCall(const engine::Json& answer) {
    const auto m = model();
    if (!m) return release();
    // The arena was attacked before the change arrived. The new total is kept, the moved pieces
    // are discarded and the team is rebuilt from its snapshot, so the board again shows what was
    // stored last.
    if (engine::jstr(answer, "msg") == "challenge_attacked") {
        if (const auto arena = ownArena(currentLeveType)) arena->total = static_cast<int>(engine::jint(answer, "total"));
        removePieces(true);
        ChallengeData::recoverChallengeTeam(m);
        m->heros = std::make_shared<Pieces>();
        m->teamArr.emplace();
        Misc::newSocietyTeam(std::static_pointer_cast<GameObject>(shared_from_this()), m->heros, m->selectTeam,
                             *m->teamArr, true);
        // newSocietyTeam makes movable pieces, so they go through oldSocietyTeam once more with
        // false to lock them.
        Misc::oldSocietyTeam(nullptr, *m->teamArr, m->heros, false);
        isMove = false;
        release();
        Misc::showHint(Misc::lang("challenge_team_limit"));
        return;
    }
    markStored(*m, m);
    Misc::showHint(Misc::lang("set_success"));
    release();
}

// Works on the client alone: the moves are thrown away and the pieces are built again from the
// chosen members, with nothing sent. In team-change mode the lock and the stored-team test apply
// as they do for OK.
void ChallengeSetFormation::reseting() {
    const auto m = model();
    if (!m || !hasPieces(*m)) {
        Misc::showHint(Misc::lang("select_hero"));
        return;
    }
    if (!ChallengeData::isNewCreate && (!editable() || !stored())) return;
    removePieces(true);
    ChallengeData::recoverChallengeTeam(m);
    m->heros = std::make_shared<Pieces>();
    m->teamArr.emplace();
    // A new arena has no snapshot, and its heroes' own cells could stack them: they line up by slot.
    Misc::newSocietyTeam(std::static_pointer_cast<GameObject>(shared_from_this()), m->heros, m->selectTeam,
                         *m->teamArr, !ChallengeData::isNewCreate);
}

void ChallengeSetFormation::changeChalleng(std::string_view colour) {
    if (colour == currentLeveType || !ChallengeData::challengeOf(colour)) return;
    // Undoing the moves and taking the pieces off both act on the old colour's model, so they must
    // come before currentLeveType changes. Afterwards model() already means the new colour, and
    // the old pieces would stay on the board.
    if (const auto m = model()) {
        Misc::resetTeamHeroPos(m);
        ChallengeData::recoverChallengeTeam(m);
    }
    removePieces(false);
    currentLeveType = std::string(colour);
    ChallengeData::levelType = currentLeveType;
    if (prevBtn) prevBtn->container->setFilter(nullptr);
    prevBtn = colourButton(colour);
    if (prevBtn) prevBtn->container->setFilter(glow());
    Misc::checkTeamHeroStatus(model());
    initHero();
}

void ChallengeSetFormation::onLeave() {
    const auto m = model();
    // The state is already the new one here. On the way to the picker levelType, isNewCreate and
    // the team are left alone, because the window is set up from them again on return.
    if (MainData::wStatus() != R::STATE_SELECTSOCIETYTEAM) {
        ChallengeData::levelType.clear();
        ChallengeData::isNewCreate = false;
        if (m && !m->isSet) {
            removePieces(true);
            // A fresh team object replaces the one never stored, so the next entry for this colour
            // starts without members and initHero builds no pieces.
            m->selectTeam = std::make_shared<UserTeam>();
        }
        Misc::resetTeamHeroPos(m);
        ChallengeData::recoverChallengeTeam(m);
    } else {
        Misc::resetTeamHeroPos(m);
    }
    // The pieces outlive the window in their model: they leave its display without being released.
    removePieces(false);
}

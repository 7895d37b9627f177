/*
 * Shows the society team before a league fight, then saves it if needed and starts the fight. The
 * window remembers which list opened it, because both the way back and the lookup of the target
 * depend on that. `fight` takes the shared latch `MainData::isTimeDelayed`, checks the target and
 * the team, and reaches `startFight` either directly or from the answer to the save. Board, pieces
 * and picker come from `SocietyFormation`, so both windows work on the same `societyChallenge`.
 */
#include "ui/screens/homescreen/arena/SocietyFight.h"

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserTeam.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyRankModel.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SocietyFormation.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

const bool kSocietyFightReset = ResetRegistry::atFresh("SocietyFight", &SocietyFight::reset);

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_SOCIETYFIGHT, name); }

void release() { MainData::isTimeDelayed = false; }

// The target's row as the list that chose it holds it: its name, and whether it has left the league.
struct Target {
    bool quit = false;
    std::string name;
};
// Looks in the list that matches the opening window. When no row is found the result has quit ==
// false, so a missing row does not block the fight here.
Target target() {
    if (SocietyFight::wLastStatus == R::STATE_SOCIETYSLAVE) {
        if (const auto row = SocietyData::getSlave(SocietyData::pvp_id)) return {row->isQuit, row->name};
    } else if (SocietyFight::wLastStatus == R::STATE_SOCIETYLIST) {
        if (const auto row = Misc::getSocietyUser(SocietyData::pvp_id)) return {row->isQuit, row->name};
    }
    return {};
}

}  // namespace

void SocietyFight::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    // On a return from the picker the last status is the picker itself; storing it would make
    // `goBack` lead there and leave `target` without a list to search.
    if (MainData::wLastStatus != R::STATE_SELECTSOCIETYTEAM) wLastStatus = MainData::wLastStatus;
    // The lists open this window with the latch still set.
    release();
    drawUI(R::UI_SOCIETY_WAR_READ, item(R::UI_SOCIETY_WAR_READ));

    std::weak_ptr<GameObject> weak = weak_from_this();
    // Wraps a method for a button: the weak pointer keeps the handler from owning the window, and
    // a tap after its release does nothing.
    auto call = [weak](void (SocietyFight::*step)()) {
        return [weak, step] {
            auto w = std::static_pointer_cast<SocietyFight>(weak.lock());
            if (w && !w->isReleased()) (w.get()->*step)();
        };
    };
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) b->clickHandler = call(&SocietyFight::goBack);
    if (auto b = drawBtn(R::UI_SOCIETY_TEAM_MEMBER, item(R::UI_SOCIETY_TEAM_MEMBER)))
        b->clickHandler = [] { SocietyFormation::openPicker(false); };
    if (auto b = drawBtn(R::UI_RESETTING, item(R::UI_RESETTING))) {
        b->clickHandler = [] {
            const auto& model = SocietyData::societyChallenge;
            Misc::societyTeamReseting(model->teamArr ? &*model->teamArr : nullptr);
        };
    }
    if (auto b = drawBtn(R::UI_OK, item(R::UI_OK))) b->clickHandler = call(&SocietyFight::fight);

    // The board goes in before the pieces, so that it lies beneath them.
    SocietyFormation::drawBoard(*this, R::PAGE_SOCIETYFIGHT);
    SocietyFormation::placeTeam(shared_from_this());
}

void SocietyFight::goBack() {
    MainData::setWStatus(wLastStatus);
}

void SocietyFight::fight() {
    // From here on each path has to release the latch or hand it to a request; otherwise OK stays
    // dead until something else clears it.
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    if (const Target t = target(); t.quit) {
        Misc::showHint(StringUtil::plainText(t.name) + "已退出江湖");
        release();
        return;
    }
    const auto& model = SocietyData::societyChallenge;
    if (!model || model->selectTeam->length() == 0) {
        Misc::showHint(Misc::lang("team_is_empty"));
        release();
        return;
    }
    const auto* board = model->teamArr ? &*model->teamArr : nullptr;
    // With the pieces where `teamPoint` has them there is nothing to save, and the fight starts at
    // once.
    if (!Misc::teamIsChange(board, model->teamPoint ? &*model->teamPoint : nullptr)) {
        startFight();
        return;
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    SocietyData::societyTeam(board ? *board : SocietyData::Pieces{}, [weak] {
        // The save is kept even when the window has gone; the fight is only started from it.
        auto w = std::static_pointer_cast<SocietyFight>(weak.lock());
        // The player may have moved to another window while the save was under way. In that case
        // no fight follows, so the latch taken by `fight` has to be released here.
        if (w && !w->isReleased() && MainData::wStatus() == R::STATE_SOCIETYFIGHT)
            w->startFight();
        else
            release();
    });
}

void SocietyFight::startFight() {
    SocietyData::societyFight(
        [] {
            // The ranking window adds the fight's scores on opening only when this flag is set, so
            // it is raised before the switch to the battle screen.
            SocietyData::checkFightStatus = true;
            MainData::gStatus = R::STATE_SCREEN_PVP;
        },
        wLastStatus);
}

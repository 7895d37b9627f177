/*
 * Shows the society defence team on its grid, opens the picker for its members and saves or resets
 * the positions. The team lives in `SocietyData::societyChallenge`: `selectTeam` holds the
 * members, `teamArr` the pieces, and `teamPoint` the positions a save is compared with.
 * `placeTeam`, `drawBoard` and `openPicker` are static because the pre-fight window uses them too.
 * A change of members reaches the board when a window next opens and `placeTeam` compares the
 * members with the pieces.
 */
#include "ui/screens/homescreen/arena/SocietyFormation.h"

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserTeam.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"

namespace {

constexpr std::string_view kGridItem = "formation_grid";
constexpr std::string_view kBand = "formation_band";
// The band is a little narrower than the grid and sits on its top row.
constexpr float kBandInset = 2;

std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return PageLayout::item(R::PAGE_SOCIETYFORMATION, name);
}

void release() { MainData::isTimeDelayed = false; }

// A tap on the tab of the current state does nothing instead of opening the window again.
void redirectUnlessThere(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

}  // namespace

void SocietyFormation::placeTeam(const std::shared_ptr<GameObject>& window) {
    const auto& model = SocietyData::societyChallenge;
    if (!model || !window || model->selectTeam->length() == 0) return;
    const auto* board = model->teamArr ? &*model->teamArr : nullptr;
    // Without pieces, or with pieces of other members, the old positions mean nothing and the row
    // is laid out anew.
    if (!board || Misc::checkTeamChange(model->selectTeam, board)) {
        // Map and pieces are replaced together, so no hero of the former team stays behind in
        // either.
        model->heros = std::make_shared<HashMap<std::shared_ptr<Hero>>>();
        auto& pieces = model->teamArr.emplace();
        Misc::newSocietyTeam(window, model->heros, model->selectTeam, pieces);
    } else {
        if (!model->heros) model->heros = std::make_shared<HashMap<std::shared_ptr<Hero>>>();
        Misc::oldSocietyTeam(window, *model->teamArr, model->heros);
    }
    // Leaving disposes the window's display tree; the pieces go on to the next window that shows them.
    std::weak_ptr<GameObject> weak = window;
    window->container->addEventListener(engine::events::RemovedFromStage, [weak](engine::Event& e) {
        auto w = weak.lock();
        // Only the removal of the window's own container counts; an event aimed at a child must
        // not strip the pieces.
        if (!w || e.target() != w->container.get()) return;
        // The challenge is read again at this point because the pieces may have been replaced
        // since they were placed.
        const auto& team = SocietyData::societyChallenge;
        if (!team || !team->teamArr) return;
        // A piece is taken off only if this window still holds that very object under its name.
        // One that another window shows by now is left alone.
        for (const auto& piece : *team->teamArr)
            if (piece && w->getChildByName(piece->name) == piece) w->removeRender(piece);
    });
}

void SocietyFormation::drawBoard(GameObject& window, std::string_view page) {
    const auto at = PageLayout::item(page, kGridItem);
    auto grid = engine::Sprite::create();
    grid->setName(std::string(kGridItem));
    grid->setPosition(at ? at->x : 33, at ? at->y : 228);
    grid->setTouchable(false);
    Misc::drawGrid(grid);
    auto band = Misc::getImage(kBand, R::ATLAS_UI_1);
    band->setPosition(kBandInset, kBandInset);
    band->setAlpha(0.7f);
    grid->addChild(band);
    window.container->addChild(grid);
}

void SocietyFormation::openPicker(bool withLeaveAnimation) {
    // The picker gets the same object, not a copy, so confirming there changes `selectTeam`
    // directly. The next `placeTeam` then finds members that differ from the pieces.
    SelectSocietyTeamScroll::team = SocietyData::societyChallenge->selectTeam;
    if (withLeaveAnimation)
        redirectUnlessThere(R::STATE_SELECTSOCIETYTEAM);
    else
        MainData::setWStatus(R::STATE_SELECTSOCIETYTEAM);
}

void SocietyFormation::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    release();
    drawUI(R::PAGE_SOCIETYFORMATION, item(R::PAGE_SOCIETYFORMATION));

    std::weak_ptr<GameObject> weak = weak_from_this();
    auto call = [weak](void (SocietyFormation::*step)()) {
        return [weak, step] {
            auto w = std::static_pointer_cast<SocietyFormation>(weak.lock());
            if (w && !w->isReleased()) (w.get()->*step)();
        };
    };
    // This table is local to the method while the handlers run later, so each handler below copies
    // its state instead of referring to the row.
    const struct {
        std::string_view button;
        int state;
    } tabs[] = {{R::PAGE_SOCIETYLIST, R::STATE_SOCIETYLIST},
                {R::PAGE_SOCIETYSLAVE, R::STATE_SOCIETYSLAVE},
                {R::PAGE_SOCIETYEVENT, R::STATE_SOCIETYEVENT},
                {R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME}};
    for (const auto& tab : tabs)
        if (auto b = drawBtn(tab.button, item(tab.button))) b->clickHandler = [state = tab.state] { redirectUnlessThere(state); };
    if (auto b = drawBtn(R::UI_SOCIETY_TEAM_MEMBER, item(R::UI_SOCIETY_TEAM_MEMBER)))
        b->clickHandler = [] { openPicker(true); };
    if (auto b = drawBtn(R::UI_OK, item(R::UI_OK))) b->clickHandler = call(&SocietyFormation::saveTeam);
    if (auto b = drawBtn(R::UI_RESETTING, item(R::UI_RESETTING))) b->clickHandler = call(&SocietyFormation::resetTeam);

    drawBoard(*this, R::PAGE_SOCIETYFORMATION);
    drawUI(R::UI_SET_FORMATION_SOCIETY_FIGHT, item(R::UI_SET_FORMATION_SOCIETY_FIGHT));
    placeTeam(shared_from_this());
}

// Holds the latch from the tap until the answer, so a second tap cannot send the team twice; the
// exits that send nothing release it themselves.
void SocietyFormation::saveTeam() {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const auto& model = SocietyData::societyChallenge;
    if (model->selectTeam->length() == 0) {
        Misc::showHint("阵型不能为空");
        release();
        return;
    }
    const auto* board = model->teamArr ? &*model->teamArr : nullptr;
    // An unchanged board is reported as a success without a request.
    if (!Misc::teamIsChange(board, model->teamPoint ? &*model->teamPoint : nullptr)) {
        Misc::showHint(Misc::lang("formation_set_success"));
        release();
        return;
    }
    // The callback captures no window, so the hint appears and the latch is released even if the
    // player has left this tab.
    SocietyData::societyTeam(board ? *board : SocietyData::Pieces{}, [] {
        Misc::showHint(Misc::lang("set_success"));
        release();
    });
}

void SocietyFormation::resetTeam() {
    const auto& model = SocietyData::societyChallenge;
    if (model->selectTeam->length() == 0) {
        Misc::showHint("阵型是空的");
        return;
    }
    // Works on the pieces alone; the members and the positions used for comparison are not touched
    // here.
    Misc::societyTeamReseting(model->teamArr ? &*model->teamArr : nullptr);
}

/*
 * Drives the window shown before a battle, where the team's heroes can change equipment and the
 * player starts the battle, mops up or goes back. Edits act at once on equipCodeArr, wornCode and
 * the shared bag counts, while the hero record changes when the server has answered connectServer;
 * followUp then goes on with whatever connectStatus names. Building runs from onAddedToStage
 * through loadData to dataLoaded, which creates the equipment list and the slot buttons.
 * MainData::isTimeDelayed is a latch shared with the rest of the game that holds back a second
 * action while a request is under way.
 */
#include "ui/screens/homescreen/missions/WarReady.h"

#include <algorithm>
#include <cmath>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/PrisonerData.h"
#include "data/ShopData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/EquipBuffModel.h"
#include "dataclass/MissionModel.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/Application.h"
#include "engine/GlowFilter.h"
#include "engine/Juggler.h"
#include "engine/Sprite.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/character/heroes/Hero.h"
#include "ui/equip/EquipBase.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/SettleAccounts.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/heroes/RoleInfoEquip.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/BattleStartSteps.h"
#include "ui/screens/homescreen/StartChain.h"
#include "ui/screens/homescreen/missions/WarReadyScroll.h"
#include "utils/EquipType.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kMopUp = "tx_saodangzhanchang";
// Marks a refused change. An empty string cannot serve, because dressEquip returns that when the
// slot was bare before.
constexpr std::string_view kNoChange = "noChange";
constexpr std::string_view kCountMax = "mission_count_max";
// Prefix of the slot button names. dataLoaded appends the slot type and weaponClick parses it
// back, so "weaponBtn3" stands for type 3.
constexpr std::string_view kSlotButton = "weaponBtn";
// Indexed by team slot in drawHeads, so it needs an entry for every slot below UserTeam::TEAMLEN.
constexpr float kHeadXs[] = {R::HEROTEAMLEADER1_X, R::HEROTEAMLEADER2_X, R::HEROTEAMLEADER3_X,
                             R::HEROTEAMLEADER4_X, R::HEROTEAMLEADER5_X, R::HEROTEAMLEADER6_X};
constexpr float kPlateDy = 94;
constexpr float kActivityShift = 40;
constexpr double kBattleDelay = 0.5;
constexpr int kHotSpot = 86;

// Both statics outlive a single window, so a fresh start has to put them back; otherwise the next
// window would begin with the old layout and quality.
const bool kWarReadyFresh = ResetRegistry::atFresh("WarReady", [] {
    WarReady::layoutInfo.reset();
    WarReady::crtHerolevelType = 1;
});

// The slot frame picture of a slot type (1..6).
std::string_view framePicture(int type) {
    switch (type) {
        case EquipType::WEAPON: return R::UI_WEAPON_WEAPON;
        case EquipType::ROBE: return R::UI_WEAPON_CLOTHES;
        case EquipType::SHOE: return R::UI_WEAPON_SHOES;
        case EquipType::SHIELD: return R::UI_WEAPON_SHIELD;
        case EquipType::HAT: return R::UI_WEAPON_CAP;
        case EquipType::TREASURE: return R::UI_WEAPON_TREASURE;
        default: return "";
    }
}

int levelOfMission() {
    return UserData::currentMission ? UserData::currentMission->limited : 0;
}

engine::Juggler* frameClock() {
    return Game::game && Game::game->app ? &Game::game->app->juggler() : nullptr;
}

// An empty code gives null, so callers can pass the code of a bare slot. Entries at count 0 are
// found too, which lets takeOff raise an existing entry instead of making a second one.
std::shared_ptr<EquipBase> bagEntry(std::string_view code) {
    if (!UserData::userEquip || code.empty()) return nullptr;
    for (const auto& entry : *UserData::userEquip)
        if (entry && entry->code == code) return entry;
    return nullptr;
}

// Without settings the cap is 0, and mopUp then refuses, since a count of 0 already reaches it.
int battleCap() {
    const auto& settings = SystemData::systemDataModel;
    return settings ? static_cast<int>(engine::jint(settings->mission, "battle", 0)) : 0;
}

}  // namespace

// ---------------------------------------------------------------- rules

int WarReady::headColumn(float x) {
    // Columns are 100 wide, counted from the first head's x, so an offset of 250 gives column 2. A
    // point left of the first head is raised to column 0, and one past the last column gives -1.
    const int column = static_cast<int>((x - R::HEROTEAMLEADER1_X) / 100);
    return column >= UserTeam::TEAMLEN ? -1 : std::max(column, 0);
}

// The order of the tests decides which refusal the player is told about. A doctor may wear neither
// a weapon nor a piece of another type that has damage or freezer. Quality may be equal: a piece
// of level_type 3 is refused at heroQuality 2 and accepted at 3.
WarReady::Refusal WarReady::checkWear(const Hero& h, const EquipModel& piece, int heroQuality,
                                      std::string_view worn) {
    if (h.charType == R::CAREER_DOCTOR &&
        (piece.equip_type == EquipType::WEAPON || piece.damage > 0 || piece.freezer > 0))
        return Refusal::Doctor;
    if (piece.level_type > heroQuality) return Refusal::Quality;
    if (h.use_count > 0) return Refusal::Rented;
    if (piece.code == worn) return Refusal::Same;
    return Refusal::None;
}

// Bare slots keep their place as empty text, so the position in the list still tells the slot:
// codes a, none, b and three more bare slots give "a,,b,,,".
std::string WarReady::idsText(const std::array<std::string, 6>& codes) {
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i) text += ",";
        text += codes[i];
    }
    return text;
}

std::vector<std::shared_ptr<EquipBase>> WarReady::listed(int slotType) {
    std::vector<std::shared_ptr<EquipBase>> entries;
    if (!UserData::userEquip) return entries;
    for (const auto& entry : *UserData::userEquip) {
        // Wearing the last copy leaves its entry in the bag at count 0, so such entries have to be
        // left out here.
        if (!entry || entry->count <= 0) continue;
        const auto record = Misc::getEquipBase(entry->code);
        // The base record decides the slot type; the entry's own type stands in when there is no
        // record.
        const int type = record ? record->equip_type : entry->equip_type;
        if (type == slotType) entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return Misc::compareEquipDescending(*a, *b) < 0;
    });
    return entries;
}

// The result has six places whatever the hero holds: missing ones stay empty and surplus ones are
// dropped. That fixed shape lets changed compare it directly with equipCodeArr.
std::array<std::string, 6> WarReady::wornCodes(const Hero& h) {
    std::array<std::string, 6> codes;
    const auto worn = h.getEquipsCode();
    for (size_t i = 0; i < codes.size() && i < worn.size(); ++i) codes[i] = worn[i];
    return codes;
}

// ---------------------------------------------------------------- building

WarReady::WarReady() {
    // The target test passes over a removal reported for another object. It matters because leave
    // acts once, and an early call would use up the rollback of the bag.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) leave();
    });
}

WarReady::~WarReady() {
    // The listener captures a bare this, so it has to be gone before the window is, in case the
    // container lives longer.
    container->removeEventListener(removedListener_);
}

std::shared_ptr<const LayoutModel> WarReady::item(std::string_view name) const {
    if (!layoutInfo) return nullptr;
    const auto* found = layoutInfo->find(name);
    return found ? *found : nullptr;
}

void WarReady::onAddedToStage() {
    setY();
    container->setName("warReady");
    equipCodeArr.fill("");
    headGlow_ = std::make_shared<engine::GlowFilter>(0xFFFF00, 3, 6);
    slotGlow_ = std::make_shared<engine::GlowFilter>(0xFFFF00, 3, 6);
    Misc::hideHomeBtn(container);
    // Notes the team as it stands on entry; teamChanged later compares with this to decide whether
    // an upload is needed.
    recordTeam();
    // The first filled slot becomes the hero being edited. With an empty team hero stays unset,
    // and the later steps that need one are skipped.
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot)
        if (auto member = UserData::team.getMember(slot)) {
            glowIndex = slot;
            hero = member;
            break;
        }
    if (hero) {
        crtHerolevelType = hero->level_type;
        equipCodeArr = wornCodes(*hero);
        wornCode = equipCodeArr[0];
    }
    equipType = EquipType::WEAPON;
    // Must come before any edit, because these counts are what leaving without saving goes back
    // to. If the bag has not been fetched yet, dataLoaded takes the snapshot instead.
    snapshotBag();

    // The layout is static, so the first window loads it and later ones reuse it.
    if (!layoutInfo) layoutInfo = PageLayout::gamePageLayout(R::PAGE_WARREADY);
    auto plate = drawUI(R::UI_BG_WARREADY_TITLE, item(R::UI_BG_WARREADY_TITLE));
    const auto& mission = UserData::currentMission;
    Misc::creatText(container, mission ? mission->title : "", plate->x(), plate->y(), R::FONT_SIZE_25,
                    R::FONT_COLOR_YELLOW, std::max(plate->width(), 1.0f), std::max(plate->height(), 1.0f), "center");
    // The handlers hold the window weakly, as its own buttons would otherwise keep it alive.
    std::weak_ptr<WarReady> self = weakSelf();
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [self] {
            if (auto w = self.lock()) w->goToMission();
        };
    auto start = drawBtn(R::UI_BG_WARREADY_INTO, item(R::UI_BG_WARREADY_INTO));
    if (start)
        start->clickHandler = [self] {
            if (auto w = self.lock()) w->selectEnter();
        };
    // Activity missions get no mop-up button, and the start button moves 40 to the left instead.
    if (UserData::currentMissionType != R::MISSION_TYPE_ACTIVITY) {
        if (auto mop = drawBtn(kMopUp, item(kMopUp)))
            mop->clickHandler = [self] {
                if (auto w = self.lock()) w->mopUp();
            };
    } else if (start && start->container) {
        start->container->setX(start->container->x() - kActivityShift);
    }

    drawHeads();
    // The slot frames have to exist before loadData, since dataLoaded places the pieces and the
    // slot buttons by the frames' positions.
    drawSlots();
    NewbieCheck::creatTeam();
    chain = startSteps();
    loadData();
}

// An empty slot still gets a box, drawn with quality 1, and a level plate, but no portrait or
// level number.
void WarReady::drawHeads() {
    const auto frameItem = item(R::UI_BG_PAGE_EMPTYHEAD);
    const auto plateItem = item(R::UI_BG_WARREADY_LEVEL_PANEL);
    const std::string atlas = frameItem ? frameItem->assets : std::string(R::ATLAS_UI_1);
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot) {
        const auto member = UserData::team.getMember(slot);
        auto portrait = member ? Misc::getImage(member->code, R::ATLAS_HERO) : nullptr;
        if (portrait) portrait->setTouchable(false);
        auto box = ParticleBox::create(portrait, member ? member->level_type : 1);
        // Neither portrait nor box takes touches; update reads taps from the head band that
        // dataLoaded lays over them.
        box->setTouchable(false);
        box->setPosition(kHeadXs[slot], kHeadY);
        container->addChild(box);
        heads_[static_cast<size_t>(slot)] = box;
        auto plate = Misc::getImage(R::UI_BG_WARREADY_LEVEL_PANEL, plateItem ? plateItem->assets : atlas);
        plate->setPosition(kHeadXs[slot], kHeadY + kPlateDy);
        container->addChild(plate);
        if (member)
            levels_[static_cast<size_t>(slot)] =
                Misc::creatText(container, std::to_string(member->level), kHeadXs[slot], kHeadY + kPlateDy,
                                R::FONT_SIZE_20, Misc::getColorValue(member->level_type),
                                std::max(plate->width(), 1.0f), std::max(plate->height(), 1.0f), "center");
    }
    moveHeadGlow(glowIndex);
}

void WarReady::drawSlots() {
    for (int type = 1; type <= 6; ++type) {
        const std::string_view picture = framePicture(type);
        // slotFrames_ and slotPictures_ are indexed by slot type minus 1, but equipCodeArr by
        // position minus 1. EquipType::positionOfType and typeAtPosition translate between the
        // two, so an index from one must not be used in the other.
        slotFrames_[static_cast<size_t>(type - 1)] = drawUI(picture, item(picture));
    }
    if (hero) moveSlotGlow(EquipType::WEAPON);
}

// Sets the glow on one head and clears it from the others in the same pass, so callers need not
// know which head had it before.
void WarReady::moveHeadGlow(int column) {
    for (size_t i = 0; i < heads_.size(); ++i)
        if (heads_[i] && heads_[i]->frame()) heads_[i]->frame()->setFilter(static_cast<int>(i) == column ? headGlow_ : nullptr);
}

void WarReady::moveSlotGlow(int slotType) {
    for (size_t i = 0; i < slotFrames_.size(); ++i)
        if (slotFrames_[i]) slotFrames_[i]->setFilter(static_cast<int>(i) + 1 == slotType ? slotGlow_ : nullptr);
}

// The steps are written last to first, because each one is the callback of the step before it.
// They run as equipment base data, shop information if there is none yet, VitData, then
// dataLoaded. A window released in the meantime builds nothing.
void WarReady::loadData() {
    std::weak_ptr<WarReady> self = weakSelf();
    const auto done = [self] {
        if (auto w = self.lock(); w && !w->isReleased()) w->dataLoaded();
    };
    const auto vit = [done] { VitData::initVitBaseData(done); };
    const auto shop = [vit] {
        if (UserData::shopBuyInfo)
            vit();
        else
            ShopData::getShopInfo(vit);
    };
    EquipData::initEquipBaseData(shop);
}

void WarReady::dataLoaded() {
    loaded = true;
    // A transparent strip over the heads that serves as the touch target. The added 1 makes its
    // height cover both end rows, matching headTap, which accepts kHeadTop and kHeadBottom
    // themselves.
    headBand_ = engine::Quad::create(640, kHeadBottom - kHeadTop + 1, 0);
    headBand_->setAlpha(0);
    headBand_->setName("headBand");
    headBand_->setPosition(0, kHeadTop);
    container->addChild(headBand_);
    // An empty team needs no list or slot buttons; the band alone is enough, as a tap on it leads
    // to the team window.
    if (!hero) return;
    getEquip(hero);
    MainData::isTimeDelayed = false;
    std::weak_ptr<WarReady> self = weakSelf();
    // Builds what depends on the bag. It runs at once when the bag is already there, otherwise
    // after the fetch, so list can still be null while the heads already take taps.
    const auto built = [self] {
        auto w = self.lock();
        if (!w || w->isReleased()) return;
        // A bag fetched only now is the one a way out without saving gives back.
        if (!w->bagSnapshot_) w->snapshotBag();
        const std::string listName(R::UI_BG_WARREADY_LIST);
        w->list = WarReadyScroll::create(listName, w->item(listName), w);
        const auto spot = [self](const std::string& name) {
            if (auto ww = self.lock()) ww->weaponClick(name);
        };
        for (int type = 1; type <= 6; ++type) {
            const auto& frame = w->slotFrames_[static_cast<size_t>(type - 1)];
            if (!frame) continue;
            EquipSelectBtn::create(std::string(kSlotButton) + std::to_string(type), w, spot,
                                   static_cast<int>(frame->x()), static_cast<int>(frame->y()), kHotSpot, kHotSpot);
        }
    };
    if (!UserData::userEquip)
        EquipData::getUserEquipDatas(built);
    else
        built();
}

// ---------------------------------------------------------------- equipment pictures

void WarReady::getEquip(const std::shared_ptr<Hero>& shown) {
    if (!shown) return;
    const auto codes = wornCodes(*shown);
    for (int position = 1; position <= 6; ++position)
        dress(EquipType::typeAtPosition(position), codes[static_cast<size_t>(position - 1)]);
}

// The old picture goes first, so an empty code simply leaves the slot bare. This changes pictures
// alone; the callers keep equipCodeArr and the bag counts in step.
void WarReady::dress(int slotType, const std::string& code) {
    if (slotType < 1 || slotType > 6) return;
    removeDress(slotType);
    if (code.empty()) return;
    auto picture = Misc::getImage(code, R::ATLAS_EQUIP);
    if (picture->width() <= 0) return;
    const auto& frame = slotFrames_[static_cast<size_t>(slotType - 1)];
    if (frame) {
        // The piece sits in the frame's square well, above the slot's name, as on the hero card.
        const float side = RoleInfoEquip::kSquareSide;
        // Wider pictures are shrunk to the side and smaller ones keep their size. If the side were
        // 80, a picture 60 wide would get a margin of 10 left and right.
        if (picture->width() > side) picture->setScale(side / picture->width());
        picture->setPosition(frame->x() + RoleInfoEquip::kSquareInset + (side - picture->width()) / 2,
                             frame->y() + RoleInfoEquip::kSquareInset + (side - picture->height()) / 2);
    }
    picture->setTouchable(false);
    container->addChild(picture);
    slotPictures_[static_cast<size_t>(slotType - 1)] = picture;
}

void WarReady::removeDress(int slotType) {
    if (slotType < 1 || slotType > 6) return;
    auto& picture = slotPictures_[static_cast<size_t>(slotType - 1)];
    if (picture) picture->removeFromParent(true);
    picture.reset();
}

// ---------------------------------------------------------------- equipment edits

void WarReady::weaponClick(const std::string& buttonName) {
    // The length test comes before the pointer is moved past the prefix. A name without digits
    // there parses as 0 and falls to the range test below.
    if (buttonName.size() <= kSlotButton.size() || !hero) return;
    const int type = std::atoi(buttonName.c_str() + kSlotButton.size());
    if (type < 1 || type > 6) return;
    // A tap on the slot already selected takes its piece off; a tap on another slot selects it.
    if (type == equipType) {
        if (!wornCode.empty()) takeOff();
        return;
    }
    equipType = type;
    moveSlotGlow(type);
    // Read from equipCodeArr rather than from the hero, so a slot edited earlier and not yet saved
    // shows its edited piece.
    wornCode = equipCodeArr[static_cast<size_t>(EquipType::positionOfType(type) - 1)];
    scrollShowAgain();
}

void WarReady::takeOff() {
    // Copied because wornCode is cleared below, once the bag entry has been dealt with.
    const std::string code = wornCode;
    removeDress(equipType);
    bool rebuild = false;
    auto entry = bagEntry(code);
    if (entry) {
        ++entry->count;
    } else {
        rebuild = Misc::createUserEquip(code) != nullptr;
    }
    equipCodeArr[static_cast<size_t>(EquipType::positionOfType(equipType) - 1)] = "";
    wornCode.clear();
    // A count of 1 after the increment means the entry stood at 0 and had no row, so the list has
    // to be built again. Going from 2 to 3 needs just a refresh.
    if (entry && entry->count == 1) rebuild = true;
    rebuildOrRefresh(rebuild);
}

// Returns the code worn before, empty for a bare slot, or kNoChange when the piece is refused. The
// piece goes into the selected slot without a comparison of its type with equipType, so the caller
// must offer pieces of that slot.
std::string WarReady::dressEquip(const std::string& code) {
    const auto piece = Misc::getEquipBase(code);
    if (!hero || !piece) return std::string(kNoChange);
    switch (checkWear(*hero, *piece, crtHerolevelType, wornCode)) {
        case Refusal::Doctor:
            Misc::showHint(Misc::lang("doctor_limit_equip"));
            return std::string(kNoChange);
        case Refusal::Quality:
            Misc::showSelectWindows("当前英雄品质要达到[" + Misc::getQuality(piece->level_type) + "]才能穿戴该装备！",
                                    nullptr);
            return std::string(kNoChange);
        case Refusal::Rented:
            Misc::showSelectWindows(Misc::lang("not_dress"), nullptr);
            return std::string(kNoChange);
        case Refusal::Same: return std::string(kNoChange);
        case Refusal::None: break;
    }
    // Kept before wornCode is overwritten, because both the bag and the caller still need the old
    // code.
    const std::string before = wornCode;
    dress(equipType, code);
    equipCodeArr[static_cast<size_t>(EquipType::positionOfType(equipType) - 1)] = code;
    wornCode = code;
    if (auto entry = bagEntry(code)) --entry->count;
    // An old piece without a bag entry is passed over here; wear sees the same gap and asks for a
    // new entry.
    if (auto old = bagEntry(before)) ++old->count;
    return before;
}

void WarReady::wear(const std::string& code) {
    const std::string before = dressEquip(code);
    if (before == kNoChange) return;
    // dressEquip has moved the counts by now. An old piece now at 1 stood at 0 and must reappear,
    // and a new one now at 0 must vanish; one left at 1 is rebuilt as well. A new piece going from
    // 5 to 4, with the old one going from 2 to 3, takes the refresh.
    bool rebuild = false;
    if (!before.empty()) {
        auto old = bagEntry(before);
        if (!old)
            rebuild = Misc::createUserEquip(before) != nullptr;
        else if (old->count <= 1)
            rebuild = true;
    }
    if (auto entry = bagEntry(code); entry && entry->count <= 1) rebuild = true;
    rebuildOrRefresh(rebuild);
}

void WarReady::rebuildOrRefresh(bool rebuild) {
    if (!list) return;
    if (rebuild)
        scrollShowAgain();
    else
        list->refreshRows(wornCode);
}

void WarReady::scrollShowAgain() {
    if (list) list->siftType(equipType, crtHerolevelType, wornCode);
}

// Compares the edit with the hero record, so taking a piece off and putting it back counts as no
// change and sends no request. Without a hero there is nothing to save and the answer is false.
bool WarReady::changed() const {
    return hero && equipCodeArr != wornCodes(*hero);
}

// Callers set connectStatus first, as both ways through here end in followUp: directly when
// nothing changed, otherwise after the server's answer.
void WarReady::connectServer() {
    if (!changed()) {
        followUp();
        return;
    }
    std::weak_ptr<WarReady> self = weakSelf();
    // The hero and the codes are copied for the callback, so the answer is applied to the set that
    // was sent even if the window has moved on or gone.
    auto saved = hero;
    const auto codes = equipCodeArr;
    DataBridge::heroEquip(engine::Json{{"hero", std::to_string(saved->id)}}, engine::Json{{"ids", idsText(codes)}},
                          [self, saved, codes](const URLRequestOperation&) {
                              // The server holds the new set now, whether or not the window is still open.
                              Misc::removeAllHeroBuff(*saved);
                              // A fresh buff record is put in before the pieces are taken one by
                              // one, so nothing from the old set carries over. Codes without a
                              // base record add nothing.
                              saved->equipBuff = std::make_shared<EquipBuffModel>();
                              for (const auto& code : codes)
                                  if (auto piece = Misc::getEquipBase(code)) saved->takeEquip(piece);
                              Misc::setHeroEquipArr(*saved);
                              auto w = self.lock();
                              if (!w || w->isReleased()) {
                                  // With the window gone followUp will not run, so the latch is
                                  // released here instead.
                                  MainData::isTimeDelayed = false;
                                  return;
                              }
                              // The saved counts become the new point of return. Without this, a
                              // later unsaved edit would also roll back the moves that were saved.
                              w->snapshotBag();
                              w->followUp();
                          });
}

void WarReady::followUp() {
    // Taking the status out clears it, so the next save does not repeat this way out.
    const std::string status = std::exchange(connectStatus, "");
    if (status == "back") {
        goPrevMission();
    } else if (status == "battle") {
        // The latch stays set on this branch until the delayed start has run.
        startBattleLater();
    } else if (status == "goToTeam") {
        showBottomMenu();
        MainData::setWStatus(R::WINDOW_STATUS_MYTEAM);
        MainData::isTimeDelayed = false;
    } else {
        // The tapped hero is taken over only after the save, because selectHero overwrites
        // equipCodeArr and the snapshot of the bag.
        if (tapped_) selectHero(std::exchange(tapped_, nullptr));
        MainData::isTimeDelayed = false;
    }
}

// Starts a new edit from the hero's own set. Any edit of the previous hero must be saved or absent
// by now, since its codes are replaced and the current bag counts become the point of return.
void WarReady::selectHero(const std::shared_ptr<Hero>& next) {
    hero = next;
    if (!hero) return;
    crtHerolevelType = hero->level_type;
    equipCodeArr = wornCodes(*hero);
    equipType = EquipType::WEAPON;
    wornCode = equipCodeArr[0];
    snapshotBag();
    scrollShowAgain();
}

// Stores the entries themselves with their counts, not copies, so a restore writes into the same
// objects that the bag holds.
void WarReady::snapshotBag() {
    bagBefore_.clear();
    // Tells an empty bag from one not fetched yet, which bagBefore_ alone cannot do.
    bagSnapshot_ = UserData::userEquip.has_value();
    if (!UserData::userEquip) return;
    for (const auto& entry : *UserData::userEquip)
        if (entry) bagBefore_.emplace_back(entry, entry->count);
}

void WarReady::restoreBag() {
    if (!UserData::userEquip) return;
    auto& bag = *UserData::userEquip;
    // Without a snapshot every entry would look new, and the erase below would empty the bag.
    if (!bagSnapshot_) return;
    std::vector<std::shared_ptr<EquipBase>> kept;
    for (const auto& [entry, count] : bagBefore_) {
        entry->count = count;
        kept.push_back(entry);
    }
    // Entries that are not in the snapshot came in during the edit and are dropped. With A noted
    // at 2, then A worn down to 1 and B added, the restore gives A 2 again and removes B.
    bag.erase(std::remove_if(bag.begin(), bag.end(),
                             [&kept](const auto& e) { return std::find(kept.begin(), kept.end(), e) == kept.end(); }),
              bag.end());
}

// ---------------------------------------------------------------- heads

void WarReady::headTap(float downX, float downY, float upX, float upY) {
    if (downY < kHeadTop || downY > kHeadBottom) return;
    // With no team, a press that began on the band opens the team window however far the finger
    // moved, as the range test comes after this.
    if (UserData::team.length() == 0) {
        showBottomMenu();
        MainData::setWStatus(R::WINDOW_STATUS_MYTEAM);
        return;
    }
    // Movement of kTapRange or more on either axis counts as a drag, not a tap.
    if (std::abs(upX - downX) >= kTapRange || std::abs(upY - downY) >= kTapRange) return;
    const int column = headColumn(downX);
    if (column < 0) return;
    const auto member = UserData::team.getMember(column);
    // An empty place, or a second tap on the same head, means the player wants to change the team.
    if (!member || column == lastColumn) {
        goToTeam();
        return;
    }
    lastColumn = column;
    if (!list) return;
    moveHeadGlow(column);
    moveSlotGlow(EquipType::WEAPON);
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    equipType = EquipType::WEAPON;
    for (int type = 1; type <= 6; ++type) removeDress(type);
    getEquip(member);
    // hero is still the previous one here, so this asks whether that hero has unsaved edits,
    // although the pictures already show the new one.
    if (!changed()) {
        selectHero(member);
        MainData::isTimeDelayed = false;
        return;
    }
    // The new hero waits in tapped_ until the save is answered. The empty connectStatus leads
    // followUp to the branch that selects it.
    tapped_ = member;
    connectStatus.clear();
    connectServer();
}

void WarReady::goToTeam() {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    // Unsaved equipment is sent first; followUp then opens the team window and releases the latch.
    if (changed()) {
        connectStatus = "goToTeam";
        connectServer();
        return;
    }
    showBottomMenu();
    MainData::setWStatus(R::WINDOW_STATUS_MYTEAM);
    MainData::isTimeDelayed = false;
}

void WarReady::showBottomMenu() {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
}

// Compares slot by slot with 0 for an empty place, so swapping heroes 7 and 9 counts as a change
// although the members are the same.
bool WarReady::teamChanged() const {
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot) {
        const auto member = UserData::team.getMember(slot);
        if ((member ? member->id : 0) != teamHeroId[static_cast<size_t>(slot)]) return true;
    }
    return false;
}

void WarReady::recordTeam() {
    for (int slot = 0; slot < UserTeam::TEAMLEN; ++slot) {
        const auto member = UserData::team.getMember(slot);
        teamHeroId[static_cast<size_t>(slot)] = member ? member->id : 0;
    }
}

// ---------------------------------------------------------------- the start chain

std::shared_ptr<StartChain> WarReady::startSteps() {
    std::weak_ptr<WarReady> self = weakSelf();
    using Ends = StartChain::Ends;
    // The steps stand in the order they are to be passed. The first component names the step, the
    // second tests whether it has something to do, and the third acts and then calls goOn to
    // continue or end to stop.
    std::vector<StartChain::Step> steps;
    steps.push_back({"team", [] { return UserData::team.length() == 0; },
                     [](const Ends& ends) {
                         Misc::showHint(Misc::lang("please_set_tem"));
                         ends.end();
                     }});
    steps.push_back({"warehouse", [] { return !PrisonerData::isLoaderUserWarehouse; },
                     [](const Ends& ends) { PrisonerData::userWarehouseData(ends.goOn); }});
    steps.push_back({"upload", [self] {
                         auto w = self.lock();
                         return w && w->teamChanged();
                     },
                     [self](const Ends& ends) {
                         // goOn is copied because ends is a reference and the answer may come
                         // after the step has returned. The team is recorded again before going
                         // on, so that goToMission does not upload it a second time.
                         HeroData::changeUerTeam([self, goOn = ends.goOn] {
                             if (auto w = self.lock()) w->recordTeam();
                             goOn();
                         });
                     }});
    steps.push_back(BattleStartSteps::heroCapacity(Misc::lang("hero_camp_is_full")));
    steps.push_back(BattleStartSteps::captives(Misc::lang("prisoner_is_max"), [self] {
        if (auto w = self.lock()) w->showBottomMenu();
    }));
    steps.push_back(BattleStartSteps::bag());
    // The mission is handed over as a function, so the step reads the one current when it runs and
    // not the one at the time the chain was built.
    steps.push_back(BattleStartSteps::energy([] { return UserData::currentMission; }));
    steps.push_back(BattleStartSteps::level([] { return levelOfMission(); }));
    steps.push_back(BattleStartSteps::tenancy([self] {
        if (auto w = self.lock()) w->showBottomMenu();
    }));
    // No test, so this step applies whenever the chain gets this far.
    steps.push_back({"start", nullptr, [self](const Ends& ends) {
                         if (auto w = self.lock())
                             w->sendStart();
                         else
                             ends.end();
                     }});
    return StartChain::create(std::move(steps), [self] {
        auto w = self.lock();
        return w && !w->isReleased();
    });
}

std::vector<std::pair<std::string, bool>> WarReady::stepTests() const {
    std::vector<std::pair<std::string, bool>> tests;
    if (!chain) return tests;
    // Each test is evaluated on its own without running its action, and a step without a test
    // counts as true.
    for (const auto& step : chain->steps()) tests.emplace_back(step.name, !step.holds || step.holds());
    return tests;
}

void WarReady::selectEnter() {
    if (chain) chain->start();
}

void WarReady::sendStart() {
    // The dialog stays up through the answer and the delay, so the exits that give up the start
    // take it down and release the latch.
    Misc::addInfoDialog(Misc::lang("battle_initing"));
    const auto& mission = UserData::currentMission;
    engine::Json fields{{"action", "start"},
                        {"code", mission ? mission->code : 0},
                        {"mission_type", UserData::currentMissionType},
                        {"level", UserData::missionLevel},
                        {"vit", HeroEvolution::vitCode}};
    std::weak_ptr<WarReady> self = weakSelf();
    DataBridge::pve(fields, [self](const URLRequestOperation& answer) {
        auto w = self.lock();
        if (!w || w->isReleased()) {
            Misc::removeInfoDialog();
            MainData::isTimeDelayed = false;
            return;
        }
        w->startAnswer(engine::jstr(answer.data(), "msg"));
    });
}

void WarReady::startAnswer(const std::string& msg) {
    // This is the one message that is refused by name; with any other, the mission detail below
    // decides whether the battle can start.
    if (msg == kCountMax) {
        Misc::showHint(Misc::lang("overstep_battle_num"));
        Misc::removeInfoDialog();
        MainData::isTimeDelayed = false;
        return;
    }
    auto mission = MissionData::getMissionDetail(UserData::currentMissionType, UserData::currentMissionID);
    if (mission) UserData::currentMission = mission;
    // A mission without monsters gives no battle, so the start ends here before any equipment is
    // saved.
    if (!mission || !mission->monsters || mission->monsters->size() == 0) {
        MainData::isTimeDelayed = false;
        Misc::removeInfoDialog();
        return;
    }
    // The battle waits until the equipment is saved; followUp then takes the "battle" branch to
    // the same startBattleLater.
    if (changed()) {
        connectStatus = "battle";
        connectServer();
        return;
    }
    startBattleLater();
}

void WarReady::startBattleLater() {
    Assets::getHeroAtlas();
    std::weak_ptr<WarReady> self = weakSelf();
    const auto go = [self] {
        auto w = self.lock();
        if (!w || w->isReleased()) {
            Misc::removeInfoDialog();
            MainData::isTimeDelayed = false;
            return;
        }
        w->beginBattle();
    };
    // On the frame clock, not the window's: the start must come, or the latch be released, even when
    // the window goes within the half second.
    if (auto* clock = frameClock())
        clock->delayCall(go, kBattleDelay);
    else
        go();
}

void WarReady::beginBattle() {
    // The price is taken from the local money when the battle really begins, so a refused start
    // leaves the shown amount alone. The same vitCode went out with the start request.
    if (!HeroEvolution::vitCode.empty())
        UserData::userInfo.setMoney(UserData::userInfo.money() - HeroEvolution::missionMoney);
    Misc::removeInfoDialog();
    BattleState::isWin = false;
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    MainData::isTimeDelayed = false;
}

// ---------------------------------------------------------------- mop-up and back

void WarReady::mopUp() {
    // The cap itself is already too many: with a cap of 10, a count of 9 passes and 10 is refused.
    if (Misc::checkMissionCount(UserData::currentMissionID) >= battleCap()) {
        Misc::showHint(Misc::lang("overstep_battle_num"));
        return;
    }
    // One mop-up at a time: a second tap before the answer sends nothing.
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    std::weak_ptr<WarReady> self = weakSelf();
    DataBridge::clearBattle(UserData::currentMissionID, UserData::currentMissionType,
                            [self](const URLRequestOperation& answer) {
                                // Released ahead of the tests below, so neither an answer without
                                // a result nor a closed window leaves the latch set.
                                MainData::isTimeDelayed = false;
                                const engine::Json& gameover = engine::jget(answer.data(), "gameover");
                                if (!gameover.is_object()) return;
                                // The result is stored even if the window has gone; just the move
                                // to the finish window depends on it being open.
                                UserData::pathMissionData = gameover;
                                SettleAccounts::starAmount = static_cast<int>(engine::jint(gameover, "star_count", 0));
                                FightFinish::clearBattleStatus = true;
                                // The winner is compared as text with the player's own id.
                                BattleState::isWin =
                                    engine::jtext(gameover, "winner") == std::to_string(UserData::userInfo.id);
                                if (auto w = self.lock(); w && !w->isReleased())
                                    MainData::setWStatus(R::WINDOW_STATUS_FIGHTFINISH);
                            });
}

void WarReady::goToMission() {
    std::weak_ptr<WarReady> self = weakSelf();
    const auto leave = [self] {
        auto w = self.lock();
        // Tested when the player really leaves, not at the tap, because the question about vitCode
        // may stay open in between.
        if (!w || w->isReleased() || MainData::isTimeDelayed) return;
        MainData::isTimeDelayed = true;
        // Runs after the team upload, or at once when the team is unchanged. Without edits
        // connectServer sends nothing and followUp goes straight back to the mission list.
        const auto equipment = [self] {
            auto ww = self.lock();
            if (!ww || ww->isReleased()) {
                MainData::isTimeDelayed = false;
                return;
            }
            ww->connectStatus = "back";
            ww->connectServer();
        };
        if (w->teamChanged()) {
            HeroData::changeUerTeam([self, equipment] {
                if (auto ww = self.lock()) ww->recordTeam();
                equipment();
            });
            return;
        }
        equipment();
    };
    // A set vitCode has to be confirmed first; leaving then resets it through setVitCode before
    // anything is uploaded.
    if (!HeroEvolution::vitCode.empty()) {
        Misc::showSelectWindows(Misc::lang("is_quit_vit"), [leave] {
            Misc::setVitCode();
            leave();
        });
        return;
    }
    leave();
}

void WarReady::goPrevMission() {
    showBottomMenu();
    if (UserData::currentMissionType == R::MISSION_TYPE_ACTIVITY)
        UserData::missionLevel = std::string(R::MISSION_TYPE_ACTIVITY);
    MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    MainData::isTimeDelayed = false;
}

// ---------------------------------------------------------------- frame and end

int WarReady::update() {
    const int result = BaseWindow::update();
    const auto& touch = MainData::touch;
    if (headBand_ && touch && touch->targetObject() == headBand_) {
        // Taken in the container's coordinates, the ones the heads are placed in, so headTap can
        // compare them with the head positions.
        const engine::Point at = touch->getLocation(container.get());
        if (touch->phase == engine::TouchPhase::Began) {
            pressed_ = true;
            pressX_ = at.x;
            pressY_ = at.y;
        } else if (touch->phase == engine::TouchPhase::Ended && pressed_) {
            pressed_ = false;
            headTap(pressX_, pressY_, at.x, at.y);
        }
    }
    return result;
}

void WarReady::leave() {
    // A second removal must not restore again, as that would overwrite counts changed since the
    // first.
    if (left_) return;
    left_ = true;
    // A way out that did not save gives the bag back what the unsaved edit moved.
    if (changed()) restoreBag();
}

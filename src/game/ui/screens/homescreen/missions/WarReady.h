#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Quad.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class GlowFilter;
class Image;
class TextField;
}
class EquipBase;
class EquipModel;
class Hero;
class ParticleBox;
class StartChain;
class WarReadyScroll;

// The pre-battle window (window state 28): the current mission's title, the six heads of the hero
// team with one selected, the six equipment slots of the selected hero beside the list of spare
// pieces of the shown slot, and the back, start and mop-up buttons (no mop-up for activity missions).
//
// Equipment is edited locally: the edit record (equipCodeArr, in request order weapon, shield,
// treasure, hat, robe, shoe) and the bag counts follow each tap at once, and the record is saved with
// hero_equip only before another hero is selected, before the window is left for the level list or
// the hero team window, and before a battle starts. The ways out that do not save (mop-up, captive
// sale, recharge, the tutorial's team step, the tenancy dialog's cancel) give the bag back the counts it
// had before the unsaved edit when the window leaves the stage.
//
// The start button and selectEnter run the start chain (StartChain, configured by startSteps); the
// mop-up holds the latch from its request to the answer. Answers and the 0.5 s battle start hold the
// window weakly and release the latch when it has gone.
class WarReady : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    // The selected hero's quality; the list's rows read it.
    static inline int crtHerolevelType = 1;

    // The hero row's band and columns: a press between these y counts; column (x - 22) / 100.
    static constexpr float kHeadTop = 252, kHeadBottom = 400;
    static constexpr float kHeadY = 306;
    static constexpr int kTapRange = 16;
    // The column of a press at x: cut toward zero, so a press left of the first frame is column 0;
    // -1 for a column of 6 or more.
    static int headColumn(float x);

    // Why a piece may not be put on (checked in this order); None when it may.
    enum class Refusal { None, Doctor, Quality, Rented, Same };
    static Refusal checkWear(const Hero& hero, const EquipModel& piece, int heroQuality, std::string_view worn);
    // The ids text of hero_equip: the six codes joined by ",", empty slots as empty fields.
    static std::string idsText(const std::array<std::string, 6>& codes);
    // The bag's entries of a slot type with spare pieces, lowest quality first.
    static std::vector<std::shared_ptr<EquipBase>> listed(int slotType);

    WarReady();
    ~WarReady() override;

    // ---- state
    std::shared_ptr<Hero> hero;
    int glowIndex = -1;
    int lastColumn = 0;
    std::array<int, 6> teamHeroId{};
    bool isGoMission = false;
    std::string connectStatus;
    std::array<std::string, 6> equipCodeArr;
    int equipType = 1;
    std::string wornCode;
    std::shared_ptr<WarReadyScroll> list;
    std::shared_ptr<StartChain> chain;
    bool loaded = false;

    // ---- the start chain and its steps (the result window configures the same runner)
    void selectEnter();
    std::vector<std::pair<std::string, bool>> stepTests() const;
    void mopUp();
    void goToMission();
    // A head tap at the stage point (the press and the release).
    void headTap(float downX, float downY, float upX, float upY);
    // The way to the hero team window.
    void goToTeam();

    // ---- equipment
    void getEquip(const std::shared_ptr<Hero>& shown);
    void dress(int slotType, const std::string& code);
    void removeDress(int slotType);
    void weaponClick(const std::string& buttonName);
    std::string dressEquip(const std::string& code);
    // A tap on a list row's background: the piece of the code goes on in the shown slot.
    void wear(const std::string& code);
    void scrollShowAgain();
    // The edit record differs from what the selected hero wears.
    bool changed() const;
    // Saves the record when it changed, then the follow-up of connectStatus.
    void connectServer();
    // The selected hero's worn codes in request order.
    static std::array<std::string, 6> wornCodes(const Hero& hero);

    int update() override;
    // The window has left the stage.
    void leave();

    const std::array<std::shared_ptr<ParticleBox>, 6>& heads() const { return heads_; }
    const std::array<std::shared_ptr<engine::Image>, 6>& slotFrames() const { return slotFrames_; }
    const std::array<std::shared_ptr<engine::Image>, 6>& slotPictures() const { return slotPictures_; }

protected:
    void onAddedToStage() override;

private:
    std::shared_ptr<const LayoutModel> item(std::string_view name) const;
    std::shared_ptr<StartChain> startSteps();
    void drawHeads();
    void drawSlots();
    void loadData();
    void dataLoaded();
    void selectHero(const std::shared_ptr<Hero>& next);
    void moveHeadGlow(int column);
    void moveSlotGlow(int slotType);
    void sendStart();
    void startAnswer(const std::string& msg);
    void beginBattle();
    void startBattleLater();
    void goPrevMission();
    void followUp();
    void takeOff();
    void showBottomMenu();
    void snapshotBag();
    void restoreBag();
    bool teamChanged() const;
    void recordTeam();
    void rebuildOrRefresh(bool rebuild);

    std::weak_ptr<WarReady> weakSelf() { return std::static_pointer_cast<WarReady>(shared_from_this()); }

    std::array<std::shared_ptr<ParticleBox>, 6> heads_;
    std::array<std::shared_ptr<engine::TextField>, 6> levels_;
    std::array<std::shared_ptr<engine::Image>, 6> slotFrames_;
    std::array<std::shared_ptr<engine::Image>, 6> slotPictures_;
    std::shared_ptr<engine::GlowFilter> headGlow_;
    std::shared_ptr<engine::GlowFilter> slotGlow_;
    std::shared_ptr<engine::Quad> headBand_;
    std::shared_ptr<Hero> tapped_;
    bool pressed_ = false;
    float pressX_ = 0, pressY_ = 0;
    // The bag as it stood when the selected hero's set was last saved or loaded.
    std::vector<std::pair<std::shared_ptr<EquipBase>, int>> bagBefore_;
    bool bagSnapshot_ = false;
    bool left_ = false;
    engine::ListenerId removedListener_ = 0;
};

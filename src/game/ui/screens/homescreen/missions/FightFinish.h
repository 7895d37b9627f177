#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Geometry.h"
#include "engine/Json.h"
#include "engine/Juggler.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

namespace engine {
class Image;
class Texture;
class TextField;
}
class MissionModel;
class StartChain;
class UIButton;

// The battle result window (window state 43), after a battle or a mop-up. On entry it takes the
// mission's energy on a win, loads the item tables, the tasks and the fragment lists, upkeeps the
// rented heroes of the team (a use spent each, used-up members out, the team saved when one left),
// raises the task triggers, and then shows and applies the result record (UserData::pathMissionData):
// stars and daily counts, money, gold with the stars' bonus, experience, a level-up panel when the
// level rose, and one cell per reward, each filed where it belongs. The server already holds the
// result: nothing here is sent but the team save and a start.
//
// The rewards are one ordered list of kinds (rewardKinds) on one running cell index; each entry is
// applied and drawn under its own guard, so an entry the tables do not know is skipped and logged and
// the ones after it still count.
//
// Ways out: back (by what the result was: a mop-up to the pre-battle window, a special-drop run to the
// evolution window, a new chapter to its mission tab, else the level list), hero level-up, buy, rent,
// sell, wear equipment, and straight into the same mission again or the next one through their own
// chain of checks (StartChain) and the pve start. Until the result is shown the back button acts
// only while no request is in flight, so a failed load never strands the window and an early tap
// never leaves before the result is applied.
//
// What outlives the window: clearBattleStatus (a mop-up result is shown; set by the pre-battle
// window, cleared by back) and the page's items. The window's tweens and delayed calls run on its own
// clock, removed whole on dispose.
class FightFinish : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    static inline bool clearBattleStatus = false;
    static void reset() {
        clearBattleStatus = false;
        layoutInfo.reset();
    }

    // The experience bar's full width and the reward grid: five cells a row.
    static constexpr float kBarWidth = 341;
    static constexpr float kCellX = 60, kCellStep = 100.8f, kCellY = 671, kCellRow = 96;
    // The first y below the status bar.
    static constexpr float kTop = 163;
    // Where the result's won hero stands.
    static constexpr float kHeroX = 320, kHeroY = 450;

    // ---- the rules (no drawing)

    // The top-left corner of reward cell i.
    static engine::Point cellAt(int index);
    // The stars' gold: floor(the setting "gold" + stars x the mission's gold); 0 for a missing key.
    static int starGold(int stars, const MissionModel& mission);
    // The best star and the daily count of the type after a result of that many stars; activity
    // missions change neither.
    static void applyStars(MissionModel& mission, std::string_view type, int stars);
    // "name(type)之" of the mission heading.
    static std::string headingText(const MissionModel& mission, std::string_view type);
    // The shown width of the experience bar for the player's experience and level (currentLevelExp is
    // set from the level below, as the status bar does).
    static int barWidth();
    // A whole number of the record: absent, empty or unreadable counts as 0.
    static int number(const engine::Json& items, std::string_view key);
    // Rented upkeep of the team: a use off each rented member, used-up members out, the rest moved
    // up to the front slots in their order. True when a member left (the team must be saved).
    static bool upkeepTeam();
    // Where back leads for the statics as they stand (the state the window asks for; -1 none).
    static int backTarget();

    // One kind of reward: its name and what applies and draws its entries of the record's items.
    struct RewardKind {
        std::string_view name;
        void (*run)(FightFinish& window, engine::Json& items);
    };
    static const std::vector<RewardKind>& rewardKinds();

    FightFinish();
    ~FightFinish() override;

    // ---- state
    std::shared_ptr<MissionModel> currentMission;
    std::shared_ptr<MissionModel> _missionModel;
    int crtMissionLevel = 0;
    bool isgoWar = false;
    bool isclick = false;
    std::shared_ptr<UIButton> againBtn, nextBtn, upGradeBtn, backBtn, okBtn;
    std::shared_ptr<engine::Sprite> levelInfoContan;
    std::shared_ptr<engine::Image> expBar;
    std::shared_ptr<engine::TextField> levelText;
    std::shared_ptr<engine::TextField> moneyText, goldText, expText;
    std::shared_ptr<StartChain> chain;
    // Reward cells drawn so far (the running index) and the names of the kinds' skipped entries.
    int cellIndex = 0;
    std::vector<std::string> skipped;
    // The result is shown (the back button then always acts); the rewards have been drawn.
    bool resultShown = false;
    bool rewardsShown = false;
    bool equipDropped = false;
    bool prizeDrawn = false;
    // The level-up panel's rows: old and new values in the order energy, hero, warehouse,
    // leadership, friends.
    std::vector<std::pair<int, int>> levelRows;

    // ---- actions
    void goUpGrade();
    void goBack();
    void fightAgain();
    void NextLevel();
    void onFiring();
    // Sends the start and takes the re-entry latch; false, sending nothing, while the latch is held.
    bool war();
    void localData(const std::string& msg);

    // ---- steps, public for tests and the tutorial
    void playResult();
    void showLevelUpInfo(int newLevel);
    void closeLevelUp();
    void showReward();
    void addNextStep();
    int setBarLenth();
    // Puts the picture on the next reward cell (on the cell ground) and answers that cell's corner.
    engine::Point nextCell(const std::shared_ptr<engine::DisplayObject>& picture, bool centred = true);
    // The prize background behind the cells, once.
    void drawPrize();

    int update() override;
    void dispose() override;

    engine::Juggler& clock() { return *clock_; }

protected:
    void onAddedToStage() override;

private:
    std::shared_ptr<const LayoutModel> item(std::string_view name) const;
    std::weak_ptr<FightFinish> weakSelf();
    std::shared_ptr<UIButton> button(std::string_view name, std::function<void(FightFinish&)> action);
    void drawBase();
    void takeEnergy();
    void loadData();
    void afterUpkeep();
    void triggers();
    void showWithoutRecord();
    void drawValues(const std::string& money, const std::string& gold, const std::string& exp);
    void drawBack();
    void later(double seconds, std::function<void(FightFinish&)> step);
    std::shared_ptr<StartChain> startSteps();
    void showBottomMenu();
    void leave();

    std::shared_ptr<engine::Juggler> clock_;
    // The bar picture's full texture, which the shown part is cut from.
    std::shared_ptr<engine::Texture> fullBar_;
    bool startPending_ = false;
    bool left_ = false;
    engine::ListenerId removedListener_ = 0;
};

inline const bool kFightFinishReset = ResetRegistry::atFresh("FightFinish", &FightFinish::reset);

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dataclass/BuddhaBeads.h"
#include "engine/DisplayObject.h"
#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class Hero;
class StartChain;
namespace engine {
class Image;
class TextField;
}  // namespace engine

// Window 37: one owned hero at the level cap of its quality rises one quality. From white, green or
// blue it is paid with the six evolution items of the target colour (the item-group path), from
// purple or orange with copies of itself at the same level, not in the team, and an orange or golden
// elixir (the copy path); every step also costs the quality's gold. The hero comes from the hero
// picker (UserData::selectUpgradeHeroId); an id that names no roster hero is no hero.
//
// Each evolve attempt runs the checks of its path in that path's own order under the re-entry
// latch; a refusal shows its hint or dialog and releases the latch. A confirmed evolution changes
// the hero, the gold, the item counts and the roster, then the window rebuilds itself around the same
// hero without loading anything again.
//
// An item slot leads to an activity mission that drops its item, optionally as a paid special drop:
// the run is carried through the pre-battle window, the battle and the result window by vitCode and
// missionMoney, which a new sign-in clears.
class HeroEvolution : public BaseWindow {
public:
    // The code of the item the current special-drop run hunts; "" when no run is under way.
    static inline std::string vitCode;
    // The run's price in premium currency, taken when its battle starts.
    static inline int missionMoney = 0;
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    static void reset() {
        vitCode.clear();
        missionMoney = 0;
        layoutInfo.reset();
    }

    // The activity mission that drops the items of a quality's next step (1 to 3); 0 for others.
    static int activityCode(int levelType);
    // The colour word of the step up from the quality: "green" .. "golden"; "" for golden and others.
    static std::string targetColor(int levelType);
    // The left edge of the touch area of item slot 0 to 5 ("vitBtn" and the slot), whose square is
    // 86 points; a slot outside that range gives the first slot's.
    static float itemSlotX(int slot);

    HeroEvolution();
    ~HeroEvolution() override;

    std::shared_ptr<Hero> evolutionHero;
    std::string whichColor = "white";
    bool isVit = false;
    int gold = 0;
    int liveAdd = 0;
    int damageAdd = 0;
    std::vector<std::shared_ptr<BuddhaBeads>> tempArr;
    bool isCanEvolution = true;
    std::vector<std::shared_ptr<Hero>> heroMaterialArr;
    int heroMaterialNum = 0;
    int elixirNum = 0;
    bool isCanClick = false;
    bool isLoaderHero = false;
    std::shared_ptr<BuddhaBeads> vit;
    bool isSpeciallyDrop = false;

    // The arrow between the portraits is drawn grey: the step cannot be taken now.
    bool arrowGrey() const { return arrowGrey_; }
    // The hero request text of the evolve request for the hero as shown.
    std::string evolveText() const;
    // The names of the checks the evolve button of the shown path runs, in order.
    std::vector<std::string> checkOrder();

    void selectEvolutionHero();
    void startEvolution();
    void vitClick(const std::string& name);
    void heroClick(const std::string& name);
    void goBack();
    void goUpGrade();

    void dispose() override;

protected:
    void onAddedToStage() override;

private:
    void drawFrame();
    void loadData();
    void showHero();
    void drawInfo();
    void drawSlots();
    void drawVitSlots();
    void drawCopySlots();
    void drawItem(size_t slot, const std::shared_ptr<BuddhaBeads>& record);
    void greyArrow(bool grey);
    std::shared_ptr<StartChain> makeChain(bool itemGroup);
    void connectServer();
    // The texts of both columns after the hero rose one quality.
    void showChangedTexts();
    void vitSuccess();
    void copySuccess();
    void refurbish();
    void startRun(bool special);
    void goRun();
    void removeThis();

    // The pictures, plates and labels of the item slots, which a success takes away at once.
    std::vector<std::shared_ptr<engine::DisplayObject>> itemPictures_;
    std::shared_ptr<engine::Image> arrow_;
    // Level, health and damage of the left (current quality) and the right (next quality) column.
    std::shared_ptr<engine::TextField> levelText_[2], liveText_[2], damageText_[2];
    std::shared_ptr<StartChain> chain_;
    bool arrowGrey_ = false;
    bool ready_ = false;
    engine::ListenerId removedListener_ = 0;
};

inline const bool kHeroEvolutionReset = ResetRegistry::atFresh("HeroEvolution", &HeroEvolution::reset);
// Another account never inherits a half-prepared run or its price.
inline const bool kHeroEvolutionRelogin = ResetRegistry::atRelogin("HeroEvolution", [] {
    HeroEvolution::vitCode.clear();
    HeroEvolution::missionMoney = 0;
});

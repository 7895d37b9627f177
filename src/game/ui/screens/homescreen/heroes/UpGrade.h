#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/heroes/UpGradeRules.h"
#include "utils/ResetRegistry.h"

class Hero;
class UIButton;

// Window 9: one owned hero grows by eating warehouse goods. The hero comes from the hero picker
// (UserData::selectUpgradeHeroId), the goods from the shared selection of the feed picker
// (SelectSwallowCaptiveScroll::selectSwallowPrisonerArr), or from the default feed: the pool, then
// sapodilla and peento units, six at most. The window shows what the feed brings (experience,
// target level, gains, gold) with the before-and-after level bars blinking, and sends the upgrade.
//
// What survives a visit: the hero, the selection and isSelectHero, all three kept when the window
// leaves for one of its pickers (22, 23) and cleared when it leaves for any other window.
//
// A confirmed upgrade changes the hero, the gold and the warehouse at once; the refreshed texts, the
// success hint and the next default feed follow 600 ms later, and the re-entry latch is held until
// then, or released at once if the window is left meanwhile.
class UpGrade : public BaseWindow {
public:
    // The next build takes the default feed.
    static inline bool isSelectHero = false;
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    static constexpr int kRefreshMs = 600;

    UpGrade();
    ~UpGrade() override;

    std::shared_ptr<Hero> upgradeHero;
    // After the cap cut, pool first; before it, in selection order.
    UpGradeRules::Rows swallowPrisonerArr;
    UpGradeRules::Rows selectPrisonerArr;
    // The shared selection as the window read it, before the cap cut.
    std::vector<int> handMovementSelectArr;
    int exp = 0;
    int upgradeLevel = 0;
    int payMoney = 0;
    int takeExp = 0;
    int cutExpCount = 0;
    // The experience shown as gained.
    int gotExp = 0;
    UpGradeRules::Gains gains;
    int isOne = -1;
    bool heroLevelIsUpgrade = true;
    bool isCanClickUpone = true;
    bool isClick = false;

    std::array<std::shared_ptr<engine::Image>, 6> slotPictures;
    std::shared_ptr<engine::TextField> healthText, damageText, healthGainText, damageGainText, levelText;
    std::shared_ptr<engine::TextField> spiritText, needText, getExpText, goldText;
    std::shared_ptr<engine::Image> levelBar, afterBar;
    // The level bar's full width.
    int barFull = 0;
    std::shared_ptr<UIButton> uponeButton;

    void gotoSelectUpGrade();
    void upgradeClick();
    void upgradeOneClick();
    void selectSwallowCaptive();
    void goToEvolution();
    void onBack();

    // The blink cycle's phase (1..4), 0 while it stands still.
    int blinkPhase() const { return blinking_ ? phase_ : 0; }
    bool refreshPending() const { return refreshTimer_ != 0; }

    void dispose() override;

protected:
    void onAddedToStage() override;

private:
    void loadData();
    void initWindow();
    void drawHero();
    void readSelection();
    void drawSlots(const UpGradeRules::Rows& goods);
    void setUponeEnabled(bool enabled);
    void showUpGradeInfoText();
    void drawHeroLevelBar();
    void startBlink();
    void stopBlink();
    void blinkStep(int phase);
    // The checks both upgrade buttons run; false when one refused.
    bool checkUpgrade();
    void showEvolveFirst();
    void connectServer(const UpGradeRules::Rows& fed);
    void upGradeSuccess();
    void again();
    void removeThis();
    void cancelTimers();

    std::shared_ptr<engine::Sprite> slotLayer_;
    std::shared_ptr<engine::Texture> fullTexture_;
    bool blinking_ = false;
    int phase_ = 1;
    int blinkGen_ = 0;
    engine::TimerId startTimer_ = 0;
    engine::TimerId refreshTimer_ = 0;
    engine::ListenerId removedListener_ = 0;
};

inline const bool kUpGradeReset = ResetRegistry::atFresh("UpGrade", [] {
    UpGrade::isSelectHero = false;
    UpGrade::layoutInfo.reset();
});

/*
 * Builds the window in which one hero is fed warehouse goods, previews the result and applies it
 * once the server answers. Opening the window draws the fixed controls, then loads data step by
 * step before initWindow finds the hero, completes the selection and draws the preview. The
 * selection is a static list of warehouse ids shared with the feed picker, and UpGradeRules turns
 * it into rows, experience, level, gains and cost. Both upgrade buttons end in connectServer,
 * whose answer changes the hero, gold and warehouse before the display catches up on a timer.
 * Timers, tweens and the answer hold the window weakly, so it may go away while they are pending.
 */
#include "ui/screens/homescreen/heroes/UpGrade.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "dataclass/UserWarehouseObj.h"
#include "engine/Application.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/ExpConst.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/task/TaskCheck.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kEvolutionTab = "tx_jinhua";
constexpr std::string_view kEmptyHead = "bg_headbigwhite";
constexpr std::string_view kChooseHint = "tx_dianjixuanzeyingxiong";
constexpr std::string_view kFeedButton = "tx_selectexp";
constexpr std::string_view kUpMax = "tx_upmax";
constexpr std::string_view kUpOne = "tx_upone";
constexpr std::string_view kBarFrame = "levelProgressBg";
constexpr std::string_view kBar = "levelProgressBar";
constexpr std::string_view kSlotFrame = "bg_equipstonebox";
// The invisible control over the hero's frame.
constexpr std::string_view kChooseHero = "selectHeroBtn";
constexpr std::string_view kSlotName = "weaponBtn";

constexpr int kHeroX = 231, kHeroY = 295, kHeroSize = 178;
// Slots are numbered down the left column and then down the right: slot i takes x from i / 3 and y
// from i % 3, so slot 4 lies at 493, 360.
constexpr int kSlotXs[] = {56, 493};
constexpr int kSlotYs[] = {256, 360, 463};
constexpr int kSlotWidth = 91;
constexpr float kStatY = 548, kSpiritY = 640, kGainY = 676;
constexpr float kLeftX = 56, kRightX = 336;
constexpr std::uint32_t kGainColour = 0x2ECC40;

// Null while there is no game; callers test it before they use a timer or the juggler.
engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_UpGrade, name); }

// A reference to the picker's own static list, not a copy: whatever is pushed or cleared here is
// what the picker and the next build of this window find.
std::vector<int>& shared() { return SelectSwallowCaptiveScroll::selectSwallowPrisonerArr; }

// Setting the status is how this window leaves for another; a status that is already current is
// not set again.
void go(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

// Zero stands for no chosen hero, the value removeThis stores, so it and negative ids end the
// search before it starts. A roster that has not been loaded also gives null.
std::shared_ptr<Hero> rosterHero(int id) {
    if (id <= 0 || !UserData::heroDatas) return nullptr;
    for (const auto& hero : *UserData::heroDatas)
        if (hero && hero->id == id) return hero;
    return nullptr;
}

// A gain of 12 reads "+12"; zero or less gives an empty text, so the field shows nothing.
std::string gainText(int gain) { return gain > 0 ? "+" + std::to_string(gain) : ""; }

// Several fields are created only once there is a hero or a selection, so a null field is skipped
// and callers need no test of their own.
void setText(const std::shared_ptr<engine::TextField>& field, const std::string& text) {
    if (field) field->setText(text);
}

// The warehouse loses what was fed: the pool by its amount, each creature kind by its units.
void deduct(const UpGradeRules::Rows& fed) {
    auto& held = UserData::userWarehouseDatas;
    if (!held) return;
    // Each row is subtracted on its own, and no count goes below zero. With 500 in the pool and 3
    // units of a kind, a feed of 120 from the pool and two rows of that kind leaves 380 and 1.
    // Codes the warehouse does not hold are passed over.
    for (const auto& row : fed) {
        if (!row) continue;
        int* count = held->count(row->code);
        if (!count) continue;
        *count = std::max(0, *count - (row->code == ExpConst::EXP ? row->count : 1));
    }
    PrisonerData::setUserWarehouseData();
    PrisonerData::createUserWarehouseList(false);
}

}  // namespace

UpGrade::UpGrade() {
    // The target is compared because only the removal of the window's own container counts as
    // leaving; an event that names another object must not clear the selection.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) removeThis();
    });
}

UpGrade::~UpGrade() {
    // The listener captures a bare this, so it has to be gone before the object is.
    container->removeEventListener(removedListener_);
    cancelTimers();
}

void UpGrade::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    MainData::isTimeDelayed = false;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_UpGrade);
    // The handlers get the window through a weak pointer: a strong one held by the window's own
    // buttons would keep the window alive for good.
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<UpGrade>(weak.lock()); };

    drawUI(R::UI_BG_UPGRADE_TITLE, item(R::UI_BG_UPGRADE_TITLE));
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) b->clickHandler = [self] {
        if (auto w = self()) w->onBack();
    };
    if (auto b = drawBtn(kEvolutionTab, item(kEvolutionTab))) b->clickHandler = [self] {
        if (auto w = self(); w && w->isClick) w->goToEvolution();
    };
    // No isClick test here, unlike the neighbouring handlers, because selectSwallowCaptive makes
    // it itself.
    if (auto b = drawBtn(kFeedButton, item(kFeedButton))) b->clickHandler = [self] {
        if (auto w = self()) w->selectSwallowCaptive();
    };
    if (auto b = drawBtn(kUpMax, item(kUpMax))) b->clickHandler = [self] {
        if (auto w = self(); w && w->isClick) w->upgradeClick();
    };
    uponeButton = drawBtn(kUpOne, item(kUpOne));
    if (uponeButton) uponeButton->clickHandler = [self] {
        if (auto w = self(); w && w->isClick) w->upgradeOneClick();
    };

    for (int i = 0; i < 6; ++i) {
        if (auto frame = creatImage(kSlotFrame, R::ATLAS_UI_1)) {
            frame->setPosition(static_cast<float>(kSlotXs[i / 3]), static_cast<float>(kSlotYs[i % 3]));
            container->addChild(frame);
        }
    }
    // The goods get a layer of their own above the frames, so drawSlots can drop all pictures at
    // once and leave the frames in place.
    slotLayer_ = engine::Sprite::create();
    container->addChild(slotLayer_);
    // The tap areas are inset by 3 from the frames, so slot 0 answers at 59, 259. Every slot,
    // filled or empty, opens the same feed picker.
    for (int i = 0; i < 6; ++i) {
        EquipSelectBtn::create(std::string(kSlotName) + std::to_string(i), shared_from_this(),
                               [self](const std::string&) {
                                   if (auto w = self()) w->selectSwallowCaptive();
                               },
                               kSlotXs[i / 3] + 3, kSlotYs[i % 3] + 3);
    }
    loadData();
}

// Loads in a fixed chain: warehouse, then tasks, then equipment base data, then a delay of
// R::ADDPANELTIME before initWindow. A warehouse that is already loaded is skipped. Each link
// first checks that the window still exists, so closing it ends the chain.
void UpGrade::loadData() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto equip = [weak] {
        EquipData::initEquipBaseData([weak] {
            auto w = std::static_pointer_cast<UpGrade>(weak.lock());
            auto* app = runtime();
            // A pending timer or a finished build stops a repeated callback from starting a second
            // build.
            if (!w || !app || w->startTimer_ != 0 || w->isClick) return;
            w->startTimer_ = app->setTimeout(R::ADDPANELTIME, [weak] {
                if (auto again = std::static_pointer_cast<UpGrade>(weak.lock())) {
                    again->startTimer_ = 0;
                    again->initWindow();
                }
            });
        });
    };
    auto tasks = [weak, equip] {
        if (!weak.lock()) return;
        TaskData::getTaskDatas([weak, equip] {
            if (weak.lock()) equip();
        });
    };
    if (!PrisonerData::isLoaderUserWarehouse) PrisonerData::userWarehouseData(tasks);
    else tasks();
}

// Runs once per window, since isClick is set at the end and also opens the buttons to taps.
// drawHero must come before the selection because it may clear heroLevelIsUpgrade, and
// readSelection before the texts and bars because they show the numbers it stores.
void UpGrade::initWindow() {
    if (isClick || container->isDisposed()) return;
    // An id that names no roster hero is no hero.
    upgradeHero = rosterHero(UserData::selectUpgradeHeroId);
    drawHero();
    if (upgradeHero && heroLevelIsUpgrade) {
        PrisonerData::setUserWarehouseData();
        PrisonerData::createUserWarehouseList(false);
        // The default feed is added to what is already selected, skipping ids that are present, so
        // a selection of 4 and 7 with defaults 7 and 9 becomes 4, 7, 9. After a visit to the feed
        // picker the flag is false and the player's choice stays untouched.
        if (isSelectHero) {
            for (int id : UpGradeRules::defaultSelectPrisoner(PrisonerData::userWarehouseDataList))
                if (std::find(shared().begin(), shared().end(), id) == shared().end()) shared().push_back(id);
        }
        handMovementSelectArr = shared();
        if (!shared().empty() && !PrisonerData::userWarehouseDataList.empty()) readSelection();
    }
    showUpGradeInfoText();
    drawHeroLevelBar();
    isClick = true;
}

void UpGrade::drawHero() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    // Without a hero only the empty head and the animated hint are drawn; the tap area at the end
    // is added in both cases, so a hero can be chosen or changed.
    if (!upgradeHero) {
        if (auto head = drawUI(kEmptyHead, item(kEmptyHead))) head->setPosition(kHeroX, kHeroY);
        if (auto hint = drawUI(kChooseHint, item(kChooseHint))) Misc::tweenSelect(hint);
    } else {
        const Hero& hero = *upgradeHero;
        auto picture = creatImage(hero.code, R::ATLAS_CHARACTER_BIG);
        // The big pictures are spread over two atlases; a missing or zero-width result from the
        // first sends the search to the second.
        if (!picture || picture->width() <= 0) picture = creatImage(hero.code, R::ATLAS_CHARACTER_BIG2);
        auto frame = ParticleBox::create(picture, hero.level_type, ParticleBox::TYPE_BIG);
        frame->setPosition(kHeroX, kHeroY);
        container->addChild(frame);
        Misc::creatText(container, Misc::getQuality(hero.level_type) + " " + hero.cname, kHeroX - 40, kHeroY - 38,
                        R::FONT_SIZE_25, Misc::getColorValue(hero.level_type), kHeroSize + 80, 34, "center");
        // A hero that has to evolve first can't be fed, and the cleared flag makes initWindow skip
        // the selection. The hint names the next quality, so level_type 2 asks for quality 3.
        if (UpGradeRules::mustEvolve(hero)) {
            heroLevelIsUpgrade = false;
            Misc::showHint(StringUtil::replaceFirst(Misc::lang("please_evolution_hight"), "{level_type}",
                                                    Misc::getQuality(hero.level_type + 1)));
        }
        healthText = Misc::creatText(container, "", kLeftX, kStatY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 150, 30);
        healthGainText = Misc::creatText(container, "", kLeftX + 110, kStatY, R::FONT_SIZE_20, kGainColour, 100, 30);
        damageText = Misc::creatText(container, "", kRightX, kStatY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 150, 30);
        damageGainText = Misc::creatText(container, "", kRightX + 110, kStatY, R::FONT_SIZE_20, kGainColour, 100, 30);
        setText(healthText, Misc::lang("live") + std::to_string(hero.health));
        setText(damageText, Misc::lang("damage") + std::to_string(hero.damage));
    }
    EquipSelectBtn::create(std::string(kChooseHero), shared_from_this(),
                           [weak](const std::string&) {
                               if (auto w = std::static_pointer_cast<UpGrade>(weak.lock()); w && w->isClick)
                                   w->gotoSelectUpGrade();
                           },
                           kHeroX, kHeroY, kHeroSize, kHeroSize);
}

// Turns the shared ids into the rows to feed and every number the preview shows. It only
// calculates, stores and redraws the slots; the texts and bars change when their own methods run
// afterwards.
void UpGrade::readSelection() {
    if (!upgradeHero) return;
    auto feed = UpGradeRules::getPrisoner(*upgradeHero, shared(), PrisonerData::userWarehouseDataList);
    swallowPrisonerArr = feed.fed;
    selectPrisonerArr = feed.picked;
    if (!feed.fed.empty()) {
        // The single-step button spends from the experience pool alone, so it is enabled only if
        // the feed is exactly one row and that row is the pool. An empty feed leaves the button as
        // it was.
        const bool poolAlone = feed.fed.size() == 1 && feed.fed.front()->code == ExpConst::EXP;
        setUponeEnabled(poolAlone);
    }
    // A default feed shows the rows that will really be eaten, a hand-made one shows what the
    // player picked, even where the cap cut has dropped some of it.
    if (isSelectHero) {
        drawSlots(feed.fed);
    } else {
        auto shown = feed.picked;
        const auto pool = std::find_if(shown.begin(), shown.end(),
                                       [](const UpGradeRules::Row& r) { return r->code == ExpConst::EXP; });
        // Moves the pool to the first slot and keeps the order of the rest: a, b, pool, c becomes
        // pool, a, b, c. This happens on a copy, so selectPrisonerArr keeps the order of
        // selection.
        if (pool != shown.end() && pool != shown.begin()) std::rotate(shown.begin(), pool, pool + 1);
        drawSlots(shown);
    }
    exp = feed.exp;
    upgradeLevel = feed.upgradeLevel;
    // The gains are taken from the level as the feed gives it; the line below then limits the
    // level that is shown and sent to the hero's maximum.
    gains = UpGradeRules::gains(*upgradeHero, upgradeLevel);
    if (upgradeLevel > upgradeHero->level) upgradeLevel = std::min(upgradeLevel, UpGradeRules::levelMax(*upgradeHero));
    // takeExp sets the length of the after-bar, while gotExp is the figure written in the text.
    takeExp = UpGradeRules::takeExp(*upgradeHero, feed.fed);
    // Ids that match no row leave the cost and the gain shown as they were.
    if (!feed.fed.empty()) {
        payMoney = UpGradeRules::payMoney(exp);
        gotExp = UpGradeRules::shownExp(*upgradeHero, feed);
    }
}

// Replaces all pictures, so an empty list clears the slots. Goods past the sixth are not drawn,
// and one without a picture leaves its slot empty and its entry in slotPictures null.
void UpGrade::drawSlots(const UpGradeRules::Rows& goods) {
    slotLayer_->removeChildren(0, -1, true);
    slotPictures = {};
    for (size_t i = 0; i < goods.size() && i < 6; ++i) {
        const auto shown = Misc::getHeadImgCode(goods[i]->code);
        auto picture = creatImage(shown ? shown->code : "", R::ATLAS_HERO);
        if (!picture) continue;
        // Centres the picture in the 91-wide frame: one 71 wide in the left column starts at 56 +
        // 10 = 66.
        const float x = static_cast<float>(kSlotXs[i / 3]) + (kSlotWidth - picture->width()) / 2;
        const float y = static_cast<float>(kSlotYs[i % 3]) + (kSlotWidth - picture->height()) / 2;
        picture->setPosition(x, y);
        slotLayer_->addChild(picture);
        slotPictures[i] = picture;
    }
}

void UpGrade::setUponeEnabled(bool enabled) {
    isCanClickUpone = enabled;
    if (!uponeButton) return;
    // Grey is only the look, made by taking the saturation away, and a null filter restores the
    // colours. What blocks the tap is isCanClickUpone.
    const auto grey = enabled ? nullptr : engine::ColorMatrixFilter::saturation(-1);
    for (const auto& picture : {uponeButton->image, uponeButton->bgImage})
        if (picture) picture->setFilter(grey);
}

void UpGrade::showUpGradeInfoText() {
    if (!upgradeHero) return;
    const Hero& hero = *upgradeHero;
    if (!levelText)
        levelText = Misc::creatText(container, "", kLeftX, 592, R::FONT_SIZE_25, R::FONT_COLOR_WHITE, 80, 34);
    setText(levelText, "Lv" + std::to_string(hero.level));
    // The lines about experience and gold are first created when there is a selection. Once
    // created they stay, and later calls only rewrite them.
    if (shared().empty()) return;
    if (!spiritText) {
        spiritText = Misc::creatText(container, "", kLeftX, kSpiritY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 270, 30);
        needText = Misc::creatText(container, "", kRightX, kSpiritY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 270, 30);
        getExpText = Misc::creatText(container, "", kLeftX, kGainY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 270, 30);
        goldText = Misc::creatText(container, "", kRightX, kGainY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, 270, 30);
    }
    setText(spiritText, Misc::lang("current_spirit") + std::to_string(hero.exp));
    // hero.exp is a running total that is not reset at a new level, so the need is the distance to
    // the cap: with capExp 500 and exp 120 it is 380. At the cap it is zero.
    const int need = UpGradeRules::atCap(hero) ? 0 : std::max(0, UpGradeRules::capExp(hero) - hero.exp);
    setText(needText, Misc::lang("still_need_exp") + std::to_string(need));
    setText(getExpText, Misc::lang("get_exp") + std::to_string(gotExp));
    setText(goldText, Misc::lang("expend_gold") + std::to_string(payMoney));
    setText(healthGainText, gainText(gains.health));
    setText(damageGainText, gainText(gains.damage));
}

void UpGrade::drawHeroLevelBar() {
    if (!upgradeHero) return;
    const Hero& hero = *upgradeHero;
    if (!levelBar) {
        drawUI(kBarFrame, item(kBarFrame));
        levelBar = drawUI(kBar, item(kBar));
        afterBar = drawUI(kBar, item(kBar));
        // Both bars are always cut from this uncut texture. Cutting from a bar's current texture
        // would stop it from growing back after it had been short.
        fullTexture_ = levelBar ? levelBar->texture() : nullptr;
        barFull = levelBar ? static_cast<int>(levelBar->width()) : 0;
    }
    // A width of zero hides the bar instead of cutting an empty rectangle.
    const auto crop = [this](const std::shared_ptr<engine::Image>& bar, int width) {
        if (!bar || !fullTexture_) return;
        bar->setVisible(width > 0);
        if (width > 0)
            Misc::resetImageTextur(bar, fullTexture_,
                                   engine::Rect{0, 0, static_cast<float>(width), fullTexture_->height()});
    };
    crop(levelBar, UpGradeRules::barWidth(hero, hero.exp, barFull));
    levelBar->setAlpha(1);
    afterBar->setAlpha(0);
    if (shared().empty()) {
        afterBar->setVisible(false);
        return;
    }
    // The sum is made in long long, because experience near the int limit plus the feed would
    // overflow an int.
    crop(afterBar, UpGradeRules::barWidth(hero, static_cast<long long>(hero.exp) + takeExp, barFull));
    startBlink();
}

void UpGrade::startBlink() {
    stopBlink();
    blinking_ = true;
    blinkStep(1);
}

// Raising the generation makes callbacks of a tween still in the juggler return without effect, so
// the tween need not be found and removed. The alphas return to the resting picture: current level
// visible, after-bar hidden.
void UpGrade::stopBlink() {
    ++blinkGen_;
    blinking_ = false;
    phase_ = 1;
    if (levelText) levelText->setAlpha(1);
    if (levelBar) levelBar->setAlpha(1);
    if (afterBar) afterBar->setAlpha(0);
}

// One half-second step of a four-step cycle: 1 fades out the current level and bar, 2 fades in the
// target level and after-bar, 3 fades those out, 4 brings the current ones back. The text is
// swapped at the start of 2 and 4, while it is invisible.
void UpGrade::blinkStep(int phase) {
    auto* app = runtime();
    if (!app || !levelText || !levelBar || !afterBar) return;
    phase_ = phase;
    const int gen = blinkGen_;
    std::weak_ptr<GameObject> weak = weak_from_this();
    if (phase == 2) setText(levelText, "Lv" + std::to_string(upgradeLevel));
    if (phase == 4 && upgradeHero) setText(levelText, "Lv" + std::to_string(upgradeHero->level));
    auto progress = std::make_shared<float>(0.f);
    auto tween = std::make_shared<engine::Tween>(nullptr, 0.5);
    tween->animate([progress] { return *progress; },
                   [weak, gen, phase, progress](float v) {
                       *progress = v;
                       auto w = std::static_pointer_cast<UpGrade>(weak.lock());
                       if (!w || w->blinkGen_ != gen) return;
                       const float out = 1 - v;
                       switch (phase) {
                           case 1: w->levelText->setAlpha(out); w->levelBar->setAlpha(out); break;
                           case 2: w->levelText->setAlpha(v); w->afterBar->setAlpha(v); break;
                           case 3: w->levelText->setAlpha(out); w->afterBar->setAlpha(out); break;
                           default: w->levelText->setAlpha(v); w->levelBar->setAlpha(v); break;
                       }
                   },
                   1.f);
    tween->onComplete = [weak, gen, phase] {
        auto w = std::static_pointer_cast<UpGrade>(weak.lock());
        if (!w || w->blinkGen_ != gen || w->container->isDisposed()) return;
        // Steps 1 to 3 lead to the next number, and 4 % 4 + 1 returns to 1.
        w->blinkStep(phase % 4 + 1);
    };
    app->juggler().add(tween);
}

// Evolution is tested before the cap, so a hero for which both hold gets the evolution dialog and
// not the highest-level hint.
bool UpGrade::checkUpgrade() {
    if (!upgradeHero) {
        Misc::showHint(Misc::lang("select_hero"));
        return false;
    }
    if (UpGradeRules::mustEvolve(*upgradeHero)) {
        showEvolveFirst();
        return false;
    }
    if (UpGradeRules::atCap(*upgradeHero)) {
        Misc::showHint(Misc::lang("hero_is_levelhighest"));
        return false;
    }
    return true;
}

void UpGrade::showEvolveFirst() {
    const Hero& hero = *upgradeHero;
    Misc::showConfirmationDialog(
        StringUtil::replaceFirst(Misc::lang("hero_upuntil_full"), "{level_type}", Misc::getQuality(hero.level_type)) +
        "\n" +
        StringUtil::replaceFirst(Misc::lang("please_evolution_hight"), "{level_type}",
                                 Misc::getQuality(hero.level_type + 1)));
}

void UpGrade::upgradeClick() {
    // A value other than -1 means a single step was prepared earlier and swallowPrisonerArr holds
    // its reduced pool row. The whole selection is therefore worked out again, or this button
    // would send only that step.
    if (isOne != -1 && upgradeHero) {
        const auto feed = UpGradeRules::getPrisoner(*upgradeHero, shared(), PrisonerData::userWarehouseDataList);
        swallowPrisonerArr = feed.fed;
        exp = feed.exp;
        upgradeLevel = feed.upgradeLevel;
        gains = UpGradeRules::gains(*upgradeHero, upgradeLevel);
        if (upgradeLevel > upgradeHero->level)
            upgradeLevel = std::min(upgradeLevel, UpGradeRules::levelMax(*upgradeHero));
        payMoney = UpGradeRules::payMoney(exp);
        isOne = -1;
    }
    if (!checkUpgrade()) return;
    if (shared().empty()) {
        Misc::showHint(Misc::lang("then_select_once_prisoner"));
        return;
    }
    // Comes after the recalculation above, so the gold is compared with the cost of the full feed
    // and not of a single step.
    if (UserData::userInfo.gold() < payMoney) {
        Misc::showHint(Misc::lang(R::NOT_ENOUGH_GOLD));
        return;
    }
    // The selection can hold ids that match no warehouse row; then there is nothing to send.
    if (swallowPrisonerArr.empty()) return;
    connectServer(swallowPrisonerArr);
}

void UpGrade::upgradeOneClick() {
    // The grey button is inert: no check answers a tap on it.
    if (!isCanClickUpone) return;
    if (!checkUpgrade()) return;
    if (shared().empty()) {
        Misc::showHint(Misc::lang("then_select_once_prisoner"));
        return;
    }
    if (UserData::userInfo.gold() < payMoney) {
        Misc::showHint(Misc::lang(R::NOT_ENOUGH_GOLD));
        return;
    }
    const auto pool = std::find_if(swallowPrisonerArr.begin(), swallowPrisonerArr.end(),
                                   [](const UpGradeRules::Row& r) { return r->code == ExpConst::EXP; });
    if (pool == swallowPrisonerArr.end()) {
        Misc::showHint(Misc::lang("not_enough_upgrade"));
        return;
    }
    // upgradeOne decides how much of the pool one step takes. If it answers 250 for a pool of 900,
    // the request and the cost use 250, and deduct later leaves 650.
    const auto step = UpGradeRules::upgradeOne(*upgradeHero, (*pool)->count);
    // The amount is written into a copy, because the row is held through a shared pointer and a
    // change to it would reach every other holder.
    auto row = std::make_shared<UserWarehouseListModel>(**pool);
    row->count = row->exp = step.amount;
    swallowPrisonerArr = {row};
    exp = step.amount;
    upgradeLevel = step.upgradeLevel;
    gains = step.gains;
    isOne = step.isOne;
    payMoney = UpGradeRules::payMoney(step.amount);
    connectServer(swallowPrisonerArr);
}

void UpGrade::connectServer(const UpGradeRules::Rows& fed) {
    // The latch lets one request run at a time; a second tap before the refresh ends here.
    if (MainData::isTimeDelayed || !upgradeHero) return;
    MainData::isTimeDelayed = true;
    const auto request = UpGradeRules::group(fed);
    cutExpCount = request.cutExpCount;
    // What the answer confirms, fixed now: the window may be gone when it comes.
    const auto hero = upgradeHero;
    const int level = upgradeLevel, cost = payMoney, fedExp = request.exp;
    const auto change = gains;
    const auto goods = fed;
    std::weak_ptr<GameObject> weak = weak_from_this();
    DataBridge::upgradHero({{"hero", std::to_string(hero->id)}, {"ids", request.ids}},
                           {{"hero_level", std::to_string(level)}, {"exp", std::to_string(fedExp)}},
                           [weak, hero, level, cost, fedExp, change, goods](const URLRequestOperation&) {
                               Misc::playSound(R::MP3_UPGRADE);
                               UserInfo& info = UserData::userInfo;
                               info.setGold(std::max(0, info.gold() - cost));
                               // Health and damage come first, since the maxima, totals and armour
                               // below are derived from the new values.
                               hero->health += change.health;
                               hero->damage += change.damage;
                               hero->healthMax = hero->healthTotal = hero->health;
                               hero->damageTotal = hero->damage;
                               hero->armorTotal = Misc::reckonHeroArmor(hero->oldArmor, hero->damage);
                               const int cap = UpGradeRules::levelMax(*hero);
                               // At the cap the experience is set to exactly the cap's total and
                               // any surplus is lost; a hero whose quality can still rise is
                               // marked for evolution. Below the cap the fed experience is added,
                               // with the sum held at INT_MAX.
                               if (level >= cap) {
                                   hero->exp = UpGradeRules::capExp(*hero);
                                   if (hero->level_type < R::UPGRADE_LEVELMAX) hero->isEvolution = 1;
                               } else {
                                   hero->exp = static_cast<int>(
                                       std::min<long long>(INT_MAX, static_cast<long long>(hero->exp) + fedExp));
                               }
                               hero->level = level;
                               deduct(goods);
                               shared().clear();
                               // The newbie task looks for the top level of quality 1, whatever
                               // the quality of the hero that reached it.
                               const auto white = Misc::getHeroLevelTypeProp(1);
                               if (white && level == white->LevelMax) TaskCheck::newbie_hero_upgrade_max();
                               if (auto w = std::static_pointer_cast<UpGrade>(weak.lock());
                                   w && !w->container->isDisposed() && w->container->stage()) {
                                   w->upGradeSuccess();
                               } else {
                                   // The task slot takes one hook a frame: this one comes after the other.
                                   if (auto* app = runtime()) app->setTimeout(kRefreshMs, [] { TaskCheck::firstHeroUpgrade(); });
                                   else TaskCheck::firstHeroUpgrade();
                                   MainData::isTimeDelayed = false;
                               }
                           });
}

// The blink stops at once, since it would go on showing a preview that has already become real.
// Without an application there is no timer, so the refresh runs directly.
void UpGrade::upGradeSuccess() {
    stopBlink();
    auto* app = runtime();
    if (!app) {
        again();
        return;
    }
    std::weak_ptr<GameObject> weak = weak_from_this();
    refreshTimer_ = app->setTimeout(kRefreshMs, [weak] {
        auto w = std::static_pointer_cast<UpGrade>(weak.lock());
        if (!w) return;
        w->refreshTimer_ = 0;
        w->again();
    });
}

// Rewrites the texts from the changed hero, clears the old preview and then prepares the next feed
// as a fresh build would. The latch is released last, so no new upgrade can be sent from
// half-reset numbers.
void UpGrade::again() {
    if (upgradeHero) {
        const Hero& hero = *upgradeHero;
        setText(healthText, Misc::lang("live") + std::to_string(hero.health));
        setText(damageText, Misc::lang("damage") + std::to_string(hero.damage));
        setText(levelText, "Lv" + std::to_string(hero.level));
        if (levelText) levelText->setAlpha(1);
        setText(spiritText, Misc::lang("current_spirit") + std::to_string(hero.exp));
        const int need = UpGradeRules::atCap(hero) ? 0 : std::max(0, UpGradeRules::capExp(hero) - hero.exp);
        setText(needText, Misc::lang("still_need_exp") + std::to_string(need));
    }
    setText(healthGainText, "");
    setText(damageGainText, "");
    setText(goldText, Misc::lang("expend_gold") + "0");
    setText(getExpText, Misc::lang("get_exp") + "0");
    Misc::showHint(Misc::lang("update_hero_success"));

    // These must be zero before the next readSelection, which leaves cost and gain untouched when
    // no row matches.
    upgradeLevel = exp = payMoney = takeExp = gotExp = 0;
    gains = {};
    isOne = -1;
    swallowPrisonerArr.clear();
    selectPrisonerArr.clear();
    isSelectHero = true;
    drawSlots({});
    // A hero that must evolve or stands at its cap gets no new feed; the shared selection, emptied
    // by the answer, then stays empty and the bar does not blink.
    if (upgradeHero && !UpGradeRules::mustEvolve(*upgradeHero) && !UpGradeRules::atCap(*upgradeHero)) {
        PrisonerData::setUserWarehouseData();
        PrisonerData::createUserWarehouseList(false);
        for (int id : UpGradeRules::defaultSelectPrisoner(PrisonerData::userWarehouseDataList)) shared().push_back(id);
        handMovementSelectArr = shared();
        if (!shared().empty() && !PrisonerData::userWarehouseDataList.empty()) readSelection();
    } else {
        handMovementSelectArr.clear();
    }
    showUpGradeInfoText();
    drawHeroLevelBar();
    TaskCheck::firstHeroUpgrade();
    if (upgradeHero) NewbieCheck::heroEvolution(upgradeHero->id);
    MainData::isTimeDelayed = false;
}

void UpGrade::selectSwallowCaptive() {
    if (!isClick) return;
    if (!checkUpgrade()) return;
    // A hand-made selection is restored to what the window read when it was built. A default feed
    // is already in the shared list, so the picker opens with it marked as chosen ids.
    if (!isSelectHero) shared() = handMovementSelectArr;
    isSelectHero = false;
    go(R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE);
}

// The selection belonged to the former hero, so it is dropped, and the flag makes the next build
// take the default feed.
void UpGrade::gotoSelectUpGrade() {
    SelectUpgradeHero::whichWindow = SelectUpgradeHero::kForUpGrade;
    shared().clear();
    isSelectHero = true;
    go(R::WINDOW_STATUS_SELECTUPGRADEHERO);
}

void UpGrade::goToEvolution() { go(R::WINDOW_STATUS_HEROEVOLUTION); }

void UpGrade::onBack() {
    go(MainData::wLastStatus == R::WINDOW_STATUS_WARREADY ? R::WINDOW_STATUS_WARREADY : R::WINDOW_STATUS_HOME);
}

// The ids are set to zero, so the repeated calls from removeThis, dispose and the destructor do
// nothing more. A cancelled refresh still has to report the task and release the latch, or
// upgrades would stay blocked.
void UpGrade::cancelTimers() {
    auto* app = runtime();
    if (startTimer_ != 0 && app) app->clearTimeout(startTimer_);
    startTimer_ = 0;
    if (refreshTimer_ != 0) {
        if (app) app->clearTimeout(refreshTimer_);
        refreshTimer_ = 0;
        // The upgrade is already applied; what waited was only its display.
        TaskCheck::firstHeroUpgrade();
        MainData::isTimeDelayed = false;
    }
}

void UpGrade::removeThis() {
    stopBlink();
    cancelTimers();
    // The status read here is taken as the window being opened next. It decides whether the hero
    // and selection are kept for a picker or forgotten.
    const int next = MainData::wStatus();
    if (next != R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE && next != R::WINDOW_STATUS_SELECTUPGRADEHERO) {
        isSelectHero = false;
        UserData::selectUpgradeHeroId = 0;
        shared().clear();
    }
}

void UpGrade::dispose() {
    // Only the generation is raised, which silences running tweens without touching texts and bars
    // that are about to be disposed of.
    ++blinkGen_;
    cancelTimers();
    BaseWindow::dispose();
}

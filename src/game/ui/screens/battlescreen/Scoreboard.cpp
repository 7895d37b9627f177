/*
 * Builds one of two top bars according to the screen state and keeps the battle bar in step with
 * the counts in BattleState. A setter writes its count, remembers it as shown and redraws the text
 * or the kill bar; update compares each count with the remembered one and calls the same setter
 * for those changed elsewhere. The fight bar has names and a round counter instead, and its counts
 * are not polled. The revives and steps held in BattleState also feed the star record, which is
 * stored in UserData.
 */
#include "ui/screens/battlescreen/Scoreboard.h"

#include <algorithm>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/Image.h"
#include "engine/Juggler.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Drop.h"
#include "ui/screens/battlescreen/SetpInfoBox.h"

namespace {

constexpr std::uint32_t kTextColour = 0xFFFFFF;
constexpr int kTextSize = 18;
constexpr int kTitleSize = 20;
constexpr double kPulseSeconds = 0.12;
// The gold and money icons before their texts, scaled to the text's height.
constexpr float kIconScale = 0.62f;

std::shared_ptr<engine::TextField> countText(const std::shared_ptr<engine::Sprite>& parent, float x) {
    auto text = Misc::creatText(parent, "0", x, Scoreboard::kCountY, kTextSize, kTextColour, Scoreboard::kCountWidth,
                                Scoreboard::kCountHeight, "left");
    if (!text) return text;
    text->setFontName("Verdana");
    return text;
}

std::string textOf(int value) { return std::to_string(value); }

}  // namespace

Scoreboard::Scoreboard() {
    name = "scoreboard";
    // Decided once, at construction. The texts of the bar that is not built stay null, which show
    // and addRoundTime allow for.
    battle_ = MainData::gStatus != R::STATE_SCREEN_PVP;
    if (battle_) buildBattle();
    else buildFight();
}

void Scoreboard::buildBattle() {
    draw(R::UI_BATTLE_TOP, R::ATLAS_UI_1, true);
    auto plate = draw(R::UI_BATTLE_SETP, R::ATLAS_UI_1, true, 12, 26);
    bar_ = draw(R::UI_BATTLE_BAR, R::ATLAS_UI_1, false, 0, static_cast<int>(kBarY));
    if (bar_) bar_->setScaleY(kBarScaleY);
    auto gold = draw("icon_gold", R::ATLAS_UI_1, false, static_cast<int>(kGoldX) - 34, static_cast<int>(kCountY) + 2);
    if (gold) gold->setScale(kIconScale);
    auto money = draw("icon_money", R::ATLAS_UI_1, false, static_cast<int>(kMoneyX) - 34, static_cast<int>(kCountY) + 2);
    if (money) money->setScale(kIconScale);
    stepText_ = countText(container, kStepX);
    goldText_ = countText(container, kGoldX);
    moneyText_ = countText(container, kMoneyX);
    const std::string title = UserData::currentMission ? UserData::currentMission->title : "";
    titleText_ = Misc::creatText(container, title, 160, 2, kTitleSize, kTextColour, 320, 30, "center");
    if (titleText_) titleText_->setFontName("Verdana");
    // The starting counts are taken as already shown, so the first update finds no difference and
    // nothing pulses when the board appears.
    shownStep_ = stepNum();
    shownGold_ = goldNum();
    shownMoney_ = moneyNum();
    shownKill_ = killNum();
    show(stepText_, shownStep_, false);
    show(goldText_, shownGold_, false);
    show(moneyText_, shownMoney_, false);
    // The bar starts as a sliver of 1 percent; setKillNum replaces it at the next change of the
    // kill count.
    setProgress(1);
}

void Scoreboard::buildFight() {
    draw("bg_duizhandingbulan", R::ATLAS_UI_1);
    auto own = Misc::creatText(container, UserData::userInfo.name, 20, 20, kTitleSize, kTextColour, 220, 30, "left");
    std::string opponent;
    // Without the battle data the opponent's text is made empty.
    if (UserData::societyBattleData) opponent = engine::jstr(*UserData::societyBattleData, "defender_name");
    auto other = Misc::creatText(container, opponent, 210, 20, kTitleSize, kTextColour, 220, 30, "center");
    draw("bg_txtbox", R::ATLAS_UI_1, false, 500, 18);
    roundText_ = Misc::creatText(container, "第0/30回合", 500, 20, kTitleSize, kTextColour, 120, 30, "center");
    for (const auto& text : {own, other, roundText_})
        if (text) text->setFontName("Verdana");
}

// ---------------------------------------------------------------- counts

int Scoreboard::stepNum() const { return BattleState::stepNum; }
int Scoreboard::killNum() const { return BattleState::killNum; }
int Scoreboard::goldNum() const { return BattleState::goldNum; }
int Scoreboard::moneyNum() const { return BattleState::moneyNum; }
int Scoreboard::resumeAmount() const { return BattleState::resumeAmount; }
void Scoreboard::setResumeAmount(int value) { BattleState::resumeAmount = value; }

void Scoreboard::setStepNum(int value) {
    BattleState::stepNum = value;
    // Remembered before the text is redrawn, so that update does not take this change for one made
    // elsewhere and pulse the text again.
    shownStep_ = value;
    show(stepText_, value, true);
}

void Scoreboard::setGoldNum(int value) {
    BattleState::goldNum = value;
    shownGold_ = value;
    show(goldText_, value, true);
}

void Scoreboard::setMoneyNum(int value) {
    BattleState::moneyNum = value;
    shownMoney_ = value;
    show(moneyText_, value, true);
}

void Scoreboard::setKillNum(int value) {
    BattleState::killNum = value;
    shownKill_ = value;
    const int monsters = BattleState::monsterCount;
    // The cast drops the fraction: 3 kills of 7 monsters give 42.86, shown as 42. A battle without
    // monsters gives 0 instead of a division by zero.
    setProgress(monsters > 0 ? static_cast<int>(static_cast<double>(value) / monsters * 100) : 0);
}

void Scoreboard::setProgress(int value) {
    // The clamped value is kept even when there is no bar to draw, so progress() answers on both
    // screens.
    progress_ = std::clamp(value, 0, 100);
    if (!battle_ || !bar_) return;
    auto texture = Misc::getImage(R::UI_BATTLE_BAR, R::ATLAS_UI_1);
    const auto& full = texture ? texture->texture() : nullptr;
    if (!full) return;
    // The bar is cut and not squeezed: it takes the left part of the full texture, so at 25
    // percent a texture 200 wide shows its first 50. The full texture is fetched anew each time,
    // so the width is not worked out from an already shortened one.
    Misc::resetImageTextur(bar_, full, engine::Rect{0, 0, full->width() * progress_ / 100.0f, full->height()});
}

void Scoreboard::addRoundTime() {
    // Rounds are counted on both screens, though only the fight bar has a text for them.
    ++roundTime_;
    if (!battle_ && roundText_) roundText_->setText("第" + textOf(roundTime_) + "/30回合");
}

void Scoreboard::show(const std::shared_ptr<engine::TextField>& text, int value, bool pulse) {
    // On the fight screen no count is shown.
    if (!battle_ || !text) return;
    text->setText(textOf(value));
    if (!pulse) return;
    auto* clock = BattleScreen::frameClock();
    // Without a frame clock the new number still stands; only the pulse is left out.
    if (!clock) return;
    auto swell = clock->tween(text, kPulseSeconds);
    swell->scaleTo(1).setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, 1.1f, 0.5f, 0));
}

engine::Point Scoreboard::getGoldPos() const {
    // The middle of the count's text box, not its corner: 336 + 55 = 391 across and 28 + 15 = 43
    // down, before the change to stage space.
    return container->localToGlobal({kGoldX + kCountWidth / 2, kCountY + kCountHeight / 2});
}

engine::Point Scoreboard::getMoneyPos() const {
    return container->localToGlobal({kMoneyX + kCountWidth / 2, kCountY + kCountHeight / 2});
}

// ---------------------------------------------------------------- stars

std::string Scoreboard::starFlags(int revives, int steps, int distance, int& count) {
    const double d = distance;
    // The revive limits run from strict to loose, the step limits from loose to strict. For a
    // distance of 20 the step limits are 36 and 30, so 4 revives and 33 steps earn the second and
    // third of these and give "1,0,1,1,0" with a count of 3.
    const bool earned[] = {revives <= 3, revives <= 5, steps <= d * 1.8, steps <= d * 1.5};
    // The first star needs no condition, so the count starts at 1 and never falls below it.
    std::string flags = "1,";
    count = 1;
    for (size_t i = 0; i < std::size(earned); ++i) {
        flags += earned[i] ? "1" : "0";
        if (earned[i]) ++count;
        if (i + 1 < std::size(earned)) flags += ",";
    }
    return flags;
}

engine::Json Scoreboard::statistics() {
    int count = 0;
    const std::string flags = starFlags(resumeAmount(), stepNum(), BattleState::distance, count);
    engine::Json record = engine::Json::object();
    record["star"] = flags;
    record["star_count"] = count;
    record["isover"] = 1;
    record["winner"] = UserData::userInfo.id;
    record["hero_resume"] = resumeAmount();
    record["step"] = stepNum();
    record["items"] = Drop::dorpAmount();
    UserData::pathMissionData = record;
    return record;
}

// ---------------------------------------------------------------- per frame

void Scoreboard::pollInfoBox() {
    if (!battle_ || !MainData::touch) return;
    const auto target = MainData::touch->targetObject();
    // The pressed object is recognised by name, which must match the picture names that
    // buildBattle draws the plate and the top bar with.
    if (!target || (target->name() != R::UI_BATTLE_SETP && target->name() != R::UI_BATTLE_TOP)) return;
    if (MainData::touchPhase == "began") {
        // getInstance also rewrites the counts, so the box shows the current numbers at each
        // press.
        auto box = SetpInfoBox::getInstance();
        // The touch is polled on each update and may still read "began" on the next one, so the
        // box is added only when it is not yet a child.
        if (!getChildByName(box->name)) addChild(box);
    } else if (MainData::touchPhase == "ended") {
        if (auto box = getChildByName("SetpInfoBox")) removeRender(box);
    }
}

int Scoreboard::update() {
    if (battle_) {
        // The setter writes back the value BattleState already holds; the call is there to refresh
        // the text and the remembered count.
        if (stepNum() != shownStep_) setStepNum(stepNum());
        if (goldNum() != shownGold_) setGoldNum(goldNum());
        if (moneyNum() != shownMoney_) setMoneyNum(moneyNum());
        if (killNum() != shownKill_) setKillNum(killNum());
    }
    pollInfoBox();
    return GameObject::update();
}

void Scoreboard::dispose() {
    // The box is taken off before the base class disposes the board, because it is shared and a
    // later board attaches the same one.
    if (auto box = getChildByName("SetpInfoBox")) removeRender(box);
    GameObject::dispose();
}

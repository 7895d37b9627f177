/*
 * Runs the form that sets up a new arena: colour, prize pool, attack fee and duration. The plus
 * and minus hot spots all report by name to onHotSpot, whose methods test a limit, change one
 * value and have writeValues show the result. The colour buttons go through changeBtn, which keeps
 * currentLevelType, the glow and the title in step. Nothing is paid here: nextStep asks for
 * confirmation, goFormation tests the player's gold, and saveInfo leaves the choices in
 * ChallengeData before the state changes to the formation window.
 */
#include "ui/screens/homescreen/arena/ChallengeSet.h"

#include <cmath>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeMyModel.h"
#include "dataclass/SystemDataModel.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"
#include "utils/StringUtil.h"

namespace {

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_CHALLENGESET, name); }

// Asking for the state already shown is ignored, so it is not entered a second time.
void open(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

// The part of the pool charged for creating an arena; without server settings it is 0 and creation
// costs nothing beyond the pool.
double createRate() {
    const auto& settings = SystemData::systemDataModel;
    return settings ? engine::jnum(settings->challenge, "create") : 0;
}

std::shared_ptr<engine::Filter> glow() { return std::make_shared<engine::GlowFilter>(0xFFFF00, 1.0f, 2.0f); }

std::string replaced(std::string_view key, std::string_view placeholder, int value) {
    return StringUtil::replace(Misc::lang(key), std::string(placeholder), std::to_string(value));
}

// Where the value rows stand: the label, the plus picture, the value box, the minus picture.
constexpr float kRowLabelX = 70, kPlusX = 220, kBoxX = 290, kMinusX = 430, kUnitX = 375;
constexpr float kGoldRowY = 420, kPayRowY = 500, kTimeRowY = 580, kCostY = 660;
constexpr int kHotSpot = 60;
constexpr float kTitleY = 250;

}  // namespace

// The step grows with the pool, and a boundary value already takes the larger one: 900000 goes to
// 1000000 by 100000, then to 1500000 by 500000, and 5000000 goes to 6000000.
int ChallengeSet::setGoldStep(int pool) {
    if (pool < 1000000) return 100000;
    if (pool < 5000000) return 500000;
    return 1000000;
}

// A colour is taken only while an arena of it still has time left; an expired one frees it. When
// the player's arenas are not loaded, every colour counts as free.
bool ChallengeSet::getChallenge(std::string_view colour) {
    if (!UserData::myChallengeData) return false;
    for (const auto& arena : *UserData::myChallengeData)
        if (arena && arena->level_type == colour && MyChallengListItem::timeLeft(*arena) > 0) return true;
    return false;
}

// kButtons must keep the order of kColours, because the index found in one is used in the other.
// An unknown colour gives an empty name.
std::string_view ChallengeSet::buttonOf(std::string_view colour) {
    static constexpr std::array<std::string_view, 6> kButtons = {R::UI_BTN_WHITECOLOUR,  R::UI_BTN_GREENCOLOUR,
                                                                 R::UI_BTN_BLUECOLOUR,   R::UI_BTN_PURPLECOLOUR,
                                                                 R::UI_BTN_ORANGECOLOUR, R::UI_BTN_GOLDCOLOUR};
    for (std::size_t i = 0; i < kColours.size(); ++i)
        if (kColours[i] == colour) return kButtons[i];
    return {};
}

std::shared_ptr<UIButton> ChallengeSet::colourButton(std::string_view colour) const {
    for (std::size_t i = 0; i < kColours.size(); ++i)
        if (kColours[i] == colour) return colourBtns_[i];
    return nullptr;
}

void ChallengeSet::onAddedToStage() {
    setY();
    MainData::isTimeDelayed = false;
    drawUI(R::PAGE_MYCHALLENGE, item(R::PAGE_MYCHALLENGE));
    if (auto tab = drawBtn(R::PAGE_CHALLENGFORMATION, item(R::PAGE_CHALLENGFORMATION)))
        tab->clickHandler = [] { open(R::STATE_CHALLENGESETFORMATION); };
    if (auto tab = drawBtn(R::PAGE_CHALLENGELIST, item(R::PAGE_CHALLENGELIST)))
        tab->clickHandler = [] { open(R::STATE_CHALLENGELIST); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { open(R::STATE_MYCHALLENGE); };
    drawUI(R::UI_DIVISION_BAR, item(R::UI_DIVISION_BAR));
    drawUI(R::UI_BG_PUTARENA_SET, item(R::UI_BG_PUTARENA_SET));
    // Computed before drawValues, which writes the cost for the first time.
    createPay = static_cast<int>(gold * createRate());
    // This has to come before the next button and the title, since it picks the default colour
    // that both of them depend on.
    drawColours();
    drawValues();
    std::weak_ptr<GameObject> weak = weak_from_this();
    next_ = drawBtn(R::UI_SET_FORMATION, item(R::UI_SET_FORMATION));
    if (next_) {
        next_->clickHandler = [weak] {
            if (auto self = std::static_pointer_cast<ChallengeSet>(weak.lock())) self->nextStep();
        };
        // No colour picked means all six are taken; the button is greyed and nextStep ignores the
        // press.
        if (!currentLevelType) next_->container->setFilter(engine::ColorMatrixFilter::saturation(-1));
    }
    drawTitle();
}

void ChallengeSet::drawColours() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        const std::string colour(kColours[i]);
        auto button = drawBtn(buttonOf(colour), item(buttonOf(colour)));
        colourBtns_[i] = button;
        if (!button) continue;
        button->clickHandler = [weak, colour] {
            if (auto self = std::static_pointer_cast<ChallengeSet>(weak.lock())) self->changeBtn(colour);
        };
        // A taken colour is greyed but keeps its handler, so a press on it still reaches changeBtn
        // and explains the refusal.
        if (getChallenge(colour)) {
            button->container->setFilter(engine::ColorMatrixFilter::saturation(-1));
        } else if (!currentLevelType) {
            // The first free colour in kColours order becomes the default: with white and green
            // running, blue is chosen. Remembering its button lets changeBtn take the glow off
            // later.
            currentLevelType = colour;
            button->container->setFilter(glow());
            prevBtn_ = button;
        }
    }
}

// Lays out the three value rows from one table, then the cost line. The text fields start empty
// and are filled by writeValues at the end, once all four exist.
void ChallengeSet::drawValues() {
    const struct {
        std::string_view label;
        float y;
        std::string_view plus, minus;
        std::string_view unit;
    } rows[] = {{"奖金池", kGoldRowY, kPlusGold, kMinusGold, "万"},
                {"挑战费", kPayRowY, kPlusPay, kMinusPay, ""},
                {"时限", kTimeRowY, kPlusTime, kMinusTime, "小时"}};
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto handler = [weak](const std::string& name) {
        if (auto self = std::static_pointer_cast<ChallengeSet>(weak.lock())) self->onHotSpot(name);
    };
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    // In the order of rows, as index pairs each row with the field that will show its value;
    // reordering one alone would put values in the wrong rows.
    std::shared_ptr<engine::TextField>* boxes[] = {&goldText_, &payText_, &timeText_};
    int index = 0;
    for (const auto& row : rows) {
        Misc::creatText(container, std::string(row.label), kRowLabelX, row.y + 8, R::FONT_SIZE_25,
                        R::FONT_COLOR_YELLOWGREEN, 140, 34);
        for (const auto& [picture, x, name] : {std::tuple{R::UI_PLUS, kPlusX, row.plus},
                                               std::tuple{std::string_view("minus"), kMinusX, row.minus}}) {
            auto image = Misc::getImage(picture, R::ATLAS_UI_1);
            image->setPosition(x, row.y);
            container->addChild(image);
            // The touch area is a 60 by 60 square starting 6 left of and 6 above the picture, so
            // the plus at x 220 reacts from 214 to 274. Its name is what onHotSpot receives.
            EquipSelectBtn::create(std::string(name), self, handler, static_cast<int>(x - 6),
                                   static_cast<int>(row.y - 6), kHotSpot, kHotSpot);
        }
        auto box = Misc::getImage(R::UI_BG_PAGE_PRICE, R::ATLAS_UI_1);
        box->setPosition(kBoxX, row.y + 7);
        container->addChild(box);
        *boxes[index++] = Misc::creatText(container, "", kBoxX, row.y + 7, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN,
                                          box->width() - (row.unit.empty() ? 0 : 36), box->height(), "center");
        if (!row.unit.empty())
            Misc::creatText(container, std::string(row.unit), kUnitX, row.y + 11, R::FONT_SIZE_18,
                            R::FONT_COLOR_YELLOWGREEN, 50, 30);
    }
    Misc::creatText(container, "创建花费:", kRowLabelX, kCostY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN, 140, 34);
    costText_ = Misc::creatText(container, "", kRowLabelX + 140, kCostY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN,
                                300, 34);
    writeValues();
}

// Only prints: goldShrink and createPay are not derived here, so whoever changes gold must update
// both before calling this.
void ChallengeSet::writeValues() {
    if (goldText_) goldText_->setText(std::to_string(goldShrink));
    if (payText_) payText_->setText(std::to_string(pay) + "%");
    if (timeText_) timeText_->setText(std::to_string(time));
    if (costText_) costText_->setText(std::to_string(createPay) + "金币");
}

// The text field is created the first time there is a colour and reused afterwards, so changing
// colour does not stack titles on top of each other.
void ChallengeSet::drawTitle() {
    if (!currentLevelType) {
        if (title_) title_->setText("");
        return;
    }
    const std::string text = Misc::getTitleName(UserData::userInfo.name, *currentLevelType);
    if (title_) title_->setText(text);
    else
        title_ = Misc::creatText(container, text, 70, kTitleY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN, 500, 34,
                                 "center");
}

// The names are the constants given to the hot spots in drawValues; an unknown name does nothing.
void ChallengeSet::onHotSpot(const std::string& name) {
    if (name == kPlusGold) plusGold();
    else if (name == kMinusGold) minusGold();
    else if (name == kPlusPay) plusPay();
    else if (name == kMinusPay) minusPay();
    else if (name == kPlusTime) plusTime();
    else if (name == kMinusTime) minusTime();
}

void ChallengeSet::plusGold() {
    const int step = setGoldStep(gold);
    // Added in 64 bits so that a pool near the int limit cannot overflow before the test. The test
    // covers the pool alone; the creation cost is added to it in goFormation.
    const long long next = static_cast<long long>(gold) + step;
    if (next > UserData::userInfo.gold()) {
        Misc::showHint(Misc::lang("您没有足够金币"));
        return;
    }
    gold = static_cast<int>(next);
    // Kept for minusGold, whose limit test uses the last step taken.
    goldStep = step;
    createPay = static_cast<int>(gold * createRate());
    goldShrink = gold / goldRate;
    writeValues();
}

void ChallengeSet::minusGold() {
    if (gold - goldStep < goldMin) {
        Misc::showHint(replaced("challenge_gold_limit", "{gold}", goldMin / goldRate));
        return;
    }
    // The step is chosen from the lowered pool, so going down retraces the way up. From 1500000
    // with step 500000 the pool falls to 1000000; the next press looks at 500000, picks 100000 and
    // gives 900000 instead of jumping to 500000.
    goldStep = setGoldStep(gold - goldStep);
    gold -= goldStep;
    createPay = static_cast<int>(gold * createRate());
    goldShrink = gold / goldRate;
    writeValues();
}

// The fee is a percentage of the pool, and payMax itself can be reached; a step that would pass it
// leaves the value as it was and shows the limit.
void ChallengeSet::plusPay() {
    if (pay + payStep > payMax) return Misc::showHint(replaced("not_go_beyond_ratio", "{value}", payMax));
    pay += payStep;
    writeValues();
}

void ChallengeSet::minusPay() {
    if (pay - payStep < payMin) return Misc::showHint(replaced("not_less_than_ratio", "{value}", payMin));
    pay -= payStep;
    writeValues();
}

// Same pattern as the fee, in hours: timeMax can be reached but not passed.
void ChallengeSet::plusTime() {
    if (time + timeStep > timeMax) return Misc::showHint(replaced("not_go_beyond_hour", "{value}", timeMax));
    time += timeStep;
    writeValues();
}

void ChallengeSet::minusTime() {
    if (time - timeStep < timeMin) return Misc::showHint(replaced("not_less_than_hour", "{value}", timeMin));
    time -= timeStep;
    writeValues();
}

// Tested again on each press rather than trusting the grey drawn at the start, because an arena
// can run out while the form is open.
void ChallengeSet::changeBtn(std::string_view colour) {
    if (getChallenge(colour)) {
        Misc::showHint(Misc::lang("challenge_create_onec"));
        return;
    }
    if (currentLevelType && *currentLevelType == colour) return;
    // The glow must leave the old button before prevBtn_ is replaced, or two colours would appear
    // chosen.
    if (prevBtn_) prevBtn_->container->setFilter(nullptr);
    prevBtn_ = colourButton(colour);
    if (prevBtn_) prevBtn_->container->setFilter(glow());
    // Read before currentLevelType is assigned, as afterwards it could no longer tell that the
    // form had opened without a free colour.
    const bool first = !currentLevelType;
    currentLevelType = std::string(colour);
    // A colour freed since the form was built makes the next button usable again.
    if (first && next_) next_->container->setFilter(nullptr);
    drawTitle();
}

void ChallengeSet::nextStep() {
    if (!currentLevelType) return;
    // The total is the pool plus the creation cost: a pool of 1000000 at a rate of 0.05 costs
    // 1050000. It is stored before the player answers, so it stays set even if the question is
    // declined.
    ChallengeData::createChallengeGold = gold + createPay;
    std::weak_ptr<GameObject> weak = weak_from_this();
    Misc::showSelectWindows(
        replaced("pay_gold", "{cost}", ChallengeData::createChallengeGold) + "\n" + Misc::lang("is_create_challenge"),
        [weak] {
            // The question can be answered after the form has closed, in which case the answer is
            // dropped.
            if (auto self = std::static_pointer_cast<ChallengeSet>(weak.lock()); self && !self->isReleased())
                self->goFormation();
        });
}

void ChallengeSet::goFormation() {
    // The player must be able to cover pool and cost together, which plusGold does not check.
    // Having exactly the total is enough.
    if (UserData::userInfo.gold() < gold + createPay) {
        Misc::showHint(Misc::lang("not_enough_gold"));
        return;
    }
    // Saved before the state change, so that the formation window finds the choices in
    // ChallengeData when it opens.
    saveInfo();
    MainData::setWStatus(R::STATE_CHALLENGESETFORMATION);
}

void ChallengeSet::saveInfo() {
    ChallengeData::levelType = currentLevelType.value_or("");
    ChallengeData::gold = gold;
    // The percentage becomes an amount of gold, the fraction cut off: 5% of 1500000 is stored as
    // 75000. The product is taken in 64 bits because 50000000 x 50 already exceeds a 32-bit int.
    ChallengeData::pay = static_cast<int>(static_cast<long long>(gold) * pay / 100);
    ChallengeData::time = time;
    ChallengeData::isNewCreate = true;
}

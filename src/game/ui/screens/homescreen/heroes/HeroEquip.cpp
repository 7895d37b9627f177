/*
 * Shows a roster hero with six equipment slots and lets the player plan a set and send it to the
 * server. equipCodeArr holds the plan, getHeroEquipCode reads what the hero wears, and the buttons
 * act on the difference. onAddedToStage draws the fixed parts and loads the data, then initWindow
 * fills in hero, slots and figures. Sets to be saved go through heroDressEquip, whose answer
 * updates the hero and the bag. The chosen hero and slot type live in UserData, so they can last
 * through a visit to the bag.
 */
#include "ui/screens/homescreen/heroes/HeroEquip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/EquipData.h"
#include "data/MainData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/EquipModel.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/character/CharacterBuff.h"
#include "ui/character/heroes/Hero.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/RoleInfoEquip.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "ui/screens/homescreen/heroes/SelectUpgradeHero.h"
#include "ui/task/TaskCheck.h"
#include "utils/EquipType.h"

namespace {

constexpr std::string_view kEmptyHead = "bg_headbigwhite";
constexpr std::string_view kChooseHint = "tx_dianjixuanzeyingxiong";
constexpr std::string_view kPanel = "bg_equiptext";
constexpr std::string_view kPutOn = "tx_puton";
constexpr std::string_view kPutOut = "tx_putout";
constexpr std::string_view kSlotSpot = "weaponBtn";
// The stats panel's labels, top to bottom.
constexpr std::array<std::string_view, 7> kLabels = {"tx_dengji",         "tx_shengming",    "tx_lingdaoli", "tx_gongji",
                                                     "tx_shanghaididang", "tx_gongjirenshu", "tx_ziwoyiliao"};
// Which stat row each bonus figure stands on.
constexpr std::array<int, 5> kBonusRows = {1, 3, 4, 5, 6};
// The stat values form a column starting at x 404 and the bonus figures a second one starting at
// 500.
constexpr float kValueX = 404, kValueW = 100, kBonusX = 500, kBonusW = 110, kRowH = 40;
// The slot status text stands under its frame, in the gap above the buttons, at a size that fits it
// unshrunk.
constexpr float kStatusGap = 1, kStatusH = 22;
constexpr int kStatusSize = 16;
// Slot pictures and hot-spot names in slot order; the names only label the spots.
constexpr std::array<std::string_view, 6> kSlotSpotNumber = {"1", "5", "4", "2", "6", "3"};

void go(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

// An id of zero or less means that no hero is chosen. The result is also null while the roster is
// not loaded or when it has no such id.
std::shared_ptr<Hero> rosterHero(int id) {
    if (id <= 0 || !UserData::heroDatas) return nullptr;
    for (const auto& h : *UserData::heroDatas)
        if (h && h->id == id) return h;
    return nullptr;
}

// The base record's type takes precedence; the entry's own type is used only when its code has no
// record.
int entryType(const EquipBase& entry) {
    const auto record = Misc::getEquipBase(entry.code);
    return record ? record->equip_type : entry.equip_type;
}

bool isDoctor(const Hero& h) { return h.charType == R::CAREER_DOCTOR; }

// Takes every piece off the hero with its effects and gives it a fresh equipment record.
void clearHeroEquip(Hero& h) {
    Misc::removeAllHeroBuff(h);
    h.equipBuff = std::make_shared<EquipBuffModel>();
}

// The hero's slots become the codes, in slot order.
void setHeroEquip(Hero& h, const std::array<std::string, 6>& codes) {
    // Starting from an empty record keeps the old pieces' effects from adding to the new ones. A
    // code without a base record is passed over, and its slot gets no piece.
    clearHeroEquip(h);
    for (const auto& code : codes)
        if (!code.empty())
            if (auto piece = Misc::getEquipBase(code)) h.takeEquip(piece);
    Misc::setHeroEquipArr(h);
}

void setText(const std::shared_ptr<engine::TextField>& field, const std::string& text) {
    if (field) field->setText(text);
}

}  // namespace

// ---------------------------------------------------------------- rules

int HeroEquip::slotAt(float stageX) {
    // The offset is counted in whole slot widths, so 2.5 widths from the first slot's left edge
    // gives slot 2. The clamp sends a touch before the row to slot 0 and one past it to slot 5.
    const int position = static_cast<int>((stageX - kSlotX) / kSlotDx);
    return std::clamp(position, 0, 5);
}

// Positions here run from 1 while the arrays run from 0: weaponClick adds 1 before this call, and
// initWindow subtracts 1 after the reverse lookup.
int HeroEquip::getEqupType(int position) { return EquipType::typeAtPosition(position); }

int HeroEquip::getEqupCode(int type) { return EquipType::positionOfType(type); }

// The result has six entries whatever the length of the worn list, with empty strings for the
// slots left over, so it can be compared directly with a plan.
std::array<std::string, 6> HeroEquip::getHeroEquipCode(const Hero& h) {
    std::array<std::string, 6> codes;
    const auto worn = h.getEquipsCode();
    for (size_t i = 0; i < codes.size() && i < worn.size(); ++i) codes[i] = worn[i];
    return codes;
}

// Works out what a set would add without touching the hero. Each piece is reckoned from the hero's
// base figures and not from the running sum, so the order of the codes does not change a bonus.
EquipBuffModel HeroEquip::setHeroEquipBuff(const Hero& h, const std::array<std::string, 6>& codes) {
    EquipBuffModel sums;
    for (const auto& code : codes) {
        if (code.empty()) continue;
        const auto record = Misc::getEquipBase(code);
        if (!record) continue;
        // The fraction is dropped for each piece before adding: two pieces worth 10.6 each give
        // 20, not 21. Damage and shots are treated alike, while armor keeps its fraction.
        if (record->health > 0) sums.health += static_cast<int>(Misc::getEquipAddValue(record->health, h.healthTotal));
        if (record->damage > 0) sums.damage += static_cast<int>(Misc::getEquipAddValue(record->damage, h.damageTotal));
        if (record->armor > 0) sums.armor += Misc::getEquipAddValue(record->armor, h.oldArmor);
        if (record->num_shots > 0)
            sums.num_shots += static_cast<int>(Misc::getEquipAddValue(record->num_shots, h.num_shots));
        // This is a sum of rates; showAddText multiplies it by the hero's health to get points.
        if (record->healthRecovery > 0) sums.healthRecovery += record->healthRecovery;
    }
    return sums;
}

// Returns the first piece in compareEquipAscend order that the hero may wear, or an empty string
// when the bag is not loaded or nothing fits. Sorting is done on a separate list, so the bag keeps
// its own order.
std::string HeroEquip::getEquipFormLevelType(const Hero& h, int type) {
    if (!UserData::userEquip) return "";
    std::vector<std::shared_ptr<EquipBase>> candidates;
    for (const auto& entry : *UserData::userEquip)
        if (entry && entry->count > 0 && entryType(*entry) == type) candidates.push_back(entry);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return Misc::compareEquipAscend(*a, *b) < 0; });
    for (const auto& entry : candidates) {
        const auto record = Misc::getEquipBase(entry->code);
        const int quality = record ? record->level_type : entry->level_type;
        // A hero of level_type 3 may take pieces of 1 to 3, and one of 4 is passed over.
        if (quality > h.level_type) continue;
        // A doctor gets no piece with damage or freezer. Without a record neither can be checked,
        // so such a piece is refused as well.
        if (isDoctor(h) && (!record || record->damage > 0 || record->freezer > 0)) continue;
        return entry->code;
    }
    return "";
}

// The codes follow SLOT_ORDER, so index i is the same slot in the plan, the frames and the icons.
// A slot with no fitting piece stays empty.
std::array<std::string, 6> HeroEquip::quickDressCodes(const Hero& h) {
    std::array<std::string, 6> codes;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int type = EquipType::SLOT_ORDER[i];
        codes[i] = type == EquipType::WEAPON && isDoctor(h) ? "" : getEquipFormLevelType(h, type);
    }
    return codes;
}

// Tests type and count only. A true result does not mean that this hero may wear the piece, since
// quality and career are not looked at.
bool HeroEquip::isHaveEquip(int type) {
    if (!UserData::userEquip) return false;
    return std::any_of(UserData::userEquip->begin(), UserData::userEquip->end(),
                       [type](const auto& e) { return e && e->count > 0 && entryType(*e) == type; });
}

// ---------------------------------------------------------------- building

HeroEquip::HeroEquip() {
    // The target is compared because removal events of child objects may arrive here too, and only
    // the container's own removal ends the window.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) removeThis();
    });
}

// The listener holds a raw pointer to this window, so it must go before the window does; the
// container may live longer.
HeroEquip::~HeroEquip() { container->removeEventListener(removedListener_); }

std::shared_ptr<const LayoutModel> HeroEquip::item(std::string_view name) const {
    if (!layoutInfo) return nullptr;
    const auto* found = layoutInfo->find(name);
    return found ? *found : nullptr;
}

void HeroEquip::onAddedToStage() {
    setY();
    container->setName("heroEquip");
    _this = std::static_pointer_cast<HeroEquip>(shared_from_this());
    // Zero means that no slot was tapped in this visit. weaponClick sets -1, and removeThis reads
    // the difference to decide whether the hero and the plan are kept.
    UserData::selectEquip = 0;
    MainData::isTimeDelayed = false;
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_HEROEQUIP);

    std::weak_ptr<HeroEquip> self = weakSelf();
    drawUI(R::UI_BG_HEROEQUIP_TITLE, item(R::UI_BG_HEROEQUIP_TITLE));
    const std::pair<std::string_view, int> tabs[] = {{R::UI_BG_HEROEQUIP_BAG, R::WINDOW_STATUS_EQUIPBAG},
                                                     {R::UI_BG_HEROEQUIP_SYNTHETIZE, R::WINDOW_STATUS_EQUIPJOIN},
                                                     {R::UI_TX_FRAGMENT, R::STATE_EQUIPMATERIAL},
                                                     {R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME}};
    // The copy in the capture turns the structured binding into a plain int owned by the handler.
    for (const auto& [name, state] : tabs)
        if (auto b = drawBtn(name, item(name))) b->clickHandler = [state = state] { go(state); };
    drawStats();
    if (auto b = drawBtn(kPutOn, item(kPutOn))) b->clickHandler = [self] {
        if (auto w = self.lock()) w->dressEquip();
    };
    if (auto b = drawBtn(kQuickDress, item(kQuickDress))) b->clickHandler = [self] {
        if (auto w = self.lock()) w->dressQuick();
    };
    if (auto b = drawBtn(kPutOut, item(kPutOut))) b->clickHandler = [self] {
        if (auto w = self.lock()) w->unsnatchEquip();
    };
    if (UserData::selectUpgradeHeroId <= 0) drawEmptyHead();

    // The data may arrive after the window was closed, so the step runs only if the window still
    // exists and has not been released.
    const auto built = [self] {
        if (auto w = self.lock(); w && !w->isReleased()) w->initWindow();
    };
    // The base records come first because types and qualities are looked up in them. The bag is
    // requested only when it is not held yet; otherwise the window is filled at once.
    EquipData::initEquipBaseData([built] {
        if (!UserData::userEquip)
            EquipData::getUserEquipDatas(built);
        else
            built();
    });
}

void HeroEquip::drawEmptyHead() {
    std::weak_ptr<HeroEquip> self = weakSelf();
    if (auto b = drawBtn(kEmptyHead, item(kEmptyHead))) b->clickHandler = [self] {
        if (auto w = self.lock()) w->selectHero();
    };
    if (auto hint = drawUI(kChooseHint, item(kChooseHint))) {
        // The hint must not take the tap meant for the button beneath it.
        hint->setTouchable(false);
        Misc::tweenSelect(hint);
    }
}

// The fields are made empty here and filled later by showStats and showAddText, so the panel is
// visible before the hero's data is ready.
void HeroEquip::drawStats() {
    drawUI(kPanel, item(kPanel));
    for (size_t row = 0; row < kLabels.size(); ++row) {
        auto label = drawUI(kLabels[row], item(kLabels[row]));
        const float y = label ? label->y() : 0;
        stats_[row] = Misc::creatText(container, "", kValueX, y, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, kValueW, kRowH);
        if (stats_[row]) stats_[row]->setVAlign(engine::VAlign::Center);
    }
    for (size_t i = 0; i < kBonusRows.size(); ++i) {
        // Each bonus takes its height from the value it belongs to: bonus 2, the armor, stands on
        // row 4. Level and leadership, rows 0 and 2, have none.
        const auto& value = stats_[static_cast<size_t>(kBonusRows[i])];
        bonus_[i] = Misc::creatText(container, "", kBonusX, value ? value->y() : 0, R::FONT_SIZE_20, R::FONT_COLOR_GREEN,
                                    kBonusW, kRowH);
        if (bonus_[i]) bonus_[i]->setVAlign(engine::VAlign::Center);
    }
}

// The order matters: the slots and their icon layer must exist before the plan is drawn, and the
// plan must be final before the bonus is summed from it.
void HeroEquip::initWindow() {
    hero = rosterHero(UserData::selectUpgradeHeroId);
    checkEquipNum();
    drawSlots();
    // The bag's pick goes into the slot it was made for, on every build.
    const int slot = getEqupCode(UserData::currentSelectEquipType) - 1;
    // A type without a position gives a negative index and changes nothing. Position 3 becomes
    // index 2, and with no pick held that slot of the plan is emptied.
    if (slot >= 0) equipCodeArr[static_cast<size_t>(slot)] = selectEquipCode.value_or("");
    if (hero) {
        drawHero();
        showStats();
        // Only a change of hero reloads the plan from what is worn. For the same hero the plan
        // stays, so pieces picked in earlier visits to the bag are not lost.
        if (heroId != UserData::selectUpgradeHeroId) equipCodeArr = getHeroEquipCode(*hero);
        heroId = UserData::selectUpgradeHeroId;
        dressAll();
        equipBuff = setHeroEquipBuff(*hero, equipCodeArr);
        showAddText();
    } else if (UserData::selectUpgradeHeroId > 0) {
        // An id that names no roster hero is no hero: the frame still leads to the picker.
        drawEmptyHead();
    }
    loaded_ = true;
    std::weak_ptr<HeroEquip> self = weakSelf();
    // Choosing a hero, putting on and taking off wait for the task list, since their handlers
    // return while isCanClick is false. Quick dress tests the latch instead.
    TaskData::getTaskDatas([self] {
        if (auto w = self.lock()) w->isCanClick = true;
    });
}

void HeroEquip::checkEquipNum() {
    // The flags must stand in the order of SLOT_ORDER, and drawSlots lists them the same way; a
    // swap would put an availability text under the wrong slot.
    std::array<bool*, 6> flags = {&haveWeapon, &haveShield, &haveTreasure, &haveCap, &haveClothes, &haveShoes};
    for (size_t i = 0; i < flags.size(); ++i) *flags[i] = isHaveEquip(EquipType::SLOT_ORDER[i]);
}

void HeroEquip::drawSlots() {
    const std::array<bool, 6> owned = {haveWeapon, haveShield, haveTreasure, haveCap, haveClothes, haveShoes};
    for (size_t i = 0; i < frames_.size(); ++i) {
        const float x = kSlotX + kSlotDx * static_cast<float>(i);
        auto frame = creatImage(RoleInfoEquip::kFrames[i], R::ATLAS_UI_1);
        // A frame without a picture stays null in frames_. The status text then uses the square's
        // side for its height and the slot step for its width.
        if (!frame) continue;
        frame->setPosition(x, headBgY);
        container->addChild(frame);
        frames_[i] = frame;
    }
    // Icons sit over the frames.
    iconLayer_ = engine::Sprite::create();
    iconLayer_->setTouchable(false);
    container->addChild(iconLayer_);
    if (hero) {
        for (size_t i = 0; i < frames_.size(); ++i) {
            std::string text = owned[i] ? "可装备" : "无装备";
            // The first slot is the weapon's, which a doctor may not use, so this text replaces
            // the other two whatever the bag holds.
            if (i == 0 && isDoctor(*hero)) text = "不可装备";
            const float x = kSlotX + kSlotDx * static_cast<float>(i);
            const auto& frame = frames_[i];
            const float below = headBgY + (frame ? frame->height() : RoleInfoEquip::kSquareSide) + kStatusGap;
            slotTexts_[i] = Misc::creatText(container, text, x, below, kStatusSize,
                                            owned[i] ? R::FONT_COLOR_GREEN : R::FONT_COLOR_YELLOW,
                                            frame ? frame->width() : kSlotDx, kStatusH, "center");
            if (slotTexts_[i]) slotTexts_[i]->setAutoScale(false);
        }
    }
    std::weak_ptr<HeroEquip> self = weakSelf();
    // The spots are made without a hero too, so that a tap can answer with the request to choose
    // one. The first is named weaponBtn1 and the second weaponBtn5.
    for (size_t i = 0; i < frames_.size(); ++i)
        EquipSelectBtn::create(std::string(kSlotSpot) + std::string(kSlotSpotNumber[i]), shared_from_this(),
                               [self](const std::string& name) {
                                   if (auto w = self.lock()) w->weaponClick(name);
                               },
                               static_cast<int>(kSlotX + kSlotDx * static_cast<float>(i)), static_cast<int>(headBgY),
                               kHotSpot, kHotSpot);
}

void HeroEquip::drawHero() {
    const Hero& h = *hero;
    auto picture = creatImage(h.code, R::ATLAS_CHARACTER_BIG);
    // Big portraits are spread over two atlases, and the second is tried when the first gives no
    // picture or one without width.
    if (!picture || picture->width() <= 0) picture = creatImage(h.code, R::ATLAS_CHARACTER_BIG2);
    if (picture) {
        // The hot spot below answers to the hero's code, not the picture.
        picture->setName("");
        picture->setTouchable(false);
    }
    auto box = ParticleBox::create(picture, h.level_type, ParticleBox::TYPE_BIG);
    box->setTouchable(false);
    // The box's content may not begin at its own origin, so the bounds' offset is taken out. In an
    // area 200 wide, bounds from -10 with width 120 give 40 + 10 = 50, which puts the visible edge
    // at 40.
    const auto bounds = box->getBounds(box.get());
    box->setPosition(kHeroX + (kHeroW - bounds.width) / 2 - bounds.x, kHeroY + (kHeroH - bounds.height) / 2 - bounds.y);
    container->addChild(box);
    std::weak_ptr<HeroEquip> self = weakSelf();
    EquipSelectBtn::create(h.code, shared_from_this(),
                           [self](const std::string&) {
                               if (auto w = self.lock()) w->selectHero();
                           },
                           static_cast<int>(kHeroX), static_cast<int>(kHeroY), static_cast<int>(kHeroW),
                           static_cast<int>(kHeroH));
}

void HeroEquip::showStats() {
    if (!hero) return;
    const Hero& h = *hero;
    const double ownHeal = h.equipBuff ? h.equipBuff->healthRecovery : 0;
    const double buffHeal = h.buff ? h.buff->buff_healthRecovery : 0;
    // The two parts are rounded down separately. With health 250 and rates of 0.03 and 0.05 the
    // parts are 7 and 12, so the figure is 19, although the unrounded sum is 20.
    const int heal = static_cast<int>(std::floor(h.health * buffHeal)) + static_cast<int>(std::floor(h.health * ownHeal));
    // The values must keep the order of kLabels, because each is written to the row with the same
    // index.
    const std::array<std::string, 7> values = {std::to_string(h.level),
                                               std::to_string(h.health),
                                               std::to_string(h.leadership),
                                               std::to_string(h.damage),
                                               std::to_string(Misc::reckonHeroArmor(h.base_armor, h.damage)) + "%",
                                               std::to_string(h.num_shots),
                                               std::to_string(heal)};
    for (size_t i = 0; i < values.size(); ++i) setText(stats_[i], values[i]);
}

void HeroEquip::showAddText() {
    // Only bonuses above zero are written below, so figures of the previous set would remain
    // without this.
    clearAddText();
    if (!hero) return;
    const Hero& h = *hero;
    const auto& b = equipBuff;
    if (b.health > 0) setText(bonus_[0], "+" + std::to_string(b.health));
    if (b.damage > 0) setText(bonus_[1], "+" + std::to_string(b.damage));
    if (b.armor > 0) setText(bonus_[2], "+" + std::to_string(Misc::reckonHeroArmor(b.armor, h.damage)) + "%");
    if (b.num_shots > 0) setText(bonus_[3], "+" + std::to_string(b.num_shots));
    if (b.healthRecovery > 0)
        setText(bonus_[4], "+" + std::to_string(static_cast<int>(std::floor(h.health * b.healthRecovery))));
}

void HeroEquip::clearAddText() {
    for (const auto& field : bonus_) setText(field, "");
}

// ---------------------------------------------------------------- slot icons

void HeroEquip::dress(int slot, const std::string& code) {
    // An empty code returns before the old icon is removed, so this call does not clear a slot.
    // Use removeDress for that.
    if (slot < 0 || slot > 5 || code.empty()) return;
    removeDress(slot);
    auto picture = Misc::getImage(code, R::ATLAS_EQUIP);
    if (!picture || picture->width() <= 0 || !iconLayer_) return;
    const float side = RoleInfoEquip::kSquareSide;
    // Pictures are only made smaller: one twice as wide as the square is scaled by 0.5, and a
    // narrower one keeps its size.
    if (picture->width() > side) picture->setScale(side / picture->width());
    const float x = kSlotX + kSlotDx * static_cast<float>(slot);
    picture->setPosition(x + RoleInfoEquip::kSquareInset + (side - picture->width()) / 2,
                         headBgY + RoleInfoEquip::kSquareInset + (side - picture->height()) / 2);
    picture->setTouchable(false);
    iconLayer_->addChild(picture);
    icons_[static_cast<size_t>(slot)] = picture;
}

void HeroEquip::removeDress(int slot) {
    if (slot < 0 || slot > 5) return;
    auto& picture = icons_[static_cast<size_t>(slot)];
    if (picture) picture->removeFromParent(true);
    // The slot forgets its picture, so removing it a second time does nothing.
    picture.reset();
}

void HeroEquip::dressAll() {
    for (int slot = 0; slot < 6; ++slot) dress(slot, equipCodeArr[static_cast<size_t>(slot)]);
}

// Clears the pictures only; the plan in equipCodeArr is left for the caller to empty.
void HeroEquip::dropAllEquip() {
    for (int slot = 0; slot < 6; ++slot) removeDress(slot);
}

// ---------------------------------------------------------------- actions

void HeroEquip::selectHero() {
    if (!isCanClick) return;
    // The pick was made for the present hero and must not land in a slot of the next one. The line
    // below likewise drops the unsent plan in favour of what is worn.
    selectEquipCode.reset();
    if (heroId != -1 && hero) equipCodeArr = getHeroEquipCode(*hero);
    SelectUpgradeHero::whichWindow = SelectUpgradeHero::kForEquip;
    go(R::WINDOW_STATUS_SELECTUPGRADEHERO);
}

void HeroEquip::weaponClick(const std::string& spotName) {
    if (UserData::selectUpgradeHeroId <= 0 || !hero) {
        Misc::showHint(Misc::lang("please_select_hero"));
        return;
    }
    // The touch position decides the slot when there is one. Otherwise the spot's name is matched
    // by its place in the list, so weaponBtn4 at index 2 means slot 2.
    int slot = -1;
    if (const auto& touch = MainData::touch)
        slot = slotAt(touch->globalX);
    else
        for (size_t i = 0; i < kSlotSpotNumber.size(); ++i)
            if (spotName == std::string(kSlotSpot) + std::string(kSlotSpotNumber[i])) slot = static_cast<int>(i);
    if (slot < 0) return;
    const int type = getEqupType(slot + 1);
    // initWindow finds the slot for the bag's pick from this type when the window is built again.
    UserData::currentSelectEquipType = type;
    if (type == EquipType::WEAPON && isDoctor(*hero)) {
        Misc::showHint(Misc::lang("doctor_limit_equip"));
        return;
    }
    if (!isHaveEquip(type)) {
        Misc::showHint(Misc::lang(Misc::dressCue(type)));
        return;
    }
    // Marks the way to the bag as a slot choice, so that removeThis keeps the hero and the plan.
    // The pick starts as the piece worn in that slot.
    UserData::selectEquip = -1;
    selectEquipCode = getHeroEquipCode(*hero)[static_cast<size_t>(slot)];
    go(R::WINDOW_STATUS_EQUIPBAG);
}

bool HeroEquip::requestUnderWay() {
    // The request layer frees the latch on a refusal without calling back: that request is over.
    if (isDress && !MainData::isTimeDelayed) isDress = false;
    return isDress;
}

void HeroEquip::dressEquip() {
    if (!isCanClick) return;
    if (!hero) {
        Misc::showHint(Misc::lang("please_select_hero"));
        return;
    }
    // A plan equal to the worn set has nothing to send.
    if (equipCodeArr == getHeroEquipCode(*hero)) {
        Misc::showHint(Misc::lang("not_equip_select"));
        return;
    }
    if (requestUnderWay()) return;
    dressOrUnsnatch = true;
    heroDressEquip();
}

void HeroEquip::dressQuick() {
    if (MainData::isTimeDelayed) return;
    if (!hero) {
        Misc::showHint(Misc::lang("please_select_hero"));
        return;
    }
    // Called for its side effect: a mark left by a refused request can be recognised only while
    // the latch is free, so this must come before the latch is taken.
    requestUnderWay();
    MainData::isTimeDelayed = true;
    const auto codes = quickDressCodes(*hero);
    // The latch is already held here, so both early exits have to free it themselves.
    if (std::all_of(codes.begin(), codes.end(), [](const auto& c) { return c.empty(); })) {
        Misc::showHint(Misc::lang("not_enough_equip"));
        MainData::isTimeDelayed = false;
        return;
    }
    if (codes == getHeroEquipCode(*hero)) {
        Misc::showHint(Misc::lang("dress_strong_equip"));
        MainData::isTimeDelayed = false;
        return;
    }
    dressOrUnsnatch = true;
    equipCodeArr = codes;
    for (int slot = 0; slot < 6; ++slot) {
        // Needed for slots that the new plan leaves empty, because dress ignores an empty code and
        // would leave the old icon.
        removeDress(slot);
        dress(slot, equipCodeArr[static_cast<size_t>(slot)]);
    }
    heroDressEquip();
}

void HeroEquip::unsnatchEquip() {
    if (!isCanClick) return;
    if (!hero) {
        Misc::showHint(Misc::lang("please_select_hero"));
        return;
    }
    if (std::all_of(equipCodeArr.begin(), equipCodeArr.end(), [](const auto& c) { return c.empty(); })) {
        equipCodeArr.fill("");
        Misc::showHint(Misc::lang("not_equip_dress"));
        return;
    }
    if (requestUnderWay()) return;
    dropAllEquip();
    clearAddText();
    equipCodeArr.fill("");
    // A request is needed only when the hero really wears something. Pieces that were merely
    // planned have already gone from the screen, and the rest is settled locally.
    if (Misc::heroHaveEquip(*hero)) {
        dressOrUnsnatch = false;
        heroDressEquip();
        return;
    }
    clearHeroEquip(*hero);
    Misc::setHeroEquipArr(*hero);
}

void HeroEquip::heroDressEquip() {
    if (isDress || !hero) {
        // Quick dress took the latch for this send.
        if (!isDress) MainData::isTimeDelayed = false;
        return;
    }
    isDress = true;
    MainData::isTimeDelayed = true;
    std::string ids;
    // Empty slots keep their place between the commas: pieces a and b in slots 0 and 2 give
    // "a,,b,,,".
    for (size_t i = 0; i < equipCodeArr.size(); ++i) ids += (i ? "," : "") + equipCodeArr[i];
    std::weak_ptr<HeroEquip> self = weakSelf();
    // The answer works on this hero and on a copy of the codes, so a new choice or plan made
    // during the wait does not alter what is recorded.
    auto saved = hero;
    const auto codes = equipCodeArr;
    const bool putOn = dressOrUnsnatch;
    // Only a slot that takes a piece it did not wear puts equipment on, as the server counts it: a
    // plan that only leaves pieces out is a taking off.
    const auto worn = getHeroEquipCode(*saved);
    // With a and b worn, a plan of a alone leaves this false, while a plan of a and c makes it
    // true.
    bool newPiece = false;
    for (size_t i = 0; i < codes.size(); ++i) newPiece = newPiece || (!codes[i].empty() && codes[i] != worn[i]);
    DataBridge::heroEquip(engine::Json{{"hero", std::to_string(saved->id)}}, engine::Json{{"ids", ids}},
                          [self, saved, codes, putOn, newPiece](const URLRequestOperation&) {
                              // The server holds the new set now, whether or not the window is still open.
                              Misc::changeEquipNum(std::vector<std::string>(codes.begin(), codes.end()), *saved);
                              // Comes after the count change, which is given the hero with the old
                              // set still on.
                              setHeroEquip(*saved, codes);
                              if (putOn && newPiece) TaskCheck::newbieEquip();
                              // Freed before the window is looked up, so the latch does not stay
                              // held when the window has closed during the request.
                              MainData::isTimeDelayed = false;
                              auto w = self.lock();
                              if (!w || w->isReleased()) return;
                              if (putOn) {
                                  w->equipBuff = setHeroEquipBuff(*saved, codes);
                                  w->showAddText();
                                  Misc::showHint(Misc::lang("dress_success"));
                              } else {
                                  w->equipBuff = EquipBuffModel{};
                                  w->clearAddText();
                                  Misc::showHint(Misc::lang("drop_success"));
                              }
                              // Read again after the hero was dressed, so the main figures are
                              // those of the new set.
                              w->showStats();
                              w->isCanClick = true;
                              w->isDress = false;
                          });
}

// ---------------------------------------------------------------- leaving

void HeroEquip::removeThis() {
    // The state already names the next window here, and it decides how much of the choice is kept.
    const int next = MainData::wStatus();
    auto& feed = SelectSwallowCaptiveScroll::selectSwallowPrisonerArr;
    // Leaving without a slot tap, other than to the hero picker, drops the plan together with the
    // hero. Opening the bag by its own tab therefore clears both.
    if (next != R::WINDOW_STATUS_SELECTUPGRADEHERO && UserData::selectEquip == 0) {
        equipCodeArr.fill("");
        selectEquipCode.reset();
        UserData::selectUpgradeHeroId = 0;
        feed.clear();
    }
    // After a slot tap the way to the bag skips both blocks and keeps everything. On the way to
    // the hero picker only this block runs: heroId becomes -1, so the next hero found by
    // initWindow has its worn set loaded.
    if (next != R::WINDOW_STATUS_EQUIPBAG) {
        UserData::selectUpgradeHeroId = 0;
        heroId = -1;
        selectEquipCode.reset();
        UserData::selectEquip = 0;
        feed.clear();
    }
}

/*
 * Runs the window where a stove is set up: the player picks an elixir, a count and the slaves,
 * then starts it. onAddedToStage draws the fixed parts and holds build back until the warehouse is
 * loaded, because the possible counts come from its stock. The chosen elixir and furnace kind live
 * in static FurnaceData, slaveArr holds the picked relation ids, and isClick turns elixir and seat
 * taps off while the picker is open. start checks the choices and sends them; created then books
 * the cost into the local data.
 */
#include "ui/screens/homescreen/furnaces/FurnaceCreate.h"

#include <algorithm>

#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "dataclass/MaterialElixirModel.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/button/EquipSelectBtn.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"
#include "ui/screens/homescreen/furnaces/FurnaceListItem.h"
#include "ui/screens/homescreen/furnaces/FurnaceSelectSlaveScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/PressButton.h"
#include "ui/task/TaskCheck.h"
#include "utils/StringUtil.h"

namespace {

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_FURNACECREATE, name); }

// Frees the latch that start takes. While it is held start returns at once, so each refusal and
// each reply handled here ends with this call.
void release() { MainData::isTimeDelayed = false; }

struct Figure {
    std::string_view pose;
    float x, y;
    bool mirrored;
    bool back;  // behind the furnace page
};
// Matches FurnaceBase::kPlaces index for index in pose, mirroring and layer. The positions agree
// too, except that the fifth figure stands at 116, 436 here and at 119, 430 there.
constexpr std::array<Figure, 6> kFigures = {{
    {R::UI_SLAVE_POSE_FRONT, 449, 345, false, true},
    {R::UI_SLAVE_POSE_SIDE, 517, 430, false, false},
    {R::UI_SLAVE_POSE_BACK, 360, 503, false, false},
    {R::UI_SLAVE_POSE_BACK, 286, 503, true, false},
    {R::UI_SLAVE_POSE_SIDE, 116, 436, true, false},
    {R::UI_SLAVE_POSE_FRONT, 168, 346, true, true},
}};

struct ElixirBox {
    std::string_view picture, atlas;
};
// Indexed by the button number, which also picks the code from FurnaceData::elixirArr, so the two
// orders must agree.
constexpr std::array<ElixirBox, 6> kBoxes = {{
    {R::MONSTER_PEENTO3, R::ATLAS_HERO},
    {R::UI_GREEN_ELIXIR, R::ATLAS_EQUIP},
    {R::UI_BLUE_ELIXIR, R::ATLAS_EQUIP},
    {R::UI_PURPLE_ELIXIR, R::ATLAS_EQUIP},
    {R::UI_ORANGE_ELIXIR, R::ATLAS_EQUIP},
    {R::UI_GOLDEN_ELIXIR, R::ATLAS_EQUIP},
}};

constexpr int kSeatWidth = 100, kSeatHeight = 50;
// On the count row plus covers x 130 to 190, the field 200 to 333 and minus 343 to 403, leaving 10
// between neighbours.
constexpr int kPlusX = 130, kMinusX = 343, kCountY = 869, kCountSpot = 60;
// The count field between the two hot spots.
constexpr float kFieldX = 200, kFieldWidth = 133;
constexpr float kInfoX = 120, kInfoY = 330, kInfoWidth = 400, kInfoPad = 20;

// A warehouse that is not loaded and a material without an entry both count as 0.
int warehouseCount(const std::string& code) {
    const auto& w = UserData::userWarehouseDatas;
    const int* n = w ? w->count(code) : nullptr;
    return n ? *n : 0;
}

// Also false while the stove list is not loaded.
bool haveStoveOf(const std::string& furnace) {
    if (!UserData::myStoveData) return false;
    return std::any_of(UserData::myStoveData->begin(), UserData::myStoveData->end(),
                       [&](const auto& s) { return s && s->furnace == furnace; });
}

// Searches by the row's own id, the number slaveArr holds. The row's slave_id, which the request
// carries, is a different field.
std::shared_ptr<SlaveModel> relationById(int id) {
    if (!UserData::societySlaveData) return nullptr;
    for (const auto& row : *UserData::societySlaveData)
        if (row && row->id == id) return row;
    return nullptr;
}

// Sized to the hot spot it marks, whatever the picture's own size.
void fit(const std::shared_ptr<engine::Image>& picture, float width, float height) {
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    picture->setWidth(width);
    picture->setHeight(height);
}

}  // namespace

FurnaceCreate::FurnaceCreate() : glow_(std::make_shared<engine::GlowFilter>(0xFFFF00, 5.0f, 5.0f)) {
    // Only the container's own removal empties the picks; the same event with another target
    // leaves them. The listener holds a bare this, so the destructor has to remove it.
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) slaveArr.clear();
    });
}

FurnaceCreate::~FurnaceCreate() { container->removeEventListener(removedListener_); }

void FurnaceCreate::onAddedToStage() {
    setY();
    slaveArr.clear();
    // A latch still held from earlier would make start ignore its button.
    release();
    Misc::hideHomeBtn(container);
    drawUI(R::UI_FURNACE_BG, item(R::UI_FURNACE_BG));
    drawUI(R::PAGE_FURNACEMY, item(R::PAGE_FURNACEMY));
    if (auto tab = drawBtn(R::PAGE_FURNACEFRIEND, item(R::PAGE_FURNACEFRIEND)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_FURNACEFRIEND); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { MainData::setWStatus(R::STATE_FURNACEMY); };
    // These seats are only pictures. The hot spots that answer a tap are created in build from the
    // same places and the same size.
    for (const auto& place : FurnaceBase::kPlaces) {
        auto seat = Misc::getImage(R::UI_ELIXIR_SLAVE_BG, R::ATLAS_UI_1);
        seat->setPosition(place.seatX, place.seatY);
        fit(seat, kSeatWidth, kSeatHeight);
        container->addChild(seat);
    }
    // The order of adding is the depth: figures behind, the furnace slider, figures in front.
    backFigures_ = engine::Sprite::create();
    sliderLayer_ = engine::Sprite::create();
    frontFigures_ = engine::Sprite::create();
    container->addChild(backFigures_);
    container->addChild(sliderLayer_);
    container->addChild(frontFigures_);

    // Gathers the start button and the count row, so that seatTap and pickerClosed can hide and
    // show them with one flag.
    lower_ = engine::Sprite::create();
    container->addChild(lower_);
    std::weak_ptr<FurnaceCreate> self = std::static_pointer_cast<FurnaceCreate>(shared_from_this());
    auto startBtn = Misc::drawBtn(R::UI_START_REFINE, item(R::UI_START_REFINE));
    startBtn->clickHandler = [self] {
        if (auto w = self.lock()) w->start();
    };
    // The button's container goes into lower_ to be hidden with it, so the button is entered among
    // the window's children separately.
    childrens.put(startBtn->name, startBtn);
    lower_->addChild(startBtn->container);
    const auto picture = [this](std::string_view name, float x, float width) {
        const auto at = item(name);
        auto p = Misc::getImage(name, at && !at->assets.empty() ? std::string_view(at->assets) : R::ATLAS_UI_1);
        // The layout's position wins and the arguments are the fallback, while the size is set
        // from the arguments either way. The signs, the count text and the hot spots use the
        // constants directly.
        p->setPosition(at ? static_cast<float>(at->x) : x, at ? static_cast<float>(at->y) : static_cast<float>(kCountY));
        fit(p, width, kCountSpot);
        lower_->addChild(p);
    };
    picture(R::UI_BG_PUTARENA_PLUS, kPlusX, kCountSpot);
    picture(R::UI_BG_PUTARENA_MRDATA, kFieldX, kFieldWidth);
    picture(R::UI_BG_PUTARENA_MINUS, kMinusX, kCountSpot);
    for (const auto& [sign, x] : {std::pair{"+", kPlusX}, std::pair{"-", kMinusX}})
        Misc::creatText(lower_, sign, static_cast<float>(x), static_cast<float>(kCountY), 40, 0xFFFFFF,
                        static_cast<float>(kCountSpot), static_cast<float>(kCountSpot), "center");
    Misc::creatText(lower_, "数量:", 40, kCountY + 14, R::FONT_SIZE_25, 0xFFD21F, 90, 32);
    if (const auto arrows = item(R::UI_BG_SLIDINGSCREEN)) {
        auto left = Misc::getImage(R::UI_BG_SLIDINGSCREEN, R::ATLAS_UI_1);
        // Flipped about its left edge and, unlike the figures, not moved back, so this arrow
        // reaches leftward from arrows->x. The right one starts dx further on.
        left->setScaleX(-1);
        left->setPosition(static_cast<float>(arrows->x), static_cast<float>(arrows->y));
        container->addChild(left);
        auto right = Misc::getImage(R::UI_BG_SLIDINGSCREEN, R::ATLAS_UI_1);
        right->setPosition(static_cast<float>(arrows->x + arrows->dx), static_cast<float>(arrows->y));
        container->addChild(right);
    }
    // build divides the stock into elixirs, so it waits for the warehouse. The callback may come
    // after the window has gone or been released, and then nothing is built.
    if (!PrisonerData::isLoaderUserWarehouse || !UserData::userWarehouseDatas) {
        PrisonerData::userWarehouseData([self] {
            if (auto w = self.lock(); w && !w->isReleased()) w->build();
        });
        return;
    }
    build();
}

void FurnaceCreate::build() {
    // A second run would add another set of buttons, hot spots and texts.
    if (loaded_) return;
    loaded_ = true;
    FurnaceData::getMaterialElixir();
    FurnaceData::initElixir();
    FurnaceData::initFurnaceCode();
    FurnaceData::getFurnace();
    // Opens on index 0. Type, index and recipe are set together, as in elixirChoice: the index
    // selects the possible count and the recipe gives the price.
    FurnaceData::elixirType = "peento3";
    FurnaceData::elixirIndex = 0;
    crtMaterialElixirModel = FurnaceData::getRecipe(FurnaceData::elixirType);
    FurnaceData::crtMaterial = crtMaterialElixirModel;

    for (int i = 0; i < kElixirs; ++i) {
        const auto code = i < static_cast<int>(FurnaceData::elixirArr.size()) ? FurnaceData::elixirArr[static_cast<size_t>(i)] : "";
        const auto recipe = FurnaceData::getRecipe(code);
        // Whole elixirs the stock allows: 25 pieces at 10 each give 2. No recipe, or a need of 0,
        // gives 0 and keeps the division from a zero divisor.
        elixirCountArr[static_cast<size_t>(i)] =
            recipe && recipe->material_count > 0 ? warehouseCount(recipe->material_code) / recipe->material_count : 0;
    }
    elixirNumText = Misc::creatText(lower_, "0", kFieldX, static_cast<float>(kCountY), R::FONT_SIZE_25, 0xFFFFFF,
                                    kFieldWidth, static_cast<float>(kCountSpot), "center");
    // The window keeps the buttons made below, so their handlers hold it weakly; a strong pointer
    // would form a cycle that keeps both alive.
    std::weak_ptr<FurnaceCreate> self = std::static_pointer_cast<FurnaceCreate>(shared_from_this());
    const auto count = [self](const std::string& spot) {
        if (auto w = self.lock()) w->countChange(spot == "plus");
    };
    EquipSelectBtn::create("plus", shared_from_this(), count, kPlusX, kCountY, kCountSpot, kCountSpot);
    EquipSelectBtn::create("minus", shared_from_this(), count, kMinusX, kCountY, kCountSpot, kCountSpot);

    // Centres the row, counting each box as 92 wide. Six boxes with gaps of 10 would take 552 + 50
    // = 602, and half of the remaining width goes before the first. The step in the loop uses the
    // real background width when there is one.
    float x = (static_cast<float>(R::SCREEN_WIDTH) - kElixirs * 92 - (kElixirs - 1) * kElixirGap) / 2;
    for (int i = 0; i < kElixirs; ++i) {
        auto button = std::make_shared<PressButton>(Misc::getImage(R::UI_BG_PAGE_EMPTYHEAD, R::ATLAS_UI_2),
                                                    Misc::getImage(kBoxes[static_cast<size_t>(i)].picture,
                                                                   kBoxes[static_cast<size_t>(i)].atlas),
                                                    "elixir" + std::to_string(i), elixirCountArr[static_cast<size_t>(i)]);
        button->container->setPosition(x, kElixirY);
        button->mouseUp = [self, i](const std::string&) {
            if (auto w = self.lock()) w->elixirChoice(i);
        };
        button->longPress = [self, i](const std::string&) {
            if (auto w = self.lock()) w->elixirInfo(i);
        };
        boxes_[static_cast<size_t>(i)] = button;
        addChild(button);
        x += (button->background() ? button->background()->width() : 92) + kElixirGap;
    }
    setGlow(0);

    slider_ = std::make_shared<FurnaceListItem>(self);
    sliderLayer_->addChild(slider_->container);
    childrens.put(slider_->name, slider_);

    drawSeats();
    // All seats call the same seatTap. Which one was tapped does not matter, because slaves take
    // the places in the order of slaveArr.
    for (size_t k = 0; k < FurnaceBase::kPlaces.size(); ++k) {
        const auto& place = FurnaceBase::kPlaces[k];
        EquipSelectBtn::create(
            "selectBg" + std::to_string(k), shared_from_this(),
            [self](const std::string&) {
                if (auto w = self.lock()) w->seatTap();
            },
            static_cast<int>(place.seatX), static_cast<int>(place.seatY), kSeatWidth, kSeatHeight);
    }
    // Added after the seats, boxes and slider, so the picker is drawn above them.
    pickerLayer_ = engine::Sprite::create();
    container->addChild(pickerLayer_);
    // Comes after the count text and the slider exist, since it writes to both.
    defaultNum();
}

// Rebuilds both figure layers from slaveArr: the first pick takes the first place, and picks
// beyond the sixth get no figure. Clearing first keeps repeated calls from piling figures up.
void FurnaceCreate::drawSeats() {
    backFigures_->removeChildren(0, -1, true);
    frontFigures_->removeChildren(0, -1, true);
    const size_t n = std::min(slaveArr.size(), kFigures.size());
    for (size_t k = 0; k < n; ++k) {
        const Figure& f = kFigures[k];
        auto figure = Misc::getImage(f.pose, R::ATLAS_UI_1);
        figure->setTouchable(false);
        figure->setPosition(f.x, f.y);
        if (f.mirrored) {
            figure->setScaleX(-1);
            figure->setX(f.x + figure->width());
        }
        (f.back ? backFigures_ : frontFigures_)->addChild(figure);
    }
}

int FurnaceCreate::figureCount() const {
    return static_cast<int>((backFigures_ ? backFigures_->numChildren() : 0) + (frontFigures_ ? frontFigures_->numChildren() : 0));
}

// Moves the one shared glow to the given box and clears it from the others. prevIndex lets
// elixirChoice recognise a tap on the elixir already chosen.
void FurnaceCreate::setGlow(int index) {
    prevIndex = index;
    for (int i = 0; i < kElixirs; ++i) {
        const auto& box = boxes_[static_cast<size_t>(i)];
        if (box && box->background()) box->background()->setFilter(i == index ? glow_ : nullptr);
    }
}

// ---- count

void FurnaceCreate::defaultNum() {
    // Sets the count to all that the stock allows. The kind's maximum is not applied here but in
    // start: with stock for 40 and a maximum of 30, the field shows 40 and start refuses it.
    const int index = std::clamp(FurnaceData::elixirIndex, 0, kElixirs - 1);
    elixirNum = elixirCountArr[static_cast<size_t>(index)];
    if (elixirNumText) elixirNumText->setText(std::to_string(elixirNum));
    gold = crtMaterialElixirModel ? elixirNum * crtMaterialElixirModel->gold : 0;
    if (slider_) slider_->changeElixirInfoText(elixirNum, gold);
}

void FurnaceCreate::countChange(bool plus) {
    if (plus) {
        // Two ceilings, material first. With material for 12 and a maximum of 10, the step from 10
        // to 11 passes the first test and is refused by the second. An unknown kind has a maximum
        // of 0, so no step up succeeds.
        const int limit = elixirCountArr[static_cast<size_t>(std::clamp(FurnaceData::elixirIndex, 0, kElixirs - 1))];
        const auto kind = FurnaceData::getKind(FurnaceData::furnaceType);
        const int most = kind ? kind->elixir_max : 0;
        if (elixirNum + 1 > limit) return Misc::showHint(std::string(kNotEnoughMaterial));
        if (elixirNum + 1 > most) return Misc::showHint("不能超过" + std::to_string(most) + "个丹药");
        ++elixirNum;
    } else {
        if (elixirNum <= 0) return;
        --elixirNum;
    }
    if (elixirNumText) elixirNumText->setText(std::to_string(elixirNum));
    // The price of the whole batch: 8 elixirs at 150 gold make 1200. start compares this total
    // with the player's gold and created deducts it.
    gold = crtMaterialElixirModel ? elixirNum * crtMaterialElixirModel->gold : 0;
    if (slider_) slider_->changeElixirInfoText(elixirNum, gold);
}

// ---- elixirs

void FurnaceCreate::elixirChoice(int index) {
    // Hides the box a long press opened, even when the tap itself is then ignored.
    if (info_) info_->setVisible(false);
    if (!isClick || index < 0 || index >= kElixirs) return;
    // Tapping the elixir already chosen leaves the count at 0; a different one gets its full
    // possible count from defaultNum.
    elixirNum = 0;
    if (elixirNumText) elixirNumText->setText("0");
    if (index == prevIndex) return;
    FurnaceData::elixirType =
        index < static_cast<int>(FurnaceData::elixirArr.size()) ? FurnaceData::elixirArr[static_cast<size_t>(index)] : "";
    FurnaceData::elixirIndex = index;
    crtMaterialElixirModel = FurnaceData::getRecipe(FurnaceData::elixirType);
    FurnaceData::crtMaterial = crtMaterialElixirModel;
    // Needs the new index and recipe in place, because it reads the count by the one and the price
    // from the other.
    defaultNum();
    setGlow(index);
    if (slider_) slider_->initElixirInfoText();
}

void FurnaceCreate::elixirInfo(int index) {
    if (index < 0 || index >= kElixirs) return;
    const auto code =
        index < static_cast<int>(FurnaceData::elixirArr.size()) ? FurnaceData::elixirArr[static_cast<size_t>(index)] : "";
    const auto recipe = FurnaceData::getRecipe(code);
    // The box is built on the first long press and then reused, each further long press flipping
    // its visibility. The texts are filled in both cases, so they belong to the elixir pressed
    // last.
    if (!info_) {
        info_ = engine::Sprite::create();
        info_->setTouchable(false);
        auto bg = Misc::getImage(R::UI_BG_BLACKDANLU, R::ATLAS_UI_1);
        info_->addChild(bg);
        const float inner = kInfoWidth - 2 * kInfoPad;
        infoName_ = Misc::creatText(info_, "", kInfoPad, kInfoPad, R::FONT_SIZE_25, 0xFFD21F, inner, 34, "center");
        infoNeed_ = Misc::creatText(info_, "", kInfoPad, kInfoPad + 60, R::FONT_SIZE_20, 0xFFFFFF, inner, 90);
        infoUse_ = Misc::creatText(info_, "", kInfoPad, kInfoPad + 160, R::FONT_SIZE_20, 0xFFFFFF, inner, 90);
        info_->setPosition(kInfoX, kInfoY);
        container->addChild(info_);
    } else {
        info_->setVisible(!info_->visible());
        // Brings the box back to the top, as pickerClosed adds a fresh layer above it.
        container->setChildIndex(info_.get(), static_cast<int>(container->numChildren()) - 1);
    }
    const std::string elixir = Misc::getElixirCname(code);
    infoName_->setText(elixir);
    std::string need = Misc::lang("elixir_need_material");
    // Each placeholder is replaced at its first occurrence only. Without a recipe the count reads
    // 0 and the material stays blank.
    need = StringUtil::replaceFirst(need, "{elixir}", elixir);
    need = StringUtil::replaceFirst(need, "{count}", std::to_string(recipe ? recipe->material_count : 0));
    need = StringUtil::replaceFirst(need, "{material}", recipe ? Misc::getStoveMaterialName(recipe->material_code) : "");
    infoNeed_->setText(need);
    // A level type of 0 gets the fixed hero upgrade text, as does a missing recipe; other values
    // are named by quality in the evolution text.
    infoUse_->setText(!recipe || recipe->level_type == 0
                          ? std::string("是英雄升级的物品")
                          : StringUtil::replaceFirst(Misc::lang("hero_evolution_material"), "{levelType}",
                                                     Misc::getQuality(recipe->level_type)));
}

// ---- seats and the picker

void FurnaceCreate::seatTap() {
    if (!isClick) return;
    // One stove per furnace kind: with one already there the picker does not open, and start
    // repeats the test.
    if (haveStoveOf(FurnaceData::furnaceType)) return Misc::showHint(Misc::lang("stove_is_create"));
    // Stops a further seat tap from opening a second picker. pickerClosed, passed below as the
    // closing callback, undoes this and shows lower_ again.
    isClick = false;
    lower_->setVisible(false);
    std::weak_ptr<FurnaceCreate> self = std::static_pointer_cast<FurnaceCreate>(shared_from_this());
    picker_ = FurnaceSelectSlaveScroll::create(std::string(kPickerName), item(R::UI_BG_PAGE_GROUND), pickerLayer_,
                                               shared_from_this(), PageLayout::gamePageLayout(R::PAGE_FURNACECREATE),
                                               [self] {
                                                   if (auto w = self.lock()) w->pickerClosed();
                                               });
}

void FurnaceCreate::pickerClosed() {
    if (picker_) {
        picker_->die = true;
        picker_.reset();
    }
    if (pickerLayer_) {
        // The old layer goes with whatever the picker drew on it, and an empty one on top takes
        // its place for the next picker.
        pickerLayer_->removeFromParent();
        pickerLayer_->dispose();
    }
    pickerLayer_ = engine::Sprite::create();
    container->addChild(pickerLayer_);
    // The picker's bar gives the home screen its bottom menu back as it goes; this window has none.
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(false);
    // Draws the figures from slaveArr as it stands after picking.
    drawSeats();
    lower_->setVisible(true);
    if (slider_) slider_->setTime();
    // Taps come back last, when the new layer and the figures are in place.
    isClick = true;
}

// ---- start

void FurnaceCreate::start() {
    if (MainData::isTimeDelayed) return;
    // Taken before the checks, so a further tap during the request sends nothing.
    MainData::isTimeDelayed = true;
    const auto kind = FurnaceData::getKind(FurnaceData::furnaceType);
    // Shows the reason and frees the latch. The branch for too little money opens a dialog instead
    // and frees it itself.
    const auto refuse = [](const std::string& hint) {
        Misc::showHint(hint);
        release();
    };
    if (haveStoveOf(FurnaceData::furnaceType)) return refuse(Misc::lang("stove_is_create"));
    // An unknown kind gets level 0 and maximum 0: it passes the level test, but any count above 0
    // then fails at the maximum.
    const int unlock = kind ? kind->unlock_lv : 0;
    const int most = kind ? kind->elixir_max : 0;
    if (UserData::userInfo.level() < unlock) return refuse("您要达到" + std::to_string(unlock) + "级才能创建");
    if (slaveArr.empty()) return refuse(Misc::lang("not_select_slave"));
    if (elixirNum < kLeastCount)
        return refuse(StringUtil::replaceFirst(Misc::lang("elixir_num_limit"), "{count}", std::to_string(kLeastCount)));
    if (elixirNum > most) {
        std::string hint = "该炉最大炼制" + std::to_string(most) + "个";
        // For this one kind the hint leaves out the advice to choose a higher furnace.
        if (FurnaceData::furnaceType != "eight_trigrams_furna") hint += "，请选择更高级的炉子";
        return refuse(hint);
    }
    if (UserData::userInfo.gold() < gold) return refuse(Misc::lang("not_enough_gold"));
    if (UserData::userInfo.money() < FurnaceData::furnacesCreateMoney) {
        Misc::showPayMoneyDialog(Misc::lang(R::NOT_ENOUGH_MONEY), [] { Misc::goRecharge(); });
        return release();
    }
    // Builds the list as text: picks whose rows have slave ids 41 and 52 give [41,52]. A pick
    // without a row is skipped, and the comma depends on first rather than on position, so
    // skipping the first pick leaves no leading comma. The request carries this as a string, not
    // as an array.
    std::string slaves = "[";
    bool first = true;
    for (int id : slaveArr) {
        const auto row = relationById(id);
        if (!row) continue;
        slaves += (first ? "" : ",") + std::to_string(row->slave_id);
        first = false;
    }
    slaves += "]";
    const engine::Json params = {{"stove_code", FurnaceData::furnaceType},
                                 {"elixir_code", FurnaceData::elixirType},
                                 {"elixir_count", elixirNum},
                                 {"slave", slaves}};
    std::weak_ptr<FurnaceCreate> self = std::static_pointer_cast<FurnaceCreate>(shared_from_this());
    FurnaceData::createStove(params, [self] {
        auto w = self.lock();
        // With the window gone the latch is still freed, but the local bookkeeping in created is
        // skipped.
        if (!w || w->isReleased()) return release();
        w->created();
    });
}

void FurnaceCreate::created() {
    TaskCheck::newbie_smeltery_elixir();
    if (const auto& recipe = crtMaterialElixirModel) {
        // Books the material locally: 8 elixirs that need 3 pieces each take 24 from the stock.
        // Nothing is changed without a loaded warehouse or an entry for the material.
        if (auto& w = UserData::userWarehouseDatas)
            if (int* n = w->count(recipe->material_code)) *n -= elixirNum * recipe->material_count;
    }
    Misc::showHint(Misc::lang("stove_create_success"));
    // The list held so far lacks the new stove, so it is dropped, and the change of page waits
    // until getMyStove calls back.
    UserData::myStoveData.reset();
    FurnaceData::getMyStove([] { MainData::setWStatus(R::STATE_FURNACEMY); });
    UserInfo& info = UserData::userInfo;
    // Deducts the same two amounts that start compared with the player's gold and money.
    info.setGold(info.gold() - gold);
    info.setMoney(info.money() - FurnaceData::furnacesCreateMoney);
    // Works from slaveArr, which leaving the stage empties. Picks without a row are passed over.
    for (int id : slaveArr)
        if (const auto row = relationById(id)) row->status = 1;
    release();
}

/*
 * Shows one furnace kind per page and, above it, the texts for the planned brew: name, recipe and
 * count, time, material and costs. A page change runs through showPage, which stores the kind in
 * FurnaceData::furnaceType, refreshes the kind's texts and then lets the window reset the count.
 * The window passes count and cost back through changeElixirInfoText, and the dependent texts are
 * worked out again from crtElixirNum and FurnaceData::crtMaterial. Kind, recipe and seated slaves
 * are shared static state, so a change made elsewhere shows only after the matching method is
 * called.
 */
#include "ui/screens/homescreen/furnaces/FurnaceListItem.h"

#include <algorithm>

#include "data/FurnaceData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/furnaces/FurnaceBase.h"
#include "ui/screens/homescreen/furnaces/FurnaceCreate.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kSurfaceTop = 230, kSurfaceHeight = 530;
constexpr float kNameY = 236, kRowY = 272, kRowStep = 30;
constexpr float kLeftX = 40, kRightX = 360, kLabelWidth = 110, kValueWidth = 200, kPriceWidth = 80;
constexpr int kTextSize = 21, kNameSize = 25;
constexpr std::uint32_t kLabelColour = 0xFFD21F, kValueColour = 0xFFFFFF;

// The stock of one material; a warehouse not yet loaded and a code it does not hold both count as
// 0.
int warehouseCount(const std::string& code) {
    const auto& w = UserData::userWarehouseDatas;
    const int* n = w ? w->count(code) : nullptr;
    return n ? *n : 0;
}

}  // namespace

FurnaceListItem::FurnaceListItem(std::weak_ptr<FurnaceCreate> window) : window_(std::move(window)) {
    name = std::string(kName);
    isStopPropagation = false;
    FurnaceData::initFurnaceCode();
    // Taken from the code list, so initFurnaceCode() has to run first.
    panelNum = static_cast<int>(FurnaceData::furnaceCodeArr.size());
}

// An invisible touch area from y 230 to 760. Its name equals the node's own, so a touch on it can
// be matched to this slider.
void FurnaceListItem::createBackGround() {
    auto surface = engine::Quad::create(static_cast<float>(R::SCREEN_WIDTH), kSurfaceHeight, 0x000000);
    surface->setAlpha(0);
    surface->setTouchable(true);
    surface->setName(std::string(kName));
    surface->setY(kSurfaceTop);
    downContainer->addChild(surface);
}

void FurnaceListItem::init() {
    initBase();
    initPanel();
}

void FurnaceListItem::addInfoPanel() {
    const auto label = [this](const std::string& text, float x, float y) {
        Misc::creatText(container, text, x, y, kTextSize, kLabelColour, kLabelWidth, 30);
    };
    nameText = Misc::creatText(container, "", 0, kNameY, kNameSize, kLabelColour, static_cast<float>(R::SCREEN_WIDTH),
                               32, "center");
    label("炼制:", kLeftX, kRowY);
    elixirText = Misc::creatText(container, "", kLeftX + 60, kRowY, kTextSize, kValueColour, kValueWidth + 40, 30);
    label("预计需时:", kLeftX, kRowY + kRowStep);
    timeText = Misc::creatText(container, "", kLeftX + 100, kRowY + kRowStep, kTextSize, kValueColour, kValueWidth, 30);
    label("原材料:", kLeftX, kRowY + 2 * kRowStep);
    materialText =
        Misc::creatText(container, "", kLeftX + 80, kRowY + 2 * kRowStep, kTextSize, kValueColour, kValueWidth, 30);
    label("丹炉费用:", kRightX, kRowY);
    // Right-aligned in a box from x 460 to 540, so the unit at 544 stays next to the last digit
    // however long the number is.
    priceText = Misc::creatText(container, "", kRightX + 100, kRowY, kTextSize, kValueColour, kPriceWidth, 30, "right");
    label("灵石", kRightX + 100 + kPriceWidth + 4, kRowY);
    label("炼制费用:", kRightX, kRowY + kRowStep);
    costText =
        Misc::creatText(container, "0", kRightX + 100, kRowY + kRowStep, kTextSize, kValueColour, kPriceWidth, 30, "right");
    label("金币", kRightX + 100 + kPriceWidth + 4, kRowY + kRowStep);
    // Comes last because it fills the texts created above; the setters pass over a text that does
    // not exist yet.
    showPage(true);
}

void FurnaceListItem::addPanel() { showPage(false); }

// The first page goes into firstContainer and stands still; later ones go into the slot in use and
// slide in. Without codes nothing is shown and furnaceType keeps its value.
void FurnaceListItem::showPage(bool first) {
    const auto& codes = FurnaceData::furnaceCodeArr;
    if (codes.empty()) return;
    currentPanel = std::clamp(currentPanel, 0, static_cast<int>(codes.size()) - 1);
    // Page names count from 1, indices from 0: currentPanel 0 is "Furnace1".
    page_ = FurnaceBase::create("Furnace" + std::to_string(currentPanel + 1), false);
    const auto& slot = first ? firstContainer : slotInUse();
    slot->addChild(page_->container);
    // Set before setKindTexts and defaultNum, since the kind's texts and the time estimate read
    // it.
    FurnaceData::furnaceType = codes[static_cast<size_t>(currentPanel)];
    setKindTexts();
    // The window owns this slider, so the pointer back is weak; without a window the page is still
    // shown.
    if (auto w = window_.lock()) w->defaultNum();
    if (!first) slideIn(page_->container);
}

// The price is stored in FurnaceData as well as shown. An unknown kind gives price 0 and an empty
// name.
void FurnaceListItem::setKindTexts() {
    const auto kind = FurnaceData::getKind(FurnaceData::furnaceType);
    FurnaceData::furnacesCreateMoney = kind ? kind->price : 0;
    if (nameText) nameText->setText(kind ? kind->name : "");
    if (priceText) priceText->setText(std::to_string(FurnaceData::furnacesCreateMoney));
    initElixirInfoText();
}

// The cost arrives ready-made and is only displayed, whereas the count is kept because the recipe,
// time and material texts are worked out from it.
void FurnaceListItem::changeElixirInfoText(int count, int cost) {
    crtElixirNum = count;
    if (costText) costText->setText(std::to_string(cost));
    initElixirInfoText();
}

void FurnaceListItem::initElixirInfoText() {
    const auto& recipe = FurnaceData::crtMaterial;
    if (elixirText)
        elixirText->setText(
            (recipe ? Misc::getElixirCname(recipe->elixir_code) : "") + "(" +
            StringUtil::replaceFirst(Misc::lang("smeltery_elixir_num"), "{count}", std::to_string(crtElixirNum)) + ")");
    setTime();
    setRatio();
}

void FurnaceListItem::setRatio() {
    const auto& recipe = FurnaceData::crtMaterial;
    if (!materialText) return;
    if (!recipe) return materialText->setText("");
    // Needed against owned: 5 elixirs at 3 pieces each with 40 in stock read (15/40). The text
    // does not limit the count.
    materialText->setText(Misc::getStoveMaterialName(recipe->material_code) + "(" +
                          std::to_string(crtElixirNum * recipe->material_count) + "/" +
                          std::to_string(warehouseCount(recipe->material_code)) + ")");
}

// Fills a temporary stove with the current choice, so the forecast uses the same time calculation
// as a MyStoveModel passed in from elsewhere. Without a count or a recipe it is 0.
int FurnaceListItem::estimate() const {
    const auto& recipe = FurnaceData::crtMaterial;
    if (crtElixirNum == 0 || !recipe) return 0;
    MyStoveModel planned;
    planned.furnace = FurnaceData::furnaceType;
    planned.elixir_code = recipe->elixir_code;
    planned.elixir_count = crtElixirNum;
    // Only the number of chosen slaves is carried over; the entries are zeros and not their ids.
    planned.slave.assign(FurnaceCreate::slaveArr.size(), 0);
    // Slaves that save more minutes than the brewing takes would give a time below 0, which no
    // clock can show: the estimate is then 0.
    return std::max(0, FurnaceData::getElixirTotalTime(planned));
}

// Reads the chosen slaves at the moment of the call, so it has to be called again after the
// seating changes.
void FurnaceListItem::setTime() {
    if (timeText) timeText->setText(Misc::timeString(estimate()));
}

#include "ui/screens/homescreen/heroes/RaceGrams.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kRaceGramsFresh = ResetRegistry::atFresh("RaceGrams", [] { RaceGrams::layoutInfo.reset(); });

constexpr std::string_view kBarCap = "bg_pelletevent";
constexpr std::string_view kBarMiddle = "bg_pelletevent2";
constexpr std::string_view kBackgroundName = "bg";

// The explanation's box, and the strip under it.
constexpr float kTextX = 40, kTextY = 404, kTextWidth = 560, kTextHeight = 116;
constexpr float kStripX = 40, kStripY = 532, kStripWidth = 560, kStripHeight = 12;

// The legend's rows inside its frame: stronger race, legend picture, weaker race.
constexpr float kRowTop = 22, kRowStep = 62;
constexpr float kStrongX = 60, kLegendX = 154, kWeakX = 312;
constexpr float kIconScale = 1.5f;

struct LegendRow {
    std::string_view stronger;
    std::string_view weaker;
};
constexpr LegendRow kLegend[] = {
    {R::UI_ICON_LING, R::UI_ICON_XIAN},  // human over god
    {R::UI_ICON_XIAN, R::UI_ICON_YAO},   // god over monster
    {R::UI_ICON_YAO, R::UI_ICON_LING},   // monster over human
};

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_RACEGRAMS, name); }

// A three-piece strip drawn at the caps' own size and then scaled down to the strip's height, so
// that caps of any size make a thin rule of the given width.
void drawStrip(const std::shared_ptr<engine::Sprite>& parent) {
    auto strip = engine::Sprite::create();
    const auto probe = Misc::getImage(kBarCap, R::ATLAS_UI_1);
    if (probe->height() <= 0) return;
    const float scale = kStripHeight / probe->height();
    const float middle = std::max(0.f, kStripWidth / scale - 2 * probe->width());
    Misc::draw_fragment(kBarCap, kBarMiddle, R::ATLAS_UI_1, strip, 0, 0, middle);
    strip->setScale(scale);
    strip->setPosition(kStripX, kStripY);
    strip->setTouchable(false);
    parent->addChild(strip);
}

}  // namespace

RaceGrams::RaceGrams() { name = std::string(kName); }

std::shared_ptr<RaceGrams> RaceGrams::showInBattle(const std::shared_ptr<GameObject>& battleScreen) {
    if (!battleScreen || BattleState::isOver) return nullptr;
    auto chart = std::make_shared<RaceGrams>();
    if (!battleScreen->addChild(chart)) return nullptr;
    return chart;
}

void RaceGrams::deleteThis() { die = true; }

void RaceGrams::onAddedToStage() {
    // A chart is drawn once; its container may be taken off and put back.
    if (container->numChildren() > 0) return;
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_RACEGRAMS);

    auto bg = draw(R::BG_MAIN, R::ATLAS_UI_2, true);
    if (bg) {
        bg->setName(std::string(kBackgroundName));
        bg->setTouchable(true);
    }

    drawUI(R::UI_TX_ZHONGZHUXIANGKE, item(R::UI_TX_ZHONGZHUXIANGKE));
    drawUI(R::UI_BG_ZHONGZHUXIANGKETUBIAO, item(R::UI_BG_ZHONGZHUXIANGKETUBIAO));
    // Three markers beside the arrows from the stronger race to the weaker, three beside the arrows back.
    for (const std::string_view marker : {R::UI_TX_SHANGHAI, R::UI_TX_SHANGHAI_MIN}) {
        const auto at = item(marker);
        if (!at) continue;
        for (int i = 0; i < std::max(1, at->count); ++i) {
            auto picture = draw(marker, at->assets);
            if (picture) picture->setPosition(static_cast<float>(at->x + at->dx * i), static_cast<float>(at->y + at->dy * i));
        }
    }

    drawUI(R::UI_BG_CAPTAL2, item(R::UI_BG_CAPTAL2));
    drawUI(R::UI_TX_ZHONGZHUXIANGKESHUOMING, item(R::UI_TX_ZHONGZHUXIANGKESHUOMING));
    drawStrip(container);
    auto text = Misc::creatText(container, lang("race_grams"), kTextX, kTextY, R::FONT_SIZE_20,
                                R::FONT_COLOR_YELLOWGREEN, kTextWidth, kTextHeight, "center");
    if (text) text->setVAlign(engine::VAlign::Center);

    drawLegend(drawUI(R::UI_BG_KEZHIGUANXISHOUYI, item(R::UI_BG_KEZHIGUANXISHOUYI)));

    // The button and its picture both answer to "close_race".
    auto close = Misc::drawBtn(R::UI_TE_EMAILCLOSE, item(R::UI_TE_EMAILCLOSE));
    close->name = std::string(kCloseName);
    if (close->bgImage) close->bgImage->setName(std::string(kCloseName));
    if (close->image) {
        close->image->setName(std::string(kCloseName));
        close->image->setTouchable(true);
    }
    std::weak_ptr<GameObject> self = weak_from_this();
    close->clickHandler = [self] {
        if (auto chart = std::static_pointer_cast<RaceGrams>(self.lock())) chart->deleteThis();
    };
    addChild(close);
}

void RaceGrams::drawLegend(const std::shared_ptr<engine::Image>& frame) {
    const float left = frame ? frame->x() : 0, top = frame ? frame->y() : 0;
    for (size_t row = 0; row < std::size(kLegend); ++row) {
        const float y = top + kRowTop + kRowStep * static_cast<float>(row);
        float iconHeight = 0;
        for (const auto& [race, x] : {std::pair{kLegend[row].stronger, kStrongX}, std::pair{kLegend[row].weaker, kWeakX}}) {
            auto icon = draw(race, R::ATLAS_UI_1);
            if (!icon) continue;
            icon->setScale(kIconScale);
            icon->setPosition(left + x, y);
            iconHeight = icon->height();
        }
        auto legend = draw(R::UI_TX_DUITISHENGFANZHI, R::ATLAS_UI_1);
        if (legend) legend->setPosition(left + kLegendX, y + (iconHeight - legend->height()) / 2);
    }
}

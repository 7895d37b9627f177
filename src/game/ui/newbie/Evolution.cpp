#include "ui/newbie/Evolution.h"

#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/BuddhaBeads.h"
#include "manager/R.h"
#include "ui/newbie/Arrow.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"

namespace {
constexpr engine::Rect kTab{130, 173, 130, 48};
constexpr engine::Rect kHeroHead{60, 289, 178, 178};
constexpr engine::Rect kFirstRow{34, 235, 552, 96};
constexpr engine::Rect kEvolve{200, 711, 242, 78};
constexpr float kSlotY = 606;
constexpr float kSlotSize = 86;
}  // namespace

void Evolution::init() {
    maskAlpha = 0.6f;
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole(kTab, [self] {
        if (auto step = std::static_pointer_cast<Evolution>(self.lock())) step->tap();
    });
}

void Evolution::layout() {
    // Over the feed rows, which the capped hero no longer uses: higher, the panel would cover the
    // level that it speaks of.
    addExplain("guide_evolution", 552, 80, 40, 426);
    addPointer(kTab.x, kTab.width, kTab.y);
}

void Evolution::hole(const engine::Rect& rect, float alpha) {
    clearRegister();
    maskAlpha = alpha;
    registerClickRect(rect);
    std::weak_ptr<GameObject> self = weak_from_this();
    registerClickHandler([self] {
        if (auto step = std::static_pointer_cast<Evolution>(self.lock())) step->tap();
    });
    resetClickRect();
}

void Evolution::settleThen(int next) {
    clearRegister();
    resetClickRect();
    removeNamed(R::NEWBIE_ARROW);
    subStep_ = 0;
    later(kSettle, [this, next] { enter(next); });
}

void Evolution::enter(int next) {
    subStep_ = next;
    if (next == 2) {
        hole(kHeroHead, 0.5f);
        addPointer(kHeroHead.x, kHeroHead.width, kHeroHead.y);
        return;
    }
    if (next == 3) {
        hole(kFirstRow, 0);
        addPointer(kFirstRow.x, kFirstRow.width, kFirstRow.y);
        return;
    }
    auto window = currentWindowAs<HeroEvolution>();
    // Over any other window only the skip button is left.
    if (!window) return;
    // The window greys a missing bead only once its hero and beads have arrived: until then its
    // bead test still answers yes.
    if (!window->isLoaderHero || (window->isVit && window->tempArr.empty())) {
        subStep_ = 0;
        later(kSettle / 2, [this] { enter(4); });
        return;
    }
    if (window->isCanEvolution) {
        hole(kEvolve, 0.5f);
        addPointer(kEvolve.x, kEvolve.width, kEvolve.y);
        return;
    }
    missingBead = true;
    vitIndex = 0;
    // The slots as the window shows them (the green beads for a white hero).
    const auto& beads = window->tempArr.empty() ? UserData::greenBuddhaBeads : window->tempArr;
    for (size_t i = 0; i < beads.size(); ++i) {
        const auto& bead = beads[i];
        if (bead && bead->count <= 0) {
            vitIndex = static_cast<int>(i);
            break;
        }
    }
    // On the touch area of the window's own slot, so that the hint and the tap agree with the bead
    // the player sees there.
    const float x = HeroEvolution::itemSlotX(vitIndex);
    hole({x, kSlotY, kSlotSize, kSlotSize}, 0.5f);
    addPointer(x, kSlotSize, kSlotY);
    // Below the bead slots, over the evolve button that cannot act yet: higher, the panel would cover
    // the cost and the hero's two forms.
    addExplain("guide_evolution_lack", 552, 80, 40, 528);
}

void Evolution::tap() {
    switch (subStep_) {
        case 1:
            removeNamed("newbie_explainBox");
            MainData::setWStatus(R::WINDOW_STATUS_HEROEVOLUTION);
            settleThen(2);
            return;
        case 2:
            if (auto window = currentWindowAs<HeroEvolution>()) {
                window->selectEvolutionHero();
                settleThen(3);
            }
            return;
        case 3:
            if (!UserData::heroDatas) return;
            UserData::selectUpgradeHeroId = heroID;
            MainData::setWStatus(R::WINDOW_STATUS_HEROEVOLUTION);
            settleThen(4);
            return;
        case 4: {
            die = true;
            auto window = currentWindowAs<HeroEvolution>();
            if (!window) return;
            if (missingBead) window->vitClick("vitBtn" + std::to_string(vitIndex));
            else window->startEvolution();
            return;
        }
        default:
            return;
    }
}

/*
 * Draws the colour cards at once but leaves them inert until the shop and fight-challenge loads
 * have both answered; showList then sets ready_ and creates the list. From then on a card press
 * goes through changeChallengList, which stores the colour in ChallengeData, moves the glow and
 * has the list redraw itself. The window and its list share the latch MainData::isTimeDelayed: a
 * card press takes it, and the list's refurbish gives it back.
 */
#include "ui/screens/homescreen/arena/ChallengeList.h"

#include <algorithm>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeMyModel.h"
#include "engine/GlowFilter.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/arena/ArenaTabs.h"
#include "ui/screens/homescreen/arena/ChallengeListScroll.h"

namespace {

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_CHALLENGELIST, name); }

// kCards runs in the order of ChallengeList::kColours, so the two must change together; an unknown
// colour gives an empty name.
std::string_view cardOf(std::string_view colour) {
    static constexpr std::array<std::string_view, 6> kCards = {R::UI_WHITE_CARD,  R::UI_GREEN_CARD,  R::UI_BLUE_CARD,
                                                               R::UI_PURPLE_CARD, R::UI_ORANGE_CARD, R::UI_GOLDEN_CARD};
    for (std::size_t i = 0; i < ChallengeList::kColours.size(); ++i)
        if (ChallengeList::kColours[i] == colour) return kCards[i];
    return {};
}

std::shared_ptr<engine::Filter> glow() { return std::make_shared<engine::GlowFilter>(0xFFFF00, 1.0f, 2.0f); }

}  // namespace

void ChallengeList::gameOverSetWin() {
    // The outcome is cleared before the tests below, so a second call does nothing; it is also
    // dropped when no arena is in focus.
    const int winner = ChallengeData::winner;
    ChallengeData::winner = 0;
    const auto& arena = ChallengeData::currentChalleng;
    if (winner == 0 || !arena) return;
    if (winner == UserData::userInfo.id) arena->winnerArr.push_back(std::to_string(winner));
    else arena->total += 1;
}

std::shared_ptr<UIButton> ChallengeList::card(std::string_view colour) const {
    for (std::size_t i = 0; i < kColours.size(); ++i)
        if (kColours[i] == colour) return cards_[i];
    return nullptr;
}

void ChallengeList::onAddedToStage() {
    setY();
    MainData::isTimeDelayed = false;
    ArenaTabs::draw(*this, R::PAGE_CHALLENGELIST);
    // The handlers hold the window weakly: a strong pointer inside a button that cards_ owns would
    // be a cycle and keep the window alive.
    std::weak_ptr<GameObject> weak = weak_from_this();
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        const std::string colour(kColours[i]);
        cards_[i] = drawBtn(cardOf(colour), item(cardOf(colour)));
        if (cards_[i])
            cards_[i]->clickHandler = [weak, colour] {
                if (auto self = std::static_pointer_cast<ChallengeList>(weak.lock()); self && !self->isReleased())
                    self->changeChallengList(colour);
            };
    }

    gameOverSetWin();
    ChallengeData::setFigthChallenges();
    // The loads are nested so that showList runs after both. If the window is gone by the first
    // answer, the second load still goes out and only the drawing is skipped.
    ShopData::getShopInfo([weak] {
        ChallengeData::getFightChallenge([weak] {
            if (auto self = std::static_pointer_cast<ChallengeList>(weak.lock()); self && !self->isReleased())
                self->showList();
        });
    });
}

void ChallengeList::showList() {
    if (ready_) return;
    ready_ = true;
    ChallengeData::setChallengList();
    glowing_ = card(ChallengeData::challengListType);
    if (!glowing_) glowing_ = cards_[0];
    if (glowing_) glowing_->container->setFilter(glow());
    list = ChallengeListScroll::create(std::static_pointer_cast<GameObject>(shared_from_this()),
                                       item(R::UI_BG_PAGE_GROUND));
}

void ChallengeList::changeChallengList(std::string_view colour) {
    if (!ready_ || !list || colour == ChallengeData::challengListType || MainData::isTimeDelayed) return;
    // Held until refurbish's callback, so another card cannot change the type while an answer is
    // pending.
    MainData::isTimeDelayed = true;
    ChallengeData::challengListType = std::string(colour);
    if (glowing_) glowing_->container->setFilter(nullptr);
    glowing_ = card(colour);
    if (glowing_) glowing_->container->setFilter(glow());
    list->refurbish();
}

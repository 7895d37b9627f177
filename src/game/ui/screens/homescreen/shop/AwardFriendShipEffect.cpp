/*
 * Shows the prizes of a friendship draw and lets the player draw again from the same window. The
 * first prizes arrive through show, which stores them and switches the state. Later ones arrive
 * through lotteryCall, which redraws in place.
 */
#include "ui/screens/homescreen/shop/AwardFriendShipEffect.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/shop/AwardFriendShip.h"

AwardFriendShipEffect::AwardFriendShipEffect()
    : DrawResultWindow(R::PAGE_AWARDFRIENDSHIPEFFECT, R::STATE_FRIENDSHIP) {}

void AwardFriendShipEffect::show(const ShopData::Prizes& list) {
    // Stored before the state changes, because onAddedToStage draws from prizes.
    prizes = list;
    if (MainData::wStatus() != R::STATE_AWARDFRIENDSHIPEFFECT) MainData::setWStatus(R::STATE_AWARDFRIENDSHIPEFFECT);
}

void AwardFriendShipEffect::onAddedToStage() {
    layoutInfo = PageLayout::gamePageLayout(page_);
    drawFrame();
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto again = [self](int n) {
        return [self, n] {
            AwardFriendShip::lotteryFriend(n, [self](const ShopData::Prizes& list) {
                // The answer may come after the window has gone; the latch must still be released,
                // or further draws stay blocked.
                if (auto window = std::static_pointer_cast<AwardFriendShipEffect>(self.lock())) window->lotteryCall(list);
                else MainData::isTimeDelayed = false;
            });
        };
    };
    if (auto once = drawBtn(R::LOTTERYDRAW_ONCE_AGAIN, PageLayout::item(page_, R::LOTTERYDRAW_ONCE_AGAIN)))
        once->clickHandler = again(1);
    if (auto ten = drawBtn(R::LOTTERYDRAW_TENTIMES_AGAIN, PageLayout::item(page_, R::LOTTERYDRAW_TENTIMES_AGAIN)))
        ten->clickHandler = again(10);
    showPrizes(prizes);
}

void AwardFriendShipEffect::lotteryCall(const ShopData::Prizes& list) {
    // The old prizes come off first, or the new ones would be drawn over them.
    if (prizeContent) removeChild(prizeContent);
    prizes = list;
    showPrizes(prizes);
    MainData::isTimeDelayed = false;
}

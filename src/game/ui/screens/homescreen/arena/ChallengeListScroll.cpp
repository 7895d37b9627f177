/*
 * Feeds the shared arena scroll from the lists cached in ChallengeData, looking up
 * challengListType each time arenas() is asked. create prepares the object, requests the list and
 * hands the object back; show() is run by the answer. refurbish makes the same request for a type
 * its caller has already changed, and finally frees the latch that caller took.
 */
#include "ui/screens/homescreen/arena/ChallengeListScroll.h"

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "ui/Misc.h"

ChallengeListScroll::ChallengeListScroll() : ChallengeArenaScroll({kExtraHeight, kExtraFrom}) {
    initY = 380;
    maskY = 378;
    maskHeight = 418;
    changeDescY = 140;
    // Below the visible band, which reaches lower than the other lists'.
    PageProportionY = 800;
}

const ChallengeData::Arenas* ChallengeListScroll::arenas() const {
    if (!ChallengeData::challengLists) return nullptr;
    return ChallengeData::challengLists->find(ChallengeData::challengListType);
}

std::shared_ptr<ChallengeListScroll> ChallengeListScroll::create(const std::shared_ptr<GameObject>& window,
                                                                 std::shared_ptr<const LayoutModel> layout) {
    auto list = std::make_shared<ChallengeListScroll>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    list->cueStr = Misc::getChallengeHint(ChallengeData::challengListType);
    MainData::isTimeDelayed = false;
    // Only an arena fight's win drops the list; a society fight's flag belongs to the ranking.
    if (SocietyData::isSocietyFight && !SocietyData::checkFightStatus) {
        // Clearing the flag lets one win drop the list once. The drop must come before
        // getChallengeList, which could otherwise answer from the outdated cache.
        SocietyData::isSocietyFight = false;
        ChallengeData::deleteListForType(ChallengeData::challengListType);
    }
    std::weak_ptr<GameObject> weak = list;
    ChallengeData::getChallengeList([weak] {
        if (auto self = std::static_pointer_cast<ChallengeListScroll>(weak.lock())) self->show();
    });
    return list;
}

void ChallengeListScroll::refurbish() {
    std::weak_ptr<GameObject> weak = weak_from_this();
    ChallengeData::getChallengeList([weak] {
        auto self = std::static_pointer_cast<ChallengeListScroll>(weak.lock());
        if (self && !self->isReleased()) {
            // Set before redraw, which needs the new colour's cue when that colour has no arenas.
            self->cueStr = Misc::getChallengeHint(ChallengeData::challengListType);
            if (!self->built_) {
                // The previous colour's cue gives way to this colour's rows or cue.
                if (self->scrollSprite) self->scrollSprite->removeFromParent(true);
                self->scrollSprite.reset();
                self->dec.reset();
            }
            self->redraw();
        }
        // This stands outside the test above because the latch is global: if only a live list
        // freed it, closing the window during the request would leave it taken.
        MainData::isTimeDelayed = false;
    });
}

/*
 * Shows the player's own arenas from UserData::myChallengeData and keeps the scroll position in
 * statics, so that it outlives the list object. create chains two loads and then show(), whereas
 * refurbish reloads only the arenas and leaves the defence teams as they are.
 */
#include "ui/screens/homescreen/arena/ChallengeMyScroll.h"

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "utils/ResetRegistry.h"

namespace {

void zero() {
    ChallengeMyScroll::keepPrevY = 0;
    ChallengeMyScroll::keepCurrentPanel = 0;
}

// These constants exist for their initialisers, which register zero with the registry during
// static initialisation.
const bool kChallengeMyScrollFresh = ResetRegistry::atFresh("ChallengeMyScroll", &zero);
const bool kRelogin = ResetRegistry::atRelogin("ChallengeMyScroll", &zero);

}  // namespace

ChallengeMyScroll::ChallengeMyScroll()
    : ChallengeArenaScroll({kExtraHeight, kExtraFrom, &keepPrevY, &keepCurrentPanel}) {
    initY = 340;
    maskY = 337;
    maskHeight = 457;
    changeDescY = 100;
    cueStr = "我的擂台为空";
}

// The result points into the shared data itself, so it must not be kept across refurbish, which
// resets that data.
const ChallengeData::Arenas* ChallengeMyScroll::arenas() const {
    return UserData::myChallengeData ? &*UserData::myChallengeData : nullptr;
}

std::shared_ptr<ChallengeMyScroll> ChallengeMyScroll::create(const std::shared_ptr<GameObject>& window,
                                                             std::shared_ptr<const LayoutModel> layout) {
    auto list = std::make_shared<ChallengeMyScroll>();
    list->window_ = window;
    list->layout_ = std::move(layout);
    MainData::isTimeDelayed = false;
    ChallengeData::setChallenges();
    std::weak_ptr<GameObject> weak = list;
    ChallengeData::getMyChallenge([weak] {
        ChallengeData::getChallengeTeam([weak] {
            if (auto self = std::static_pointer_cast<ChallengeMyScroll>(weak.lock())) self->show();
        });
    });
    return list;
}

void ChallengeMyScroll::refurbish() {
    // Until the answer arrives arenas() gives null, and ChallengeSet::getChallenge, which reads
    // the same data, finds no colour taken.
    UserData::myChallengeData.reset();
    std::weak_ptr<GameObject> weak = weak_from_this();
    ChallengeData::getMyChallenge([weak] {
        auto self = std::static_pointer_cast<ChallengeMyScroll>(weak.lock());
        if (self && !self->isReleased()) self->redraw();
        // Freed even when the list is gone, since other windows test the same latch.
        MainData::isTimeDelayed = false;
    });
}

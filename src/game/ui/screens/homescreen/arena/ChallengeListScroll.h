#pragma once
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/arena/ChallengeArenaScroll.h"

// The arena list of one colour (ChallengeData::challengListType), in the server's order, one
// MyChallengListItem each; it always opens on its first page at the top. After a won arena fight
// (SocietyData::isSocietyFight) it drops the colour's cached list first and clears the flag; only an
// arena fight (checkFightStatus false) does so, a society fight's flag is the ranking's. A tap on a
// row while the latch is free makes that arena the one in focus and opens its details.
//
// refurbish shows the colour now chosen: from the cache or one request, the rows redrawn at the top
// (or built, when the list had none), else that colour's cue; the latch is then freed.
class ChallengeListScroll : public ChallengeArenaScroll {
public:
    static constexpr int kExtraHeight = 160;
    static constexpr int kExtraFrom = 3;

    static std::shared_ptr<ChallengeListScroll> create(const std::shared_ptr<GameObject>& window,
                                                       std::shared_ptr<const LayoutModel> layout);

    ChallengeListScroll();

    void refurbish();

protected:
    const ChallengeData::Arenas* arenas() const override;
};

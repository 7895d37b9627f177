#pragma once
#include <memory>

#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/furnaces/FurnaceMyStoveList.h"
#include "ui/screens/homescreen/furnaces/FurnaceSwitch.h"

class FriendModel;
class FurnaceSlip;
namespace engine {
class TextField;
}

// The friends' stoves (state 79): the friend carousel over UserData::friendData, the chosen
// friend's stoves in the stove slider, and two actions on the stove on show: fire it for gold while
// it brews, steal from it once it has finished.
//
// A friend's stoves are fetched once and kept on the friend's record (FriendModel::stoveArr) with
// everything this window changes on them, refusal flags included, until the friend list is loaded
// anew. A friend whose list came back empty or absent counts as a friend without stoves.
//
// The friend choice (after its test for the friend already chosen), fire and steal hold
// MainData::isTimeDelayed from the tap to their answer or refusal. A disabled button ignores taps.
class FurnaceFriend : public BaseWindow, public FurnaceMyStoveList::Host {
public:
    FurnaceFriend();

    // The window last built; the slider switches its buttons through it.
    static inline std::weak_ptr<FurnaceFriend> _this;

    static constexpr std::string_view kNoStove = "该好友没有丹炉";

    void btnEnabled() override;
    void btnOpen() override;
    void addFireBtnColse() override;
    void addFireOpen() override;

    void friendChoice(int index);
    void addFire();
    void steal();

    int prevFriendId = 99;
    std::shared_ptr<FriendModel> friend_;
    std::shared_ptr<FurnaceMyStoveList> furnaceListItem;
    int fire_minus_time = 0;
    bool isAddFire = false;
    bool isClick = false;

    const std::shared_ptr<FurnaceSlip>& carousel() const { return slip_; }
    bool fireGrey() const { return fire_.grey(); }
    bool stealGrey() const { return steal_.grey(); }
    bool isLoaded() const { return loaded_; }
    std::shared_ptr<engine::TextField> emptyText() const { return emptyText_; }

protected:
    void onAddedToStage() override;

private:
    void friendsLoaded();
    void showStoves();
    void noStove();
    // The slider shown, taken off and released.
    void dropSlider();
    void fireAnswered(int price);
    void stolen();

    std::shared_ptr<FurnaceSlip> slip_;
    FurnaceSwitch fire_{isAddFire};
    FurnaceSwitch steal_{isClick};
    std::shared_ptr<engine::Sprite> lower_;
    std::shared_ptr<engine::Sprite> upper_;
    std::shared_ptr<engine::TextField> emptyText_;
    bool loaded_ = false;
};

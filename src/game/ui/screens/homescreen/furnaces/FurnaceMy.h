#pragma once
#include <memory>

#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/furnaces/FurnaceMyStoveList.h"
#include "ui/screens/homescreen/furnaces/FurnaceSwitch.h"

namespace engine {
class TextField;
}

// The player's own stoves (state 78): the stove slider over UserData::myStoveData with the event
// list, and four actions: fire the stove on show for money, collect a finished stove, a new stove,
// and the friends' stoves. It loads, one after another, the stoves, the slave relations, the shop
// list, the warehouse (once per sign-in) and the evolution items, and builds the slider at the end.
//
// Fire and collect hold MainData::isTimeDelayed from the tap to their answer or refusal; every
// refusal releases it. A disabled button ignores taps; grey is only its look.
class FurnaceMy : public BaseWindow, public FurnaceMyStoveList::Host {
public:
    FurnaceMy();

    // The window last built; the slider switches its buttons through it.
    static inline std::weak_ptr<FurnaceMy> _this;

    static constexpr std::string_view kNoStove = "您没有创建丹炉！";

    void btnEnabled() override;
    void btnOpen() override;
    void addFireBtnColse() override;
    void addFireOpen() override;

    void addFire();
    void getElixir();
    void goFurnaceCreate();

    // What the window shows, for those who watch it.
    std::shared_ptr<FurnaceMyStoveList> slider() const { return slider_; }
    bool fireEnabled() const { return fireOn_; }
    bool collectEnabled() const { return collectOn_; }
    bool fireGrey() const { return fire_.grey(); }
    bool collectGrey() const { return collect_.grey(); }
    bool isLoaded() const { return loaded_; }
    std::shared_ptr<engine::TextField> emptyText() const { return emptyText_; }

protected:
    void onAddedToStage() override;

private:
    void load();
    void showStoves();
    void buildSlider();
    void fireAnswered();
    void collected();

    int fireMinus_ = 0;
    std::shared_ptr<FurnaceMyStoveList> slider_;
    bool fireOn_ = false, collectOn_ = false;
    FurnaceSwitch fire_{fireOn_};
    FurnaceSwitch collect_{collectOn_};
    std::shared_ptr<engine::TextField> emptyText_;
    bool loaded_ = false;
};

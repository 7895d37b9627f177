#pragma once
#include <memory>

#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class Quad;
class TextField;
}  // namespace engine

// The panel of the friend card: two invisible tap areas with their labels, "修改备注" (named "change")
// and below it "删除好友" in red (named "del"). The card reads the touches; the panel only lays them
// out, when it is made and once more 10 ms after it is shown.
class FriendInfoPanel : public BaseWindow {
public:
    static constexpr float kAreaWidth = 120, kAreaHeight = 33;
    static constexpr float kX = 260, kChangeY = 440, kDeleteY = 510, kBoxY = 320;

    FriendInfoPanel();

protected:
    void onAddedToStage() override;

private:
    void layout();

    std::shared_ptr<engine::Quad> changeArea_, deleteArea_;
    std::shared_ptr<engine::TextField> changeLabel_, deleteLabel_;
};

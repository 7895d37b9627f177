#pragma once
#include <functional>
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/NativeFields.h"
#include "ui/screens/homescreen/ShowInfoBase.h"

namespace engine {
class TextField;
class TextInput;
}  // namespace engine
class FriendModel;
class FriendInfoPanel;

// The friend card: one friend's shown name over a dark backdrop, with change remark and delete friend,
// and the close button of page "英雄信息". It acts when a touch begins on "change" (the remark editor,
// 12 characters) or "del" (asks, deletes, closes and runs the refresh); inside the editor on "okBg"
// and "cancelBg". It holds one panel: a swipe moves nothing. Closing takes the editor and the card
// away, frees the lists' touches and shows the notice ticker again.
class ShowFriendInfo : public ShowInfoBase {
public:
    static constexpr std::string_view kName = "ShowFriendInfo";
    static constexpr int kRemarkChars = 12;
    static constexpr int kHintY = 399;
    static constexpr std::string_view kInputName = "friendInfoRemark";

    // The items of page "英雄信息".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    ShowFriendInfo(std::shared_ptr<FriendModel> friendModel, std::function<void()> refresh);
    ~ShowFriendInfo() override;

    const std::shared_ptr<FriendModel>& friendModel() const { return friend_; }
    const std::shared_ptr<engine::TextField>& nameText() const { return nameText_; }
    const std::shared_ptr<engine::TextInput>& remarkInput() const { return input_; }
    bool isRemark() const { return editor_ != nullptr; }

    void createBackGround() override;
    void addInfoPanel() override;
    void addCloseBtn() override;
    void onMouseDown(const std::string& name) override;
    void onCloseClick() override;

private:
    void askDelete();
    void openRemark();
    void remarkOk();
    void closeRemark();

    std::shared_ptr<FriendModel> friend_;
    std::function<void()> refresh_;
    std::shared_ptr<engine::TextField> nameText_;
    std::shared_ptr<FriendInfoPanel> panel_;
    std::shared_ptr<engine::Sprite> editor_;
    std::shared_ptr<engine::TextInput> input_;
    NativeFields fields_;
};

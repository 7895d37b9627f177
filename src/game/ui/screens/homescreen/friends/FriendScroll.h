#pragma once
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "manager/PageLayout.h"
#include "ui/NativeFields.h"
#include "ui/screens/homescreen/ScrollPanel.h"

namespace engine {
class Sprite;
class TextInput;
}  // namespace engine
class FriendModel;

// The friend list of the friends window. It asks for the friends first and is built only when there
// are some (else only the cue "not_friend" shows). A tap on a row opens a small menu beside the finger
// (send mail, challenge, change remark, delete); a tap beside its entries or a drag closes it. The
// remark editor is a box over a dimmer with a field over the stage that takes 8 characters.
//
// Taps, in this order: "del" asks and deletes; "change" opens the remark editor; "sendMail" hands
// the friend to the compose window; any other tap closes an open menu. Then, with the editor closed
// and the re-entry latch free, a tap on a row ("bg_" + relation id) opens that friend's menu. The
// remark and delete requests take no latch.
//
// Leaving the screen closes the editor (its field too) and keeps the scroll offset and page, which
// no new sign-in forgets.
class FriendScroll : public ScrollPanel {
public:
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    static constexpr float kMenuWidth = 250;
    static constexpr float kMenuHeight = 443;
    static constexpr int kRemarkChars = 8;
    static constexpr int kHintY = 399;
    // The names of the menu's entries and of the editor's node on the home screen.
    static constexpr std::string_view kSendMail = "sendMail";
    static constexpr std::string_view kChallenge = "fight";
    static constexpr std::string_view kChange = "change";
    static constexpr std::string_view kDelete = "del";
    static constexpr std::string_view kEditorName = "friendRemark";
    static constexpr std::string_view kInputName = "friendRemarkInput";

    // The list of the window, registered among the window's children under the layout item's name
    // once the friends have arrived.
    static std::shared_ptr<FriendScroll> create(const std::shared_ptr<GameObject>& window,
                                                std::shared_ptr<const LayoutModel> layout,
                                                std::shared_ptr<const PageLayout::Page> pageItems);

    FriendScroll();
    ~FriendScroll() override;

    // The menu's anchor, in menu points, for a touch at that stage point: its left edge, or its right
    // edge near the stage's right side; vertically by bands of the touch's height, so that the menu
    // stays inside the list.
    static engine::Point menuAnchor(engine::Point touch, float menuWidth = kMenuWidth, float menuHeight = kMenuHeight,
                                    float stageWidth = 640);

    // The friend card of a row's friend ("bg_" + relation id), over the home screen; no control of
    // the list calls it. Nothing opens for a friend no longer in the list.
    void openFriendInfo(const std::string& rowName);
    // The rows drawn again from the friend list at scroll offset 0, on the same page (clamped).
    void redraw();

    bool built() const { return built_; }
    const std::shared_ptr<engine::Sprite>& menu() const { return menu_; }
    const std::shared_ptr<FriendModel>& menuFriend() const { return menuFriend_; }
    bool isRemark() const { return isRemark_; }
    const std::shared_ptr<engine::TextInput>& remarkInput() const { return remarkInput_; }

protected:
    void mouseMoveClick() override;
    void mouseUpClick() override;

private:
    void onFriends();
    void build();
    void openMenu(int relationId, engine::Point at);
    void closeMenu();
    void askDelete();
    void handOver();
    void openRemark();
    void remarkOk();
    void closeRemark();
    void showRemarkOnRow(int relationId, const std::string& text);

    std::weak_ptr<GameObject> window_;
    std::shared_ptr<const LayoutModel> layout_;
    std::shared_ptr<const PageLayout::Page> pageItems_;
    bool built_ = false;
    std::shared_ptr<engine::Sprite> menu_;
    std::shared_ptr<FriendModel> menuFriend_;
    bool isRemark_ = false;
    std::shared_ptr<GameObject> editor_;
    std::shared_ptr<engine::TextInput> remarkInput_;
    NativeFields fields_;
};

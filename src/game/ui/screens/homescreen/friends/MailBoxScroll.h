#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"

namespace engine {
class Sprite;
}  // namespace engine
class BaseWindow;
class MailModel;
class UIButton;

// The mail list of the mailbox and its message panel. On creation it releases the re-entry latch and
// loads, one after the other, every store an attachment can go into (evolution items, the equipment bag
// when not loaded, hero fragments, the warehouse when not loaded, the shop list with the capacity
// prices) and then the mail list; only then does it draw, or show "no_email" for no mail.
//
// A tap (less than 16 px of travel on each axis, scroll speed below 0.2) on a row "bg_" + id opens
// that mail's panel (unless one is being opened); on "del" + id it asks and deletes. The panel covers
// the window with a dark layer that takes every touch; its buttons (delete, close, answer for player
// mail, get for an attachment) are polled buttons among the window's children. Read, take and delete
// each take the re-entry latch before sending and send nothing while it is held; their successes
// release it. A poll may redraw the rows under an open panel (againShow).
class MailBoxScroll : public ScrollPanel {
public:
    // The list while it is on screen; the new-mail poll redraws it.
    static inline std::weak_ptr<MailBoxScroll> mailBoxScroll;
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    static constexpr std::string_view kPanelName = "emailPanel";
    static constexpr float kPanelHeight = 540;
    static constexpr int kExtraHeight = 65;
    static constexpr double kTapSpeed = 0.2;

    // The list of the window; the window holds it.
    static std::shared_ptr<MailBoxScroll> create(const std::shared_ptr<BaseWindow>& window,
                                                 std::shared_ptr<const LayoutModel> layout);

    MailBoxScroll();
    ~MailBoxScroll() override;

    // Rows rebuilt from the mail list on the current page (clamped), at the top of the page; only once
    // the list was drawn with mail and while it is on screen.
    void againShow();

    // The panel of the mail with that local id; nothing for a mail no longer in the list.
    void openMail(int id);
    void closePanel();
    // Asks, then deletes the mail (from the panel: closing the panel first).
    void askDelete(int id, bool fromPanel);
    // The get button.
    void take();
    // The answer button: the compose window addressed to the sender.
    void answer();

    bool built() const { return built_; }
    const std::shared_ptr<GameObject>& panel() const { return panel_; }

    std::shared_ptr<MailModel> currentSelectMail;
    std::string clickName;
    int _id = 0;
    bool isEnter = false;
    std::weak_ptr<engine::Sprite> mailItem;
    int heroNum = 0;

protected:
    void mouseUpClick() override;

private:
    void load();
    void build();
    void drawAttachment(const MailModel& mail);
    void deleteMail(const std::shared_ptr<MailModel>& mail);
    // A polled button of the panel among the window's children, placed by page "pg_email".
    std::shared_ptr<UIButton> panelButton(std::string_view name, std::function<void(MailBoxScroll&)> action);
    void hint(const std::string& text);

    std::weak_ptr<BaseWindow> window_;
    std::shared_ptr<const LayoutModel> layout_;
    bool built_ = false;
    std::shared_ptr<GameObject> panel_;
    std::shared_ptr<UIButton> getButton_;
};

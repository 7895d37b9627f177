#pragma once
#include <memory>

#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class MailBoxScroll;

// The mailbox (state 11): title, back to the hub, the division bar, and 20 ms after it is shown the
// mail list with its message panel (MailBoxScroll).
class MailBox : public BaseWindow {
public:
    MailBox();
    ~MailBox() override;

    // The items of page "pg_email", which place the window's, the list's and the panel's pictures.
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<MailBoxScroll> list;

protected:
    void onAddedToStage() override;

private:
    void cancelTimer();

    std::uint64_t timer_ = 0;
    engine::ListenerId removedListener_ = 0;
};

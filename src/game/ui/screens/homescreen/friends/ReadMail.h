#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// The read-mail page (state 13): a title, a background and a back button to the hub. No control of
// the game opens it.
class ReadMail : public BaseWindow {
public:
    // The items of page "阅读邮件".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

protected:
    void onAddedToStage() override;
};

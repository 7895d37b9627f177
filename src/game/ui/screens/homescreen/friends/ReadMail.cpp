/*
 * Draws a fixed page of background, title and back button from one layout page when it reaches the
 * stage, keeping that page's items in a static pointer that a registry callback clears.
 */
#include "ui/screens/homescreen/friends/ReadMail.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kReadMailFresh = ResetRegistry::atFresh("ReadMail", [] { ReadMail::layoutInfo.reset(); });

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_READMAIL, name); }

}  // namespace

void ReadMail::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_READMAIL);
    drawUI(R::UI_BG_PUTARENA_SET, item(R::UI_BG_PUTARENA_SET));
    drawUI(R::UI_BG_READMAIL_TITLE, item(R::UI_BG_READMAIL_TITLE));
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] {
            // The status is written only when it differs, so a tap with the hub already current
            // sets nothing.
            if (MainData::wStatus() != R::WINDOW_STATUS_HOME) MainData::setWStatus(R::WINDOW_STATUS_HOME);
        };
}

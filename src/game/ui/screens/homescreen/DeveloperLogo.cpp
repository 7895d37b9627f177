/*
 * Draws the about page in one pass when the window comes on stage: a dimmed panel first, then the
 * title, the logo and a Back button from the page's layout, and last the version line. That line's
 * text comes from a static method that needs no window.
 */
#include "ui/screens/homescreen/DeveloperLogo.h"

#include "data/MainData.h"
#include "data/SystemData.h"
#include "dataclass/VersionsModel.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/login/Login.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kDeveloperLogoFresh = ResetRegistry::atFresh("DeveloperLogo", [] { DeveloperLogo::layoutInfo.reset(); });

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_DEVELOPER, name); }

constexpr engine::Rect kPanel{20, 232, 600, 560};
// The 33-point line runs from 740 to 773 and so stays on the panel, which ends at 232 + 560 = 792.
constexpr float kVersionY = 740;

}  // namespace

// The version record wins, and the embedded file is parsed only without one; when neither gives a
// version, the line is the language prefix alone.
std::string DeveloperLogo::versionLine() {
    std::string client;
    if (SystemData::version) {
        client = SystemData::version->client;
    } else if (auto embedded = Misc::analyseVersions(DataAssets::xml(Login::Vertion))) {
        client = embedded->client;
    }
    return Misc::lang("vertion_num") + client;
}

void DeveloperLogo::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_DEVELOPER);
    auto panel = engine::Quad::create(kPanel.width, kPanel.height, 0x000000);
    panel->setAlpha(0.6f);
    panel->setPosition(kPanel.x, kPanel.y);
    panel->setTouchable(false);
    container->addChild(panel);

    drawUI(R::MENU_DEVELOPER_TITLE, item(R::MENU_DEVELOPER_TITLE));
    auto logo = drawUI(R::MENU_DEVELOPER_LOGO, item(R::MENU_DEVELOPER_LOGO));
    if (logo) logo->setX((R::SCREEN_WIDTH - logo->width()) / 2);

    auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK));
    if (back) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HELP) MainData::setWStatus(R::WINDOW_STATUS_HELP);
    };

    Misc::creatText(container, versionLine(), 0, kVersionY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN,
                    R::SCREEN_WIDTH, 33, "center");
}

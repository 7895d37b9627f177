#include "ui/dialog/InfoDialog.h"

#include "Game.h"
#include "manager/R.h"
#include "ui/screens/GameScreen.h"

InfoDialog::InfoDialog(std::string text)
    : BaseDialog("InfoDialog", R::UI_COMMON_WINDOW_1), text_(std::move(text)) {}

std::shared_ptr<InfoDialog> InfoDialog::existing() {
    auto dialog = instance_.lock();
    // One its screen dropped (marked dead, or released with the screen) counts as gone.
    if (dialog && !dialog->isClosed() && !dialog->die && !dialog->isReleased()) return dialog;
    return nullptr;
}

std::shared_ptr<InfoDialog> InfoDialog::getInstance(const std::string& text) {
    if (auto dialog = existing()) return dialog;
    auto dialog = BaseDialog::create<InfoDialog>(text);
    instance_ = dialog;
    return dialog;
}

void InfoDialog::setButtonInfo() {
    if (bg) bg->setVisible(false);
    // The root's size; a root not measured yet (nothing on it) counts as the stage.
    float gameWidth = Game::game ? Game::game->gameWidth() : 0;
    float gameHeight = Game::game ? Game::game->gameHeight() : 0;
    if (gameWidth < 1) gameWidth = R::SCREEN_WIDTH;
    if (gameHeight < 1) gameHeight = R::SCREEN_HEIGHT;
    line = engine::TextField::create(gameWidth, 40, text_, std::string(R::FONT), 32, R::FONT_COLOR_WHITE);
    line->setHAlign(engine::HAlign::Center);
    line->setVAlign(engine::VAlign::Center);
    line->setTouchable(false);
    // 80 points below where a 40-point line would stand centred on the game's height.
    line->setY((gameHeight - 40) / 2 + 80);
    container->addChild(line);
}

void InfoDialog::clear() {
    close();
}

void InfoDialog::onClose() {
    if (instance_.lock().get() == this) instance_.reset();
}

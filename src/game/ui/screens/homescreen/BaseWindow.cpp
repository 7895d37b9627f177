#include "ui/screens/homescreen/BaseWindow.h"

#include "engine/Sprite.h"

BaseWindow::BaseWindow() {
    addedListener_ =
        container->addEventListener(engine::events::AddedToStage, [this](engine::Event&) { onAddedToStage(); });
}

BaseWindow::~BaseWindow() {
    // Someone may still hold the container: it must not call into a window that is gone.
    container->removeEventListener(addedListener_);
}

void BaseWindow::setY() {
    container->setY(static_cast<float>(my));
}

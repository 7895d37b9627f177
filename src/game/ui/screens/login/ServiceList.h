#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/GameScreen.h"

// The server line, the last step of signing in: the game server's name, a warning text and the enter
// button, which starts the game's own login.
class ServiceList : public GameScreen {
public:
    std::shared_ptr<const PageLayout::Page> pageLayout;
    std::shared_ptr<engine::TextField> serverLine;
    std::shared_ptr<engine::TextField> warning;

    ServiceList();
    ~ServiceList() override;
    static std::shared_ptr<ServiceList> create();

    // The warning text as shown: its first two "&" become line breaks, any further one stays.
    static std::string warningText(std::string_view text);

private:
    void onAdded();
    void enterGame();

    engine::ListenerId addedListener_ = 0;
};

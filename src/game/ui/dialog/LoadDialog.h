#pragma once
#include <memory>

#include "data/Config.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "ui/dialog/BaseDialog.h"

// The wait dialog of a request: the dimmer and a turning spinner. It looks at the loading flag twelve
// times a second, closes as soon as nothing is loading, and after timerOut seconds of ticks gives up
// with the network message (whose OK runs the dialog's ok callback) and closes.
//
// Its timer keeps it alive until it closes, also when its screen refused it (a second wait dialog is
// never seen, but still ticks and closes by itself).
class LoadDialog : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<LoadDialog> create(std::string_view box, Callback ok = {}, Callback cancel = {});

    // Ticks before giving up: 30 s at 12 a second.
    static constexpr int timeOut = Config::timerOut * 12;
    // The first tick comes after five frames' time, cut to whole milliseconds (83).
    static constexpr int firstDelay = static_cast<int>(1000.0 / 60 * 5);

    int tickCounter = 0;
    int turnCounter = 0;
    std::shared_ptr<engine::Sprite> holder;
    std::shared_ptr<engine::Image> spinner;

protected:
    LoadDialog(std::string_view box, Callback ok, Callback cancel);
    void setButtonInfo() override;
    void onClose() override;

private:
    void arm(std::int64_t delayMs);
    void tick();

    std::int64_t startMs_ = 0;
    engine::TimerId timer_ = 0;
};

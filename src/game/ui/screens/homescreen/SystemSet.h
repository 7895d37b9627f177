#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class Image;
}

// The options window (state 46): the background-music and battle-sound switches. A tap flips a switch
// at once (the shell's music routine and the sound gate read the flags) and writes both to the local
// settings file, so that they hold at the next start. Back returns to the more menu.
class SystemSet : public BaseWindow {
public:
    // The items of page "pg_systemset".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The check marks, shown while their switch is on; null until the window is on the stage.
    std::shared_ptr<engine::Image> musicMark;
    std::shared_ptr<engine::Image> soundMark;

protected:
    void onAddedToStage() override;

private:
    void flip(const std::shared_ptr<engine::Image>& mark, bool& flag);
};

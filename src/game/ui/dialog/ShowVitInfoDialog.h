#pragma once
#include <memory>
#include <string>

#include "ui/dialog/ItemInfoDialog.h"

// The pop-up of an evolution bead or elixir: what it serves for and how to obtain it. It bears the
// equipment pop-up's node name, so a screen shows one of the two at a time.
class ShowVitInfoDialog : public ItemInfoDialog {
public:
    // The whole pop-up for the code; the caller adds it to the current screen.
    static std::shared_ptr<ShowVitInfoDialog> create(const std::string& code);
    // Pop-ups made so far; names their dimmers.
    static inline int dilogNum = 0;

private:
    ShowVitInfoDialog();
};

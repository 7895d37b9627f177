#pragma once
#include <memory>
#include <string>

#include "ui/dialog/ItemInfoDialog.h"

// The pop-up of a creature of the monster table that does not fight: a resource creature (the
// experience it gives, its price, its description) or an obstacle. A barrier has the attribute page
// alone.
class ShowOtherInfoDialog : public ItemInfoDialog {
public:
    // The whole pop-up for the code; the caller adds it to the current screen.
    static std::shared_ptr<ShowOtherInfoDialog> create(const std::string& code);
    // Pop-ups made so far; names their dimmers.
    static inline int dilogNum = 0;

private:
    ShowOtherInfoDialog();
};

#pragma once
#include <memory>
#include <string>

#include "ui/dialog/ItemInfoDialog.h"

// The pop-up of a piece of equipment or a treasure: its quality and kind, its first two attributes and
// its description, and how to obtain it.
class ShowEquipInfoDialog : public ItemInfoDialog {
public:
    // The whole pop-up for the code; the caller adds it to the current screen.
    static std::shared_ptr<ShowEquipInfoDialog> create(const std::string& code);
    // Pop-ups made so far; names their dimmers.
    static inline int dilogNum = 0;

private:
    ShowEquipInfoDialog();
};

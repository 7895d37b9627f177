#pragma once
#include <memory>

#include "ui/dialog/BaseDialog.h"

// A message with one OK button, centred under it; OK runs doOk (the cancel callback is never used).
class ConfirmationDialog : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<ConfirmationDialog> create(std::string_view box, Callback ok,
                                                      Callback cancel = {});

protected:
    ConfirmationDialog(std::string_view box, Callback ok, Callback cancel);
    void setButtonInfo() override;
};

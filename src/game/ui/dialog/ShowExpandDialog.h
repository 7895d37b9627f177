#pragma once
#include <memory>

#include "ui/dialog/BaseDialog.h"

// The capacity-expansion choice: Expand runs doOk, Cancel runs doCancel.
class ShowExpandDialog : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<ShowExpandDialog> create(std::string_view box, Callback ok, Callback cancel = {});

protected:
    ShowExpandDialog(std::string_view box, Callback ok, Callback cancel);
    void setButtonInfo() override;
};

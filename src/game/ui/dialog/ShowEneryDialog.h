#pragma once
#include <memory>

#include "ui/dialog/BaseDialog.h"

// The energy purchase choice: OK runs doOk, Cancel runs doCancel.
class ShowEneryDialog : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<ShowEneryDialog> create(std::string_view box, Callback ok, Callback cancel = {});

protected:
    ShowEneryDialog(std::string_view box, Callback ok, Callback cancel);
    void setButtonInfo() override;
};

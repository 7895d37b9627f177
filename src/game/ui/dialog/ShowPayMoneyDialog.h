#pragma once
#include <memory>

#include "ui/dialog/BaseDialog.h"

// Not enough premium currency: Recharge runs doOk, Cancel runs doCancel.
class ShowPayMoneyDialog : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<ShowPayMoneyDialog> create(std::string_view box, Callback ok,
                                                      Callback cancel = {});

protected:
    ShowPayMoneyDialog(std::string_view box, Callback ok, Callback cancel);
    void setButtonInfo() override;
};

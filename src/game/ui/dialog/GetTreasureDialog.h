#pragma once
#include <memory>

#include "ui/dialog/BaseDialog.h"

// The treasure choice: special drop runs doOk, normal drop doAction, Cancel doCancel.
class GetTreasureDialog : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<GetTreasureDialog> create(std::string_view box, Callback ok, Callback cancel = {},
                                                     Callback action = {});

protected:
    GetTreasureDialog(std::string_view box, Callback ok, Callback cancel, Callback action);
    void setButtonInfo() override;
};

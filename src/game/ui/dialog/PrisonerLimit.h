#pragma once
#include <memory>

#include "ui/dialog/BaseDialog.h"

// The captive camp is full: Sale runs doOk, Expand doExpand, Cancel doCancel (the action callback is never
// used).
class PrisonerLimit : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<PrisonerLimit> create(std::string_view box, Callback ok, Callback cancel = {},
                                                 Callback action = {}, Callback expand = {});

protected:
    PrisonerLimit(std::string_view box, Callback ok, Callback cancel, Callback action, Callback expand);
    void setButtonInfo() override;
};

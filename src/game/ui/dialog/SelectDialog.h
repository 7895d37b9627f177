#pragma once
#include <memory>

#include "ui/dialog/BaseDialog.h"

class UIButton;

// A two- or three-way choice: left (OK unless the caller gives a button) runs doOk, right (Cancel unless
// given) runs doCancel, and a third button, when given, stands between them and runs doAction.
class SelectDialog : public BaseDialog {
    friend class BaseDialog;

public:
    static std::shared_ptr<SelectDialog> create(std::string_view box, Callback ok, Callback cancel = {},
                                                std::shared_ptr<UIButton> left = nullptr,
                                                std::shared_ptr<UIButton> right = nullptr,
                                                std::shared_ptr<UIButton> third = nullptr,
                                                Callback action = {});

    std::shared_ptr<UIButton> leftButton, rightButton, thirdButton;

protected:
    SelectDialog(std::string_view box, Callback ok, Callback cancel, std::shared_ptr<UIButton> left,
                 std::shared_ptr<UIButton> right, std::shared_ptr<UIButton> third, Callback action);
    void setButtonInfo() override;
};

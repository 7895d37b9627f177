/*
 * Keeps up to three buttons given by the caller and settles the final set only when the buttons
 * are laid out. The base's create template builds the dialog, and setButtonInfo then fills the
 * gaps and pairs each button with a base method.
 */
#include "ui/dialog/SelectDialog.h"

#include "ui/button/StoneButton.h"

SelectDialog::SelectDialog(std::string_view box, Callback ok, Callback cancel, std::shared_ptr<UIButton> left,
                           std::shared_ptr<UIButton> right, std::shared_ptr<UIButton> third, Callback action)
    : BaseDialog("selectDialog", box, std::move(ok), std::move(cancel), std::move(action)),
      leftButton(std::move(left)),
      rightButton(std::move(right)),
      thirdButton(std::move(third)) {}

std::shared_ptr<SelectDialog> SelectDialog::create(std::string_view box, Callback ok, Callback cancel,
                                                   std::shared_ptr<UIButton> left,
                                                   std::shared_ptr<UIButton> right,
                                                   std::shared_ptr<UIButton> third, Callback action) {
    return BaseDialog::create<SelectDialog>(box, std::move(ok), std::move(cancel), std::move(left),
                                            std::move(right), std::move(third), std::move(action));
}

void SelectDialog::setButtonInfo() {
    // The defaults are stored in the fields, so after this step leftButton and rightButton are set
    // whatever the caller gave.
    if (!leftButton) leftButton = std::make_shared<ButtonComOK>();
    if (!rightButton) rightButton = std::make_shared<ButtonComCancel>();
    // With no third button nothing here is tied to doAction, so an action callback given alone
    // gets no button.
    if (thirdButton) {
        placeButtons({{leftButton, &BaseDialog::doOk},
                      {thirdButton, &BaseDialog::doAction},
                      {rightButton, &BaseDialog::doCancel}});
    } else {
        placeButtons({{leftButton, &BaseDialog::doOk}, {rightButton, &BaseDialog::doCancel}});
    }
}

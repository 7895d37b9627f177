/*
 * Supplies the base dialog with a fixed node name and a single OK button; building, layout and
 * closing stay with BaseDialog.
 */
#include "ui/dialog/ConfirmationDialog.h"

#include "ui/button/StoneButton.h"

ConfirmationDialog::ConfirmationDialog(std::string_view box, Callback ok, Callback cancel)
    : BaseDialog("confirmationDialog", box, std::move(ok), std::move(cancel)) {}

std::shared_ptr<ConfirmationDialog> ConfirmationDialog::create(std::string_view box, Callback ok,
                                                               Callback cancel) {
    return BaseDialog::create<ConfirmationDialog>(box, std::move(ok), std::move(cancel));
}

void ConfirmationDialog::setButtonInfo() {
    // With one button the gaps on both sides are equal, which centres it.
    placeButtons({{std::make_shared<ButtonComOK>(), &BaseDialog::doOk}});
}

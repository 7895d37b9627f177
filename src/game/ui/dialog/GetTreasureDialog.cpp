/*
 * Offers three ways to answer in one row, each tied to a callback that BaseDialog runs after
 * closing.
 */
#include "ui/dialog/GetTreasureDialog.h"

#include "ui/button/StoneButton.h"

GetTreasureDialog::GetTreasureDialog(std::string_view box, Callback ok, Callback cancel, Callback action)
    : BaseDialog("getTreasureDialog", box, std::move(ok), std::move(cancel), std::move(action)) {}

std::shared_ptr<GetTreasureDialog> GetTreasureDialog::create(std::string_view box, Callback ok,
                                                             Callback cancel, Callback action) {
    return BaseDialog::create<GetTreasureDialog>(box, std::move(ok), std::move(cancel), std::move(action));
}

void GetTreasureDialog::setButtonInfo() {
    // The list order is the order from left to right. A callback left unset makes its button only
    // close the dialog.
    placeButtons({{std::make_shared<ButtonSpeciallyDrop>(), &BaseDialog::doOk},
                  {std::make_shared<ButtonNormalDrop>(), &BaseDialog::doAction},
                  {std::make_shared<ButtonComCancel>(), &BaseDialog::doCancel}});
}

/*
 * Sets up a two-button form of the base dialog, built by the base's create template, with
 * setButtonInfo tying OK and Cancel to the base methods that answer them.
 */
#include "ui/dialog/ShowEneryDialog.h"

#include "ui/button/StoneButton.h"

ShowEneryDialog::ShowEneryDialog(std::string_view box, Callback ok, Callback cancel)
    : BaseDialog("eneryDialog", box, std::move(ok), std::move(cancel)) {}

std::shared_ptr<ShowEneryDialog> ShowEneryDialog::create(std::string_view box, Callback ok, Callback cancel) {
    return BaseDialog::create<ShowEneryDialog>(box, std::move(ok), std::move(cancel));
}

void ShowEneryDialog::setButtonInfo() {
    placeButtons({{std::make_shared<ButtonComOK>(), &BaseDialog::doOk},
                  {std::make_shared<ButtonComCancel>(), &BaseDialog::doCancel}});
}

/*
 * Sets up a two-button form of the base dialog, built by the base's create template. Its Expand
 * button answers through doOk, so the caller passes the expansion as the ok callback.
 */
#include "ui/dialog/ShowExpandDialog.h"

#include "ui/button/StoneButton.h"

ShowExpandDialog::ShowExpandDialog(std::string_view box, Callback ok, Callback cancel)
    : BaseDialog("showExpandDialog", box, std::move(ok), std::move(cancel)) {}

std::shared_ptr<ShowExpandDialog> ShowExpandDialog::create(std::string_view box, Callback ok,
                                                           Callback cancel) {
    return BaseDialog::create<ShowExpandDialog>(box, std::move(ok), std::move(cancel));
}

void ShowExpandDialog::setButtonInfo() {
    placeButtons({{std::make_shared<ButtonExpand>(), &BaseDialog::doOk},
                  {std::make_shared<ButtonComCancel>(), &BaseDialog::doCancel}});
}

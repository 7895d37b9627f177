/*
 * Sets up a two-button form of the base dialog, built by the base's create template. The recharge
 * button answers through doOk, so the caller passes the way to the recharge as the ok callback.
 */
#include "ui/dialog/ShowPayMoneyDialog.h"

#include "ui/button/StoneButton.h"

ShowPayMoneyDialog::ShowPayMoneyDialog(std::string_view box, Callback ok, Callback cancel)
    : BaseDialog("showPayMoneyDialog", box, std::move(ok), std::move(cancel)) {}

std::shared_ptr<ShowPayMoneyDialog> ShowPayMoneyDialog::create(std::string_view box, Callback ok,
                                                               Callback cancel) {
    return BaseDialog::create<ShowPayMoneyDialog>(box, std::move(ok), std::move(cancel));
}

void ShowPayMoneyDialog::setButtonInfo() {
    placeButtons({{std::make_shared<ButtonPayMoney>(), &BaseDialog::doOk},
                  {std::make_shared<ButtonComCancel>(), &BaseDialog::doCancel}});
}

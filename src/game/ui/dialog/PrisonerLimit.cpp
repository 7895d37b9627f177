/*
 * Sets up a three-button form of the base dialog. The base's create template builds it from the
 * box and the four callbacks, and setButtonInfo pairs each button with the base method it runs.
 */
#include "ui/dialog/PrisonerLimit.h"

#include "ui/button/StoneButton.h"

PrisonerLimit::PrisonerLimit(std::string_view box, Callback ok, Callback cancel, Callback action,
                             Callback expand)
    : BaseDialog("prisonerLimit", box, std::move(ok), std::move(cancel), std::move(action),
                 std::move(expand)) {}

std::shared_ptr<PrisonerLimit> PrisonerLimit::create(std::string_view box, Callback ok, Callback cancel,
                                                     Callback action, Callback expand) {
    return BaseDialog::create<PrisonerLimit>(box, std::move(ok), std::move(cancel), std::move(action),
                                             std::move(expand));
}

// The list order is the order of the buttons, so Expand stands between Sale and Cancel.
void PrisonerLimit::setButtonInfo() {
    placeButtons({{std::make_shared<ButtonComSale>(), &BaseDialog::doOk},
                  {std::make_shared<ButtonExpand>(), &BaseDialog::doExpand},
                  {std::make_shared<ButtonComCancel>(), &BaseDialog::doCancel}});
}

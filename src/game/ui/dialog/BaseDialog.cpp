/*
 * Builds a modal dialog in a fixed order, lays out its buttons and takes it down exactly once.
 * build counts and registers the dialog, adds the dimmer, box and message, and then lets the kind
 * add its buttons, mostly through placeButtons. A button click, clearAll and dispose all end in
 * close, which undoes the count and the registry entry. The closed_ flag keeps the destructor from
 * undoing them again.
 */
#include "ui/dialog/BaseDialog.h"

#include <algorithm>

#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/dialog/Mask.h"

namespace {
// Serial numbers for the registry keys: a key is never given twice, so no dialog can take the entry of
// another that is still open.
int nextSerial = 0;
}  // namespace

HashMap<std::weak_ptr<BaseDialog>>& BaseDialog::dialogs() {
    // Never destroyed: dialogs may still leave it while the program ends.
    static auto* registry = new HashMap<std::weak_ptr<BaseDialog>>();
    return *registry;
}

BaseDialog::BaseDialog(std::string nodeName, std::string_view box, Callback ok, Callback cancel,
                       Callback action, Callback expand)
    : doOk(std::move(ok)),
      doCancel(std::move(cancel)),
      doAction(std::move(action)),
      doExpand(std::move(expand)),
      box_(box) {
    name = std::move(nodeName);
}

BaseDialog::~BaseDialog() {
    // A dialog nobody holds any more (refused by its screen, or dropped with it) leaves the count too.
    if (!closed_) {
        --dilogNum;
        dialogs().remove(key_);
    }
}

// Runs after the constructor because shared_from_this needs an owning pointer and setButtonInfo
// must reach the kind's override. The count goes up here, so a dialog has to be built for the
// destructor's decrement to match.
void BaseDialog::build() {
    mask = std::make_shared<Mask>(static_cast<float>(R::SCREEN_WIDTH), static_cast<float>(R::SCREEN_HEIGHT));
    ++dilogNum;
    key_ = "mask_" + std::to_string(++nextSerial);
    dialogs().put(key_, std::weak_ptr<BaseDialog>(std::static_pointer_cast<BaseDialog>(shared_from_this())));
    mask->name = key_;
    addChild(mask);

    // Only UI_COMMON_WINDOW_2 is taken from the first atlas; any other box name is looked up in
    // the second.
    const std::string_view atlas = box_ == R::UI_COMMON_WINDOW_2 ? R::ATLAS_UI_1 : R::ATLAS_UI_2;
    bg = draw(box_, atlas, false);
    setPosition();

    // For a box of 400 by 300 the message gets 320 by 190, 40 points in from the left and top. It
    // ends at 230, where the button row begins, 70 points above the bottom edge.
    const float w = bg ? bg->width() : 0, h = bg ? bg->height() : 0;
    txt = engine::TextField::create(std::max(0.0f, w - 80), std::max(0.0f, h - 110), "", std::string(R::FONT),
                                    R::FONT_SIZE_20, R::FONT_COLOR_WHITE);
    txt->setHAlign(engine::HAlign::Center);
    txt->setVAlign(engine::VAlign::Center);
    txt->setTouchable(false);
    txt->setPosition((bg ? bg->x() : 0) + 40, (bg ? bg->y() : 0) + 40);
    container->addChild(txt);

    setButtonInfo();
}

void BaseDialog::setPosition() {
    if (!bg) return;
    bg->setX((R::SCREEN_WIDTH - bg->width()) / 2);
    bg->setY((R::SCREEN_HEIGHT - bg->height()) / 2);
}

void BaseDialog::setMsg(const std::string& text) {
    if (txt) txt->setText(text);
}

// The free width is shared into one more gap than there are buttons. Two buttons of 100 in a box
// of 400 leave gaps of 66.7 and stand at 66 and 233. Buttons wider than the box together get gap 0
// and run past its right edge.
void BaseDialog::placeButtons(const std::vector<Binding>& row) {
    const float boxX = bg ? bg->x() : 0, boxW = bg ? bg->width() : 0;
    const float top = (bg ? bg->y() + bg->height() : 0) - 70;
    float total = 0;
    for (const auto& [button, which] : row) total += button->width();
    const float gap = std::max(0.0f, (boxW - total) / static_cast<float>(row.size() + 1));
    float left = boxX + gap;
    // Weak, so that a button held by the dialog does not keep it alive through its own handler.
    std::weak_ptr<BaseDialog> self = std::static_pointer_cast<BaseDialog>(shared_from_this());
    for (const auto& [button, which] : row) {
        button->setX(static_cast<int>(left));
        button->setY(static_cast<int>(top));
        left += button->width() + gap;
        button->clickHandler = [self, which = which] {
            auto dialog = self.lock();
            if (!dialog) return;
            // Copied out first, so the callback runs on its own copy after the dialog has left the
            // count and the registry.
            Callback callback = (*dialog).*which;
            dialog->close();
            if (callback) callback();
        };
        addChild(button);
    }
}

void BaseDialog::close() {
    if (closed_) return;
    // Set before the rest, so a close called again from onClose returns at once.
    closed_ = true;
    --dilogNum;
    dialogs().remove(key_);
    if (mask) removeChild(mask);
    die = true;
    onClose();
}

void BaseDialog::clearAll() {
    for (const auto& entry : dialogs().values())
        if (auto dialog = entry.lock()) dialog->close();
}

void BaseDialog::dispose() {
    // Must come before the base dispose, since it still removes the dimmer from the children.
    close();
    GameScreen::dispose();
}

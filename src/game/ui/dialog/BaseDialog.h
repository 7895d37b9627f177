#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/GameScreen.h"
#include "utils/HashMap.h"

class Mask;
class UIButton;

// A modal dialog: a dimmer over the stage, a box picture in the middle, a message and a row of buttons.
// Every button closes the dialog first and then runs its callback. Each kind has a fixed node name, so a
// screen shows at most one dialog of a kind (the screen refuses a second child of that name).
//
// Dialogs are made through create(), which runs the whole construction (the kind's buttons included).
// Every dialog constructed and not yet closed is in the registry, under a key of its own, so that
// clearAll can close them all.
class BaseDialog : public GameScreen {
public:
    using Callback = std::function<void()>;

    ~BaseDialog() override;

    template <class Kind, class... A>
    static std::shared_ptr<Kind> create(A&&... args) {
        std::shared_ptr<Kind> dialog(new Kind(std::forward<A>(args)...));
        dialog->build();
        return dialog;
    }

    // Dialogs constructed and not yet closed.
    static inline int dilogNum = 0;
    // The open dialogs by key ("mask_" and a serial number). Weak: the screens own their dialogs.
    static HashMap<std::weak_ptr<BaseDialog>>& dialogs();
    // Closes every open dialog.
    static void clearAll();

    // Leaves the count and the registry, drops the dimmer and sets die: the screen removes the dialog on
    // its next pass. A second close does nothing.
    void close();
    bool isClosed() const { return closed_; }
    const std::string& key() const { return key_; }
    // The message shown in the box.
    void setMsg(const std::string& text);

    // The callbacks of the first button, of Cancel, of a third button and of Expand.
    Callback doOk, doCancel, doAction, doExpand;
    std::shared_ptr<Mask> mask;
    std::shared_ptr<engine::Image> bg;
    std::shared_ptr<engine::TextField> txt;

    // A dialog still open when its screen is released goes away with it.
    void dispose() override;

protected:
    BaseDialog(std::string nodeName, std::string_view box, Callback ok = {}, Callback cancel = {},
               Callback action = {}, Callback expand = {});

    // The kind makes, places and binds its buttons here.
    virtual void setButtonInfo() {}
    // Runs once, at the end of close.
    virtual void onClose() {}
    // Centres the box on the stage.
    void setPosition();

    using Binding = std::pair<std::shared_ptr<UIButton>, Callback BaseDialog::*>;
    // Adds the buttons in one row under the message, spread evenly across the box; each closes the
    // dialog and then runs the callback it is bound to, when that is set.
    void placeButtons(const std::vector<Binding>& row);

private:
    void build();

    std::string box_;
    std::string key_;
    bool closed_ = false;
};

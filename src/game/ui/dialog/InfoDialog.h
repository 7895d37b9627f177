#pragma once
#include <memory>
#include <string>

#include "engine/TextField.h"
#include "ui/dialog/BaseDialog.h"

// The information overlay shown while a long load runs: the dimmer and one centred line of text, no box
// and no buttons. There is at most one; it is forgotten whenever it closes.
class InfoDialog : public BaseDialog {
    friend class BaseDialog;

public:
    // The overlay, made with this text when there is none; an existing one keeps its own text.
    static std::shared_ptr<InfoDialog> getInstance(const std::string& text);
    // The overlay when one is open, else null.
    static std::shared_ptr<InfoDialog> existing();
    // Closes the overlay (it is then forgotten).
    void clear() override;

    std::shared_ptr<engine::TextField> line;

protected:
    explicit InfoDialog(std::string text);
    void setButtonInfo() override;
    void onClose() override;

private:
    std::string text_;
    // Weak: the screen owns the overlay; one whose screen went is simply gone.
    static inline std::weak_ptr<InfoDialog> instance_;
};

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/NativeFields.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace engine {
class TextField;
class TextInput;
}
class ShopBuyModel;

// The rename window (state 65): a new name typed into a field over the stage, its form checked here,
// the price (the shop's "change_race" offer, in the premium currency) confirmed, and after the server
// has accepted it the name shown in the account record, the status bar and the player's loaded arena
// titles. Without that offer the price line stays empty and the change button does nothing. Every
// refusal and cancel frees the re-entry latch; Back returns to the shop.
class ChangeNickName : public BaseWindow {
public:
    ChangeNickName();
    ~ChangeNickName() override;

    // The items of page "pg_changenikename".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    static constexpr int kMaxChars = 16;
    static constexpr int kHintY = 339;
    static constexpr int kSuccessHintY = 338;

    // What the rules say of a typed name, in their order: trimmed of white space at both ends, not
    // empty, without a space, of length 4 to 14 (a character above U+00FF counts 2), of ASCII
    // letters, digits, "_" and the ideographs U+4E00 to U+9FA5 only, not the current name, and
    // affordable.
    struct NameCheck {
        std::string name;     // the typed text trimmed
        std::string refusal;  // the hint's language key; "" when the name passes the form rules
        int hintMs = 1000;
        bool emptiesInput = false;
        bool tooPoor = false;  // the form passes but the money does not reach the price
        bool passes() const { return refusal.empty() && !tooPoor; }
    };
    static NameCheck checkName(std::string_view typed, std::string_view currentName, int money, int price);
    // The length the rules count: 2 for each code point above U+00FF, 1 for any other.
    static int nameLength(std::string_view name);

    // The field over the stage and the price shown; null while the window is not on the stage.
    const std::shared_ptr<engine::TextInput>& input() const { return input_; }
    // The name sent and not yet answered.
    const std::string& pendingName() const { return newName_; }

protected:
    void onAddedToStage() override;

private:
    void onChange();
    void confirm(const std::string& name, int price);
    void send(const std::string& name, int price);
    void removeInput();
    // The field is hidden while a dialog or hint of the window is up (it would lie over it) and shown
    // again when that goes; the callback does nothing once the window has gone.
    void hideInput();
    std::function<void()> revealInput();

    std::shared_ptr<const ShopBuyModel> offer_;
    std::shared_ptr<engine::TextInput> input_;
    std::shared_ptr<engine::TextField> priceText_;
    std::string newName_;
    NativeFields fields_;
    engine::ListenerId removedListener_ = 0;
};

#pragma once
#include <memory>
#include <optional>
#include <string>

class UIButton;

// One switched action button of a stove window (fire, steal, collect). Switching sets whether the
// action takes taps, which stays in the window's own flag under the window's own name, and whether
// the button looks grey, which is only its look. A button that takes no taps does not answer one
// either: it makes no click.
class FurnaceSwitch {
public:
    explicit FurnaceSwitch(bool& on) : on_(on) {}
    FurnaceSwitch(const FurnaceSwitch&) = delete;
    FurnaceSwitch& operator=(const FurnaceSwitch&) = delete;

    void set(bool on, bool grey);
    // Whether the action takes taps; the look stays.
    void enable(bool on);
    bool grey() const { return grey_; }

    std::shared_ptr<UIButton> button;

private:
    bool& on_;
    bool grey_ = false;
    // The button's own click, kept while it is silenced.
    std::optional<std::string> click_;
};

#pragma once
#include <memory>

class UIButton;

// One switched action button of a stove window (fire, steal, collect). Switching sets whether the
// action takes taps, which stays in the window's own flag under the window's own name, and whether
// the button looks grey, which is only its look.
class FurnaceSwitch {
public:
    explicit FurnaceSwitch(bool& on) : on_(on) {}
    FurnaceSwitch(const FurnaceSwitch&) = delete;
    FurnaceSwitch& operator=(const FurnaceSwitch&) = delete;

    void set(bool on, bool grey);
    bool grey() const { return grey_; }

    std::shared_ptr<UIButton> button;

private:
    bool& on_;
    bool grey_ = false;
};

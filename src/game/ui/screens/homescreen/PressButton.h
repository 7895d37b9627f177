#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/SlipModel.h"

// An icon with a count that reports touch-down, move, release and a long press. The background
// picture takes the touch under the node's name; the head picture sits centred on it and the count
// below. A press arms a 400 ms timer: when it fires, longPress runs once; the release cancels a timer
// still pending and then reports mouseUp (also after a long press). Every callback gets the node's
// name. The timer belongs to the button: disposing it cancels the timer, and a timer of a button
// whose display went does nothing.
class PressButton : public SlipModel {
public:
    using Callback = std::function<void(const std::string& name)>;

    static constexpr int kLongPressMs = 400;

    PressButton(std::shared_ptr<engine::Image> background, std::shared_ptr<engine::Image> head, const std::string& name,
                int count);
    ~PressButton() override;

    // Names the node and its background, then draws background, head and count.
    void ceate(std::shared_ptr<engine::Image> background, std::shared_ptr<engine::Image> head,
               const std::string& name, int count);

    Callback mouseDown;
    Callback mouseUp;
    Callback mouseMove;
    Callback longPress;

    const std::shared_ptr<engine::Image>& background() const { return background_; }
    const std::shared_ptr<engine::Image>& head() const { return head_; }
    int count() const { return count_; }
    const std::shared_ptr<engine::TextField>& countText() const { return countText_; }
    // A long-press timer is armed and has not fired yet.
    bool longPressPending() const { return timer_ != 0; }

    void dispose() override;

protected:
    void onBeginClick() override;
    void stopDrag() override;
    void followTouch() override;

private:
    void cancelLongPress();
    void report(const Callback& callback);

    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> head_;
    int count_ = 0;
    std::shared_ptr<engine::TextField> countText_;
    engine::TimerId timer_ = 0;
};

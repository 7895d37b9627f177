#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Animatable.h"
#include "engine/Transitions.h"

namespace engine {

class DisplayObject;

// Animates float properties of a target from their values when the tween starts (after its delay) to
// end values. The tween holds its target (it stays alive and the tween completes even if the target
// left the stage). Callbacks may be replaced at any time, also while the tween runs.
class Tween : public Animatable {
public:
    // target: kept alive by the tween; may be null for tweens over free getters and setters.
    Tween(std::shared_ptr<void> target, double seconds, Transition transition = transitions::linear);
    // A tween over a display object, whose properties may be named.
    static std::shared_ptr<Tween> create(std::shared_ptr<DisplayObject> target, double seconds,
                                         Transition transition = transitions::linear);

    // Display object properties: "x", "y", "scaleX", "scaleY", "alpha", "rotation", "pivotX", "pivotY",
    // "width", "height". Unknown names, or no display object target, are ignored.
    Tween& animate(std::string_view property, float endValue);
    // Any float through a getter (read at the start) and a setter (every step), e.g. a filter's value.
    Tween& animate(std::function<float()> get, std::function<void(float)> set, float endValue);
    Tween& moveTo(float x, float y) { return animate("x", x).animate("y", y); }
    Tween& scaleTo(float s) { return animate("scaleX", s).animate("scaleY", s); }
    Tween& fadeTo(float a) { return animate("alpha", a); }
    Tween& rotateTo(float radians) { return animate("rotation", radians); }

    Tween& setDelay(double seconds);
    // 0 repeats forever; 1 (the default) plays once.
    Tween& setRepeatCount(int count) { repeatCount_ = count; return *this; }
    Tween& setRepeatDelay(double seconds) { repeatDelay_ = seconds; return *this; }
    // Every other repetition runs backwards.
    Tween& setReverse(bool reverse) { reverse_ = reverse; return *this; }
    Tween& setTransition(Transition t) { transition_ = t ? std::move(t) : Transition(transitions::linear); return *this; }
    // Adds amplitude * curve(progress) to the animated values: a function of the (filtered) progress.
    Tween& setValueFilter(std::function<float(float)> f) { valueFilter_ = std::move(f); return *this; }
    // Reshapes the progress before the transition: progress' = f(progress).
    Tween& setProgressFilter(std::function<float(float)> f) { progressFilter_ = std::move(f); return *this; }

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onRepeat;
    std::function<void()> onComplete;
    // Added to the same juggler when this tween completes.
    std::shared_ptr<Tween> nextTween;

    const std::shared_ptr<void>& target() const { return target_; }
    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }
    double delay() const { return delay_; }
    bool isComplete() const { return complete_; }
    // 0..1 of the current repetition (before filters and transition).
    float progress() const;

    bool advanceTime(double seconds) override;

private:
    enum class Prop { X, Y, ScaleX, ScaleY, Alpha, Rotation, PivotX, PivotY, Width, Height, Custom };
    struct Channel {
        Prop prop;
        float start = 0, end = 0;
        std::function<float()> get;
        std::function<void(float)> set;
    };
    float read(const Channel& c) const;
    void write(const Channel& c, float v);

    std::shared_ptr<void> target_;
    DisplayObject* object_ = nullptr;
    double totalTime_;
    double currentTime_ = 0;
    double delay_ = 0;
    double repeatDelay_ = 0;
    int repeatCount_ = 1;
    int cycle_ = 0;
    bool reverse_ = false;
    bool started_ = false;
    bool complete_ = false;
    Transition transition_;
    std::function<float(float)> valueFilter_, progressFilter_;
    std::vector<Channel> channels_;
};

// Calls a function after a delay on the juggler's clock; repeatCount 0 repeats forever.
class DelayedCall : public Animatable {
public:
    DelayedCall(std::function<void()> fn, double delaySeconds) : fn_(std::move(fn)), totalTime_(delaySeconds) {}
    DelayedCall& setRepeatCount(int count) { repeatCount_ = count; return *this; }
    bool advanceTime(double seconds) override;
    bool isComplete() const { return complete_; }
    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }

private:
    std::function<void()> fn_;
    double totalTime_;
    double currentTime_ = 0;
    int repeatCount_ = 1;
    bool complete_ = false;
};

}  // namespace engine

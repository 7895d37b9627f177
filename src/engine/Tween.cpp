/*
 * Moves values from start to end over time, and calls functions after a delay, one advanceTime
 * step at a time. A Tween's clock starts below zero while it waits; on reaching zero it reads the
 * start values once, then each step turns time into progress, passes it through the filters and
 * the transition, and writes every channel. advanceTime returns true while more steps are due and
 * false once finished. User callbacks run through safeCall, but the filters and the transition are
 * called directly.
 */
#include "engine/Tween.h"

#include <algorithm>

#include "engine/DisplayObject.h"
#include "engine/Juggler.h"
#include "engine/SafeCall.h"

namespace engine {

namespace {
// Fixed frame steps of 1/60 s do not add up exactly in binary; a time within this of its goal has reached it.
constexpr double kEpsilon = 1e-9;
}  // namespace

Tween::Tween(std::shared_ptr<void> target, double seconds, Transition transition)
    : target_(std::move(target)),
      totalTime_(std::max(0.0, seconds)),
      transition_(transition ? std::move(transition) : Transition(transitions::linear)) {}

std::shared_ptr<Tween> Tween::create(std::shared_ptr<DisplayObject> target, double seconds, Transition transition) {
    DisplayObject* raw = target.get();
    auto t = std::make_shared<Tween>(std::static_pointer_cast<void>(std::move(target)), seconds,
                                     std::move(transition));
    // object_ does not own; target_ keeps the object alive. Only create sets it, so a tween built
    // with the constructor ignores named properties.
    t->object_ = raw;
    return t;
}

Tween& Tween::animate(std::string_view property, float endValue) {
    if (!object_) return *this;
    static const std::pair<std::string_view, Prop> names[] = {
        {"x", Prop::X},           {"y", Prop::Y},           {"scaleX", Prop::ScaleX}, {"scaleY", Prop::ScaleY},
        {"alpha", Prop::Alpha},   {"rotation", Prop::Rotation}, {"pivotX", Prop::PivotX},
        {"pivotY", Prop::PivotY}, {"width", Prop::Width},   {"height", Prop::Height},
    };
    for (const auto& [name, prop] : names) {
        if (name == property) {
            Channel c;
            c.prop = prop;
            c.end = endValue;
            // Naming a property twice adds two channels, and the later one is written last.
            channels_.push_back(std::move(c));
            break;
        }
    }
    return *this;
}

Tween& Tween::animate(std::function<float()> get, std::function<void(float)> set, float endValue) {
    if (!get || !set) return *this;
    Channel c;
    c.prop = Prop::Custom;
    c.end = endValue;
    c.get = std::move(get);
    c.set = std::move(set);
    channels_.push_back(std::move(c));
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    delay_ = std::max(0.0, seconds);
    // Before the start this resets the wait, dropping time already waited: with 0.5 the clock
    // stands at -0.5 and steps of 0.25 start the tween on the second. After the start only delay_
    // changes.
    if (!started_) currentTime_ = -delay_;
    return *this;
}

float Tween::progress() const {
    // Avoids dividing by zero: a tween without duration is at 0 while waiting and at 1 afterwards.
    if (totalTime_ <= 0) return currentTime_ >= 0 ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(currentTime_ / totalTime_, 0.0, 1.0));
}

float Tween::read(const Channel& c) const {
    // Null is possible only with Custom channels, since named ones are added only when object_ is
    // set.
    DisplayObject* o = object_;
    switch (c.prop) {
        case Prop::X: return o->x();
        case Prop::Y: return o->y();
        case Prop::ScaleX: return o->scaleX();
        case Prop::ScaleY: return o->scaleY();
        case Prop::Alpha: return o->alpha();
        case Prop::Rotation: return o->rotation();
        case Prop::PivotX: return o->pivotX();
        case Prop::PivotY: return o->pivotY();
        case Prop::Width: return o->width();
        case Prop::Height: return o->height();
        case Prop::Custom: {
            float v = 0;
            safeCall("tween getter", [&] { v = c.get(); });
            return v;
        }
    }
    return 0;
}

void Tween::write(const Channel& c, float v) {
    DisplayObject* o = object_;
    switch (c.prop) {
        case Prop::X: o->setX(v); break;
        case Prop::Y: o->setY(v); break;
        case Prop::ScaleX: o->setScaleX(v); break;
        case Prop::ScaleY: o->setScaleY(v); break;
        case Prop::Alpha: o->setAlpha(v); break;
        case Prop::Rotation: o->setRotation(v); break;
        case Prop::PivotX: o->setPivotX(v); break;
        case Prop::PivotY: o->setPivotY(v); break;
        case Prop::Width: o->setWidth(v); break;
        case Prop::Height: o->setHeight(v); break;
        case Prop::Custom: safeCall("tween setter", c.set, v); break;
    }
}

bool Tween::advanceTime(double seconds) {
    if (complete_) return false;
    currentTime_ += seconds;
    if (currentTime_ < -kEpsilon) return true;  // still waiting (delay or repeat delay)
    // Within the tolerance below zero the wait is over, and the ratio must not be negative.
    if (currentTime_ < 0) currentTime_ = 0;
    if (!started_) {
        started_ = true;
        // Start values are taken after the delay and before onStart, so changes made while waiting
        // count and changes made by onStart do not. Channels must be in place by now.
        for (auto& c : channels_) c.start = read(c);
        safeCall("tween start", onStart);
    }
    const bool reached = currentTime_ >= totalTime_ - kEpsilon;
    // Exactly 1 at the end, so rounding or a long last step cannot leave the values short or carry
    // them past the goal.
    float ratio = reached || totalTime_ <= 0 ? 1.0f : static_cast<float>(currentTime_ / totalTime_);
    // Odd cycles run backwards: a ratio of 0.25 becomes 0.75, and the cycle ends at p = 0.
    bool reversed = reverse_ && (cycle_ % 2 == 1);
    float p = reversed ? 1.0f - ratio : ratio;
    float pp = progressFilter_ ? progressFilter_(p) : p;
    float t = transition_(pp);
    float extra = valueFilter_ ? valueFilter_(pp) : 0.0f;
    // With start 10, end 30, t = 0.25 and extra = 2 this writes 17. The same extra goes to every
    // channel, unscaled by its range.
    for (auto& c : channels_) write(c, c.start + (c.end - c.start) * t + extra);
    safeCall("tween update", onUpdate);
    if (!reached) return true;
    if (repeatCount_ == 0 || repeatCount_ > 1) {
        // A count of 3 drops to 2, then 1, and the third pass completes. 0 is left alone and
        // repeats without end.
        if (repeatCount_ > 1) --repeatCount_;
        ++cycle_;
        // Time beyond the end of the cycle is dropped, not carried into the next.
        currentTime_ = -repeatDelay_;
        safeCall("tween repeat", onRepeat);
        return !complete_;
    }
    // Set before the callbacks, so a nested advanceTime returns at once.
    complete_ = true;
    Juggler* j = juggler();
    // Copies: the callback may replace them.
    auto done = onComplete;
    auto next = nextTween;
    safeCall("tween complete", done);
    // Without a juggler the next tween is not started.
    if (next && j) j->add(next);
    return false;
}

bool DelayedCall::advanceTime(double seconds) {
    if (complete_) return false;
    currentTime_ += seconds;
    if (currentTime_ < totalTime_ - kEpsilon) return true;
    if (repeatCount_ == 0 || repeatCount_ > 1) {
        if (repeatCount_ > 1) --repeatCount_;
        // The excess is kept so that repeats do not drift: with a total of 1.0, a clock of 1.25
        // restarts at 0.25. One step makes at most one call, even if it spans several periods. max
        // removes the tiny negative left when the tolerance fired early.
        currentTime_ = std::max(0.0, currentTime_ - totalTime_);
        // The copy keeps the running function alive, and fn_ stays for the next repeat.
        auto fn = fn_;
        safeCall("delayed call", fn);
        return !complete_ && !isCancelled();
    }
    complete_ = true;
    // Moved out, so whatever the function captured is released when this call returns.
    auto fn = std::move(fn_);
    safeCall("delayed call", fn);
    return false;
}

}  // namespace engine

/*
 * Advances a list of animated objects and lets their callbacks add, remove or purge objects
 * meanwhile. Each object held points back through juggler_, which add sets and each way out
 * clears. Leaving only empties the slot; compact erases empty slots once no advance is running, so
 * indexes stay steady during the loop.
 */
#include "engine/Juggler.h"

#include <algorithm>

#include "engine/DisplayObject.h"

namespace engine {

Juggler::~Juggler() {
    // Others may still own these objects, and their back pointers would dangle once the juggler is
    // gone.
    for (auto& o : objects_)
        if (o) o->juggler_ = nullptr;
}

bool Juggler::add(std::shared_ptr<Animatable> object) {
    // A juggler inside itself would advance itself without end.
    if (!object || object->juggler_ || object.get() == this) return false;
    object->juggler_ = this;
    // An object cancelled earlier can be added again and runs afresh.
    object->cancelled_ = false;
    objects_.push_back(std::move(object));
    return true;
}

void Juggler::remove(const Animatable* object) {
    if (!object) return;
    for (auto& o : objects_) {
        if (o.get() == object) {
            o->juggler_ = nullptr;
            o = nullptr;
        }
    }
    if (!advancing_) compact();
}

bool Juggler::contains(const Animatable* object) const {
    return object && std::any_of(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
}

void Juggler::removeTweens(const void* target) {
    if (!target) return;
    for (auto& o : objects_) {
        // An emptied slot casts to null too, so it is skipped.
        auto* t = dynamic_cast<Tween*>(o.get());
        if (t && t->target().get() == target) {
            o->juggler_ = nullptr;
            o = nullptr;
        }
    }
    if (!advancing_) compact();
}

bool Juggler::containsTweens(const void* target) const {
    if (!target) return false;
    for (const auto& o : objects_) {
        auto* t = dynamic_cast<Tween*>(o.get());
        if (t && t->target().get() == target) return true;
    }
    return false;
}

void Juggler::purge() {
    for (auto& o : objects_) {
        if (o) o->juggler_ = nullptr;
        o = nullptr;
    }
    if (!advancing_) compact();
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> fn, double delaySeconds) {
    auto call = std::make_shared<DelayedCall>(std::move(fn), delaySeconds);
    add(call);
    return call;
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<DisplayObject> target, double seconds, Transition transition) {
    auto t = Tween::create(std::move(target), seconds, std::move(transition));
    add(t);
    return t;
}

size_t Juggler::size() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

void Juggler::compact() {
    std::erase_if(objects_, [](const auto& o) { return o == nullptr; });
}

bool Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    // A count, not a flag: a callback may advance this juggler again, and only the outermost call
    // may compact.
    ++advancing_;
    // Objects added by callbacks land beyond this count and wait for the next advance.
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!objects_[i]) continue;
        // Keep it alive while it runs: its callbacks may remove it.
        std::shared_ptr<Animatable> o = objects_[i];
        // Cancelling from within its own callback drops the object even if its advanceTime returns
        // true.
        bool keep = !o->isCancelled() && o->advanceTime(seconds) && !o->isCancelled();
        // If a callback removed the object and added it again, this slot is empty and the new one
        // must be left alone.
        if (!keep && i < objects_.size() && objects_[i] == o) {
            o->juggler_ = nullptr;
            objects_[i] = nullptr;
        }
    }
    if (--advancing_ == 0) compact();
    return true;
}

}  // namespace engine

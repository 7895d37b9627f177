/*
 * Keeps a display object's transform, visibility and place in the tree, and passes its changes on
 * as redraw requests. Setters compare first, then walk up the parents, so only a change that can
 * show on a stage asks for a frame. The local matrix is rebuilt lazily behind a dirty flag, and
 * bounds and coordinate conversions are built from it by multiplying matrices up to the root.
 * Events climb the same parent chain.
 */
#include "engine/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Sprite.h"
#include "engine/Stage.h"

namespace engine {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setAlpha(float v) {
    // NaN would pass through clamp and, being unequal to itself, count as a change on every call.
    const float a = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (a == alpha_) return;
    alpha_ = a;
    // The walk starts at the parent because this object's own new alpha may be 0, which would end
    // it at once and leave the faded object on screen.
    redrawIfParentShown();
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    redrawIfParentShown();
}

void DisplayObject::setBlendMode(BlendMode m) {
    if (m == blendMode_) return;
    blendMode_ = m;
    redrawIfShown();
}

void DisplayObject::setFilter(std::shared_ptr<Filter> f) {
    if (f == filter_) return;
    filter_ = std::move(f);
    redrawIfShown();
}

void DisplayObject::redrawIfShown() const {
    // Most changes of a busy frame come after its first: no need to walk up again.
    if (Stage::redrawWanted()) return;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->visible_ || o->alpha_ <= 0) return;
        // Only a root marked as a stage asks for a frame; a detached tree changes silently.
        if (!o->parent_ && o->isStage_) Stage::requestRedraw();
    }
}

void DisplayObject::setColours(std::array<std::uint32_t, 4>& colours, int corner, std::uint32_t c) const {
    c &= 0xFFFFFF;
    bool changed = false;
    for (int i = 0; i < 4; ++i)
        if ((corner < 0 || i == (corner & 3)) && colours[i] != c) {
            colours[i] = c;
            changed = true;
        }
    if (changed) redrawIfShown();
}

void DisplayObject::redrawIfParentShown() const {
    if (parent_) {
        parent_->redrawIfShown();
    } else if (isStage_) {
        Stage::requestRedraw();
    }
}

void DisplayObject::setTransformationMatrix(std::optional<Matrix> m) {
    if (m == explicit_) return;
    explicit_ = m;
    dirty_ = true;
    redrawIfShown();
}

// Const but writes the mutable cache; code that changes a transform field must set dirty_ or the
// old matrix is returned.
const Matrix& DisplayObject::transformationMatrix() const {
    if (!dirty_) return local_;
    dirty_ = false;
    if (explicit_) {
        local_ = *explicit_;
        return local_;
    }
    if (rotation_ == 0) {
        // The pivot lands on the position: with x 100, pivotX 10 and scaleX 2 the offset is 80,
        // and local 10 maps to 2 * 10 + 80 = 100.
        local_ = {scaleX_, 0, 0, scaleY_, x_ - pivotX_ * scaleX_, y_ - pivotY_ * scaleY_};
    } else {
        float cs = std::cos(rotation_), sn = std::sin(rotation_);
        float a = cs * scaleX_, b = sn * scaleX_, c = -sn * scaleY_, d = cs * scaleY_;
        local_ = {a, b, c, d, x_ - (a * pivotX_ + c * pivotY_), y_ - (b * pivotX_ + d * pivotY_)};
    }
    return local_;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (targetSpace == parent_ && parent_) return transformationMatrix();
    // This object's space up to the root.
    Matrix toRoot;
    for (const DisplayObject* o = this; o; o = o->parent_) toRoot = Matrix::multiply(o->transformationMatrix(), toRoot);
    if (!targetSpace) return toRoot;
    Matrix targetToRoot;
    for (const DisplayObject* o = targetSpace; o; o = o->parent_)
        targetToRoot = Matrix::multiply(o->transformationMatrix(), targetToRoot);
    // Going through the root lets the two objects sit in different branches, provided they share
    // that root.
    return Matrix::multiply(targetToRoot.inverted(), toRoot);
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(localBounds());
}

float DisplayObject::width() const { return getBounds(parent_).width; }
float DisplayObject::height() const { return getBounds(parent_).height; }

// Measures the width at scale 1 or -1, then divides. An unrotated object 50 wide with scaleX -2
// and w 200 gets -1 * 200 / 50 = -4. With a measured width of 0 the division is skipped and the
// unit scale stays.
void DisplayObject::setWidth(float w) {
    const float before = scaleX_;
    float sign = scaleX_ < 0 ? -1.0f : 1.0f;
    scaleX_ = sign;
    dirty_ = true;
    float actual = width();
    if (actual != 0) {
        scaleX_ = sign * w / actual;
        dirty_ = true;
    }
    // The fields are written directly, so the trial scale asks for no frame; only a different
    // final scale does.
    if (scaleX_ != before) redrawIfShown();
}

void DisplayObject::setHeight(float h) {
    const float before = scaleY_;
    float sign = scaleY_ < 0 ? -1.0f : 1.0f;
    scaleY_ = sign;
    dirty_ = true;
    float actual = height();
    if (actual != 0) {
        scaleY_ = sign * h / actual;
        dirty_ = true;
    }
    if (scaleY_ != before) redrawIfShown();
}

Point DisplayObject::localToGlobal(Point p) const { return getTransformationMatrix(nullptr).transform(p); }
Point DisplayObject::globalToLocal(Point p) const {
    return getTransformationMatrix(nullptr).inverted().transform(p);
}

DisplayObject* DisplayObject::hitTest(Point p) {
    if (!visible_ || !touchable_) return nullptr;
    return localBounds().contains(p) ? this : nullptr;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() const {
    // Null when the root is not a stage, as for a detached object.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root()));
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    auto self = weak_from_this().lock();  // the parent may hold the last reference
    // Passes false because disposal is already under way here.
    if (parent_) parent_->removeChild(this, false);
    removeEventListeners();
    filter_.reset();
    disposed_ = true;
}

// Never climbs to the parents, even for a bubbling event.
void DisplayObject::dispatchLocal(Event& event) {
    event.target_ = this;
    auto self = weak_from_this().lock();
    invokeListeners(event);
}

void DisplayObject::dispatchEvent(Event& event) {
    event.target_ = this;
    if (!event.bubbles() || !parent_) {
        auto self = weak_from_this().lock();  // listeners may drop the last reference
        invokeListeners(event);
        return;
    }
    // The chain is fixed before any listener runs and kept alive while it runs.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* o = this; o; o = o->parent_) {
        auto p = o->weak_from_this().lock();
        if (p) chain.push_back(std::move(p));
    }
    for (auto& o : chain) {
        o->invokeListeners(event);
        // Checked after each object, so a stop keeps the event from the ancestors further up.
        if (event.isPropagationStopped()) break;
    }
}

}  // namespace engine

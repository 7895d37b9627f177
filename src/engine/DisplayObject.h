#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/RenderSupport.h"

namespace engine {

class Filter;
class Sprite;
class Stage;

// Base of the display tree. Objects live in std::shared_ptr; a parent owns its children, `parent()` is a
// plain back-pointer that the parent clears when it lets a child go.
//
// Drawing seam: a new kind of display object overrides render() and emits its quads with
// RenderSupport::drawImage / drawQuad, in its local space, using the RenderState it is given (its global
// matrix, alpha, blend mode, filter, clip); it overrides localBounds() (and hitTest() if its touch area is
// not its bounds). A text field is an Image-like object over a text texture and needs nothing more.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Sprite* parent() const { return parent_; }

    float x() const { return x_; }
    float y() const { return y_; }
    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float rotation() const { return rotation_; }  // radians
    float alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    BlendMode blendMode() const { return blendMode_; }
    const std::shared_ptr<Filter>& filter() const { return filter_; }

    void setX(float v) { setTransformValue(x_, v); }
    void setY(float v) { setTransformValue(y_, v); }
    void setPosition(float x, float y) {
        setTransformValue(x_, x);
        setTransformValue(y_, y);
    }
    void setPivotX(float v) { setTransformValue(pivotX_, v); }
    void setPivotY(float v) { setTransformValue(pivotY_, v); }
    void setScaleX(float v) { setTransformValue(scaleX_, v); }
    void setScaleY(float v) { setTransformValue(scaleY_, v); }
    void setScale(float v) {
        setTransformValue(scaleX_, v);
        setTransformValue(scaleY_, v);
    }
    void setRotation(float v) { setTransformValue(rotation_, v); }
    // Stored clamped to 0..1.
    void setAlpha(float v);
    void setVisible(bool v);
    void setTouchable(bool v) { touchable_ = v; }
    // Auto takes the parent's mode (normal at the root).
    void setBlendMode(BlendMode m);
    void setFilter(std::shared_ptr<Filter> f);

    // An explicit transform replaces the one made of position, pivot, scale and rotation.
    void setTransformationMatrix(std::optional<Matrix> m);
    bool hasExplicitTransform() const { return explicit_.has_value(); }
    // Local space to parent space.
    const Matrix& transformationMatrix() const;
    // Local space to targetSpace (null: the root's space, the stage's when on stage).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;

    // Bounds in the object's own space.
    virtual Rect localBounds() const { return {}; }
    // Axis-aligned bounds in targetSpace (null: the root's space).
    virtual Rect getBounds(const DisplayObject* targetSpace) const;
    // Width and height in the parent's space; the setters rescale (keeping a mirror's sign).
    float width() const;
    float height() const;
    void setWidth(float w);
    void setHeight(float h);

    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // The top-most touchable object under a point given in this object's space, or null. Invisible or
    // untouchable objects hide themselves (and their subtree); alpha plays no part.
    virtual DisplayObject* hitTest(Point localPoint);

    DisplayObject* root();
    const DisplayObject* root() const;
    Stage* stage() const;
    virtual bool isContainer() const { return false; }

    void removeFromParent(bool dispose = false);
    // Detaches the object and drops its listeners, filter and children; objects others still hold stay
    // valid (empty), nothing is freed under a holder.
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Draws the object; `state` already includes its own transform. See the class comment.
    virtual void render(RenderSupport& support, const RenderState& state) {}

    // Events bubble through the ancestors when the event says so.
    void dispatchEvent(Event& event) override;
    // Runs this object's own listeners only.
    void dispatchLocal(Event& event);

protected:
    friend class Sprite;
    friend class Stage;
    void setParent(Sprite* p) { parent_ = p; }
    // Asks for a frame when this object shows: it and its ancestors are visible and opaque at all, up
    // to a stage. Subclasses call it when what they draw changes.
    void redrawIfShown() const;
    // Sets one corner's tint (0xRRGGBB; corner -1: all four) and asks for a frame when it changed.
    void setColours(std::array<std::uint32_t, 4>& colours, int corner, std::uint32_t c) const;

private:
    void setTransformValue(float& field, float v) {
        if (field == v) return;
        field = v;
        dirty_ = true;
        redrawIfShown();
    }
    // The same walk from the parent: for a change of whether this object itself shows.
    void redrawIfParentShown() const;

    std::string name_;
    Sprite* parent_ = nullptr;
    float x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true, disposed_ = false, removing_ = false, isStage_ = false;
    BlendMode blendMode_ = BlendMode::Auto;
    std::shared_ptr<Filter> filter_;
    std::optional<Matrix> explicit_;
    mutable Matrix local_;
    mutable bool dirty_ = true;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace engine

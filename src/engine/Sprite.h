#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

// The container: children drawn in order (the last on top). Index operations never throw: a bad
// index or a foreign child is refused (false / null / -1) and logged at debug level.
class Sprite : public DisplayObject {
public:
    Sprite() = default;
    ~Sprite() override;

    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // Adds on top; a child of another parent is moved here, a child of this one goes to the top.
    // Refuses null, this object and its ancestors. Returns the child, or null when refused.
    DisplayObjectPtr addChild(const DisplayObjectPtr& child);
    DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
    // Returns the child, or null when it is not a child here. dispose also disposes it.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false);
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    // Removes children [begin, end] (end -1: to the last one).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    bool setChildIndex(const DisplayObject* child, int index);
    bool swapChildren(const DisplayObject* a, const DisplayObject* b);
    bool swapChildrenAt(int a, int b);
    void sortChildren(const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less);
    // True for this object and any descendant.
    bool contains(const DisplayObject* object) const;

    // Clip rectangle in local space: bounds drawing and hit tests of the subtree.
    const std::optional<Rect>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rect> r) {
        if (r == clipRect_) return;
        clipRect_ = r;
        redrawIfShown();
    }

    Rect getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point localPoint) override;
    bool isContainer() const override { return true; }
    void dispose() override;
    void render(RenderSupport& support, const RenderState& state) override;

    // Dispatches an event on this object and every descendant (no bubbling).
    void broadcastEvent(Event& event);

private:
    std::vector<DisplayObjectPtr> children_;
    std::optional<Rect> clipRect_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine

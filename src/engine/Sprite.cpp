/*
 * Keeps a sprite's children in a list that is also the drawing order, first at the back, and
 * passes drawing, hit tests, bounds and events through it. Children are held by shared pointers
 * and carry a link back to their parent, so inserting and removing must update both sides. Both
 * also call listeners that may change the tree or release this sprite, so the code holds
 * references and checks positions again afterwards. Stage events reach a whole subtree through
 * broadcastEvent, which works on a snapshot.
 */
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Stage.h"

namespace engine {

// A child still referenced elsewhere lives on, so its link to this sprite is cleared.
Sprite::~Sprite() {
    for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr Sprite::addChild(const DisplayObjectPtr& child) { return addChildAt(child, numChildren()); }

DisplayObjectPtr Sprite::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child || child.get() == this) return nullptr;
    auto self = weak_from_this().lock();  // listeners below may drop the last other reference
    if (child->isContainer() && static_cast<Sprite*>(child.get())->contains(this)) {
        log(LogLevel::Debug, "addChild: refused an ancestor");
        return nullptr;
    }
    if (child->parent() == this) {
        // Already a child: it only moves, without events, and the index is clamped. addChild() on
        // one of 3 children passes 3, which becomes 2, the top.
        int n = numChildren();
        setChildIndex(child.get(), std::clamp(index, 0, n - 1));
        return child;
    }
    if (index < 0 || index > numChildren()) {
        log(LogLevel::Debug, "addChildAt: index out of range");
        return nullptr;
    }
    // The caller's reference may be the very list slot that the removal erases, so take one of our
    // own.
    DisplayObjectPtr keep = child;
    if (child->parent()) child->parent()->removeChild(child.get(), false);
    // Listeners of the removal may have shortened this list.
    if (index > numChildren()) index = numChildren();
    children_.insert(children_.begin() + index, keep);
    keep->setParent(this);
    keep->redrawIfShown();
    keep->dispatchEventWith(events::Added, true);
    // An Added listener may have moved the child or taken this sprite off the stage, so both are
    // checked here.
    if (stage() && keep->parent() == this) {
        Event e(events::AddedToStage);
        if (keep->isContainer()) {
            static_cast<Sprite*>(keep.get())->broadcastEvent(e);
        } else {
            keep->dispatchEvent(e);
        }
    }
    return keep;
}

DisplayObjectPtr Sprite::removeChild(const DisplayObjectPtr& child, bool dispose) {
    return removeChild(child.get(), dispose);
}

DisplayObjectPtr Sprite::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectPtr Sprite::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    auto self = weak_from_this().lock();  // listeners below may drop the last other reference
    DisplayObjectPtr child = children_[index];
    // A listener that removes the child again removes it at once, without telling it twice.
    if (!child->removing_) {
        child->removing_ = true;
        // Sent while the child is still in the list, so listeners can see its parent.
        child->dispatchEventWith(events::Removed, true);
        if (stage()) {
            Event e(events::RemovedFromStage);
            if (child->isContainer()) {
                static_cast<Sprite*>(child.get())->broadcastEvent(e);
            } else {
                child->dispatchEvent(e);
            }
        }
        child->removing_ = false;
    }
    // Listeners may have moved things around: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        child->redrawIfShown();
        children_.erase(it);
        child->setParent(nullptr);
    }
    // Runs even when a listener has already taken the child out.
    if (dispose) child->dispose();
    return child;
}

// end is inclusive; negative or too large means the last child. Each removal shifts the list, so
// begin is used every time: 1 to 3 of 5 removes index 1 three times. The size test stops the loop
// if listeners remove more.
void Sprite::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

DisplayObjectPtr Sprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

DisplayObjectPtr Sprite::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Sprite::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// index is the position after the move: A to 2 in A B C D gives B C A D.
bool Sprite::setChildIndex(const DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0 || index < 0 || index >= numChildren()) return false;
    if (old == index) return true;
    DisplayObjectPtr keep = children_[old];
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, keep);
    redrawIfShown();
    return true;
}

bool Sprite::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    return swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

bool Sprite::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) return false;
    if (a == b) return true;
    std::swap(children_[a], children_[b]);
    redrawIfShown();
    return true;
}

void Sprite::sortChildren(const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less) {
    // Sorted already (the common case of a list re-sorted every frame): the order stays, nothing to draw.
    if (!less || std::is_sorted(children_.begin(), children_.end(), less)) return;
    // Children that compare equal keep their order, so they do not swap depth between sorts.
    std::stable_sort(children_.begin(), children_.end(), less);
    redrawIfShown();
}

bool Sprite::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

Rect Sprite::getBounds(const DisplayObject* targetSpace) const {
    Matrix m = getTransformationMatrix(targetSpace);
    Rect result;
    bool any = false;
    for (const auto& c : children_) {
        Rect r = c->getBounds(targetSpace);
        result = any ? result.united(r) : r;
        any = true;
    }
    // Without children the bounds are a zero-size rect at this sprite's origin, and the clip is
    // not applied.
    if (!any) {
        Point p = m.transform(0, 0);
        result = {p.x, p.y, 0, 0};
    }
    if (clipRect_) {
        Rect clip = m.transformRect(*clipRect_);
        result = any ? result.intersection(clip) : result;
    }
    return result;
}

DisplayObject* Sprite::hitTest(Point p) {
    if (!visible() || !touchable()) return nullptr;
    if (clipRect_ && !clipRect_->contains(p)) return nullptr;
    // Last child first, as it is drawn on top. p is in this sprite's space and is mapped into each
    // child's: for a child only moved by 100 in x, 130 becomes 30.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* c = children_[i].get();
        Point local = c->transformationMatrix().inverted().transform(p);
        if (DisplayObject* hit = c->hitTest(local)) return hit;
    }
    return nullptr;
}

void Sprite::dispose() {
    auto self = weak_from_this().lock();
    // Copy: disposing a child detaches it from this list.
    auto kids = children_;
    for (auto& c : kids) c->dispose();
    children_.clear();
    DisplayObject::dispose();
}

void Sprite::render(RenderSupport& support, const RenderState& state) {
    RenderState clipped = state;
    if (clipRect_) {
        clipped.clip = RenderSupport::clipTo(state, *clipRect_);
        if (clipped.clip.w <= 0 || clipped.clip.h <= 0) return;
    }
    for (const auto& c : children_) {
        if (!c->visible() || c->alpha() <= 0 || c->scaleX() == 0 || c->scaleY() == 0) continue;
        c->render(support, RenderSupport::childState(clipped, *c));
    }
}

namespace {
// A broadcast's lists, kept for the next one so that a broadcast allocates nothing; one set per
// depth, as listeners may broadcast again (a child added to the stage from a listener).
struct BroadcastLists {
    // Each node, and a reference that keeps it alive (none for a node no shared_ptr owns).
    std::vector<std::pair<DisplayObject*, DisplayObjectPtr>> all;
    std::vector<DisplayObject*> stack;
};
// Held by pointer, so a nested broadcast that grows the vector leaves the outer one's lists in
// place. Shared without a lock: broadcasts belong on one thread.
std::vector<std::unique_ptr<BroadcastLists>> broadcastLists;
int broadcastDepth = 0;
}  // namespace

void Sprite::broadcastEvent(Event& event) {
    if (static_cast<int>(broadcastLists.size()) <= broadcastDepth)
        broadcastLists.push_back(std::make_unique<BroadcastLists>());
    BroadcastLists& lists = *broadcastLists[static_cast<size_t>(broadcastDepth)];
    auto& all = lists.all;
    auto& stack = lists.stack;
    struct Depth {
        std::vector<std::pair<DisplayObject*, DisplayObjectPtr>>& all;
        Depth(std::vector<std::pair<DisplayObject*, DisplayObjectPtr>>& a) : all(a) { ++broadcastDepth; }
        // Also runs when a listener throws. The list is cleared before the depth drops, so a
        // broadcast set off by a node dying here uses the next set.
        ~Depth() {
            all.clear();
            --broadcastDepth;
        }
    } depth(all);
    // Snapshot: listeners may change the tree while the event travels.
    stack.push_back(this);
    while (!stack.empty()) {
        DisplayObject* o = stack.back();
        stack.pop_back();
        all.emplace_back(o, o->weak_from_this().lock());
        if (o->isContainer()) {
            auto& kids = static_cast<Sprite*>(o)->children_;
            // Pushed in reverse so the first child pops first: this with A (holding A1) and B
            // gives this, A, A1, B.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
        }
    }
    for (const auto& o : all) {
        // Each node gets a fresh event with the same type and data. Nodes removed from the tree
        // since the snapshot still receive it.
        Event e(event.type(), false, event.data());
        o.first->dispatchLocal(e);
    }
}

}  // namespace engine

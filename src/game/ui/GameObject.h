#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "utils/HashMap.h"

// A node of the game's tree: one display container plus child nodes stored by unique name. The frame
// loop updates the current screen, and the update runs down the tree; a node that sets `die` is taken
// out and its display released by its parent on the parent's next update.
//
// Ownership: a parent owns its children (through `childrens`) and their containers (through its own
// `container`). Anything else that refers to a node must hold a weak_ptr.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    using Children = HashMap<std::shared_ptr<GameObject>>;

    GameObject();
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The key under which the parent stores this node; empty means none (such a node is refused).
    std::string name;
    // Set to ask the parent to remove this node on its next update.
    bool die = false;
    Children childrens;
    std::shared_ptr<engine::Sprite> container;

    // The one shared 0 x 0 texture that stands for any missing picture.
    static std::shared_ptr<engine::Texture> emptyTexture();

    // Makes a picture with creatImage and, when there is one, puts it on top of the container.
    virtual std::shared_ptr<engine::Image> draw(std::string_view texture = "", std::string_view atlas = "",
                                                bool touchable = false, int x = 0, int y = 0);
    // A picture of the atlas's texture, named after the texture, not added anywhere. Null when either
    // name is empty; an image of emptyTexture (unnamed, 0 x 0) when the atlas or the texture is missing.
    std::shared_ptr<engine::Image> creatImage(std::string_view texture = "", std::string_view atlas = "",
                                              bool touchable = false, int x = 0, int y = 0);

    // The update pass: updates the children present when it starts, in the map's order, removing each
    // whose update returns 0. A child taken out (or released) before its turn is skipped; a child added
    // during the pass waits for the next one. Returns 0 when this node is to be removed, else 1.
    virtual int update();

    std::shared_ptr<GameObject> getChildByName(std::string_view childName) const;
    // Puts the child's container on top and stores the child under its name. Null when refused (no name,
    // or the name is taken: the child already present stays).
    virtual Children* addChild(const std::shared_ptr<GameObject>& child);
    // Takes the child out and releases its display subtree. Null when it is not a child here.
    virtual Children* removeChild(const std::shared_ptr<GameObject>& child);
    // Takes the child out without releasing its display, so that it can be added elsewhere.
    Children* removeRender(const std::shared_ptr<GameObject>& child);

    // Whole-pixel position of the container; a fraction is cut towards zero.
    virtual int x() const;
    virtual void setX(int value);
    virtual int y() const;
    virtual void setY(int value);
    virtual float scaleX() const;
    virtual void setScaleX(float value);
    virtual float scaleY() const;
    virtual void setScaleY(float value);
    float alpha() const;
    void setAlpha(float value);
    // Radians.
    virtual float rotation() const;
    virtual void setRotation(float value);
    bool visible() const;
    void setVisible(bool value);

    // The container's size in its parent's space. Measured once and then remembered (layout code reads
    // it often); a measurement of 0 is not remembered, so an empty node is measured again. The setters
    // rescale the container and remember the value.
    virtual float width();
    virtual void setWidth(float value);
    virtual float height();
    virtual void setHeight(float value);

    // Marks every child dead, forgets them and detaches every display child of the container (the
    // node's own pictures too) without releasing them.
    virtual void clear();
    // Moves the child's container to that depth among the container's display children; failures are
    // ignored.
    void setChildIndex(const std::shared_ptr<GameObject>& child, int index);

    // Releases the whole subtree: child nodes first, then the display. A released node never updates
    // its children again and is not added anywhere again.
    virtual void dispose();
    // True once this node's display was released (by dispose, or by its parent's removeChild).
    bool isReleased() const;

protected:
    std::string lang(std::string_view key) const;

    // Remembered sizes; 0 or below means nothing remembered.
    float _width = 0;
    float _height = 0;

private:
    bool isChildHere(const std::shared_ptr<GameObject>& child) const;
    // A child whose update returned 0: out of the map, its display released.
    void removeFinished(const std::shared_ptr<GameObject>& child);

    // The pass's lists, kept between frames so that a pass allocates nothing: the children it started
    // with, each with its serial (a child freed during the pass may leave its address to a new one), and
    // the children present, by address, once the map changed during the pass.
    struct PassEntry {
        GameObject* child;
        std::uint64_t serial;
    };
    struct PassLists {
        std::vector<PassEntry> started;
        std::vector<const GameObject*> present;
    };
    PassLists pass_;
    const std::uint64_t serial_;
    bool passing_ = false;
};

using GameObjectPtr = std::shared_ptr<GameObject>;

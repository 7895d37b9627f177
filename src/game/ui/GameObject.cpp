#include "ui/GameObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/Config.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "utils/DebugManager.h"
#include "utils/LangManager.h"

namespace {
std::uint64_t nextSerial = 1;
}

GameObject::GameObject() : container(engine::Sprite::create()), serial_(nextSerial++) {
    emptyTexture();
}

GameObject::~GameObject() = default;

std::shared_ptr<engine::Texture> GameObject::emptyTexture() {
    return engine::Texture::empty();
}

std::shared_ptr<engine::Image> GameObject::draw(std::string_view texture, std::string_view atlas,
                                                bool touchable, int x, int y) {
    auto image = creatImage(texture, atlas, touchable, x, y);
    if (image) container->addChild(image);
    return image;
}

std::shared_ptr<engine::Image> GameObject::creatImage(std::string_view texture, std::string_view atlas,
                                                      bool touchable, int x, int y) {
    if (texture.empty() || atlas.empty()) return nullptr;
    auto source = Assets::getAtlas(atlas);
    auto tex = source ? source->getTexture(texture) : nullptr;
    // A missing picture must never stop a screen from being built: it becomes an invisible 0 x 0 one.
    if (!tex) return engine::Image::create(emptyTexture());
    auto image = engine::Image::create(tex);
    image->setName(std::string(texture));
    image->setTouchable(touchable);
    if (x > 0) image->setX(static_cast<float>(x));
    if (y > 0) image->setY(static_cast<float>(y));
    return image;
}

bool GameObject::isChildHere(const std::shared_ptr<GameObject>& child) const {
    const auto* stored = childrens.find(child->name);
    return stored && *stored == child;
}

int GameObject::update() {
    // A pass within this node's own pass (a child updating its parent) takes lists of its own.
    PassLists nested;
    PassLists& lists = passing_ ? nested : pass_;
    const bool outer = !passing_;
    passing_ = true;
    auto& list = lists.started;
    list.clear();
    for (const auto& entry : childrens.index()) list.push_back({entry.second.get(), entry.second->serial_});
    // While the map stays as it was, every listed child is still here, alive, under its key; once it
    // changes, a child is looked for among the present ones (by address, then serial).
    std::uint64_t seen = childrens.changes();
    bool changed = false;
    for (const PassEntry& at : list) {
        if (childrens.changes() != seen) {
            seen = childrens.changes();
            changed = true;
            lists.present.clear();
            for (const auto& entry : childrens.index()) lists.present.push_back(entry.second.get());
            std::sort(lists.present.begin(), lists.present.end());
        }
        if (changed && (!std::binary_search(lists.present.begin(), lists.present.end(), at.child) ||
                        at.child->serial_ != at.serial))
            continue;
        // A node that a sibling released during this pass is gone: do not update it.
        if (at.child->isReleased()) continue;
        const auto child = at.child->shared_from_this();  // its update may take it out of the map
        if (child->update() == 0) removeFinished(child);
    }
    list.clear();
    if (outer) passing_ = false;
    return die ? 0 : 1;
}

void GameObject::removeFinished(const std::shared_ptr<GameObject>& child) {
    if (const auto* stored = childrens.find(child->name); stored && *stored == child) {
        removeChild(child);
        return;
    }
    // Its name was cleared or changed while it was a child here: take it out by its old key.
    for (const auto& entry : childrens.index())
        if (entry.second == child) {
            childrens.remove(HashKey(entry.first));
            container->removeChild(child->container, false);
            child->container->dispose();
            return;
        }
}

std::shared_ptr<GameObject> GameObject::getChildByName(std::string_view childName) const {
    return childrens.get(childName);
}

GameObject::Children* GameObject::addChild(const std::shared_ptr<GameObject>& child) {
    if (!child || child->name.empty()) {
        if (Config::DEBUG) DebugManager::console().write("添加了名为空的对象");
        return nullptr;
    }
    if (childrens.containsKey(child->name)) {
        if (Config::DEBUG) DebugManager::console().write("已存在对象名为" + child->name + "的对象");
        return nullptr;
    }
    // The display refuses a node's own container or an ancestor's: so does the tree.
    if (!container->addChild(child->container)) return nullptr;
    childrens.put(child->name, child);
    return &childrens;
}

GameObject::Children* GameObject::removeChild(const std::shared_ptr<GameObject>& child) {
    if (!child || child->name.empty() || !isChildHere(child)) return nullptr;
    childrens.remove(child->name);
    // Keep the child alive while its display is let go: the map held the last reference, perhaps.
    auto keep = child;
    container->removeChild(keep->container, false);
    keep->container->dispose();
    return &childrens;
}

GameObject::Children* GameObject::removeRender(const std::shared_ptr<GameObject>& child) {
    if (!child || child->name.empty() || !isChildHere(child)) return nullptr;
    auto keep = child;
    container->removeChild(keep->container, false);
    childrens.remove(keep->name);
    return &childrens;
}

// Positions are whole pixels: truncation towards zero, also for a container moved by a tween.
int GameObject::x() const {
    return static_cast<int>(std::trunc(container->x()));
}
void GameObject::setX(int value) {
    container->setX(static_cast<float>(value));
}
int GameObject::y() const {
    return static_cast<int>(std::trunc(container->y()));
}
void GameObject::setY(int value) {
    container->setY(static_cast<float>(value));
}
float GameObject::scaleX() const {
    return container->scaleX();
}
void GameObject::setScaleX(float value) {
    container->setScaleX(value);
}
float GameObject::scaleY() const {
    return container->scaleY();
}
void GameObject::setScaleY(float value) {
    container->setScaleY(value);
}
float GameObject::alpha() const {
    return container->alpha();
}
void GameObject::setAlpha(float value) {
    container->setAlpha(value);
}
float GameObject::rotation() const {
    return container->rotation();
}
void GameObject::setRotation(float value) {
    container->setRotation(value);
}
bool GameObject::visible() const {
    return container->visible();
}
void GameObject::setVisible(bool value) {
    container->setVisible(value);
}

// The measured size is the container's extent in its parent's space, scale included, and is what the
// first and every later read report.
float GameObject::width() {
    if (_width > 0) return _width;
    _width = container->width();
    return _width;
}

void GameObject::setWidth(float value) {
    container->setWidth(value);
    _width = value;
}

float GameObject::height() {
    if (_height > 0) return _height;
    _height = container->height();
    return _height;
}

void GameObject::setHeight(float value) {
    container->setHeight(value);
    _height = value;
}

void GameObject::clear() {
    for (const auto& child : childrens.values()) child->die = true;
    childrens.clear();
    for (int i = container->numChildren() - 1; i >= 0; --i) container->removeChildAt(i, false);
}

void GameObject::setChildIndex(const std::shared_ptr<GameObject>& child, int index) {
    if (!child) return;
    container->setChildIndex(child->container.get(), index);
}

void GameObject::dispose() {
    const auto kids = childrens.values();
    childrens.clear();
    for (const auto& child : kids) child->dispose();
    container->dispose();
}

bool GameObject::isReleased() const {
    return container->isDisposed();
}

std::string GameObject::lang(std::string_view key) const {
    return LangManager::lang(key);
}

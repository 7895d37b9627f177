/*
 * Exercises GameObject on live nodes: how the childrens table and the display container stay in
 * step while children are added, removed, cleared, moved and disposed, and what an update() pass
 * does when the table changes under it. Many tests build small trees of Probe nodes that share one
 * log; a Probe writes its name before the base update runs, so a compared log shows both who ran
 * and in what order. Passes are started by calling update() on the parent directly. Later tests
 * check drawing, measuring and property setters, and install the atlases they need before drawing
 * from them.
 */
#include "ui/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/UiTestEnv.h"

namespace {

// A node that records its updates and can run a hook inside its own update.
class Probe : public GameObject {
public:
    // The log is borrowed, not owned, so it has to outlive the updates of the node; null turns
    // recording off. name belongs to the base class, which is why it is set in the body and not in
    // the initializer list.
    Probe(std::string n, std::vector<std::string>* log) : log_(log) { name = std::move(n); }
    // The name is logged and the hook run before the base update. A parent therefore appears in
    // the log ahead of its children, and a hook that sets die on its own node is seen by
    // GameObject::update in the same pass.
    int update() override {
        if (log_) log_->push_back(name);
        if (hook) hook();
        return GameObject::update();
    }
    std::function<void()> hook;
    std::string text(std::string_view key) const { return lang(key); }

private:
    std::vector<std::string>* log_;
};

std::shared_ptr<Probe> probe(std::string name, std::vector<std::string>* log = nullptr) {
    return std::make_shared<Probe>(std::move(name), log);
}

class GameObjectTest : public testing_support::UiTestEnv {};

}  // namespace

TEST_F(GameObjectTest, ChildNamesAreUniqueAndNamelessNodesAreRefused) {
    std::vector<std::string> log;
    auto parent = probe("parent");
    auto first = probe("a", &log);
    auto second = probe("a", &log);
    auto nameless = probe("", &log);

    // Acceptance is reported as the address of the parent's own table and refusal as null, so a
    // caller can tell the two apart without looking into the table.
    EXPECT_EQ(parent->addChild(first), &parent->childrens);
    EXPECT_EQ(parent->addChild(second), nullptr);
    EXPECT_EQ(parent->addChild(nameless), nullptr);
    EXPECT_EQ(parent->addChild(nullptr), nullptr);

    EXPECT_EQ(parent->childrens.size(), 1);
    EXPECT_EQ(parent->getChildByName("a"), first);
    EXPECT_EQ(parent->container->numChildren(), 1);
    EXPECT_EQ(parent->container->getChildAt(0), first->container);
    // The refused twin has no display parent: a refusal must leave the container as untouched as
    // the table.
    EXPECT_EQ(second->container->parent(), nullptr);

    // A node under itself or under its own child would loop: refused like the display refuses it.
    EXPECT_EQ(parent->addChild(parent), nullptr);
    // first already sits under parent, so accepting this would close a ring of two nodes and
    // update() would recurse without end.
    EXPECT_EQ(first->addChild(parent), nullptr);
    EXPECT_EQ(first->childrens.size(), 0);

    // Only the accepted node is updated.
    parent->update();
    // Both first and second are named "a", so a single entry proves that just one of them ran. The
    // parent was made without a log and does not show up.
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(GameObjectTest, RefusalsAreWrittenToTheConsoleOnlyInDebug) {
    auto parent = probe("parent");
    parent->addChild(probe("a"));

    parent->addChild(probe("a"));
    parent->addChild(probe(""));
    EXPECT_EQ(consoleText(), "");

    setDebug(true);
    parent->addChild(probe("a"));
    parent->addChild(probe(""));
    // Two messages back to back with no separator: an object named a already exists, then an
    // object with an empty name was added. The same two refusals before setDebug(true) left no
    // text.
    EXPECT_EQ(consoleText(), "已存在对象名为a的对象添加了名为空的对象");
}

TEST_F(GameObjectTest, DeadChildrenGoOnTheNextPassInChildOrder) {
    std::vector<std::string> log;
    auto parent = probe("parent");
    auto a = probe("a", &log);
    auto b = probe("b", &log);
    auto c = probe("c", &log);
    auto grandchild = probe("b1", &log);
    b->addChild(grandchild);
    for (const auto& n : {a, b, c}) parent->addChild(n);

    b->die = true;
    // Setting die only marks the node. It stays in the table and on the display until the parent's
    // next pass takes it out.
    EXPECT_EQ(b->container->parent(), parent->container.get());
    EXPECT_EQ(parent->update(), 1);

    // The dying node still ran its children once, in the order the children were added.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b1", "c"}));
    EXPECT_EQ(parent->getChildByName("b"), nullptr);
    EXPECT_EQ(parent->container->numChildren(), 2);
    EXPECT_EQ(b->container->parent(), nullptr);
    EXPECT_TRUE(b->container->isDisposed());
    // Leaving through die ends in release, for the node and its container alike; the test's own
    // pointer keeps the object readable but does not keep it in use.
    EXPECT_TRUE(b->isReleased());

    log.clear();
    parent->update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    // A node with die set reports 0 after one more pass over its children.
    parent->die = true;
    log.clear();
    EXPECT_EQ(parent->update(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(GameObjectTest, ChangesDuringAPassTakeEffectSafely) {
    std::vector<std::string> log;
    auto parent = probe("parent");
    auto a = probe("a", &log);
    auto b = probe("b", &log);
    auto c = probe("c", &log);
    for (const auto& n : {a, b, c}) parent->addChild(n);

    // a adds a sibling (first updated on the next pass) and removes c, which is then skipped.
    auto late = probe("late", &log);
    a->hook = [&] {
        parent->addChild(late);
        parent->removeChild(c);
        a->hook = nullptr;
    };
    parent->update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(c->isReleased());

    // b drops its parent's whole table while the parent's pass is running.
    log.clear();
    b->hook = [&] { parent->clear(); };
    parent->update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));  // late: cleared before its turn
    // late never got its turn in this pass, yet it carries the mark: clear() sets die on the
    // children it drops, whether or not they have run.
    EXPECT_TRUE(late->die);
    EXPECT_EQ(parent->childrens.size(), 0);
}

TEST_F(GameObjectTest, APassVisitsTheChildrenItStartedWithThatAreStillThere) {
    // Children a, b, c, d; b's update changes the table, then two passes are logged.
    struct Case {
        const char* what;
        // Runs inside b's update, after b has been logged and before its base update. It gets the
        // test's own pointers by reference, so a case can drop them to control who still keeps a
        // node alive.
        std::function<void(Probe& parent, std::vector<std::shared_ptr<Probe>>& kids, std::vector<std::string>* log)> inB;
        // Expected logs: first for the pass in which the table changes, second for the following
        // pass over the settled table.
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"b takes itself out: the rest go on", [](Probe& p, auto& kids, auto*) {
             auto self = kids[1];
             // Once removeChild has run, self is the last reference the test holds, and it ends
             // with this lambda. b still has its base update to finish, so the running pass must
             // hold a reference of its own.
             kids[1].reset();  // the map held the last other reference
             p.removeChild(self);
         }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
        {"b takes out c and frees it, and adds a newcomer", [](Probe& p, auto& kids, auto* log) {
             auto c = kids[2];
             kids[2].reset();
             p.removeChild(c);
             // With kids[2] and this local both empty, the test keeps nothing of c alive. The pass
             // has to skip c without counting on someone else to own it.
             c.reset();
             p.addChild(probe("new", log));
         }, {"a", "b", "d"}, {"a", "b", "d", "new"}},
        {"b moves c to the end of the table: c keeps its turn", [](Probe& p, auto& kids, auto*) {
             // removeRender takes c out without releasing it, and addChild then appends it. The
             // running pass keeps its starting order, a b c d, while the next one follows the
             // table, a b d c.
             p.removeRender(kids[2]);
             p.addChild(kids[2]);
         }, {"a", "b", "c", "d"}, {"a", "b", "d", "c"}},
        {"b puts another node under c's key: neither runs now", [](Probe& p, auto&, auto* log) {
             // Writes the table directly, so key "c" now leads to a node named "c2". c has lost
             // its place and c2 was not there when the pass began, so both sit this pass out.
             // Replacing a value keeps the key's position, so c2 runs third in the next pass.
             p.childrens.put("c", std::static_pointer_cast<GameObject>(probe("c2", log)));
         }, {"a", "b", "d"}, {"a", "b", "c2", "d"}},
        {"b releases d, which stays in the table", [](Probe&, auto& kids, auto*) { kids[3]->dispose(); },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"b takes out a, already updated", [](Probe& p, auto& kids, auto*) { p.removeChild(kids[0]); },
         {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"b empties the table and refills it", [](Probe& p, auto& kids, auto*) {
             // clear() marks all four with die, and d is then put back still marked. It was there
             // at the start and is in the table again, so it runs once, reports 0 and is dropped,
             // which leaves the second log empty.
             p.clear();
             p.addChild(kids[3]);
         }, {"a", "b", "d"}, {}},  // d came back marked dead by the clear
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        auto parent = probe("parent");
        // A second owner for each node beside the parent's table, so that a case decides for
        // itself which nodes are really freed.
        std::vector<std::shared_ptr<Probe>> kids;
        for (const char* n : {"a", "b", "c", "d"}) {
            kids.push_back(probe(n, &log));
            parent->addChild(kids.back());
        }
        bool done = false;
        kids[1]->hook = [&] {
            // The hook fires in both passes if b is still a child. The flag limits the change to
            // the first, so that the second log shows its settled result.
            if (done) return;
            done = true;
            c.inB(*parent, kids, &log);
        };
        parent->update();
        EXPECT_EQ(log, c.first);
        log.clear();
        parent->update();
        EXPECT_EQ(log, c.second);
    }
}

// The table entry was made under "child", the name at the time of adding. By the time the node is
// removed its own name is empty, so removal must not depend on looking up the current name.
TEST_F(GameObjectTest, NodeWhoseNameWasClearedIsStillRemoved) {
    auto parent = probe("parent");
    auto child = probe("child");
    parent->addChild(child);
    child->hook = [&] {
        child->name.clear();
        child->die = true;
    };
    parent->update();
    EXPECT_EQ(parent->childrens.size(), 0);
    EXPECT_EQ(parent->container->numChildren(), 0);
}

TEST_F(GameObjectTest, RemovingNothingOrAStrangerChangesNothing) {
    auto parent = probe("parent");
    auto child = probe("child");
    auto other = probe("child");
    parent->addChild(child);
    EXPECT_EQ(parent->removeChild(nullptr), nullptr);
    // Removal compares the node itself, not just its name; otherwise a stranger called "child"
    // would throw out the real one.
    EXPECT_EQ(parent->removeChild(other), nullptr);  // same name, another node
    EXPECT_EQ(parent->removeRender(probe("nobody")), nullptr);
    EXPECT_EQ(parent->childrens.size(), 1);
    EXPECT_FALSE(child->isReleased());

    EXPECT_EQ(parent->removeChild(child), &parent->childrens);
    EXPECT_TRUE(child->isReleased());
    EXPECT_EQ(parent->removeChild(child), nullptr);
}

TEST_F(GameObjectTest, PositionsAreWholePixelsCutTowardsZero) {
    GameObject node;
    struct Case {
        float moved;
        int read;
    };
    // The container keeps the fraction and the getters cut it off, which differs from rounding
    // down for negatives: -3.5 reads as -3, not -4, and both 0.99 and -0.99 read as 0.
    for (const Case& c : {Case{10.7f, 10}, Case{-3.5f, -3}, Case{0.99f, 0}, Case{-0.99f, 0}}) {
        node.container->setX(c.moved);  // as a tween would
        node.container->setY(c.moved);
        EXPECT_EQ(node.x(), c.read) << c.moved;
        EXPECT_EQ(node.y(), c.read) << c.moved;
    }
    node.setX(42);
    node.setY(-7);
    EXPECT_EQ(node.container->x(), 42.0f);
    EXPECT_EQ(node.container->y(), -7.0f);
}

TEST_F(GameObjectTest, SizeIsMeasuredOnceAndThenRemembered) {
    installAtlas("ui_1", {{"box", 100, 50}, {"wide", 300, 20}});
    GameObject node;
    // A width of 0 must not be remembered, or a node asked before its first draw would report 0
    // from then on.
    EXPECT_EQ(node.width(), 0);  // empty: nothing remembered
    node.draw("box", "ui_1");
    EXPECT_EQ(node.width(), 100);  // measured now that there is content
    node.draw("wide", "ui_1");
    EXPECT_EQ(node.width(), 100);  // remembered: content changes are not measured again
    EXPECT_EQ(node.container->width(), 300);

    GameObject tall;
    tall.draw("box", "ui_1");
    // Stretches the 50 high box to 96 by scaling it vertically; the width of 100 stays as it was.
    tall.setHeight(96);
    EXPECT_FLOAT_EQ(tall.container->height(), 96);
    EXPECT_FLOAT_EQ(tall.container->width(), 100);
    EXPECT_FLOAT_EQ(tall.height(), 96);
    EXPECT_FLOAT_EQ(tall.width(), 100);

    // The scale is part of a fresh measurement.
    GameObject scaled;
    scaled.draw("box", "ui_1");
    scaled.setScaleX(2);
    EXPECT_FLOAT_EQ(scaled.width(), 200);
    // Asked twice on purpose: the remembered 200 already contains the scale, so applying it again
    // would give 400.
    EXPECT_FLOAT_EQ(scaled.width(), 200);
}

TEST_F(GameObjectTest, ClearForgetsChildrenAndDetachesEveryPicture) {
    installAtlas("ui_1", {{"box", 10, 10}});
    auto parent = probe("parent");
    auto a = probe("a");
    auto b = probe("b");
    parent->addChild(a);
    parent->addChild(b);
    auto picture = parent->draw("box", "ui_1");

    // Drops child nodes and the parent's own drawn picture together. Because the children come
    // away with die set, one that is added again runs one more pass and then leaves.
    parent->clear();
    EXPECT_EQ(parent->container->numChildren(), 0);
    EXPECT_EQ(parent->childrens.size(), 0);
    EXPECT_TRUE(a->die);
    EXPECT_TRUE(b->die);
    // Detached, not released.
    EXPECT_FALSE(a->isReleased());
    EXPECT_FALSE(picture->isDisposed());
    EXPECT_EQ(picture->parent(), nullptr);
}

TEST_F(GameObjectTest, RemoveRenderThenAddChildMovesANodeWithItsPictures) {
    installAtlas("ui_1", {{"box", 10, 10}});
    auto from = probe("from");
    auto to = probe("to");
    auto node = probe("node");
    auto picture = node->draw("box", "ui_1");
    from->addChild(node);

    // The step that makes a move possible: unlike removeChild, it detaches the node without
    // releasing it, so its picture is still usable under the new parent.
    EXPECT_EQ(from->removeRender(node), &from->childrens);
    EXPECT_EQ(from->container->numChildren(), 0);
    EXPECT_FALSE(node->isReleased());
    EXPECT_NE(to->addChild(node), nullptr);
    EXPECT_EQ(node->container->parent(), to->container.get());
    EXPECT_EQ(picture->parent(), node->container.get());
    EXPECT_FALSE(picture->isDisposed());
}

TEST_F(GameObjectTest, PicturesComeFromAtlasesByName) {
    installAtlas("ui_1", {{"box", 30, 20}});
    GameObject node;

    // An empty name gives null, while a name that is filled in but not found gives a placeholder
    // picture, as the loop below shows. Only the first kind needs a null check by the caller.
    EXPECT_EQ(node.creatImage("", "ui_1"), nullptr);
    EXPECT_EQ(node.creatImage("box", ""), nullptr);
    EXPECT_EQ(node.draw("box", ""), nullptr);
    EXPECT_EQ(node.container->numChildren(), 0);

    for (auto [texture, atlas] : {std::pair{"nothere", "ui_1"}, std::pair{"box", "no_such_atlas"}}) {
        auto missing = node.creatImage(texture, atlas, true, 5, 5);
        ASSERT_NE(missing, nullptr) << texture << " " << atlas;
        EXPECT_EQ(missing->name(), "");
        EXPECT_EQ(missing->width(), 0);
        EXPECT_EQ(missing->height(), 0);
        // The requested position of 5 is not applied to a placeholder; it stays at 0 with the
        // shared empty texture.
        EXPECT_EQ(missing->x(), 0);
        EXPECT_EQ(missing->texture(), GameObject::emptyTexture());
    }

    auto image = node.draw("box", "ui_1", true, 7, -4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "box");
    EXPECT_TRUE(image->touchable());
    EXPECT_EQ(image->x(), 7);
    EXPECT_EQ(image->y(), 0);  // a negative position is ignored
    EXPECT_EQ(image->width(), 30);
    EXPECT_EQ(node.container->getChildAt(0), image);
    // creatImage only makes the picture and draw also adds it, so this one is not counted among
    // the two children at the end. Without the third argument a picture does not take touches.
    EXPECT_FALSE(node.creatImage("box", "ui_1")->touchable());

    // A missing picture drawn is still added, invisible.
    node.draw("nothere", "ui_1");
    EXPECT_EQ(node.container->numChildren(), 2);
}

TEST_F(GameObjectTest, ChildIndexCountsPicturesAndIgnoresFailures) {
    installAtlas("ui_1", {{"box", 10, 10}});
    auto parent = probe("parent");
    auto picture = parent->draw("box", "ui_1");
    auto a = probe("a");
    parent->addChild(a);
    // The index is a place in the container, where the picture holds 0 and a holds 1, and not a
    // place among the child nodes.
    parent->setChildIndex(a, 0);
    EXPECT_EQ(parent->container->getChildAt(0), a->container);
    EXPECT_EQ(parent->container->getChildAt(1), picture);

    // With two entries, 5 is out of range. It is ignored, not cut down to the last place, so a
    // stays in front.
    parent->setChildIndex(a, 5);
    parent->setChildIndex(probe("stranger"), 0);
    parent->setChildIndex(nullptr, 0);
    EXPECT_EQ(parent->container->getChildAt(0), a->container);
}

TEST_F(GameObjectTest, PropertiesAndTextsPassThrough) {
    setLanguage({{"ok", "确定"}});
    Probe node("n", nullptr);
    EXPECT_EQ(node.text("ok"), "确定");
    // A key without a text comes back as itself, so a missing translation shows up on screen as
    // its key.
    EXPECT_EQ(node.text("unknown_key"), "unknown_key");
    EXPECT_EQ(node.text(""), "");

    node.setAlpha(0.5f);
    node.setVisible(false);
    node.setRotation(1.5f);
    node.setScaleY(3);
    EXPECT_FLOAT_EQ(node.container->alpha(), 0.5f);
    EXPECT_FALSE(node.container->visible());
    EXPECT_FLOAT_EQ(node.rotation(), 1.5f);
    EXPECT_FLOAT_EQ(node.container->scaleY(), 3);
}

TEST_F(GameObjectTest, DisposeReleasesTheWholeSubtree) {
    auto root = probe("root");
    auto child = probe("child");
    auto grandchild = probe("grandchild");
    child->addChild(grandchild);
    root->addChild(child);
    root->dispose();
    EXPECT_TRUE(root->isReleased());
    EXPECT_TRUE(child->isReleased());
    EXPECT_TRUE(grandchild->isReleased());
    EXPECT_EQ(root->childrens.size(), 0);
}

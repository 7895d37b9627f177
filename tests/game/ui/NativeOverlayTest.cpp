#include "ui/NativeOverlay.h"

#include <gtest/gtest.h>

#include "engine/TextInput.h"
#include "support/ScreenTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/GameScreen.h"

namespace {

class NativeOverlayTest : public testing_support::ScreenTestEnv {};

}  // namespace

TEST_F(NativeOverlayTest, FieldsSitOverTheGameUntilTheOverlayIsCleared) {
    auto name = engine::TextInput::create(300, 40);
    auto password = engine::TextInput::create(300, 40);
    name->setPosition(170, 400);
    NativeOverlay::add(name);
    NativeOverlay::add(password);
    EXPECT_EQ(NativeOverlay::size(), 2u);
    const auto& layer = NativeOverlay::layer();
    EXPECT_EQ(layer->parent(), &stage().stage());
    // Above the screens: the last child of the stage, over the screen's container.
    EXPECT_GT(stage().stage().getChildIndex(layer.get()), stage().stage().getChildIndex(screen()->container.get()));
    EXPECT_EQ(name->parent(), layer.get());

    // A tap on the field reaches it, not the screen below.
    stage().tap({200, 420});
    EXPECT_TRUE(name->focused());

    // Adding again moves a field to the top instead of adding it twice.
    NativeOverlay::add(name);
    EXPECT_EQ(NativeOverlay::size(), 2u);
    EXPECT_EQ(layer->getChildAt(1), name);

    Misc::clearNativeOverlay();
    EXPECT_EQ(NativeOverlay::size(), 0u);
    EXPECT_EQ(name->parent(), nullptr);
    EXPECT_EQ(password->parent(), nullptr);
    // Taken off, not disposed (their windows still hold them), and no longer taking the keyboard.
    EXPECT_FALSE(name->isDisposed());
    EXPECT_FALSE(name->focused());
    EXPECT_EQ(engine::TextInput::focusedInput(), nullptr);

    // Clearing an empty overlay does nothing; a field can come back.
    Misc::clearNativeOverlay();
    NativeOverlay::add(name);
    EXPECT_EQ(name->parent(), layer.get());
    NativeOverlay::remove(name);
    NativeOverlay::remove(password);  // not on the overlay: nothing happens
    EXPECT_EQ(NativeOverlay::size(), 0u);
}

TEST_F(NativeOverlayTest, ClearsLastFirst) {
    std::vector<std::string> order;
    for (const char* n : {"a", "b", "c"}) {
        auto field = engine::TextInput::create(100, 30);
        field->setName(n);
        field->addEventListener(engine::events::RemovedFromStage, [&order, n](engine::Event&) { order.push_back(n); });
        NativeOverlay::add(field);
    }
    NativeOverlay::clear();
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

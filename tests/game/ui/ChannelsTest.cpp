/*
 * Checks how Channels turns a colour key and a value into an offset in one shared colour matrix,
 * and how that reaches the pictures. setChannel changes the matrix entry, brings the filter up to
 * date and hangs that same filter on the picture it is given. Offsets stay in the matrix between
 * calls, so a tint shows the latest value of each channel, whichever picture it was set for. The
 * tests count on starting from the identity.
 */
#include "ui/Channels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Quad.h"
#include "support/UiTestEnv.h"

namespace {

class ChannelsTest : public testing_support::UiTestEnv {
protected:
    static engine::ColorMatrixFilter::Matrix20 identity() { return engine::ColorMatrixFilter::identity(); }
};

}  // namespace

TEST_F(ChannelsTest, OneInstanceStartingAsTheIdentity) {
    const auto& first = Channels::getInstance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), Channels::getInstance().get());
    EXPECT_EQ(first->matrix, identity());
    EXPECT_EQ(first->filter->matrix(), identity());
}

TEST_F(ChannelsTest, GreenPointTwoSetsEntryNineTo51AndNothingElse) {
    auto puff = engine::Quad::create(10, 10, 0xFFFFFF);
    Channels::setChannel(puff, Channels::G, 0.2);
    auto expected = identity();
    // The matrix has rows of five with the offset last, so green, the second row, has its offset
    // at 1 * 5 + 4 = 9. The value is scaled to a byte: 0.2 * 255 = 51.
    expected[9] = 51;
    const auto& channels = *Channels::getInstance();
    EXPECT_EQ(channels.matrix, expected);
    EXPECT_EQ(channels.filter->matrix(), expected);
    EXPECT_EQ(puff->filter(), channels.filter);
}

TEST_F(ChannelsTest, OffsetsOfTheValuesInUse) {
    // The offset is the value times 255 with the fraction dropped, not rounded: 0.3 gives 76.5 and
    // so 76, 0.5 gives 127.5 and so 127, and 0.001 gives 0.
    struct Case {
        std::string_view key;
        double value;
        int entry;
        float offset;
    };
    // The green and blue of the magic bullet and of the ice crystal, the red channel, and the ends.
    const Case cases[] = {
        {Channels::G, 0.2, 9, 51},   {Channels::B, 0.8, 14, 204}, {Channels::G, 0.3, 9, 76},
        {Channels::B, 0.6, 14, 153}, {Channels::R, 0.5, 4, 127},  {Channels::R, 1, 4, 255},
        {Channels::B, 0.001, 14, 0},
    };
    auto puff = engine::Quad::create(10, 10, 0xFFFFFF);
    // Offsets of earlier cases remain in the shared matrix, so each case looks at its own entry
    // alone.
    for (const auto& c : cases) {
        Channels::setChannel(puff, c.key, c.value);
        EXPECT_EQ(Channels::getInstance()->filter->entry(c.entry), c.offset) << c.key << " " << c.value;
    }
}

TEST_F(ChannelsTest, ALaterTintRecoloursEveryPuffThatCarriesTheFilter) {
    auto first = engine::Quad::create(10, 10, 0xFFFFFF);
    Channels::setChannel(first, Channels::G, 0.2);
    Channels::setChannel(first, Channels::B, 0.8);
    // Taken after the first picture's own tints, so a higher version later can come only from
    // tinting the second.
    const auto version = first->filter()->version();
    auto second = engine::Quad::create(10, 10, 0xFFFFFF);
    Channels::setChannel(second, Channels::G, 0.3);
    Channels::setChannel(second, Channels::B, 0.6);
    ASSERT_EQ(first->filter(), second->filter());
    auto* shared = static_cast<engine::ColorMatrixFilter*>(first->filter().get());
    EXPECT_EQ(shared->entry(9), 76);
    EXPECT_EQ(shared->entry(14), 153);
    EXPECT_GT(shared->version(), version);  // drawn pictures know they are stale
    // An offset stays until its channel is set again: red was never set.
    EXPECT_EQ(shared->entry(4), 0);

    // The tint as drawn: a dark grey pixel gains 76 green and 153 blue.
    std::uint8_t grey[4] = {10, 10, 10, 255};
    shared->applyToPixel(grey);
    // Red keeps its 10 because its offset is 0; the other two become 10 + 76 = 86 and 10 + 153 =
    // 163.
    EXPECT_EQ(grey[0], 10);
    EXPECT_EQ(grey[1], 86);
    EXPECT_EQ(grey[2], 163);
}

TEST_F(ChannelsTest, AnUnknownKeyChangesNoEntryButStillGivesTheFilter) {
    auto puff = engine::Quad::create(10, 10, 0xFFFFFF);
    Channels::setChannel(puff, Channels::G, 0.2);
    auto other = engine::Quad::create(10, 10, 0xFFFFFF);
    Channels::setChannel(other, "A", 0.9);
    // Keys are matched by case, so a small g is as unknown as A.
    Channels::setChannel(other, "g", 0.9);
    // Here the key is known but the value is not a number; the red offset must stay 0.
    Channels::setChannel(other, Channels::R, std::nan(""));
    auto expected = identity();
    expected[9] = 51;
    EXPECT_EQ(Channels::getInstance()->matrix, expected);
    // The filter is attached even though none of the calls for this picture changed an entry.
    EXPECT_EQ(other->filter(), Channels::getInstance()->filter);
    Channels::setChannel(nullptr, Channels::B, 0.8);  // no picture: the matrix still changes
    EXPECT_EQ(Channels::getInstance()->filter->entry(14), 204);
}

#include "resources/ResourceStore.h"

#include <gtest/gtest.h>

namespace spw {
namespace {

TEST(ResourceStore, AnswersRegisteredBitmapsAndNothingForUnknownIds) {
    EXPECT_EQ(ResourceStore::bitmap(123456), nullptr);
    ResourceStore::registerBitmap(123456, Image::trueColour(3, 2, makePixel(1, 2, 3)));
    const Image* bitmap = ResourceStore::bitmap(123456);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->size(), (Size{3, 2}));
    ResourceStore::clearRegistered();
    EXPECT_EQ(ResourceStore::bitmap(123456), nullptr);
}

} // namespace
} // namespace spw

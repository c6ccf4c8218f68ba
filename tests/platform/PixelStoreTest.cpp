#include "platform/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace spw {
namespace {

// A store in ordinary memory that counts how often its memory is handed out.
class CountingStore : public PixelStore {
public:
    explicit CountingStore(std::size_t capacity) : m_memory(capacity) {}
    Pixel* memory() override { return m_memory.data(); }
    std::size_t capacity() const override { return m_memory.size(); }
    bool holds(const Image& image) const {
        return image.pixels() == m_memory.data() && image.pixelStore() == this;
    }

private:
    std::vector<Pixel> m_memory;
};

TEST(PixelStore, BacksOneImageAtATimeAndCopiesLiveElsewhere) {
    const auto store = std::make_shared<CountingStore>(100);
    Image image = Image::trueColourIn(store, 10, 10, makePixel(1, 2, 3));
    ASSERT_TRUE(store->holds(image));
    EXPECT_EQ(image.pixel(9, 9), makePixel(1, 2, 3));

    // The store is taken: a second image and every copy get memory of their own.
    const Image second = Image::trueColourIn(store, 5, 5);
    EXPECT_EQ(second.pixelStore(), nullptr);
    Image copy = image;
    EXPECT_EQ(copy.pixelStore(), nullptr);
    copy.setPixel(0, 0, makePixel(9, 9, 9));
    EXPECT_EQ(image.pixel(0, 0), makePixel(1, 2, 3));

    // A move takes the store along; once the image is gone the store is free again.
    Image moved = std::move(image);
    EXPECT_TRUE(store->holds(moved));
    moved = Image();
    EXPECT_TRUE(store->holds(Image::trueColourIn(store, 10, 10)));
}

TEST(PixelStore, ATooSmallStoreLeavesTheImageOnTheHeap) {
    const auto store = std::make_shared<CountingStore>(99);
    const Image image = Image::trueColourIn(store, 10, 10, makePixel(4, 5, 6));
    EXPECT_EQ(image.pixelStore(), nullptr);
    EXPECT_EQ(image, Image::trueColour(10, 10, makePixel(4, 5, 6)));
    EXPECT_TRUE(Image::trueColourIn(store, 0, 10).empty());
}

TEST(PixelStore, AssigningIntoAStoredImageKeepsItInTheStore) {
    const auto store = std::make_shared<CountingStore>(100);
    Image image = Image::trueColourIn(store, 10, 10);
    const Image other = Image::trueColour(10, 10, makePixel(7, 7, 7));
    image = other;
    EXPECT_TRUE(store->holds(image));
    EXPECT_EQ(image, other);
}

} // namespace
} // namespace spw

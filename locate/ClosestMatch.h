#pragma once

// The search behind the diagnosis: where in a picture a template comes closest, by the sum of the
// absolute channel differences, when it matches nowhere within a tolerance. It is exact at the
// level it searches: a bound from the mean colours of each place skips most places unread, and a
// place is given up as soon as its partial sum passes the best kept. Large templates are first
// looked for in pictures halved once or twice and the best places then read at full size.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <vector>

namespace spw::closest {

// A true-colour picture as the search reads it: four bytes a pixel (blue, green, red, 0), rows
// without padding, and running sums of each channel for the sums of any rectangle.
class Plane {
public:
    Plane() = default;
    explicit Plane(const Image& image);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::uint8_t* row(int y) const {
        return m_bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) * 4;
    }
    // The sums of blue, green and red over the w x h rectangle whose top-left pixel is (x, y).
    std::array<std::int32_t, 3> sums(int x, int y, int w, int h) const;
    // The running sums of one channel: row y starts at y * (width + 1).
    const std::int32_t* sumRow(int channel, int y) const {
        return m_sums[static_cast<std::size_t>(channel)].data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width + 1);
    }
    // Each pixel the mean of a 2 x 2 block (an odd last row or column is dropped).
    Plane halved() const;

private:
    void sumUp();

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bytes;
    // For blue, green and red: (width + 1) x (height + 1) running sums.
    std::array<std::vector<std::int32_t>, 3> m_sums;
};

// The picture halved up to twice: level 0 is the picture itself.
struct Pyramid {
    explicit Pyramid(const Image& picture);
    std::vector<Plane> levels;
};

struct Match {
    Point topLeft;
    std::uint64_t difference = UINT64_MAX;
};

// The `keep` places (top-left corners within `corners`, inclusive, cut to where the template fits)
// with the smallest sums of absolute differences below `limit`, best first, no two within two
// pixels of each other.
std::vector<Match> closestPlaces(const Plane& picture, const Plane& tmpl, const Rect& corners,
                                 int keep, std::uint64_t limit = UINT64_MAX);

// The place of the whole picture where the template comes closest, read at full size; a match
// with no place (difference UINT64_MAX) when none comes below `limit`.
Match closestMatch(const Pyramid& picture, const Image& tmpl, std::uint64_t limit = UINT64_MAX);

// The picture resampled to the given size (bilinear, sampled at the pixel centres).
Image resampled(const Image& image, int width, int height);

} // namespace spw::closest

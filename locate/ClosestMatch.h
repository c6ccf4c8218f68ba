#pragma once

// The search behind the diagnosis: where in a picture a template comes closest, by the sum of the
// absolute channel differences, when it matches nowhere within a tolerance. The picture is halved
// several times over; a template is first looked for everywhere in the coarsest level at which it
// keeps a few pixels a side, then the few best places found there are read again one level finer,
// each in the small square its pixel covers, down to the picture itself. A place is given up as
// soon as its partial sum passes the best kept, so a good early answer makes the rest cheap.
// Besides the picture itself (read where it lies, never copied) the levels take a third of its
// memory.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <vector>

namespace spw::closest {

// A true-colour picture as the search reads it: four bytes a pixel (blue, green, red, unused),
// rows without padding. The unused byte is never read into a difference.
class Plane {
public:
    Plane() = default;
    // A copy of a template (a palette picture is looked up).
    explicit Plane(const Image& image);
    // The true-colour image's own pixels: the image must outlive the plane and stay unchanged.
    static Plane viewOf(const Image& image);

    Plane(Plane&&) = default;
    Plane& operator=(Plane&&) = default;
    Plane(const Plane&) = delete;
    Plane& operator=(const Plane&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::uint8_t* row(int y) const {
        return m_pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) * 4;
    }
    // Each pixel the mean of a 2 x 2 block (an odd last row or column is dropped).
    Plane halved() const;

    // Running sums of each channel, for the sums of any rectangle; made on request, as they take
    // three times the pixels' memory.
    void sumUp();
    bool hasSums() const { return !m_sums[0].empty(); }
    // The sums of blue, green and red over the w x h rectangle whose top-left pixel is (x, y).
    std::array<std::int32_t, 3> sums(int x, int y, int w, int h) const;
    // The running sums of one channel: row y starts at y * (width + 1). They wrap around at 2^32,
    // which the difference of any four of them undoes.
    const std::uint32_t* sumRow(int channel, int y) const {
        return m_sums[static_cast<std::size_t>(channel)].data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width + 1);
    }

private:
    int m_width = 0;
    int m_height = 0;
    const std::uint8_t* m_pixels = nullptr;
    // The pixels when the plane holds them itself (empty for a view).
    std::vector<std::uint8_t> m_owned;
    // For blue, green and red: (width + 1) x (height + 1) running sums, or none.
    std::array<std::vector<std::uint32_t>, 3> m_sums;
};

// The picture and its halvings: level 0 is the true-colour picture itself, which must outlive the
// pyramid. The halvings have their running sums.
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
// pixels of each other; of equal sums the first in row-major order.
std::vector<Match> closestPlaces(const Plane& picture, const Plane& tmpl, const Rect& corners,
                                 int keep, std::uint64_t limit = UINT64_MAX);

// How coarse a search starts and how many places it carries down: a finer start and more places
// find the closest place more often, at a cost.
struct SearchPlan {
    // The template is first looked for at the coarsest level where it keeps at least `shortSide`
    // and `longSide` pixels on its two sides and `pixels` in all.
    int shortSide;
    int longSide;
    int pixels;
    // Places kept at that level, and at each level between it and the picture.
    int coarseKeep;
    int fineKeep;
    // How many times the limit, shrunk to a level's fewer and closer differences, a place there
    // may differ by and still be read finer.
    int limitSlack;
};
// For the places a user is shown.
inline constexpr SearchPlan CarefulSearch{3, 6, 9, 16, 8, 4};
// For the search over many sizes, which wants only how close the best place comes.
inline constexpr SearchPlan QuickSearch{1, 2, 4, 8, 3, 4};

// The place of the whole picture where the template comes closest, read at full size; a match
// with no place (difference UINT64_MAX) when none comes below `limit`.
Match closestMatch(const Pyramid& picture, const Image& tmpl, const SearchPlan& plan,
                   std::uint64_t limit = UINT64_MAX);

// The picture resampled to the given size (bilinear, sampled at the pixel centres).
Image resampled(const Image& image, int width, int height);

} // namespace spw::closest

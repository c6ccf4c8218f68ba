#pragma once

// Drawing from code, bit for bit the same on every machine: shapes are sampled on a fixed grid
// inside each pixel and blended with integer arithmetic; the only floating-point operations are
// the basic ones that IEEE arithmetic rounds exactly (no library sine, cosine or power).

#include "platform/Image.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace spw::art {

constexpr double Pi = 3.14159265358979323846;
double detSin(double radians);
double detCos(double radians);

struct Vec {
    double x = 0;
    double y = 0;
};

// A region of the plane: a bounding box in pixels (right and bottom exclusive), a test for a
// sample point, and a box of pixels known to lie wholly inside (possibly empty), which spares
// testing their samples one by one.
struct Shape {
    Rect box;
    std::function<bool(double, double)> inside;
    Rect interior{0, 0, 0, 0};
};

Shape rectShape(double left, double top, double right, double bottom);
Shape roundRect(double left, double top, double right, double bottom, double radius);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape ring(double cx, double cy, double outer, double inner);
Shape polygon(std::vector<Vec> points);
// A line of the given width through the points, with round ends and joins.
Shape stroke(std::vector<Vec> points, double width);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape offset(Shape s, double dx, double dy);

// The colour a shape is filled with at a pixel.
using Paint = std::function<Pixel(int x, int y)>;
Paint solid(Pixel colour);
// From `from` at row y0 to `to` at row y1, clamped outside.
Paint verticalGradient(Pixel from, int y0, Pixel to, int y1);
Paint horizontalGradient(Pixel from, int x0, Pixel to, int x1);
// From `inner` at the centre to `outer` at the radius, clamped outside.
Paint radialGradient(Pixel inner, Pixel outer, double cx, double cy, double radius);

// Channel-wise mix: weight 0 gives a, 256 gives b.
Pixel mix(Pixel a, Pixel b, int weight);
Pixel lighten(Pixel c, int amount); // towards white, amount out of 256
Pixel darken(Pixel c, int amount);  // towards black, amount out of 256

// Fills the shape with antialiased edges (samples x samples per pixel), clipped to the image.
void fill(Image& image, const Shape& shape, const Paint& paint, int samples = 4);
// Fills without antialiasing: a pixel is painted when its centre is inside.
void fillHard(Image& image, const Shape& shape, const Paint& paint);
void fillRect(Image& image, const Rect& inclusive, Pixel colour);

// A small seeded generator for textures and decoration (xorshift32).
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {
        if (m_state == 0)
            m_state = 1;
    }
    std::uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + static_cast<int>(next() % (hi - lo + 1)); }

private:
    std::uint32_t m_state;
};

// Smooth value noise in [0, 1): a lattice of seeded values every `cell` pixels, interpolated.
double valueNoise(std::uint32_t seed, double x, double y, double cell);

// Adds a signed amount to each channel, clamped.
Pixel shade(Pixel c, int amount);

} // namespace spw::art

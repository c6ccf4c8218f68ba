#include "tools/artgen/Draw.h"

#include <algorithm>
#include <cmath>

namespace spw::art {

namespace {

// Sine on [-pi/2, pi/2] by its series; enough terms that the last one no longer changes the sum.
double sinSeries(double x) {
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n < 12; ++n) {
        term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

Rect boxOf(double left, double top, double right, double bottom) {
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
            static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
}

Rect unionBox(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The pixels wholly inside the edges (left <= x and x + 1 <= right).
Rect innerPixels(double left, double top, double right, double bottom) {
    Rect r{static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top)),
           static_cast<int>(std::floor(right)), static_cast<int>(std::floor(bottom))};
    if (r.right <= r.left || r.bottom <= r.top)
        return {0, 0, 0, 0};
    return r;
}

long area(const Rect& r) {
    return static_cast<long>(std::max(0, r.right - r.left)) * std::max(0, r.bottom - r.top);
}

int clampChannel(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Distance squared from p to the segment a-b.
double segmentDistance2(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

} // namespace

double detSin(double radians) {
    // Bring the angle into [-pi, pi], then into [-pi/2, pi/2] by sin(x) = sin(pi - x).
    double x = radians - 2 * Pi * std::floor(radians / (2 * Pi) + 0.5);
    if (x > Pi / 2)
        x = Pi - x;
    else if (x < -Pi / 2)
        x = -Pi - x;
    return sinSeries(x);
}

double detCos(double radians) {
    return detSin(radians + Pi / 2);
}

Shape rectShape(double left, double top, double right, double bottom) {
    return {boxOf(left, top, right, bottom),
            [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; },
            innerPixels(left, top, right, bottom)};
}

Shape roundRect(double left, double top, double right, double bottom, double radius) {
    return {boxOf(left, top, right, bottom),
            [=](double x, double y) {
                if (x < left || x >= right || y < top || y >= bottom)
                    return false;
                const double cx = std::clamp(x, left + radius, right - radius);
                const double cy = std::clamp(y, top + radius, bottom - radius);
                const double dx = x - cx, dy = y - cy;
                return dx * dx + dy * dy <= radius * radius;
            },
            [&] {
                // The wider of the two bands that the corners do not reach.
                const Rect wide = innerPixels(left, top + radius, right, bottom - radius);
                const Rect tall = innerPixels(left + radius, top, right - radius, bottom);
                return area(wide) >= area(tall) ? wide : tall;
            }()};
}

Shape ellipse(double cx, double cy, double rx, double ry) {
    return {boxOf(cx - rx, cy - ry, cx + rx, cy + ry),
            [=](double x, double y) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.0;
            },
            innerPixels(cx - 0.7 * rx, cy - 0.7 * ry, cx + 0.7 * rx, cy + 0.7 * ry)};
}

Shape ring(double cx, double cy, double outer, double inner) {
    return {boxOf(cx - outer, cy - outer, cx + outer, cy + outer), [=](double x, double y) {
                const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d2 <= outer * outer && d2 >= inner * inner;
            }};
}

Shape polygon(std::vector<Vec> points) {
    double l = points.at(0).x, t = points[0].y, r = l, b = t;
    for (const Vec& p : points) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return {boxOf(l, t, r, b), [pts = std::move(points)](double x, double y) {
                bool in = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Vec& a = pts[i];
                    const Vec& c = pts[j];
                    if ((a.y > y) != (c.y > y) && x < (c.x - a.x) * (y - a.y) / (c.y - a.y) + a.x)
                        in = !in;
                }
                return in;
            }};
}

Shape stroke(std::vector<Vec> points, double width) {
    const double h = width / 2;
    double l = points.at(0).x, t = points[0].y, r = l, b = t;
    for (const Vec& p : points) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return {boxOf(l - h, t - h, r + h, b + h), [pts = std::move(points), h](double x, double y) {
                const double h2 = h * h;
                if (pts.size() == 1)
                    return segmentDistance2({x, y}, pts[0], pts[0]) <= h2;
                for (std::size_t i = 1; i < pts.size(); ++i)
                    if (segmentDistance2({x, y}, pts[i - 1], pts[i]) <= h2)
                        return true;
                return false;
            }};
}

Shape unite(Shape a, Shape b) {
    const Rect box = unionBox(a.box, b.box);
    const Rect interior = area(a.interior) >= area(b.interior) ? a.interior : b.interior;
    // Each part is asked only about points inside its own box (which holds all of it), so a
    // long line of lettering costs a test of the letters near the point, not of every letter.
    const auto within = [](const Rect& r, double x, double y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    return {box,
            [a = std::move(a.inside), b = std::move(b.inside), ab = a.box, bb = b.box,
             within](double x, double y) {
                return (within(ab, x, y) && a(x, y)) || (within(bb, x, y) && b(x, y));
            },
            interior};
}

Shape subtract(Shape a, Shape b) {
    return {a.box, [a = std::move(a.inside), b = std::move(b.inside)](double x, double y) {
                return a(x, y) && !b(x, y);
            }};
}

Shape intersect(Shape a, Shape b) {
    const Rect box{std::max(a.box.left, b.box.left), std::max(a.box.top, b.box.top),
                   std::min(a.box.right, b.box.right), std::min(a.box.bottom, b.box.bottom)};
    Rect interior{std::max(a.interior.left, b.interior.left),
                  std::max(a.interior.top, b.interior.top),
                  std::min(a.interior.right, b.interior.right),
                  std::min(a.interior.bottom, b.interior.bottom)};
    if (interior.right <= interior.left || interior.bottom <= interior.top)
        interior = {0, 0, 0, 0};
    return {box,
            [a = std::move(a.inside), b = std::move(b.inside)](double x, double y) {
                return a(x, y) && b(x, y);
            },
            interior};
}

Shape offset(Shape s, double dx, double dy) {
    const int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
    const Rect box{s.box.left + ix, s.box.top + iy, s.box.right + ix + 1, s.box.bottom + iy + 1};
    return {box,
            [in = std::move(s.inside), dx, dy](double x, double y) { return in(x - dx, y - dy); }};
}

Paint solid(Pixel colour) {
    return [colour](int, int) { return colour; };
}

Paint verticalGradient(Pixel from, int y0, Pixel to, int y1) {
    return [=](int, int y) {
        if (y1 == y0 || y <= y0)
            return from;
        if (y >= y1)
            return to;
        return mix(from, to, (y - y0) * 256 / (y1 - y0));
    };
}

Paint horizontalGradient(Pixel from, int x0, Pixel to, int x1) {
    return [=](int x, int) {
        if (x1 == x0 || x <= x0)
            return from;
        if (x >= x1)
            return to;
        return mix(from, to, (x - x0) * 256 / (x1 - x0));
    };
}

Paint radialGradient(Pixel inner, Pixel outer, double cx, double cy, double radius) {
    return [=](int x, int y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double d = std::sqrt(dx * dx + dy * dy) / radius;
        if (d >= 1.0)
            return outer;
        return mix(inner, outer, static_cast<int>(d * 256));
    };
}

Pixel mix(Pixel a, Pixel b, int weight) {
    weight = std::clamp(weight, 0, 256);
    const auto channel = [&](int ca, int cb) { return (ca * (256 - weight) + cb * weight) >> 8; };
    return makePixel(channel(pixelRed(a), pixelRed(b)), channel(pixelGreen(a), pixelGreen(b)),
                     channel(pixelBlue(a), pixelBlue(b)));
}

Pixel lighten(Pixel c, int amount) {
    return mix(c, makePixel(255, 255, 255), amount);
}
Pixel darken(Pixel c, int amount) {
    return mix(c, makePixel(0, 0, 0), amount);
}

Pixel shade(Pixel c, int amount) {
    return makePixel(clampChannel(pixelRed(c) + amount), clampChannel(pixelGreen(c) + amount),
                     clampChannel(pixelBlue(c) + amount));
}

void fill(Image& image, const Shape& shape, const Paint& paint, int samples) {
    const int x0 = std::max(0, shape.box.left), y0 = std::max(0, shape.box.top);
    const int x1 = std::min(image.width(), shape.box.right);
    const int y1 = std::min(image.height(), shape.box.bottom);
    const int total = samples * samples;
    const Rect& in = shape.interior;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (in.contains({x, y})) {
                image.setPixel(x, y, paint(x, y));
                continue;
            }
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    if (shape.inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples))
                        ++covered;
            if (covered == 0)
                continue;
            const Pixel colour = paint(x, y);
            if (covered == total) {
                image.setPixel(x, y, colour);
                continue;
            }
            const Pixel under = image.pixel(x, y);
            const auto channel = [&](int top, int bottom) {
                return (top * covered + bottom * (total - covered) + total / 2) / total;
            };
            image.setPixel(x, y,
                           makePixel(channel(pixelRed(colour), pixelRed(under)),
                                     channel(pixelGreen(colour), pixelGreen(under)),
                                     channel(pixelBlue(colour), pixelBlue(under))));
        }
}

void fillHard(Image& image, const Shape& shape, const Paint& paint) {
    const int x0 = std::max(0, shape.box.left), y0 = std::max(0, shape.box.top);
    const int x1 = std::min(image.width(), shape.box.right);
    const int y1 = std::min(image.height(), shape.box.bottom);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (shape.inside(x + 0.5, y + 0.5))
                image.setPixel(x, y, paint(x, y));
}

void fillRect(Image& image, const Rect& inclusive, Pixel colour) {
    for (int y = std::max(0, inclusive.top); y <= std::min(image.height() - 1, inclusive.bottom);
         ++y)
        for (int x = std::max(0, inclusive.left); x <= std::min(image.width() - 1, inclusive.right);
             ++x)
            image.setPixel(x, y, colour);
}

double valueNoise(std::uint32_t seed, double x, double y, double cell) {
    const auto lattice = [seed](int i, int j) {
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(i) * 374761393u) ^
                          (static_cast<std::uint32_t>(j) * 668265263u);
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return (h & 0xFFFF) / 65536.0;
    };
    const double fx = x / cell, fy = y / cell;
    const int i = static_cast<int>(std::floor(fx)), j = static_cast<int>(std::floor(fy));
    double tx = fx - i, ty = fy - j;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(i, j), b = lattice(i + 1, j);
    const double c = lattice(i, j + 1), d = lattice(i + 1, j + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

} // namespace spw::art

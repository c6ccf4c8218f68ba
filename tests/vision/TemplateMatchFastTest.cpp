// The fast template searches against the plain reference scans: random pictures built to sit on
// the edges of the rules (colours one step outside the tolerance, misses around the budget,
// occurrences in corners and in the last SIMD group of a row), run through every kernel set the
// processor has and through the public entry points.

#include "vision/TemplateMatch.h"

#include "tests/support/Pictures.h"
#include "vision/Capture.h"
#include "vision/TemplateMatchScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <sstream>
#include <string>

namespace spw {
namespace {

struct Outcome {
    bool found;
    Point centre;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << (o.found ? "found at " : "not found, centre ") << o.centre.x << "," << o.centre.y;
}

// Not-found answers must leave the centre alone, so every search starts from the same marker.
constexpr Point Untouched{-7, -7};

class Random {
public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_engine);
    }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T, std::size_t N> T pick(const T (&choices)[N]) {
        return choices[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

private:
    std::mt19937 m_engine;
};

// A channel moved by up to the tolerance (still matching), or by one more (a near miss). Answers
// the value unchanged when the move does not fit into 0..255.
int within(Random& rnd, int value, int tolerance) {
    const int t = std::clamp(tolerance, 0, 255);
    return std::clamp(value + rnd.between(-t, t), 0, 255);
}
int nearMiss(int value, int tolerance) {
    if (tolerance < 0 || tolerance >= 255)
        return value;
    if (value + tolerance + 1 <= 255)
        return value + tolerance + 1;
    return value - tolerance - 1 >= 0 ? value - tolerance - 1 : value;
}

Pixel jitter(Random& rnd, Pixel p, int tolerance) {
    return makePixel(within(rnd, pixelRed(p), tolerance), within(rnd, pixelGreen(p), tolerance),
                     within(rnd, pixelBlue(p), tolerance));
}

// One channel of the pixel one step outside the tolerance.
Pixel spoil(Random& rnd, Pixel p, int tolerance) {
    int channels[] = {pixelRed(p), pixelGreen(p), pixelBlue(p)};
    int& c = channels[rnd.between(0, 2)];
    c = nearMiss(c, tolerance);
    return makePixel(channels[0], channels[1], channels[2]);
}

// Pictures with the structure that makes searches hard: a handful of colours close to each other
// (many partial coincidences), a smooth gradient, or flat ground with blocks.
Image randomPicture(Random& rnd, int width, int height, int tolerance) {
    Image image = Image::trueColour(width, height);
    const int style = rnd.between(0, 2);
    Pixel colours[6];
    const int spread = std::clamp(tolerance, 1, 60);
    const Pixel base = makePixel(rnd.between(0, 255), rnd.between(0, 255), rnd.between(0, 255));
    for (Pixel& c : colours)
        c = makePixel(std::clamp(pixelRed(base) + rnd.between(-2, 2) * spread, 0, 255),
                      std::clamp(pixelGreen(base) + rnd.between(-2, 2) * spread, 0, 255),
                      std::clamp(pixelBlue(base) + rnd.between(-2, 2) * spread, 0, 255));
    const int palette = rnd.between(2, 6);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Pixel p = colours[0];
            if (style == 0)
                p = colours[rnd.between(0, palette - 1)];
            else if (style == 1)
                p = makePixel((x * 3 + y) & 0xFF, (y * 2) & 0xFF, (x + rnd.between(0, 3)) & 0xFF);
            // The unused byte carries junk that every comparison must ignore.
            image.row(y)[x] = p | (static_cast<Pixel>(rnd.between(0, 255)) << 24);
        }
    if (style == 2)
        for (int blocks = rnd.between(0, 6); blocks > 0; --blocks) {
            const int x0 = rnd.between(0, width - 1), y0 = rnd.between(0, height - 1);
            const Pixel c = colours[rnd.between(1, 5)];
            for (int y = y0; y < std::min(height, y0 + rnd.between(1, 30)); ++y)
                for (int x = x0; x < std::min(width, x0 + rnd.between(1, 30)); ++x)
                    image.row(y)[x] = c;
        }
    return image;
}

// The same picture as an 8-bit palette picture, its palette made of the colours it uses (the
// first 256 of them; further colours map to the nearest entry).
Image asPalette(const Image& picture) {
    std::vector<Pixel> entries;
    for (int y = 0; y < picture.height() && entries.size() < 256; ++y)
        for (int x = 0; x < picture.width() && entries.size() < 256; ++x)
            if (std::find(entries.begin(), entries.end(), picture.pixel(x, y)) == entries.end())
                entries.push_back(picture.pixel(x, y));
    Image out = Image::palette(picture.width(), picture.height(), entries);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            out.setPixel(x, y, picture.pixel(x, y));
    return out;
}

struct Scenario {
    Image image;
    Image tmpl;
    int tolerance;
    int missPercent;
    std::string story;
};

Scenario randomScenario(std::uint32_t seed) {
    Random rnd(seed);
    const int tolerances[] = {INT_MIN, -1, 0, 0, 1, 10, 25, 25, 35, 80, 254, 255, 300, INT_MAX};
    const int percents[] = {0, 15, 15, 50, 100, -5, 7};
    Scenario s;
    s.tolerance = rnd.pick(tolerances);
    s.missPercent = rnd.chance(20) ? rnd.between(0, 120) : rnd.pick(percents);
    const bool small = rnd.chance(25);
    const int W = small ? rnd.between(1, 12) : rnd.between(1, 200);
    const int H = small ? rnd.between(1, 12) : rnd.between(1, 150);
    int w = rnd.between(1, 25), h = rnd.between(1, 25);
    if (rnd.chance(10)) { // exactly the picture's size
        w = W;
        h = H;
    }
    s.image = randomPicture(rnd, W, H, s.tolerance);
    std::ostringstream story;
    story << "seed " << seed << ": " << W << "x" << H << " picture, " << w << "x" << h
          << " template, tolerance " << s.tolerance << ", miss percent " << s.missPercent;
    if (w > W || h > H) {
        s.tmpl = randomPicture(rnd, w, h, s.tolerance);
        s.story = story.str() + ", template larger";
        return s;
    }
    // The template is a piece of the picture, then planted again in corners, on edges and at
    // random, each copy moved within the tolerance; some copies get one near miss, some get
    // misses around the budget.
    const int cutX = rnd.between(0, W - w), cutY = rnd.between(0, H - h);
    s.tmpl = s.image.crop({cutX, cutY, cutX + w - 1, cutY + h - 1});
    if (rnd.chance(30))
        s.tmpl.setPixel(rnd.between(0, w - 1), rnd.between(0, h - 1),
                        makePixel(rnd.between(0, 255), rnd.between(0, 255), rnd.between(0, 255)));
    const int budget = std::max(MissBudget(s.missPercent, w, h), 0);
    for (int copies = rnd.between(0, 4); copies > 0; --copies) {
        const Point corners[] = {{0, 0}, {W - w, 0}, {0, H - h}, {W - w, H - h}};
        const Point at = rnd.chance(50) ? rnd.pick(corners)
                                        : Point{rnd.between(0, W - w), rnd.between(0, H - h)};
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                s.image.setPixel(at.x + c, at.y + r, jitter(rnd, s.tmpl.pixel(c, r), s.tolerance));
        int misses = 0;
        if (rnd.chance(30))
            misses = 1;
        else if (rnd.chance(40))
            misses = std::max(0, budget + rnd.between(-1, 1));
        for (int i = 0; i < std::min(misses, w * h); ++i) {
            const int c = rnd.between(0, w - 1), r = rnd.between(0, h - 1);
            s.image.setPixel(at.x + c, at.y + r, spoil(rnd, s.tmpl.pixel(c, r), s.tolerance));
        }
        story << ", copy at " << at.x << "," << at.y << " with " << misses << " misses";
    }
    if (rnd.chance(12)) {
        s.image = asPalette(s.image);
        story << ", palette picture";
    }
    if (rnd.chance(12)) {
        s.tmpl = asPalette(s.tmpl);
        story << ", palette template";
    }
    s.story = story.str();
    return s;
}

TEST(TemplateMatchFast, AgreesWithTheReferenceScansOnRandomPictures) {
    const std::vector<const scan::Kernels*> kernelSets = scan::supportedKernels();
    int found = 0, missed = 0;
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        const Scenario s = randomScenario(seed);
        const int budget = MissBudget(s.missPercent, s.tmpl.width(), s.tmpl.height());
        Outcome exact{false, Untouched}, partial{false, Untouched};
        exact.found = reference::MatchTemplate(s.image, s.tmpl, s.tolerance, exact.centre);
        partial.found = reference::MatchTemplatePartial(s.image, s.tmpl, s.tolerance, s.missPercent,
                                                        partial.centre);
        (partial.found ? found : missed)++;
        for (const scan::Kernels* kernels : kernelSets) {
            Outcome fast{false, Untouched};
            fast.found = scan::match(*kernels, s.image, s.tmpl, s.tolerance, 0, fast.centre);
            ASSERT_EQ(fast, exact) << kernels->name << " exact, " << s.story;
            fast = {false, Untouched};
            fast.found = scan::match(*kernels, s.image, s.tmpl, s.tolerance, budget, fast.centre);
            ASSERT_EQ(fast, partial) << kernels->name << " partial, " << s.story;
        }
        ScopedMatchTolerance tolerance(s.tolerance);
        Outcome fast{false, Untouched};
        fast.found = MatchTemplate(s.image, s.tmpl, fast.centre);
        ASSERT_EQ(fast, exact) << "MatchTemplate, " << s.story;
        fast = {false, Untouched};
        fast.found = MatchTemplatePartial(s.image, s.tmpl, s.missPercent, fast.centre);
        ASSERT_EQ(fast, partial) << "MatchTemplatePartial, " << s.story;
    }
    // The scenarios must exercise both answers, or the comparison shows little.
    EXPECT_GT(found, 250) << missed;
    EXPECT_GT(missed, 200) << found;
}

// Several templates looked for at once, band by band of rows, answer each as its own search
// would: the scenario's template, the same at tolerance 0, a piece of the picture's bottom rows
// (found in a late band, often after earlier copies) and a missing template.
TEST(TemplateMatchFast, SearchingSeveralTemplatesAtOnceAnswersAsEachSearchAlone) {
    int found = 0;
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        const Scenario s = randomScenario(seed);
        const int W = s.image.width(), H = s.image.height();
        const int w = std::min(W, 1 + static_cast<int>(seed % 9)), h = std::min(H, 2);
        const Image bottom = s.image.crop({W - w, H - h, W - 1, H - 1});
        const std::vector<TemplateSought> sought = {
            {&s.tmpl, s.tolerance}, {&s.tmpl, 0}, {&bottom, 3}, {nullptr, 25}};
        const std::vector<std::optional<Point>> together = MatchTemplates(s.image, sought);
        ASSERT_EQ(together.size(), sought.size());
        for (std::size_t i = 0; i < sought.size(); ++i) {
            Outcome alone{false, Untouched};
            if (sought[i].tmpl != nullptr)
                alone.found = reference::MatchTemplate(s.image, *sought[i].tmpl,
                                                       sought[i].tolerance, alone.centre);
            const Outcome both{together[i].has_value(), together[i].value_or(Untouched)};
            ASSERT_EQ(both, alone) << "template " << i << ", " << s.story;
            found += alone.found ? 1 : 0;
        }
    }
    EXPECT_GT(found, 900);
}

// Every row length from below one SIMD group to several groups, with the one occurrence in the
// last column (inside the overlapping last group), in the middle, and in the first column.
TEST(TemplateMatchFast, FindsOccurrencesInEveryColumnOfTheLastGroup) {
    const Image tmpl = test::noise(3, 2, 9);
    for (const scan::Kernels* kernels : scan::supportedKernels())
        for (int columns = 1; columns <= 40; ++columns)
            for (const int x : {columns - 1, columns / 2, 0}) {
                Image image = test::noise(columns + 2, 6, 100 + static_cast<unsigned>(columns));
                test::paste(image, tmpl, x, 3);
                Image spoilt = image; // two of six pixels off: within a 50 % budget only
                spoilt.setPixel(x, 3, spoilt.pixel(x, 3) ^ 0x800000u);
                spoilt.setPixel(x + 2, 4, spoilt.pixel(x + 2, 4) ^ 0x000080u);
                const std::string where = std::string(kernels->name) + " columns " +
                                          std::to_string(columns) + " x " + std::to_string(x);
                const Point expected{x + 1, 4};
                Point centre = Untouched;
                EXPECT_TRUE(scan::match(*kernels, image, tmpl, 0, 0, centre)) << where;
                EXPECT_EQ(centre, expected) << where;
                centre = Untouched;
                EXPECT_FALSE(scan::match(*kernels, spoilt, tmpl, 0, 1, centre)) << where;
                EXPECT_EQ(centre, Untouched) << where;
                EXPECT_TRUE(scan::match(*kernels, spoilt, tmpl, 0, 2, centre)) << where;
                EXPECT_EQ(centre, expected) << where;
            }
}

TEST(TemplateMatchFast, MissBudgetSaturatesInsteadOfOverflowing) {
    struct Case {
        int percent, width, height, budget;
    };
    const Case cases[] = {
        {INT_MAX, 1000, 1000, INT_MAX},
        {INT_MIN, 1000, 1000, INT_MIN},
        {-15, 23, 23, -79},
        {250, 10, 10, 250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissBudget(c.percent, c.width, c.height), c.budget) << c.percent;
    // Any budget beyond the template's size accepts the first position, any below 0 none but
    // exact matches.
    const Image image = test::noise(30, 20, 4);
    const Image absent = test::noise(5, 5, 5);
    Point centre = Untouched;
    EXPECT_TRUE(MatchTemplatePartial(image, absent, INT_MAX, centre));
    EXPECT_EQ(centre, (Point{2, 2}));
    centre = Untouched;
    EXPECT_FALSE(MatchTemplatePartial(image, absent, INT_MIN, centre));
    EXPECT_EQ(centre, Untouched);
    EXPECT_TRUE(MatchTemplatePartial(image, image.crop({9, 4, 13, 8}), INT_MIN, centre));
    EXPECT_EQ(centre, (Point{11, 6}));
}

// Templates too large for the probe table go through the plain scan, with the same answers.
TEST(TemplateMatchFast, HugeTemplatesAreSearchedToo) {
    const Image image = test::noise(1030, 1026, 6);
    const Image tmpl = image.crop({5, 1, 5 + 1024, 1 + 1024});
    ASSERT_GT(static_cast<long>(tmpl.width()) * tmpl.height(), scan::MaxProbes);
    Point centre = Untouched;
    EXPECT_TRUE(MatchTemplate(image, tmpl, centre));
    EXPECT_EQ(centre, (Point{5 + 512, 1 + 512}));
    Image spoilt = image;
    spoilt.setPixel(600, 600, spoilt.pixel(600, 600) ^ 0x808080u);
    centre = Untouched;
    EXPECT_FALSE(MatchTemplate(spoilt, tmpl, centre));
    EXPECT_EQ(centre, Untouched);
    EXPECT_TRUE(MatchTemplatePartial(spoilt, tmpl, 1, centre));
    EXPECT_EQ(centre, (Point{5 + 512, 1 + 512}));
}

} // namespace
} // namespace spw

// The pictures as a set: on renders of the demo game's screens, composed from the same sprites the
// page shows, the program's templates (as committed and compiled in) find exactly what they
// should. The places, tolerances and template orders below are the program's own, written out
// here independently of the drawing code. Every test runs twice: on the usual look with the
// compiled-in templates, and on the dusk theme with templates cut from its drawing in their
// place, which shows that dusk changes only what a template pack replaces. The compiled-in
// templates find no screen of the dusk theme at all.

#include "tools/artgen/GameLayout.h"
#include "tools/artgen/Templates.h"
#include "tools/artgen/Theme.h"

#include "resources/ResourceStore.h"
#include "vision/Capture.h"
#include "vision/ColourSearch.h"
#include "vision/TemplateMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace spw::art {
namespace {

struct Offsets {
    int l, t, r, b;
    Rect at(Point p) const { return {p.x + l, p.y + t, p.x + r, p.y + b}; }
};

const Image& bitmap(int id) {
    const Image* image = ResourceStore::bitmap(id);
    if (!image)
        throw std::runtime_error("bitmap " + std::to_string(id) + " is not compiled in");
    return *image;
}

// Searches the rectangle (inclusive) of the page for the template; the centre in page pixels.
std::optional<Point> find(const Image& page, const Rect& rect, int id, int tolerance) {
    ScopedMatchTolerance scoped(tolerance);
    Point centre;
    if (!MatchTemplate(page.crop(rect), bitmap(id), centre))
        return std::nullopt;
    return Point{centre.x + rect.left, centre.y + rect.top};
}

const Rect WholePage{0, 0, PageWidth - 1, PageHeight - 1};

int count(const Image& page, const Rect& rect, Colour colour, int tolerance) {
    return CountColorPixels(page.crop(rect), colour, tolerance);
}

// The play-again button's two colour checks around a found button edge.
bool playAgainColoursPass(const Image& page, Point f) {
    const Rect label = Offsets{35, -8, 140, 10}.at(f);
    const bool dark = count(page, label, makeColour(33, 33, 33), 5) >= 50 ||
                      count(page, label, makeColour(0, 0, 0), 5) >= 50;
    const bool orange =
        count(page, Offsets{20, 12, 30, 28}.at(f), makeColour(255, 150, 0), 35) >= 10 ||
        count(page, Offsets{20, -23, 30, -7}.at(f), makeColour(255, 150, 0), 35) >= 10;
    return dark && orange;
}

// The anchors in the order the screens are tried.
struct Anchor {
    int id, tolerance, screen;
};
const Anchor Anchors[] = {
    {998, 35, 8}, {997, 35, 8}, {996, 35, 8}, {994, 25, 1},  {220, 25, 2},
    {217, 35, 3}, {209, 25, 4}, {184, 80, 5}, {182, 45, 6},  {157, 35, 7},
    {210, 25, 7}, {171, 25, 9}, {205, 25, 9}, {173, 25, 10}, {174, 25, 10},
};

struct Located {
    int screen = 0;
    Point origin;
};

// Locating on a whole page: the first anchor found in order names the screen; a play-again edge
// counts only when its colour checks pass.
Located locate(const Image& page) {
    for (const Anchor& a : Anchors) {
        const std::optional<Point> p = find(page, WholePage, a.id, a.tolerance);
        if (!p)
            continue;
        if (a.screen == 8 && !playAgainColoursPass(page, *p))
            continue;
        return {a.screen, *p};
    }
    return {};
}

// Whether the template matches anywhere after the first match at `first` (its centre): in
// row-major order the rest of that row, then every later row.
bool matchesAgainAfter(const Image& page, int id, int tolerance, Point first) {
    const Image& t = bitmap(id);
    const int top = first.y - t.height() / 2, left = first.x - t.width() / 2;
    ScopedMatchTolerance scoped(tolerance);
    Point centre;
    const Rect restOfRow{left + 1, top, PageWidth - 1, top + t.height() - 1};
    const Rect laterRows{0, top + 1, PageWidth - 1, PageHeight - 1};
    return MatchTemplate(page.crop(restOfRow), t, centre) ||
           MatchTemplate(page.crop(laterRows), t, centre);
}

// The pictures a screen can show: its usual state, every element in every look, every element
// hidden, and for screens with symbols every kind in every slot.
struct Variant {
    std::string name;
    SceneState state;
    Rect changed; // where the picture can differ from the usual one
};

Rect unionOf(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

std::vector<Variant> variants(const Screen& s) {
    std::vector<Variant> out = {{"usual", s.typical, WholePage}};
    for (const Element& e : s.elements) {
        for (const Look& l : e.looks) {
            SceneState st = s.typical;
            st.looks[e.name] = l.name;
            out.push_back({e.name + " " + l.name, st, e.box});
        }
        SceneState st = s.typical;
        st.looks.erase(e.name);
        out.push_back({e.name + " hidden", st, e.box});
    }
    for (const SymbolSlots& set : s.slots) {
        Rect slots{set.centres[0].x, set.centres[0].y, set.centres[0].x, set.centres[0].y};
        for (const Point c : set.centres)
            for (const SymbolKind& k : set.kinds)
                slots = unionOf(slots, {c.x - k.size.width, c.y - k.size.height, c.x + k.size.width,
                                        c.y + k.size.height});
        for (const SymbolKind& k : set.kinds) {
            SceneState st = s.typical;
            st.symbols.clear();
            for (std::size_t i = 0; i < set.centres.size(); ++i)
                st.symbols.push_back({set.name, static_cast<int>(i), k.name});
            out.push_back({"every slot " + k.name, st, slots});
        }
    }
    return out;
}

// Where a template could newly match in a variant: the changed area grown by the largest
// template side (35 pixels).
Rect searchArea(const Variant& v) {
    return {std::max(0, v.changed.left - 35), std::max(0, v.changed.top - 35),
            std::min(PageWidth - 1, v.changed.right + 35),
            std::min(PageHeight - 1, v.changed.bottom + 35)};
}

// The element whose look decides which of a screen's anchors shows, and which one.
std::optional<int> anchorShown(int screenId, const SceneState& st) {
    const auto lookOf = [&](const char* e) -> std::string {
        const auto it = st.looks.find(e);
        return it == st.looks.end() ? "" : it->second;
    };
    switch (screenId) {
    case 8: {
        const std::string l = lookOf("playagain");
        return l == "normal"    ? 998
               : l == "hover"   ? 997
               : l == "pressed" ? 996
                                : std::optional<int>();
    }
    case 7: {
        const std::string l = lookOf("emblem");
        return l == "swirl" ? 157 : l == "plate" ? 210 : std::optional<int>();
    }
    case 9: {
        const std::string l = lookOf("awning");
        return l == "plain" ? 171 : l == "lit" ? 205 : std::optional<int>();
    }
    case 10: {
        const std::string l = lookOf("ok");
        return l == "normal" ? 173 : l == "hover" ? 174 : std::optional<int>();
    }
    case 2:
        return lookOf("orb").empty() ? std::optional<int>() : 220;
    case 3:
        return lookOf("swirl").empty() ? std::optional<int>() : 217;
    case 1:
        return 994;
    case 4:
        return 209;
    case 5:
        return 184;
    case 6:
        return 182;
    default:
        return std::nullopt;
    }
}

int toleranceOf(int anchorId) {
    for (const Anchor& a : Anchors)
        if (a.id == anchorId)
            return a.tolerance;
    return 0;
}

// Each test in the usual look with the compiled-in templates, and at dusk with the dusk drawing's.
class PictureSet : public ::testing::TestWithParam<Theme> {
protected:
    void SetUp() override {
        m_theme.emplace(GetParam());
        if (GetParam() != Theme::Default)
            for (const TemplateCut& cut : templateCuts())
                ResourceStore::registerBitmap(cut.id, cutTemplate(cut));
    }
    void TearDown() override {
        ResourceStore::clearRegistered();
        m_theme.reset();
    }

private:
    std::optional<ScopedTheme> m_theme;
};

// The usual picture of each screen is searched whole; every other state it can show differs only
// in one area, which is searched again.
TEST_P(PictureSet, EachScreenIsLocatedAtItsOwnAnchorAndNoOtherAnchorMatches) {
    for (const Screen& s : screens())
        for (const Variant& v : variants(s)) {
            SCOPED_TRACE("screen " + std::to_string(s.id) + ", " + v.name);
            const Image page = render(s, v.state);
            const std::optional<int> own = anchorShown(s.id, v.state);
            for (const Anchor& a : Anchors) {
                if (a.screen == s.id)
                    continue;
                EXPECT_FALSE(find(page, searchArea(v), a.id, a.tolerance))
                    << "anchor " << a.id << " of screen " << a.screen << " matches";
            }
            if (!own) {
                EXPECT_EQ(locate(page).screen, 0);
                continue;
            }
            if (v.name == "usual") {
                const Located found = locate(page);
                EXPECT_EQ(found.screen, s.id);
                EXPECT_EQ(found.origin, s.origin);
            }
            if (s.id == 8) {
                EXPECT_TRUE(playAgainColoursPass(page, s.origin));
            }
            // Once only, so that every part of the window searched finds the same origin.
            EXPECT_EQ(find(page, WholePage, *own, toleranceOf(*own)), s.origin);
            EXPECT_FALSE(matchesAgainAfter(page, *own, toleranceOf(*own), s.origin))
                << "anchor " << *own << " matches twice";
        }
}

TEST_P(PictureSet, ThePlayAgainEdgeCountsOnlyWithItsDarkLabelAndOrangeRim) {
    const Screen& s = screen(8);
    const Image page = render(s, s.typical);
    EXPECT_TRUE(playAgainColoursPass(page, s.origin));
    // The same edge with the label area blanked, or without the lip, fails the checks.
    Image noLabel = page;
    for (int y = s.origin.y - 8; y <= s.origin.y + 10; ++y)
        for (int x = s.origin.x + 35; x <= s.origin.x + 140; ++x)
            noLabel.setPixel(x, y, makePixel(255, 210, 40));
    EXPECT_FALSE(playAgainColoursPass(noLabel, s.origin));
    // The rim shows orange both above and below the label; without either it fails.
    Image noOrange = page;
    for (const int dy : {-23, 12})
        for (int y = s.origin.y + dy; y <= s.origin.y + dy + 16; ++y)
            for (int x = s.origin.x + 20; x <= s.origin.x + 30; ++x)
                noOrange.setPixel(x, y, makePixel(60, 20, 70));
    EXPECT_FALSE(playAgainColoursPass(noOrange, s.origin));
}

TEST_P(PictureSet, TheHomeIconIsFoundAtThePagesRightEdgeOnEveryScreen) {
    const Rect strip{PageWidth - 55, 0, PageWidth - 1, PageHeight - 1};
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.id);
        const Image page = render(s, s.typical);
        ScopedMatchTolerance scoped(25);
        Point centre;
        ASSERT_TRUE(MatchTemplatePartial(page.crop(strip), bitmap(988), 15, centre));
        EXPECT_EQ((Point{centre.x + strip.left, centre.y}),
                  (Point{HomeIconAt.x + 11, HomeIconAt.y + 11}));
        // Nothing else in the strip passes for it once the icon is covered.
        Image covered = page;
        for (int y = HomeIconAt.y; y < HomeIconAt.y + 23; ++y)
            for (int x = HomeIconAt.x; x < HomeIconAt.x + 23; ++x)
                covered.setPixel(x, y, makePixel(18, 30, 64));
        EXPECT_FALSE(MatchTemplatePartial(covered.crop(strip), bitmap(988), 15, centre));
    }
}

// The spot detectors: where each looks (from the origin), for what, and which element of the
// page is the button it looks for.
struct Detector {
    int spot, screen;
    Offsets rect;
    std::vector<int> ids;
    int tolerance;
    const char* element;
    std::vector<std::string> seen; // the element's looks it must see (one template per look)
    std::optional<Offsets> moved;  // the click rectangle around the find, for those that move
};

const Detector Detectors[] = {
    {0, 9, {-9, 71, 106, 110}, {172, 175, 206}, 25, "enter", {"normal", "hover", "pressed"}, {}},
    {1, 1, {90, 117, 310, 209}, {995}, 25, "play", {"normal"}, Offsets{-20, -13, 101, 12}},
    {2, 7, {-50, 485, 0, 536}, {227}, 25, "refill", {"normal"}, {}},
    {3, 2, {-37, 517, 32, 564}, {222, 223}, 25, "next", {"normal", "hover"}, {}},
    {4,
     3,
     {133, 282, 284, 325},
     {218, 219},
     25,
     "fill",
     {"normal", "hover"},
     Offsets{-12, -12, 101, 12}},
    {5, 7, {272, 312, 400, 369}, {215, 216}, 25, "lowstakes", {"normal", "hover"}, {}},
    {6, 7, {263, 530, 276, 539}, {213, 214}, 25, "minus", {"normal", "hover"}, {}},
    {7, 7, {263, 514, 276, 526}, {211, 212}, 25, "plus", {"normal", "hover"}, {}},
    {8,
     3,
     {220, 332, 452, 393},
     {207, 208},
     25,
     "collect",
     {"normal", "hover"},
     Offsets{-27, -15, 141, 14}},
    {13, 7, {300, 509, 374, 555}, {176, 177, 195}, 35, "spin", {"normal", "hover", "pressed"}, {}},
    {15,
     10,
     {-24, -21, 96, 24},
     {173, 174},
     25,
     "ok",
     {"normal", "hover"},
     Offsets{-5, -9, 78, 11}},
    {16,
     8,
     {-82, -66, 216, 86},
     {998, 997, 996},
     35,
     "playagain",
     {"normal", "hover", "pressed"},
     Offsets{30, -12, 152, 15}},
    {22, 2, {-139, 79, -103, 117}, {226}, 25, "flag", {"normal"}, {}},
};

std::optional<Point> detect(const Image& page, const Detector& d, Point origin) {
    for (const int id : d.ids)
        if (const std::optional<Point> p = find(page, d.rect.at(origin), id, d.tolerance)) {
            if (d.spot == 16 && !playAgainColoursPass(page, *p))
                return std::nullopt;
            return p;
        }
    return std::nullopt;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_P(PictureSet, EachDetectorSeesItsButtonInEveryLiveLookAndNothingWhenItIsGone) {
    for (const Detector& d : Detectors) {
        const Screen& s = screen(d.screen);
        const Element& e = s.element(d.element);
        SCOPED_TRACE("spot " + std::to_string(d.spot));
        // Spot 16's search area reaches above the page: the coins it shares a screen with
        // are read 541 pixels below its button.
        if (d.spot != 16) {
            EXPECT_TRUE(inside(d.rect.at(s.origin), WholePage));
        }
        for (const std::string& look : d.seen) {
            SCOPED_TRACE(look);
            SceneState st = s.typical;
            st.looks[e.name] = look;
            const std::optional<Point> p = detect(render(s, st), d, s.origin);
            ASSERT_TRUE(p);
            // Where the program will click lands on the button (spot 22 is a flag only).
            if (d.moved) {
                EXPECT_TRUE(inside(d.moved->at(*p), e.hit));
            } else if (d.spot != 22) {
                EXPECT_TRUE(inside(d.rect.at(s.origin), e.hit));
            }
        }
        for (const Look& l : e.looks)
            if (l.name == "disabled") {
                SceneState st = s.typical;
                st.looks[e.name] = l.name;
                EXPECT_FALSE(detect(render(s, st), d, s.origin)) << "disabled";
            }
        SceneState hidden = s.typical;
        hidden.looks.erase(e.name);
        EXPECT_FALSE(detect(render(s, hidden), d, s.origin)) << "hidden";
    }
}

struct Collector {
    int list, screen;
    Offsets area;
    std::vector<int> ids;
    int tolerance;
    const char* set;
};

const Collector Collectors[] = {
    {1, 6, {45, -47, 352, 207}, {183}, 65, "gems"},
    {2, 5, {16, -84, 417, 57}, {185, 204}, 45, "tickets"},
    {3, 2, {-37, 59, 298, 200}, {221, 224, 225}, 25, "treasure"},
};

// Every occurrence in the area: find, blot the centre's 3 x 3 outline, find again.
std::vector<Point> collect(const Image& page, const Collector& c, Point origin) {
    const Rect area = c.area.at(origin);
    Image img = page.crop(area);
    ScopedMatchTolerance scoped(c.tolerance);
    std::vector<Point> found;
    for (;;) {
        std::optional<Point> hit;
        for (const int id : c.ids) {
            Point centre;
            if (MatchTemplate(img, bitmap(id), centre)) {
                hit = centre;
                break;
            }
        }
        if (!hit || found.size() > 100)
            break;
        MarkRect(img, {hit->x - 1, hit->y - 1, hit->x + 1, hit->y + 1});
        found.push_back({area.left + hit->x, area.top + hit->y});
    }
    return found;
}

TEST_P(PictureSet, CollectorsFindExactlyTheSymbolsShown) {
    for (const Collector& c : Collectors) {
        const Screen& s = screen(c.screen);
        const SymbolSlots& set = s.slotSet(c.set);
        SCOPED_TRACE(c.set);
        for (const SymbolKind& k : set.kinds)
            for (const Point p : set.centres)
                EXPECT_TRUE(inside({p.x - k.size.width / 2, p.y - k.size.height / 2,
                                    p.x + k.size.width / 2, p.y + k.size.height / 2},
                                   c.area.at(s.origin)));
        // Nothing on an empty board; then boards with some, mixed and full.
        std::vector<std::vector<int>> fillings = {{}};
        const int n = static_cast<int>(set.centres.size());
        fillings.push_back({0});
        fillings.push_back({n - 1, 1, n / 2});
        std::vector<int> all;
        for (int i = 0; i < n; ++i)
            all.push_back(i);
        fillings.push_back(all);
        for (const std::vector<int>& slots : fillings) {
            SceneState st = s.typical;
            st.symbols.clear();
            std::vector<Point> expected;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const SymbolKind& k = set.kinds[(i + slots[i]) % set.kinds.size()];
                st.symbols.push_back({set.name, slots[i], k.name});
                expected.push_back(set.centres[static_cast<std::size_t>(slots[i])]);
            }
            std::vector<Point> found = collect(render(s, st), c, s.origin);
            const auto order = [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
            std::sort(found.begin(), found.end(), order);
            std::sort(expected.begin(), expected.end(), order);
            EXPECT_EQ(found, expected) << slots.size() << " symbols";
        }
    }
}

// A number field as the reader sees it: every pixel within the tolerance of the ink is ink.
struct Reader {
    const char* field;
    std::vector<int> screens;
    Offsets rect;
    std::vector<std::string> texts;
};

const Reader Readers[] = {
    {"bet", {7, 8}, {208, 514, 248, 539}, {"100", "800", "1100", "2500", "3000"}},
    {"coins", {7, 8}, {110, 513, 173, 541}, {"0", "12500", "9876543", "11111111"}},
    {"tokens", {7, 8}, {99, 190, 237, 217}, {"0", "42", "1234567890"}},
};

TEST_P(PictureSet, NumbersLieWhollyInsideTheReadersRectanglesAndNothingElseLooksLikeInk) {
    for (const Reader& r : Readers)
        for (const int id : r.screens)
            for (const std::string& text : r.texts) {
                const Screen& s = screen(id);
                const TextField& f = s.field(r.field);
                SCOPED_TRACE(std::string(r.field) + " '" + text + "' on screen " +
                             std::to_string(id));
                SceneState st = s.typical;
                st.texts[r.field] = text;
                const Image page = render(s, st);
                const Rect rect = r.rect.at(s.origin);
                // The ink the reader will see is exactly the text's ink.
                Image expected = Image::trueColour(PageWidth, PageHeight, f.font->background);
                drawText(expected, *f.font, text, f.at.x, f.at.y);
                for (int y = rect.top; y <= rect.bottom; ++y)
                    for (int x = rect.left; x <= rect.right; ++x) {
                        const Pixel p = page.pixel(x, y), ink = f.font->ink;
                        const bool seen = std::abs(pixelRed(p) - pixelRed(ink)) <= 25 &&
                                          std::abs(pixelGreen(p) - pixelGreen(ink)) <= 25 &&
                                          std::abs(pixelBlue(p) - pixelBlue(ink)) <= 25;
                        ASSERT_EQ(seen, expected.pixel(x, y) == ink) << x << "," << y;
                    }
                // Glyphs neither touch the rectangle's first column, its last column nor its
                // last row (the reader skips, stops at or misses such ink).
                const int width = textColumns(*f.font, text);
                EXPECT_GT(f.at.x + 1, rect.left);
                EXPECT_LT(f.at.x + width - 1, rect.right);
                EXPECT_GE(f.at.y, rect.top);
                EXPECT_LT(f.at.y + f.font->lineHeight - 1, rect.bottom);
            }
}

TEST_P(PictureSet, TheRedMarkerShowsOnlyWhileTheLampIsLit) {
    for (const int id : {7, 8}) {
        const Screen& s = screen(id);
        for (const Look& l : s.element("lamp").looks) {
            SCOPED_TRACE(std::to_string(id) + " " + l.name);
            SceneState st = s.typical;
            st.looks["lamp"] = l.name;
            const int reds = count(render(s, st), Offsets{427, 411, 489, 438}.at(s.origin),
                                   makeColour(255, 1, 1), 25);
            EXPECT_EQ(reds > 1, l.name != "off") << reds;
        }
    }
}

TEST_P(PictureSet, TheRankLabelIsCapturedWhereTheDarkPixelsSayItIs) {
    const Screen& s = screen(10);
    const Rect countArea = Offsets{-184, -266, -119, -252}.at(s.origin);
    const Rect placeA = Offsets{-184, -267, -123, -252}.at(s.origin);
    const Rect placeB = Offsets{-308, -267, -247, -252}.at(s.origin);
    struct Case {
        const char* name;
        SceneState state;
        Rect expected;
    };
    SceneState atA = s.typical;
    SceneState atB = s.typical;
    atB.looks.erase("player");
    atB.looks["ribbon"] = "normal";
    atB.texts = {{"rankB", "Rank 9"}};
    const Case cases[] = {{"at the first place", atA, placeA}, {"after a new rank", atB, placeB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image page = render(s, c.state);
        const Rect chosen =
            count(page, countArea, makeColour(33, 33, 33), 25) >= 25 ? placeA : placeB;
        EXPECT_EQ(chosen, c.expected);
        // The captured label holds the whole text.
        EXPECT_GE(count(page, chosen, makeColour(33, 33, 33), 25), 40);
        EXPECT_EQ(chosen.right - chosen.left + 1, 62);
        EXPECT_EQ(chosen.bottom - chosen.top + 1, 16);
    }
}

// Ids, sizes and the pictures' kinds as the program expects them.
TEST_P(PictureSet, EveryBitmapHasItsIdAndSize) {
    struct Case {
        int id, width, height;
    };
    const Case cases[] = {
        {998, 7, 23},  {997, 6, 25},    {996, 7, 25},  {994, 23, 23}, {220, 19, 19}, {217, 19, 19},
        {209, 15, 15}, {184, 15, 15},   {182, 13, 13}, {157, 19, 19}, {210, 21, 21}, {171, 19, 19},
        {205, 19, 19}, {173, 12, 27},   {174, 12, 27}, {988, 23, 23}, {172, 9, 9},   {175, 9, 9},
        {206, 8, 6},   {995, 33, 28},   {227, 27, 11}, {222, 38, 7},  {223, 38, 7},  {218, 15, 25},
        {219, 15, 25}, {215, 25, 35},   {216, 25, 35}, {213, 11, 6},  {214, 11, 6},  {211, 9, 7},
        {212, 9, 7},   {207, 45, 30},   {208, 45, 30}, {176, 39, 9},  {177, 39, 9},  {195, 39, 9},
        {226, 10, 10}, {183, 11, 11},   {185, 11, 11}, {204, 12, 7},  {221, 12, 12}, {224, 11, 11},
        {225, 11, 11}, {156, 227, 328}, {158, 23, 23}, {128, 32, 32}, {133, 16, 16}, {134, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(bitmap(c.id).size(), (Size{c.width, c.height}));
        EXPECT_FALSE(bitmap(c.id).isPalette());
    }
    for (const int id : {138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                         150, 151, 152, 153, 154, 155, 159, 160, 161, 162, 163, 164})
        EXPECT_EQ(bitmap(id).size(), (Size{99, 34})) << id;
}

INSTANTIATE_TEST_SUITE_P(Themes, PictureSet, ::testing::ValuesIn(themes()),
                         [](const auto& info) { return std::string(themeName(info.param)); });

// At dusk the compiled-in templates find no screen in any state it can show, nor the home icon.
TEST(DuskTheme, TheProgramsOwnTemplatesFindNothing) {
    const ScopedTheme dusk(Theme::Dusk);
    const Rect strip{PageWidth - 55, 0, PageWidth - 1, PageHeight - 1};
    for (const Screen& s : screens())
        for (const Variant& v : variants(s)) {
            SCOPED_TRACE("screen " + std::to_string(s.id) + ", " + v.name);
            const Image page = render(s, v.state);
            for (const Anchor& a : Anchors)
                EXPECT_FALSE(
                    find(page, v.name == "usual" ? WholePage : searchArea(v), a.id, a.tolerance))
                    << "anchor " << a.id << " of screen " << a.screen << " matches";
            if (v.name == "usual") {
                ScopedMatchTolerance scoped(25);
                Point centre;
                EXPECT_FALSE(MatchTemplatePartial(page.crop(strip), bitmap(988), 15, centre));
            }
        }
}

} // namespace
} // namespace spw::art

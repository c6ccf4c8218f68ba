#include "tools/artgen/StrokeFont.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace spw::art {

namespace {

// Each glyph: its width in font units (capitals are 12 units tall, y grows downwards) and its
// strokes, separated by '|'. A stroke is a list of points "x,y" and arcs "@cx,cy,rx,ry,a0,a1"
// (degrees, 0 pointing right and 90 down, walked from a0 to a1 in 10-degree steps).
struct GlyphDesign {
    char ch;
    double width;
    const char* strokes;
};

const GlyphDesign Designs[] = {
    {'A', 8, "0,12 4,0 8,12 | 1.5,8 6.5,8"},
    {'B', 7, "0,0 0,12 4.2,12 @4.2,9,2.8,3,90,-90 0,6 | 0,0 4,0 @4,3,2.6,3,-90,90 0,6"},
    {'C', 7.5, "@4.3,6,4.3,6,-45,-315"},
    {'D', 7.5, "0,0 0,12 3,12 @3,6,4.5,6,90,-90 0,0"},
    {'E', 6.5, "6.5,0 0,0 0,12 6.5,12 | 0,6 5.5,6"},
    {'F', 6.5, "6.5,0 0,0 0,12 | 0,6 5.5,6"},
    {'G', 8, "@4.2,6,4.2,6,-45,-360 4.8,6"},
    {'H', 7, "0,0 0,12 | 7,0 7,12 | 0,6 7,6"},
    {'I', 0, "0,0 0,12"},
    {'J', 6, "6,0 6,8.5 @3,8.5,3,3.5,0,180"},
    {'K', 7, "0,0 0,12 | 7,0 0,7.5 | 2.6,5.2 7,12"},
    {'L', 6, "0,0 0,12 6,12"},
    {'M', 9, "0,12 0,0 4.5,8 9,0 9,12"},
    {'N', 7.5, "0,12 0,0 7.5,12 7.5,0"},
    {'O', 8.5, "@4.25,6,4.25,6,0,360"},
    {'P', 7, "0,12 0,0 4,0 @4,3.3,3,3.3,-90,90 0,6.6"},
    {'Q', 8.5, "@4.25,6,4.25,6,0,360 | 5,8.5 8.5,12.5"},
    {'R', 7, "0,12 0,0 4,0 @4,3.3,3,3.3,-90,90 0,6.6 | 3.5,6.6 7,12"},
    {'S', 7, "@3.5,3.1,3.3,3.1,-20,-270 @3.5,9.1,3.5,2.9,-90,160"},
    {'T', 8, "0,0 8,0 | 4,0 4,12"},
    {'U', 7, "0,0 0,8.5 @3.5,8.5,3.5,3.5,180,0 7,0"},
    {'V', 8, "0,0 4,12 8,0"},
    {'W', 11, "0,0 2.75,12 5.5,3 8.25,12 11,0"},
    {'X', 7.5, "0,0 7.5,12 | 7.5,0 0,12"},
    {'Y', 8, "0,0 4,6 8,0 | 4,6 4,12"},
    {'Z', 7, "0,0 7,0 0,12 7,12"},
    {'0', 7, "@3.5,6,3.5,6,0,360"},
    {'1', 4, "0.5,2.5 3,0 3,12"},
    {'2', 7, "@3.5,3.5,3.4,3.5,-160,25 0,12 7,12"},
    {'3', 7, "@3.4,3,3.2,3,-150,90 @3.4,9,3.5,3,-90,150"},
    {'4', 7.5, "5.5,12 5.5,0 0,8.5 7.5,8.5"},
    {'5', 7, "6.5,0 1,0 0.5,5.5 @3.5,8.3,3.5,3.7,-125,150"},
    {'6', 7, "@3.5,8.5,3.5,3.5,0,360 | 0,8.5 0,5 @4.5,5,4.5,5,-180,-100"},
    {'7', 7, "0,0 7,0 2.5,12"},
    {'8', 7, "@3.5,3,3,3,0,360 | @3.5,9,3.5,3,0,360"},
    {'9', 7, "@3.5,3.5,3.5,3.5,0,360 | 7,3.5 7,7 @2.5,7,4.5,5,0,80"},
    {'!', 0, "0,0 0,8 | 0,11.6 0,12"},
    {'?', 6, "@3,3,3,3,-160,60 3,7.5 3,8.5 | 3,11.6 3,12"},
    {'-', 5, "0,7 5,7"},
    {'+', 7, "0,6 7,6 | 3.5,2.5 3.5,9.5"},
    {':', 0, "0,3.6 0,4 | 0,11.6 0,12"},
    {'.', 0, "0,11.6 0,12"},
    {'\'', 0, "0,0 0,3"},
    {'/', 6, "6,0 0,12"},
};

constexpr double SpaceWidth = 4.5;
constexpr double LetterGap = 2.6; // font units between two letters, besides the stroke width

struct Glyph {
    double width = 0;
    std::vector<std::vector<Vec>> strokes;
};

std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        out.push_back(std::strtod(part.c_str(), nullptr));
    return out;
}

Glyph parse(const GlyphDesign& d) {
    Glyph g;
    g.width = d.width;
    std::stringstream in(d.strokes);
    std::string word;
    std::vector<Vec> current;
    while (in >> word) {
        if (word == "|") {
            g.strokes.push_back(std::move(current));
            current.clear();
        } else if (word[0] == '@') {
            const std::vector<double> a = numbers(word.substr(1));
            const double step = a[5] >= a[4] ? 10 : -10;
            const int n = static_cast<int>(std::abs(a[5] - a[4]) / 10);
            for (int i = 0; i <= n; ++i) {
                const double deg = i == n ? a[5] : a[4] + step * i;
                const double rad = deg * Pi / 180;
                current.push_back({a[0] + a[2] * detCos(rad), a[1] + a[3] * detSin(rad)});
            }
        } else {
            const std::vector<double> p = numbers(word);
            current.push_back({p[0], p[1]});
        }
    }
    if (!current.empty())
        g.strokes.push_back(std::move(current));
    return g;
}

const std::map<char, Glyph>& glyphs() {
    static const std::map<char, Glyph> table = [] {
        std::map<char, Glyph> t;
        for (const GlyphDesign& d : Designs)
            t[d.ch] = parse(d);
        return t;
    }();
    return table;
}

const Glyph* glyphFor(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    const auto it = glyphs().find(c);
    return it == glyphs().end() ? nullptr : &it->second;
}

} // namespace

double textHeight(const TextStyle& style) {
    return style.capHeight + style.weight;
}

double textWidth(const std::string& text, const TextStyle& style) {
    const double scale = style.capHeight / 12;
    double width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = glyphFor(text[i]);
        width += (g ? g->width : SpaceWidth) * scale;
        if (i + 1 < text.size())
            width += LetterGap * scale + style.weight + style.tracking;
    }
    return width + style.weight;
}

Shape textShape(const std::string& text, double x, double y, const TextStyle& style) {
    const double scale = style.capHeight / 12;
    const double half = style.weight / 2;
    std::vector<Shape> parts;
    double pen = x + half;
    for (const char c : text) {
        if (const Glyph* g = glyphFor(c)) {
            for (const auto& s : g->strokes) {
                std::vector<Vec> points;
                for (const Vec& p : s)
                    points.push_back({pen + p.x * scale, y + half + p.y * scale});
                parts.push_back(stroke(std::move(points), style.weight));
            }
            pen += g->width * scale;
        } else {
            pen += SpaceWidth * scale;
        }
        pen += LetterGap * scale + style.weight + style.tracking;
    }
    if (parts.empty())
        return rectShape(x, y, x, y);
    Shape all = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i)
        all = unite(std::move(all), parts[i]);
    return all;
}

Shape textCentred(const std::string& text, double cx, double cy, const TextStyle& style) {
    return textShape(text, cx - textWidth(text, style) / 2, cy - textHeight(style) / 2, style);
}

} // namespace spw::art

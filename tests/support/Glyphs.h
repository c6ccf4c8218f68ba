#pragma once

// Glyphs drawn in code for the recogniser's tests and benchmark: rows of text where '#' is ink.

#include "platform/Image.h"
#include "vision/GlyphTable.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace spw::test {

using GlyphRows = std::vector<std::string>;

// The rows as a picture: '#' in the ink colour, anything else in the background colour. Rows
// shorter than the longest are padded with background.
inline Image drawGlyph(const GlyphRows& rows, Pixel ink, Pixel background) {
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    Image image =
        Image::trueColour(static_cast<int>(width), static_cast<int>(rows.size()), background);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                image.setPixel(static_cast<int>(x), static_cast<int>(y), ink);
    return image;
}

// The rows as a table record: each row's runs (background first), a 0, and after the last row
// the character code. Every row must start with background, as in the table.
inline std::vector<std::int32_t> glyphRecord(const GlyphRows& rows, std::int32_t code) {
    std::vector<std::int32_t> record;
    for (const auto& row : rows) {
        bool ink = false;
        std::int32_t length = 0;
        for (const char c : row) {
            if ((c == '#') != ink) {
                record.push_back(length);
                ink = !ink;
                length = 0;
            }
            ++length;
        }
        record.push_back(length);
        record.push_back(0);
    }
    record.push_back(code);
    return record;
}

// The character code a table uses for a character.
inline std::int32_t glyphCode(char c) {
    if (c == '0')
        return GlyphCodeZero;
    if (c >= '1' && c <= '9')
        return -(c - '0');
    return -static_cast<std::int32_t>(c);
}

// A table of one font group.
inline std::vector<std::int32_t> glyphTable(std::int32_t fontId, std::int32_t minimumScore,
                                            const std::vector<std::vector<std::int32_t>>& records) {
    std::vector<std::int32_t> table{fontId, minimumScore, 0};
    for (const auto& record : records)
        table.insert(table.end(), record.begin(), record.end());
    table.push_back(GlyphGroupEnd);
    return table;
}

} // namespace spw::test

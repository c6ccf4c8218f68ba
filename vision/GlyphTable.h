#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace spw {

// The built-in glyph signature table: a flat sequence of signed 32-bit integers made of font
// groups. A group is its font id, its minimum score (a percentage), a 0, its glyph records and
// the end marker GlyphGroupEnd. A record describes one glyph, rows from the top: each row is a list
// of positive run lengths alternating background, ink, background, ... (always starting and
// ending with background) closed by a 0; after the last row comes the character code, a negative
// number that also ends the record. Codes: GlyphCodeZero is '0', -1 to -9 are '1' to '9', any
// other -n is the character n.
std::span<const std::int32_t> GlyphTable();

constexpr std::int32_t GlyphGroupEnd = 2000;
constexpr std::int32_t GlyphCodeZero = -9999;

// One font group of a table, found by walking the table record by record.
struct GlyphGroup {
    std::int32_t fontId = 0;
    std::int32_t minimumScore = 0;
    // Offsets of the group's records in the table, in table order.
    std::vector<std::size_t> records;
    // Ink pixels of each record (the sum of its ink runs), parallel to `records`.
    std::vector<std::int64_t> recordInk;
};

// The groups of a table in table order. A table that breaks off inside a group keeps the records
// that were complete; anything unreadable after that is ignored, never read past the end.
std::vector<GlyphGroup> indexGlyphGroups(std::span<const std::int32_t> table);

// The character a record's code stands for; '.' for a code that stands for none.
char glyphCharacter(std::int32_t code);

} // namespace spw

#pragma once

// The game's four bitmap fonts, glyph by glyph. Every number the demo game shows is put together
// from these shapes, and the recogniser's glyph records are made from the same shapes, so this
// file is the one description of what the program reads.

#include "platform/Image.h"

#include <string>
#include <vector>

namespace spw::art {

struct BitmapGlyph {
    char ch = 0;
    // The ink rows from the first inked row to the last, '#' ink and '.' background, without the
    // empty columns around the glyph; every row is equally long.
    std::vector<std::string> rows;
    int top = 0; // the first ink row's distance from the top of the line
};

struct BitmapFont {
    int id = 0; // the recogniser's font id
    const char* use = "";
    Pixel ink = 0;
    Pixel background = 0;
    int lineHeight = 0;
    int spaceWidth = 0; // background columns a space adds
    std::vector<BitmapGlyph> glyphs;
};

const BitmapFont& tokenFont(); // 2001: the tokens, dark on white
const BitmapFont& betFont();   // 2004: the bet, light blue on black
const BitmapFont& coinFont();  // 2005: the coin balance, light blue on black
const BitmapFont& rankFont();  // 2013: the player's rank label, dark on parchment
const std::vector<const BitmapFont*>& gameFonts();

const BitmapGlyph* findGlyph(const BitmapFont& font, char ch);

// The glyph as the recogniser cuts it out of a line: its ink rows with one empty column on each
// side.
std::vector<std::string> glyphCut(const BitmapGlyph& glyph);
// The same as run lengths, row by row, each row ended by 0 (the glyph records' own layout,
// without the character code).
std::vector<int> glyphRuns(const BitmapGlyph& glyph);

// Where each glyph of a text lands: the column of its left empty column, relative to the text.
// Neighbouring glyphs share one empty column; a space adds the font's space width.
struct PlacedGlyph {
    const BitmapGlyph* glyph;
    int x;
};
std::vector<PlacedGlyph> layoutText(const BitmapFont& font, const std::string& text);
// Columns the text covers, empty columns included.
int textColumns(const BitmapFont& font, const std::string& text);

// One glyph on the font's background: (ink width + 2) x line height.
Image glyphSprite(const BitmapFont& font, const BitmapGlyph& glyph);
// Draws the text's ink into the image with its top-left (left empty column, line top) at (x, y).
void drawText(Image& image, const BitmapFont& font, const std::string& text, int x, int y);

} // namespace spw::art

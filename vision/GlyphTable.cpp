#include "vision/GlyphTable.h"

namespace spw {

namespace {
constexpr std::int32_t BuiltInGlyphTable[] = {
#include "vision/GlyphTableData.inc"
};
} // namespace

std::span<const std::int32_t> GlyphTable() {
    return BuiltInGlyphTable;
}

std::vector<GlyphGroup> indexGlyphGroups(std::span<const std::int32_t> table) {
    std::vector<GlyphGroup> groups;
    const std::size_t n = table.size();
    std::size_t p = 0;
    while (p + 3 <= n) {
        GlyphGroup group;
        group.fontId = table[p];
        group.minimumScore = table[p + 1];
        std::size_t q = p + 3;
        bool ended = false;
        while (q < n) {
            if (table[q] == GlyphGroupEnd) {
                ++q;
                ended = true;
                break;
            }
            const std::size_t start = q;
            std::int64_t ink = 0;
            std::size_t runInRow = 0;
            for (; q < n && table[q] >= 0; ++q) {
                if (table[q] == 0) {
                    runInRow = 0;
                    continue;
                }
                if (runInRow % 2 == 1)
                    ink += table[q];
                ++runInRow;
            }
            if (q == n)
                break; // a record without its code: the table broke off
            ++q;       // the character code
            group.records.push_back(start);
            group.recordInk.push_back(ink);
        }
        groups.push_back(std::move(group));
        if (!ended)
            break;
        p = q;
    }
    return groups;
}

char glyphCharacter(std::int32_t code) {
    if (code == GlyphCodeZero)
        return '0';
    if (code >= -9 && code <= -1)
        return static_cast<char>('0' - code);
    if (code >= -126 && code <= -10)
        return static_cast<char>(-code);
    return '.';
}

} // namespace spw

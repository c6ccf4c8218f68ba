#pragma once

#include "play/Engine.h"
#include "play/EngineTestHooks.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace spw::test {

// A screen action string of 24 '.' with 'X' at the given positions.
inline std::string actionString(std::initializer_list<int> marked = {}) {
    std::string s(ActionStringLength, '.');
    for (int p : marked)
        s[static_cast<std::size_t>(p)] = 'X';
    return s;
}

// The point at which cell i is clicked in the grids of these tests.
inline Point cellPoint(std::size_t i) {
    return {static_cast<std::int32_t>(100 + 40 * (i % GridColumns)),
            static_cast<std::int32_t>(300 + 40 * (i / GridColumns))};
}

// Cells with the given values, row by row, each at cellPoint(i).
inline std::vector<mainType> gridOf(const std::vector<int>& values) {
    std::vector<mainType> cells;
    for (std::size_t i = 0; i < values.size(); ++i)
        cells.emplace_back(values[i], cellPoint(i).x, cellPoint(i).y);
    return cells;
}

// The two grids of the engine's own description: a move at cell 7 (the right cell of its triple)
// and a move at cell 5 (the left cell).
inline const std::vector<int> MoveAtCell7 = {0, 0, 4, 0, 0, 4, 4, 7, 5, 6};
inline const std::vector<int> MoveAtCell5 = {1, 0, 0, 0, 2, 3, 1, 1, 2, 2};

} // namespace spw::test

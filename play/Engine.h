#pragma once

#include "platform/Geometry.h"
#include "play/Actions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spw {

// One cell of the grid: the kind of symbol in it and where it is clicked (window coordinates of the
// game window). Two cells match when their values are equal.
class mainType {
public:
    mainType() = default;
    mainType(std::int32_t value, std::int32_t x, std::int32_t y) : value(value), x(x), y(y) {}
    mainType(const mainType&) = default;
    mainType& operator=(const mainType&) = default;
    virtual ~mainType() = default;
    friend bool operator==(const mainType& a, const mainType& b) {
        return a.value == b.value && a.x == b.x && a.y == b.y;
    }

    std::int32_t value = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The grid holds its cells row by row, five to a row; the last row may be short.
constexpr std::size_t GridColumns = 5;

// Decides the next move. The one instance lives in the main window; every piece of its state is
// process-wide (below), so the class has no data of its own.
class Engine {
public:
    // Resets the chosen points.
    Engine();
    virtual ~Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Answers the next move for the screen action string of the step just made. Spot actions,
    // the pick point and the target lists answer at once; otherwise, when the string, the grid or
    // a forced re-analysis says something changed, the grid scan starts on a worker thread and the
    // answer is the result so far ([ACTION_CHOSEN_POINTS] while point 0 is set, else empty).
    // User-interface thread only. A string shorter than 16 characters without an 'X' throws
    // std::invalid_argument.
    ActionList nextMove(const std::string& actions);
    // Sets both chosen points to (-1, -1).
    void resetChoice();
};

// --- the engine's inputs: written on the user-interface thread only ---------------------------
// Screen 4's choice points and the index of the choice made among them (-1: none).
std::vector<Point>& pickPoints();
int pickIndex();
void setPickIndex(int index);
// The targets found on screens 6, 5 and 2; the engine clicks a random one.
std::vector<Point>& targetList1();
std::vector<Point>& targetList2();
std::vector<Point>& targetList3();
std::vector<mainType>& grid();
// Where a grid move clicks first; set together with the spot layout.
Point gridMoveAnchor();
void setGridMoveAnchor(Point anchor);
// Makes the next decision count as a change (the options were confirmed).
void setForceReanalysis();

// --- the engine's outputs ---------------------------------------------------------------------
// Set while the grid scan runs. Read with acquire ordering: once it reads clear, the chosen points
// hold the scan's result.
bool engineBusy();
// Both points, copied as one unit.
ChosenPoints chosenPoints();

// The grid scan: the cell to exchange with its upper neighbour so that three adjacent cells of its
// row become equal, or -1. Triples are tried from the end of the grid back, so the move nearest the
// end wins; within one triple, the left cell is tried before the middle and the right one.
int findGridMove(const std::vector<mainType>& cells);

} // namespace spw

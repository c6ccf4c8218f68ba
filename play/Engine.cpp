#include "play/Engine.h"

#include "play/DetachedThread.h"
#include "play/EngineTestHooks.h"
#include "play/MouseInput.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace spw {

namespace {

// What the user-interface thread and the worker share. The worker co-owns it, so a scan still
// running when the process ends writes into memory that is still there.
struct AnalysisResult {
    std::mutex lock;
    ChosenPoints points;              // guarded by lock
    std::atomic<bool> busy{false};    // cleared under lock, after the points are written
    std::condition_variable finished; // for waitForAnalysis
};

using GridSnapshot = std::shared_ptr<const std::vector<mainType>>;

GridSnapshot emptyGrid() {
    return std::make_shared<const std::vector<mainType>>();
}

struct EngineState {
    // Inputs.
    std::vector<Point> pickPoints;
    int pickIndex = -1;
    std::vector<Point> targetList1;
    std::vector<Point> targetList2;
    std::vector<Point> targetList3;
    std::vector<mainType> grid;
    Point gridMoveAnchor;
    bool forceReanalysis = false;

    // The state of the latest idle call and of the latest worker start. Snapshots are shared
    // read-only with the worker that was started with them.
    std::string actionSnapshot;
    GridSnapshot gridSnapshot = emptyGrid();
    std::string previousActions;
    GridSnapshot previousGridSnapshot = emptyGrid();

    std::shared_ptr<AnalysisResult> result = std::make_shared<AnalysisResult>();
    WorkerLauncher launcher;
};

EngineState& state() {
    static EngineState s;
    return s;
}

// Different when the counts differ, else at the first cell whose point or value differs.
bool sameGrid(const std::vector<mainType>& a, const std::vector<mainType>& b) {
    return a == b;
}

void setPoint0(Point point) {
    AnalysisResult& result = *state().result;
    const std::lock_guard<std::mutex> guard(result.lock);
    result.points.point0 = point;
}

// The worker thread's body. It touches nothing but what it co-owns: its grid snapshot, the anchor
// copied at its start and the result slot.
int analysisWorker(const std::vector<mainType>& cells, Point anchor, AnalysisResult& result) {
    const int move = findGridMove(cells);
    {
        const std::lock_guard<std::mutex> guard(result.lock);
        if (move >= 0) {
            const mainType& cell = cells[static_cast<std::size_t>(move)];
            result.points.point1 = {cell.x, cell.y};
            result.points.point0 = anchor;
        } else {
            result.points.point0 = NoChosenPoint;
        }
        result.busy.store(false, std::memory_order_release);
    }
    result.finished.notify_all();
    return 0;
}

// An idle call snapshots the grid and the action string. The answer is whether the snapshots
// differ from those the last scan started with; a forced reanalysis counts once as a difference.
bool takeSnapshots(EngineState& s, bool idle, const std::string& actions) {
    if (idle) {
        s.gridSnapshot = std::make_shared<const std::vector<mainType>>(s.grid);
        s.actionSnapshot = actions;
    }
    const bool changed = s.previousActions != s.actionSnapshot ||
                         !sameGrid(*s.gridSnapshot, *s.previousGridSnapshot) || s.forceReanalysis;
    s.forceReanalysis = false;
    return changed;
}

// The lowest offered spot wins. Positions past the end of a string of 16 or more characters
// read as '.'; a shorter string cannot be a screen's and is refused by the caller. -1: none.
int lowestOfferedSpot(const std::string& actions) {
    const std::size_t scanned = std::min<std::size_t>(actions.size(), LastSpotAction + 1);
    for (std::size_t p = 0; p < scanned; ++p) {
        if (actions[p] == 'X')
            return static_cast<int>(p);
    }
    return -1;
}

// The play state machine's pick, else a random point of the first target list that has any.
// False when there is neither.
bool chooseListedPoint(const EngineState& s) {
    // -1 is the play state machine's "no pick"; any other index outside the list means the same.
    if (s.pickIndex >= 0 && static_cast<std::size_t>(s.pickIndex) < s.pickPoints.size()) {
        setPoint0(s.pickPoints[static_cast<std::size_t>(s.pickIndex)]);
        return true;
    }
    for (const std::vector<Point>* list : {&s.targetList1, &s.targetList2, &s.targetList3}) {
        if (!list->empty()) {
            const auto r = static_cast<std::size_t>(nextRandom());
            setPoint0((*list)[r % list->size()]);
            return true;
        }
    }
    return false;
}

// Starts a scan of the grid snapshot on a worker. A worker that cannot be started leaves the
// engine idle, so the next call does not wait for a result that never comes.
void startAnalysis(EngineState& s) {
    s.result->busy.store(true, std::memory_order_release);
    std::function<void()> body = [cells = s.gridSnapshot, anchor = s.gridMoveAnchor,
                                  result = s.result] { analysisWorker(*cells, anchor, *result); };
    const bool started =
        s.launcher ? s.launcher(std::move(body)) : startDetachedWorker(std::move(body));
    if (!started) {
        {
            const std::lock_guard<std::mutex> guard(s.result->lock);
            s.result->busy.store(false, std::memory_order_release);
        }
        s.result->finished.notify_all();
    }
}

} // namespace

// --- inputs and outputs ---------------------------------------------------------------------

std::vector<Point>& pickPoints() {
    return state().pickPoints;
}
int pickIndex() {
    return state().pickIndex;
}
void setPickIndex(int index) {
    state().pickIndex = index;
}
std::vector<Point>& targetList1() {
    return state().targetList1;
}
std::vector<Point>& targetList2() {
    return state().targetList2;
}
std::vector<Point>& targetList3() {
    return state().targetList3;
}
std::vector<mainType>& grid() {
    return state().grid;
}
Point gridMoveAnchor() {
    return state().gridMoveAnchor;
}
void setGridMoveAnchor(Point anchor) {
    state().gridMoveAnchor = anchor;
}
void setForceReanalysis() {
    state().forceReanalysis = true;
}

bool engineBusy() {
    return state().result->busy.load(std::memory_order_acquire);
}

ChosenPoints chosenPoints() {
    AnalysisResult& result = *state().result;
    const std::lock_guard<std::mutex> guard(result.lock);
    return result.points;
}

// --- the scan ---------------------------------------------------------------------------------

int findGridMove(const std::vector<mainType>& cells) {
    const auto v = [&cells](std::size_t k) { return cells[k].value; };
    // Cell i closes a triple (i - 2, i - 1, i) of its row with the row above holding i - 7 .. i -
    // 5, so only cells from the third column on, below the first row, are looked at.
    for (std::size_t i = cells.size(); i-- > 0;) {
        if (i % GridColumns < 2 || i / GridColumns < 1)
            continue;
        if (v(i) == v(i - 1) && v(i) == v(i - 7) && v(i - 2) != v(i))
            return static_cast<int>(i - 2);
        if (v(i) == v(i - 2) && v(i) == v(i - 6) && v(i - 1) != v(i))
            return static_cast<int>(i - 1);
        if (v(i - 5) == v(i - 1) && v(i - 5) == v(i - 2) && v(i) != v(i - 5))
            return static_cast<int>(i);
    }
    return -1;
}

// --- the engine -------------------------------------------------------------------------------

Engine::Engine() {
    resetChoice();
}

void Engine::resetChoice() {
    AnalysisResult& result = *state().result;
    const std::lock_guard<std::mutex> guard(result.lock);
    result.points = ChosenPoints{};
}

ActionList Engine::nextMove(const std::string& actions) {
    EngineState& s = state();
    // Whether the engine is idle is decided once per call: a scan that finishes in the middle of
    // this call is picked up by the next one, with its snapshots.
    const bool idle = !s.result->busy.load(std::memory_order_acquire);
    const bool changed = takeSnapshots(s, idle, actions);

    if (const int spot = lowestOfferedSpot(actions); spot >= 0) {
        s.previousActions.clear();
        resetChoice();
        return {spot};
    }
    if (actions.size() < LastSpotAction)
        throw std::invalid_argument("screen action string of " + std::to_string(actions.size()) +
                                    " characters, at least 16 expected");

    if (chooseListedPoint(s))
        return {ACTION_CHOSEN_POINTS};

    if (idle && changed) {
        s.previousActions = s.actionSnapshot;
        s.previousGridSnapshot = s.gridSnapshot;
        resetChoice();
        startAnalysis(s);
    }

    const Point point0 = chosenPoints().point0;
    if (point0.x > -1 && point0.y > -1)
        return {ACTION_CHOSEN_POINTS};
    return {};
}

// --- seams for tests --------------------------------------------------------------------------

bool startDetachedWorker(std::function<void()> body) {
    return startDetachedThread(std::move(body));
}

void setWorkerLauncher(WorkerLauncher launcher) {
    state().launcher = std::move(launcher);
}

void waitForAnalysis() {
    AnalysisResult& result = *state().result;
    std::unique_lock<std::mutex> guard(result.lock);
    result.finished.wait(guard, [&result] { return !result.busy.load(std::memory_order_acquire); });
}

void resetEngineForTests() {
    waitForAnalysis();
    state() = EngineState{};
}

} // namespace spw

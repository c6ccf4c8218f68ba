#pragma once

#include "locate/Diagnosis.h"
#include "platform/Desktop.h"
#include "play/Engine.h"
#include "vision/TextRecog.h"

#include <array>
#include <cstdint>
#include <string>

namespace spw {

// Spots: the numbered places of the game screen, laid out around the game origin. Spot p is also
// position p of the screen action string and action code p.
constexpr int SpotCount = 24;

// A newly taken-up browser window gets its zoom reset this long after it was taken up.
constexpr std::uint32_t ZoomResetDelayMs = 3000;
// After a whole search cycle without an anchor, the game window's grab is diagnosed (why is the
// game not found?) on a worker thread, at most this often,
constexpr std::uint32_t DiagnosisIntervalMs = 5000;
// and its time kept below one part in this many of the search's (a diagnosis that took 0.3 s
// waits 30 s for the next), up to the longest wait. A grab unchanged since the last diagnosis is
// not diagnosed again.
constexpr std::uint32_t DiagnosisTimeShare = 100;
constexpr std::uint32_t DiagnosisLongestIntervalMs = 60000;
// Window titles in the notes are cut to about this many characters.
constexpr std::size_t NoteTitleLength = 40;

// Notes of location for the status line that ask the user to act.
inline constexpr const char* GameTooLargeNote =
    "Enlarge the browser window: the game does not fit in it";
inline constexpr const char* ZoomResetNote = "Click the browser window to reset its zoom to 100 %";

// What location remembers from call to call. One instance for the process, written only by
// GameScreen::Locate on the user-interface thread.
struct LocationState {
    // The screen 1..10 recognised at the latest location; 0 during a call and after a failed one.
    int currentScreen = 0;
    // The latest location found an anchor; while set, only the area around it is searched.
    bool located = false;
    // 1..6 while unlocked (the area of the call), 7 while locked.
    int searchPhase = 0;
    // Centre of the last anchor template found, window coordinates.
    Point anchorPoint;
    Rect previousWindowRect;
    WindowId previousGameWindow = 0;
    // When the current game window was taken up; set at the first call.
    std::uint32_t adoptTime = 0;
    bool adoptTimeSet = false;
    // A newly taken-up window still needs its browser zoom reset.
    bool zoomResetPending = false;
    // The portal's home icon was seen near the window's right edge at the latest call, and where.
    bool homeIconSeen = false;
    Point homeIconPoint;
    // Where the game's page area lies in the current game window (window coordinates), known once
    // the game was located there; and whether the window was fitted to it since it was taken up.
    Rect gameArea;
    bool gameAreaKnown = false;
    bool fitted = false;
    // The window in which the game was located last (0 before the first location).
    WindowId lastSeenWindow = 0;
    // The unsuccessful calls in a row in the current game window.
    int missedCalls = 0;
    // What the status line should add about the search (locationNote), and the whole sentence
    // behind it when the note is its short form (locationNoteDetail).
    std::string note;
    std::string noteDetail;
    // The latest diagnosis of the game window's grab while no anchor is found: its note and
    // sentence, the window it speaks of (0: none), when the next one may run, and a fingerprint of
    // the grab it looked at.
    std::string diagnosisNote;
    std::string diagnosisDetail;
    NotFoundCause diagnosisCause = NotFoundCause::None;
    WindowId diagnosedWindow = 0;
    std::uint32_t nextDiagnosis = 0;
    std::uint64_t diagnosedGrab = 0;
    // The window grab the snapshot holds: the window (0: none that a search may stand on) and its
    // rectangle; and the latest search of it: the area and the screen found (0: none).
    WindowId grabbedWindow = 0;
    Rect grabbedRect;
    Rect searchedArea;
    int searchedScreen = 0;
    // The calls that found a located game's window showing what its latest grab showed, and so
    // answered that grab's search again instead of grabbing and searching anew.
    std::uint64_t unchangedCalls = 0;
};
const LocationState& locationState();
int currentScreen();
bool zoomResetPending();
// What the status line should say about the search besides the plain searching text: a sentence
// in the system's own words when location knows why the game is not (or not fully) seen, such as
// the game's window partly off the screen or another window being searched; empty otherwise.
std::string locationNote();
// The whole sentence behind a short note, for a tooltip; empty when the note says it all.
std::string locationNoteDetail();
// Forgets everything location learnt (a fresh start, for tests and tools).
void resetLocationState();

// The game as the program sees it: which window shows it, where its origin lies in that window,
// and where its spots are. One instance lives in the main window; detectors, readers and the play
// state machine work through it.
class GameScreen {
public:
    GameScreen();
    virtual ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Finds the game window and, in one fresh grab of it, the game origin and the screen showing;
    // lays out the spots when found. A located game whose window the desktop says has not changed
    // since the latest grab keeps that grab and what its search found: the answer is the same.
    // Keeps the browser at 100 % zoom and its page at the fitted size. Answers whether an anchor
    // was found. While the user holds the primary button it does nothing but answer the previous
    // result.
    bool Locate();
    bool IsWindowFound() const;
    // A window is held and neither origin coordinate is 0.
    bool IsLocated() const;
    bool IsGameForeground() const;
    // Asks for the game window to come to the front and returns at once; a later location sees
    // whether it did.
    void BringGameToFront();
    // Sets the spot rectangles and the engine's grid-move anchor from the origin.
    void LayoutSpots();

    WindowId window() const { return m_gameWindow; }
    // The glyph recogniser the number readers use.
    TextRecog& recogniser() { return m_recogniser; }
    Point origin() const { return {m_x0, m_y0}; }
    // Where the located game's page lies on the screen (right and bottom exclusive); empty while
    // the game is not located. A backend's click guard keeps clicks inside it.
    Rect gameAreaOnScreen() const;
    // Detectors may move a spot's rectangle onto what they found, until the next location.
    const Rect& spotRect(int spot) const { return m_spotRects.at(static_cast<std::size_t>(spot)); }
    Rect& spotRect(int spot) { return m_spotRects.at(static_cast<std::size_t>(spot)); }

    // --- the screen detectors --------------------------------------------------------------------
    // Each looks for its templates in its spot's rectangle of the current grab and answers 'X'
    // (found) or '.'. Those of spots 1, 4, 8, 15 and 16 move the spot's rectangle onto the button
    // found, until the next location. MatchTolerance is 0 again when they return.
    char DetectSpot0();
    char DetectSpot1();
    char DetectSpot2();
    char DetectSpot3();
    char DetectSpot4();
    char DetectSpot5();
    char DetectSpot6();
    char DetectSpot7();
    char DetectSpot8();
    char DetectSpot13();
    char DetectSpot15();
    char DetectSpot16();
    char DetectSpot22();
    // Replace targetList1..3 with the centre of every occurrence of the list's templates in the
    // area (window coordinates, right and bottom inclusive), in the order found.
    void CollectTargetList1(const Rect& area);
    void CollectTargetList2(const Rect& area);
    void CollectTargetList3(const Rect& area);
    // The numbers the game shows, read with the glyph recogniser; 0 when nothing legible is there.
    std::int32_t ReadBet(const Rect& rect);
    std::int32_t ReadCoins();
    std::int32_t ReadTokens();
    // At least two reddish pixels where the game shows its red marker.
    bool HasRedMarker();

    // --- the play state machine ------------------------------------------------------------------
    // Locates the game, runs the detectors of the screen showing and answers the screen action
    // string (24 characters). Keeps the engine's point lists in step with the screen and steers the
    // bet. While the user holds the primary button it answers the previous string.
    std::string Step();
    // Plays the engine's answer for the latest step as clicks on the game. Always true.
    bool PlayActions(const ActionList& codes);
    // Keeps a picture of the area (window coordinates) for the display panel.
    void SetDisplayRegion(const Rect& rect);
    // Takes the picture of every spot marked 'X' that has none yet.
    void SnapshotSpots(const std::string& actions);

protected:
    // Locate in its two halves around the grab. beginLocation does everything up to the grab and
    // answers false when the call is already decided (with `answer` set); searchGrab searches the
    // current window grab.
    struct LocationCall {
        Rect windowRect;
        Rect area;
    };
    bool beginLocation(LocationCall& call, bool& answer);
    bool searchGrab(const LocationCall& call);
    // Whether the snapshot is the grab of this call's window and rectangle, searched in this
    // call's area with a screen found, and the desktop says nothing in it changed since.
    bool grabStillShows(const LocationCall& call);
    // The end of a call: takes up what the search found (screen 0: nothing).
    bool takeSearch(int screen);
    // Step after its location: `located` is what Locate answered.
    std::string stepOnLocation(bool located);

private:
    void keepBrowserFitted(std::uint32_t now);
    // Sets the note for the status line from what this call found.
    void updateNote(bool located);
    // After a whole search cycle without an anchor: hands the window's grab to the diagnosis
    // worker when a diagnosis is due, and takes up the worker's answer once it is there.
    void diagnoseWhenDue();
    void takeDiagnosis();

    WindowId m_gameWindow = 0;
    TextRecog m_recogniser;
    std::int32_t m_x0 = 0;
    std::int32_t m_y0 = 0;
    std::array<Rect, SpotCount> m_spotRects{};
};

} // namespace spw

#include "game/GameScreen.h"

#include "game/DiagnosisWorker.h"
#include "game/PlayStateMachine.h"
#include "locate/AnchorSearch.h"
#include "locate/BrowserUpkeep.h"
#include "locate/Diagnosis.h"
#include "locate/WindowDiscovery.h"
#include "play/Engine.h"
#include "play/MouseInput.h"
#include "vision/Capture.h"

#include <algorithm>
#include <chrono>

namespace spw {

namespace {

LocationState g_location;

// The game page's outer band holds no button: a window that cuts this many pixels or fewer off its
// right or bottom edge still lets the game be played (it hides the portal's home icon, though, so
// no fit follows).
constexpr int GameCutTolerance = 24;

// Each laid-out spot's rectangle relative to the origin. Spot 16 is set by its detector; the
// others have no detector and are never used.
struct SpotOffset {
    int spot;
    Rect offset;
};
constexpr SpotOffset SpotLayout[] = {
    {0, {-9, 71, 106, 110}},    {1, {90, 117, 310, 209}},  {2, {-50, 485, 0, 536}},
    {3, {-37, 517, 32, 564}},   {4, {133, 282, 284, 325}}, {5, {272, 312, 400, 369}},
    {6, {263, 530, 276, 539}},  {7, {263, 514, 276, 526}}, {8, {220, 332, 452, 393}},
    {13, {300, 509, 374, 555}}, {15, {-24, -21, 96, 24}},  {22, {-139, 79, -103, 117}},
};
constexpr Point GridMoveAnchorOffset{99, -284};

// The title cut to about NoteTitleLength characters (whole UTF-8 characters, at a space where one
// is near the end), with "..." where it was cut.
std::string shortTitle(const std::string& title) {
    std::size_t characters = 0, cut = 0, space = 0, spaceAt = 0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto byte = static_cast<unsigned char>(title[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // inside a character
        if (characters == NoteTitleLength) {
            cut = i;
            break;
        }
        if (byte == ' ') {
            space = i;
            spaceAt = characters;
        }
        ++characters;
    }
    if (cut == 0)
        return title;
    if (space != 0 && spaceAt >= NoteTitleLength / 2)
        cut = space;
    std::string out = title.substr(0, cut);
    while (!out.empty() && (out.back() == ' ' || out.back() == '-' || out.back() == '|'))
        out.pop_back();
    return out + "...";
}

bool windowOnScreen(WindowId window) {
    Desktop& d = desktop();
    const Rect r = d.windowRect(window);
    const Size screen = d.screenSize();
    return r.left >= 0 && r.top >= 0 && r.right <= screen.width && r.bottom <= screen.height;
}

// A fingerprint of the picture's pixels (FNV-1a over its size and its rows).
std::uint64_t fingerprint(const Image& picture) {
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(picture.width()) << 32 |
        static_cast<std::uint32_t>(picture.height()));
    if (picture.isPalette())
        return hash ^ 1; // never taken as unchanged
    for (int y = 0; y < picture.height(); ++y) {
        const Pixel* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x)
            mix(row[x]);
    }
    return hash;
}

} // namespace

const LocationState& locationState() {
    return g_location;
}
int currentScreen() {
    return g_location.currentScreen;
}
bool zoomResetPending() {
    return g_location.zoomResetPending;
}

std::string locationNote() {
    return g_location.note;
}
std::string locationNoteDetail() {
    return g_location.noteDetail;
}
void resetLocationState() {
    diagnosisWorker().stop();
    g_location = LocationState{};
}

// The player's rank picture lives from one run to the next in its file.
GameScreen::GameScreen() {
    loadRankImage();
}

GameScreen::~GameScreen() {
    saveRankImage();
    clearWindowSnapshot();
    g_location.grabbedWindow = 0;
}

bool GameScreen::Locate() {
    // Each question about the game window, the screen and the mouse is put to the desktop once in
    // a location, however many of its parts ask it.
    const DesktopLook look(desktop());
    LocationCall call;
    bool answer = false;
    if (!beginLocation(call, answer))
        return answer;
    LocationState& s = g_location;
    if (grabStillShows(call)) {
        ++s.unchangedCalls;
        return takeSearch(s.searchedScreen);
    }
    RefreshWindowSnapshot(m_gameWindow);
    s.grabbedWindow = m_gameWindow;
    s.grabbedRect = call.windowRect;
    return searchGrab(call);
}

bool GameScreen::grabStillShows(const LocationCall& call) {
    const LocationState& s = g_location;
    if (!s.located || s.searchedScreen == 0 || s.grabbedWindow != m_gameWindow ||
        s.grabbedRect != call.windowRect || s.searchedArea != call.area)
        return false;
    // The snapshot may have been replaced or cleared since (it is one pixel larger than the
    // window: right and bottom are grabbed inclusive).
    const Image& grab = windowSnapshot();
    if (grab.isPalette() || grab.width() != call.windowRect.width() + 1 ||
        grab.height() != call.windowRect.height() + 1)
        return false;
    // Asked last: a true answer must be followed by a grab.
    return !desktop().screenChanged(call.windowRect);
}

bool GameScreen::beginLocation(LocationCall& call, bool& answer) {
    LocationState& s = g_location;
    Desktop& d = desktop();
    s.currentScreen = 0;
    // The user is using the mouse: leave the browser alone and keep what is known.
    if (IsPrimaryButtonDown()) {
        answer = s.located;
        return false;
    }

    m_gameWindow = FindGameWindow(m_x0, m_y0);
    if (m_gameWindow == 0) {
        s.located = false;
        m_x0 = m_y0 = 0;
        s.note.clear();
        answer = false;
        return false;
    }

    // A window that only moved keeps its lock: every position is relative to its corner.
    const Rect r = d.windowRect(m_gameWindow);
    if (r.width() != s.previousWindowRect.width() || r.height() != s.previousWindowRect.height())
        s.located = false;
    s.previousWindowRect = r;

    const std::uint32_t now = d.tickCount();
    if (!s.adoptTimeSet) {
        s.adoptTime = now;
        s.adoptTimeSet = true;
    }
    if (m_gameWindow != s.previousGameWindow) {
        s.located = false;
        s.zoomResetPending = true;
        s.adoptTime = now;
        s.gameAreaKnown = false;
        s.fitted = false;
        s.missedCalls = 0;
    }
    keepBrowserFitted(now);
    s.previousGameWindow = m_gameWindow;

    s.searchPhase = s.searchPhase + 1 >= LockedSearchPhase ? 1 : s.searchPhase + 1;
    if (s.located)
        s.searchPhase = LockedSearchPhase;
    call.windowRect = r;
    call.area = SearchArea(s.searchPhase, r, s.anchorPoint);
    return true;
}

void GameScreen::keepBrowserFitted(std::uint32_t now) {
    LocationState& s = g_location;
    Desktop& d = desktop();
    // Ctrl+0 goes to whatever has the keyboard focus, so it waits until the game window is in
    // front.
    if (s.zoomResetPending && d.foregroundWindow() == m_gameWindow &&
        now - s.adoptTime >= ZoomResetDelayMs) {
        s.zoomResetPending = false;
        if (IsZoomResettableBrowser(m_gameWindow))
            ResetBrowserZoom();
        return;
    }
    if (!d.isWindow(m_gameWindow) || !IsFittableBrowser(m_gameWindow))
        return;
    // A browser whose page area is a window of its own is measured while the home icon shows.
    if (HasPageAreaWindow(m_gameWindow)) {
        if (s.homeIconSeen)
            FitBrowserWindow(m_gameWindow, s.homeIconPoint);
        return;
    }
    // Any other is fitted once to where its pixels showed the game, while the anchor that placed
    // the game area is on the screen (a window the user put out of sight stays there). The home
    // icon need not show: in a window wider than the page it lies left of the strip along the
    // window's right edge where it is looked for.
    if (!s.gameAreaKnown || s.fitted)
        return;
    const Rect r = d.windowRect(m_gameWindow);
    const Size screen = d.screenSize();
    const Point anchor{r.left + s.anchorPoint.x, r.top + s.anchorPoint.y};
    if (Rect{0, 0, screen.width, screen.height}.contains(anchor))
        s.fitted = FitGameArea(m_gameWindow, s.gameArea);
}

namespace {

// The game runs past the window's own edges, far enough to reach its buttons, and no fit is
// coming: the fit was made, the window is no browser that can be fitted, or its page area is
// measured by the portal's home icon, which is not in view. (A page never starts left of or above
// its window: the right and bottom edges are what count.)
bool gameOutgrowsItsWindow(const LocationState& s, WindowId window) {
    return s.gameAreaKnown &&
           (s.gameArea.right - s.previousWindowRect.width() > GameCutTolerance ||
            s.gameArea.bottom - s.previousWindowRect.height() > GameCutTolerance) &&
           (s.fitted || !IsFittableBrowser(window) ||
            (HasPageAreaWindow(window) && !s.homeIconSeen));
}

} // namespace

void GameScreen::updateNote(bool located) {
    LocationState& s = g_location;
    s.note.clear();
    s.noteDetail.clear();
    Desktop& d = desktop();
    // Another window than the one the game was last seen in is searched, such as a second browser
    // window in front: that window is named, also when it is the one partly off the screen.
    const bool otherWindow = !located && s.lastSeenWindow != 0 &&
                             m_gameWindow != s.lastSeenWindow && d.isWindow(s.lastSeenWindow);
    // A game cut by the screen's edge, or a window that is while nothing was found in it yet. The
    // window's rectangle is the one this location read.
    // For a window where the game was never seen that is only a guess, given up when the grab
    // shows nothing of the game: no portal home icon, and nothing near any anchor.
    const bool nothingOfTheGame = s.diagnosedWindow == m_gameWindow &&
                                  s.diagnosisCause == NotFoundCause::NotThere && !s.homeIconSeen;
    const bool cut = s.gameAreaKnown ? !GameAreaOnScreen(s.previousWindowRect, s.gameArea)
                                     : !located && !otherWindow && !nothingOfTheGame &&
                                           s.missedCalls >= UnlockedSearchPhases &&
                                           !windowOnScreen(m_gameWindow);
    if (cut) {
        s.note = "Move the game's window fully onto the screen";
        // Nothing was found in it yet: it may not be the game's window at all, so it is named.
        if (!s.gameAreaKnown)
            s.noteDetail = "Spinwright searches " + shortTitle(CandidateTitle(m_gameWindow)) +
                           ", which lies partly off the screen. If the game is in another "
                           "window, bring that one to the front.";
        return;
    }
    if (gameOutgrowsItsWindow(s, m_gameWindow)) {
        s.note = GameTooLargeNote;
        return;
    }
    // What the grab itself says beats what the window's title and the time suggest.
    if (!located && s.diagnosedWindow == m_gameWindow && !s.diagnosisNote.empty()) {
        // A page drawn at another size in a browser whose zoom is still to be reset: the reset
        // (Ctrl+0) waits for the window to be in front, so the user is asked to bring it there.
        if (s.diagnosisCause == NotFoundCause::Scale && s.zoomResetPending &&
            d.foregroundWindow() != m_gameWindow && IsZoomResettableBrowser(m_gameWindow)) {
            s.note = ZoomResetNote;
            s.noteDetail = s.diagnosisDetail +
                           " Spinwright sets the browser zoom back to 100 % once its window is in "
                           "front: click the browser window.";
            return;
        }
        s.note = s.diagnosisNote;
        s.noteDetail = s.diagnosisDetail;
        return;
    }
    if (located || s.gameAreaKnown)
        return;
    const std::string title = shortTitle(CandidateTitle(m_gameWindow));
    if (m_gameWindow != s.lastSeenWindow &&
        (s.lastSeenWindow != 0 || s.missedCalls >= UnlockedSearchPhases))
        s.note = "Searching in " + title;
}

bool GameScreen::searchGrab(const LocationCall& call) {
    LocationState& s = g_location;
    s.homeIconSeen =
        FindHomeIcon(m_gameWindow, WindowRectAtOrigin(call.windowRect).right, s.homeIconPoint);
    const int screen = FindScreenAnchor(m_gameWindow, call.area, s.anchorPoint);
    setMatchTolerance(0);
    s.searchedArea = call.area;
    s.searchedScreen = screen;
    return takeSearch(screen);
}

bool GameScreen::takeSearch(int screen) {
    LocationState& s = g_location;
    setMatchTolerance(0);
    if (screen == 0) {
        m_x0 = m_y0 = 0;
        s.located = false;
        ++s.missedCalls;
        diagnoseWhenDue();
        updateNote(false);
        return false;
    }
    s.diagnosedWindow = 0;
    s.diagnosisNote.clear();
    s.diagnosisDetail.clear();
    diagnosisWorker().cancel();
    m_x0 = s.anchorPoint.x;
    m_y0 = s.anchorPoint.y;
    LayoutSpots();
    s.currentScreen = screen;
    s.located = true;
    s.gameArea = GameAreaAt(s.anchorPoint, screen);
    s.gameAreaKnown = true;
    s.lastSeenWindow = m_gameWindow;
    s.missedCalls = 0;
    updateNote(true);
    return true;
}

Rect GameScreen::gameAreaOnScreen() const {
    const LocationState& s = g_location;
    if (!s.located || !s.gameAreaKnown || m_gameWindow == 0)
        return {};
    return s.gameArea.translated(WindowToScreen(m_gameWindow, {0, 0}));
}

void GameScreen::diagnoseWhenDue() {
    LocationState& s = g_location;
    if (s.missedCalls < UnlockedSearchPhases)
        return;
    DiagnosisWorker& worker = diagnosisWorker();
    const std::uint32_t now = desktop().tickCount();
    if (s.diagnosedWindow != m_gameWindow) {
        s.diagnosedWindow = m_gameWindow;
        s.diagnosisNote.clear();
        s.diagnosisDetail.clear();
        s.nextDiagnosis = now;
        // A diagnosis of the window before is of no use any more.
        worker.cancel();
    }
    takeDiagnosis();
    if (worker.pending() || static_cast<std::int32_t>(s.nextDiagnosis - now) > 0)
        return;
    const Image& grab = windowSnapshot();
    const std::uint64_t print = fingerprint(grab);
    if (print == s.diagnosedGrab && !s.diagnosisNote.empty()) {
        s.nextDiagnosis = now + DiagnosisIntervalMs;
        return;
    }
    // The grab's last column and row lie just past the window: the diagnosis sees the window's own
    // pixels, so that a game cut by its right or bottom edge is seen as cut. The worker gets its
    // own copy, as the snapshot is grabbed anew at the next call.
    Image picture = grab.width() > 1 && grab.height() > 1
                        ? grab.crop({0, 0, grab.width() - 2, grab.height() - 2})
                        : grab;
    if (!worker.start(std::move(picture), CurrentDiagnosisAnchors(), m_gameWindow, print)) {
        // No thread to be had: the search goes on without the diagnosis and tries again later.
        s.nextDiagnosis = now + DiagnosisIntervalMs;
        return;
    }
    // A worker that has finished already (a test's, which runs it at once) answers now.
    takeDiagnosis();
}

void GameScreen::takeDiagnosis() {
    LocationState& s = g_location;
    const std::optional<DiagnosisOutcome> outcome = diagnosisWorker().collect();
    // An answer about another window, or cut short, is dropped.
    if (!outcome || outcome->cancelled || outcome->window != m_gameWindow ||
        s.diagnosedWindow != m_gameWindow)
        return;
    const Diagnosis& d = outcome->diagnosis;
    s.diagnosedGrab = outcome->grabPrint;
    s.nextDiagnosis =
        desktop().tickCount() + std::clamp(outcome->tookMs * DiagnosisTimeShare,
                                           DiagnosisIntervalMs, DiagnosisLongestIntervalMs);
    s.diagnosisNote.clear();
    s.diagnosisDetail.clear();
    s.diagnosisCause = d.cause;
    if (d.screen != 0 || d.headline.empty())
        return;
    const std::string title = shortTitle(CandidateTitle(m_gameWindow));
    s.diagnosisNote = d.cause == NotFoundCause::NotThere ? "No game found in " + title : d.headline;
    s.diagnosisDetail = "In " + title + ", " + d.verdict + ".";
}

bool GameScreen::IsWindowFound() const {
    return m_gameWindow != 0;
}

bool GameScreen::IsLocated() const {
    return m_gameWindow != 0 && m_x0 != 0 && m_y0 != 0;
}

bool GameScreen::IsGameForeground() const {
    return IsLocated() && desktop().foregroundWindow() == m_gameWindow;
}

void GameScreen::BringGameToFront() {
    if (m_gameWindow != 0)
        desktop().requestFront(m_gameWindow);
}

void GameScreen::LayoutSpots() {
    for (const SpotOffset& s : SpotLayout)
        spotRect(s.spot) = s.offset.translated(m_x0, m_y0);
    setGridMoveAnchor({m_x0 + GridMoveAnchorOffset.x, m_y0 + GridMoveAnchorOffset.y});
}

} // namespace spw

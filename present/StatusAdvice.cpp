#include "present/StatusAdvice.h"

#include "game/GameScreen.h"
#include "locate/WindowDiscovery.h"

#include <string_view>

namespace spw {

namespace {

// Texts and how they start, matched in order (the first that fits): a longer text such as "Game
// not located for 75 s: Searching in ..." is told by its start.
struct Advice {
    std::string_view start;
    const char* advice;
};

constexpr const char* SeeWindows =
    " To see which windows Spinwright looks at, run spinwright-inspect windows in a terminal.";

const Advice Advices[] = {
    {"Monitoring game...",
     "The game is found. Show Hint shows the next move, Play Hint plays it, AutoPlay plays on "
     "until you click STOP."},
    {"Playing...",
     "Automatic play is on. To stop it, click STOP, or hold the mouse button down without moving "
     "it for three seconds."},
    {"Thinking...", "Spinwright is choosing the next move; it plays it in a moment."},
    {"Game Not Found",
     "No browser window that could show the game. Open the game in Chromium or Firefox, at 100 % "
     "zoom, and bring its window to the front."},
    {"Searching for game area",
     "Spinwright is looking for the game in the browser window in front. If this stays, bring the "
     "game's window to the front and set the browser zoom to 100 %."},
    {"searching for game area",
     "Spinwright is looking for the game in the browser window in front and sets the browser zoom "
     "to 100 % once that window is in front."},
    {"Searching in ",
     "This is not the window in which the game was last seen: bring the game's window to the "
     "front."},
    {"No game found in ",
     "Nothing in this window looks like the game: open the game in it, or bring the game's window "
     "to the front."},
    {"Move the game's window fully onto the screen",
     "Part of the game lies off the screen, where Spinwright cannot see or click it. Spinwright "
     "moves the browser window where it can; otherwise drag it fully onto the screen."},
    {GameTooLargeNote,
     "The game runs past the edges of the browser window, so some of its buttons cannot be "
     "clicked: make the window larger (about 900 x 800) or maximise it."},
    {ZoomResetNote,
     "The page is drawn at another size. Spinwright sets the browser zoom back to 100 % once the "
     "browser window is in front: click it."},
    {"Game not located yet",
     "AutoPlay and Play Hint need the game: open it in the browser window in front and wait for "
     "\"Monitoring game...\"."},
    {"Game not located for ",
     "Automatic play is on, but the game has been lost: bring its window to the front, or click "
     "STOP."},
    {FrontRefusedNote,
     "Windows brings a window to the front only when the user or the program in front allows it, "
     "and it refused Spinwright's request. Click the game's window once; automatic play goes on "
     "there."},
    {AutoPlayStoppedNote,
     "The game's window was closed or minimised, so automatic play stopped. Open the game again, "
     "wait for \"Monitoring game...\" and click AutoPlay."},
    {"Page drawn at", "Set the browser zoom and the display scaling to 100 %."},
    {"Game colours shifted?", "Turn off the colour profile or night light for the browser."},
    {"Game cut off at an edge",
     "Make the browser window larger and move it fully onto the screen."},
    {"Game drawn differently?",
     "The game looks different from the pictures Spinwright knows: a template pack teaches it the "
     "game's look."},
};

} // namespace

std::string statusAdvice(const std::string& status) {
    if (status == WaylandBrowserNote)
        return std::string(
                   "Spinwright sees only browsers that run as X11 windows in a Wayland session.") +
               SeeWindows;
    for (const Advice& a : Advices)
        if (std::string_view(status).starts_with(a.start)) {
            std::string advice = a.advice;
            if (a.start == "Game Not Found" || a.start.starts_with("Searching") ||
                a.start.starts_with("searching") || a.start == "No game found in ")
                advice += SeeWindows;
            return advice;
        }
    return {};
}

} // namespace spw

#pragma once

// A screenshot shown as the one browser window of a simulated desktop, so that the program's
// location and play state machine can run on a picture file.

#include "platform/Image.h"
#include "platform/sim/SimDesktop.h"

#include <string>

namespace spw {
class GameScreen;
}

namespace spw::inspect {

// The folder's template pack answers for its ids in place of the compiled-in pictures. Throws
// InputError when the folder cannot be read, or, after the pack's report on stderr, when the pack
// is refused.
void registerBitmapFolder(const std::string& folder);

// Installs itself as the process's desktop for its lifetime. The picture fills the window; a
// picture smaller than the smallest window taken for a game is shown in a window of that size, the
// rest of it plain grey. The window is in front and has the focus.
class PictureDesktop {
public:
    PictureDesktop(const Image& picture, const std::string& title);
    ~PictureDesktop();
    PictureDesktop(const PictureDesktop&) = delete;
    PictureDesktop& operator=(const PictureDesktop&) = delete;

    SimDesktop& sim() { return m_sim; }
    WindowId window() const { return m_window; }

private:
    SimDesktop m_sim;
    WindowId m_window = 0;
};

// One unlocked search cycle: Locate until it finds the game, at most once per search area.
bool locateWithinOneCycle(GameScreen& screen);

} // namespace spw::inspect

#pragma once

namespace spw {

// The application: it runs the main window modally, and the program ends when the window ends.
class CBaseTemplateApp {
public:
    // Makes the main window over the live game and runs it. Answers false: nothing runs after
    // the window.
    bool InitInstance();
};

} // namespace spw

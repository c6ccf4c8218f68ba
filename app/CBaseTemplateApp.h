#pragma once

#include "platform/Desktop.h"

#include <string>

namespace spw {

class TerminationSignals;

// The application: it runs the main window until the window ends, and the program ends with it.
class CBaseTemplateApp {
public:
    // Makes the main window over the live game and runs it; a termination signal ends it as
    // closing it would. `bitmapsFolder` is the template pack of the command line, if any. Answers
    // false: nothing runs after the window.
    bool InitInstance(TerminationSignals* termination = nullptr,
                      const std::string& bitmapsFolder = {});
    // Told that a native window of the program was destroyed: when it is the running main
    // window's own (another client destroyed it), the program ends as closing the window does,
    // since nothing of it could be seen or used any more.
    static void windowDestroyed(WindowId window);
};

} // namespace spw

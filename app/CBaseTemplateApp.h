#pragma once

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
};

} // namespace spw

// The program itself (its own binary, its own event loop, sound player and signal handling) on
// the desktop that scripts/with-desktop provides: hidden in a tray that trayer provides and
// brought back, closed through the window manager after a start-up sound, and ended by signals.
// Each run uses a copy of the program in a scratch folder, so its settings file and "rank.bmp"
// are the test's own.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "platform/BmpFile.h"
#include "platform/x11/X11Desktop.h"
#include "resources/ResourceStore.h"
#include "skin/DialogUnits.h"
#include "tests/platform/x11/DesktopUnderTest.h"
#include "tests/platform/x11/TestClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace spw::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A command run to its end; its exit status.
int run(std::vector<std::string> words, const std::string& log) {
    return ChildProcess::run(std::move(words), log);
}

// A short, valid wave file: 16-bit mono PCM at 8 kHz, a 440 Hz tone.
void writeWave(const std::string& path, double seconds) {
    const std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);        // PCM
    u16(1);        // mono
    u32(rate);     // samples per second
    u32(rate * 2); // bytes per second
    u16(2);        // bytes per frame
    u16(16);       // bits per sample
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(8000 * ((i * 440 * 2 / rate) % 2 == 0 ? 1 : -1))));
}

// The program, copied into a scratch folder of its own and started there.
class Program {
public:
    explicit Program(const ScratchFolder& folder) : m_folder(folder.path()) {}
    // Kills it at once if it still runs.
    ~Program() { m_process.stop(0ms); }

    std::string file(const std::string& name) const { return m_folder + "/" + name; }
    void writeSettings(const std::string& text) { std::ofstream(file("Corvell.ini")) << text; }

    bool start(const std::string& display = {}, const std::vector<std::string>& arguments = {}) {
        std::error_code error;
        fs::copy_file(SPW_PROGRAM, file("spinwright"), fs::copy_options::overwrite_existing, error);
        if (error)
            return false;
        std::vector<std::pair<std::string, std::string>> environment = {
            {"XDG_CONFIG_HOME", file("config")}};
        if (!display.empty())
            environment.emplace_back("DISPLAY", display);
        std::vector<std::string> words = {file("spinwright")};
        words.insert(words.end(), arguments.begin(), arguments.end());
        m_process = ChildProcess::start(words, file("output.log"), environment);
        return m_process.started();
    }
    pid_t pid() const { return m_process.pid(); }
    bool running() { return m_process.running(); }
    // The wait status once it has ended within the time.
    std::optional<int> waitForEnd(std::chrono::milliseconds timeout) {
        return m_process.waitForEnd(timeout);
    }
    void signal(int number) { m_process.signal(number); }
    // What it wrote on its standard output and error.
    std::string output() const {
        std::ifstream in(file("output.log"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string m_folder;
    ChildProcess m_process;
};

// Whether an exit status is a clean one: ended by exit(0).
::testing::AssertionResult endedCleanly(std::optional<int> status, const std::string& output) {
    if (!status)
        return ::testing::AssertionFailure() << "still running; output:\n" << output;
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return ::testing::AssertionFailure()
               << (WIFSIGNALED(*status) ? "killed by signal " + std::to_string(WTERMSIG(*status))
                                        : "exit status " + std::to_string(WEXITSTATUS(*status)))
               << "; output:\n"
               << output;
    for (const char* word : {"corrupted", "double free", "free():", "Aborted", "Segmentation"})
        if (output.find(word) != std::string::npos)
            return ::testing::AssertionFailure() << "memory fault reported:\n" << output;
    return ::testing::AssertionSuccess();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openDesktopUnderTest(m_desktop));
        m_client = std::make_unique<TestClient>();
        ASSERT_TRUE(m_client->ok());
        // A click of an earlier test on the bare desktop can leave the window manager's root menu
        // open, and an open menu takes the next clicks for itself; Escape closes it.
        keys({"Escape"});
    }
    void TearDown() override {
        m_trayer.stop();
        setDesktop(nullptr);
    }

    // The program's main window once it shows.
    Window waitForWindow(const std::string& titleStart = "Spinwright 1.1",
                         std::chrono::milliseconds timeout = 30s) {
        WindowId found = 0;
        waitUntil(
            [&] {
                for (WindowId w : m_desktop->topLevelWindows())
                    if (m_desktop->windowTitle(w).rfind(titleStart, 0) == 0 &&
                        m_desktop->isVisible(w))
                        found = w;
                return found != 0;
            },
            timeout);
        return static_cast<Window>(found);
    }

    // Whether the window manager manages the window (a window hidden in the tray is withdrawn and
    // leaves the list; a minimised one stays).
    bool managed(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Display* d = m_client->display();
        bool found = false;
        if (XGetWindowProperty(d, m_client->root(), m_client->atom("_NET_CLIENT_LIST"), 0, 4096,
                               False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr) {
            const auto* windows = reinterpret_cast<const Window*>(data);
            for (unsigned long i = 0; i < count; ++i)
                found = found || windows[i] == window;
        }
        if (data)
            XFree(data);
        return found;
    }

    // The tray icons embedded in the notification area: the small windows that speak XEmbed and
    // sit inside another window (Qt marks every window of its own for XEmbed; a tray icon is the
    // one of icon size).
    std::vector<Window> embeddedIcons() {
        std::vector<Window> icons;
        Display* d = m_client->display();
        const Atom xembed = m_client->atom("_XEMBED_INFO");
        std::vector<std::pair<Window, int>> pending = {{m_client->root(), 0}};
        while (!pending.empty()) {
            const auto [window, depth] = pending.back();
            pending.pop_back();
            Window rootReturn = None, parent = None;
            Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(d, window, &rootReturn, &parent, &children, &count))
                continue;
            for (unsigned i = 0; i < count; ++i) {
                Atom type = None;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                if (depth > 0 &&
                    XGetWindowProperty(d, children[i], xembed, 0, 2, False, AnyPropertyType, &type,
                                       &format, &items, &after, &data) == Success &&
                    type != None) {
                    XWindowAttributes attributes{};
                    if (XGetWindowAttributes(d, children[i], &attributes) &&
                        attributes.map_state == IsViewable && attributes.width <= 64 &&
                        attributes.height <= 64)
                        icons.push_back(children[i]);
                }
                if (data)
                    XFree(data);
                if (depth < 6)
                    pending.push_back({children[i], depth + 1});
            }
            if (children)
                XFree(children);
        }
        return icons;
    }

    void clickAt(Point at, MouseButton button, int clicks = 1) {
        m_desktop->setCursorPos(at);
        std::this_thread::sleep_for(100ms);
        for (int i = 0; i < clicks; ++i) {
            m_desktop->sendMouseButton(button, true);
            std::this_thread::sleep_for(30ms);
            m_desktop->sendMouseButton(button, false);
            std::this_thread::sleep_for(80ms);
        }
    }
    Point centreOf(Window window) {
        const Rect r = m_client->insideRect(window);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void keys(std::vector<std::string> names) {
        names.insert(names.begin(), {"xdotool", "key", "--delay", "150"});
        ASSERT_EQ(run(names, m_scratch.file("xdotool.log")), 0) << "xdotool failed";
    }

    // Asks the window to close, as the window manager's close button does.
    void closeThroughWindowManager(Window window) {
        Display* d = m_client->display();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = m_client->atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(m_client->atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, window, False, NoEventMask, &event);
        XSync(d, False);
    }

    // A notification area on the desktop: trayer at the top of the screen.
    bool startTray() {
        m_trayer = ChildProcess::start({"trayer", "--edge", "top", "--align", "right",
                                        "--widthtype", "pixel", "--width", "120", "--height", "32",
                                        "--SetDockType", "true"},
                                       m_scratch.file("trayer.log"));
        const Atom selection = m_client->atom("_NET_SYSTEM_TRAY_S0");
        return m_trayer.started() &&
               waitUntil([&] { return XGetSelectionOwner(m_client->display(), selection) != None; },
                         20s);
    }

    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<TestClient> m_client;
    ScratchFolder m_scratch;
    ChildProcess m_trayer;
};

TEST_F(ProgramTest, MinimisedToTheTrayItLivesOnAndComesBack) {
    ASSERT_TRUE(startTray()) << "trayer did not start (is it installed? scripts/install-deps)";
    ScratchFolder folder;
    Program program(folder);
    program.writeSettings("[GENERAL]\nMinimizeToTray:=1\nAlwaysOnTop:=0\n");
    ASSERT_TRUE(program.start());
    const Window window = waitForWindow();
    ASSERT_NE(window, None) << program.output();
    ASSERT_TRUE(embeddedIcons().empty());

    // Minimised: hidden in the tray, still running.
    const auto hideInTray = [&] {
        m_client->iconify(window);
        return waitUntil([&] { return !managed(window) && embeddedIcons().size() == 1; }, 10s);
    };
    ASSERT_TRUE(hideInTray()) << "managed " << managed(window) << ", tray icons "
                              << embeddedIcons().size() << "\n"
                              << program.output();
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(program.running()) << program.output();

    // A double click on the icon brings the window back and the icon goes.
    clickAt(centreOf(embeddedIcons().front()), MouseButton::Left, 2);
    ASSERT_TRUE(waitUntil(
        [&] { return managed(window) && m_desktop->isVisible(window) && embeddedIcons().empty(); },
        10s))
        << program.output();
    ASSERT_TRUE(program.running());

    // The tray menu: Options opens the options dialog while the window stays in the tray, and
    // closing that dialog ends nothing.
    ASSERT_TRUE(hideInTray());
    clickAt(centreOf(embeddedIcons().front()), MouseButton::Right);
    std::this_thread::sleep_for(500ms);
    keys({"Down", "Down", "Return"}); // Restore, Options
    const Window options = waitForWindow("Program options", 10s);
    ASSERT_NE(options, None) << program.output();
    closeThroughWindowManager(options);
    ASSERT_TRUE(waitUntil([&] { return !m_desktop->isVisible(options); }, 10s));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(program.running()) << program.output();
    EXPECT_FALSE(managed(window));
    ASSERT_EQ(embeddedIcons().size(), 1u);

    // The tray menu's Restore, then hidden again and Exit: the program ends and its icon goes.
    clickAt(centreOf(embeddedIcons().front()), MouseButton::Right);
    std::this_thread::sleep_for(500ms);
    keys({"Down", "Return"});
    ASSERT_TRUE(waitUntil([&] { return managed(window) && embeddedIcons().empty(); }, 10s));
    ASSERT_TRUE(hideInTray());
    clickAt(centreOf(embeddedIcons().front()), MouseButton::Right);
    std::this_thread::sleep_for(500ms);
    keys({"Up", "Return"}); // the last item: Exit
    EXPECT_TRUE(endedCleanly(program.waitForEnd(10s), program.output()));
    EXPECT_TRUE(embeddedIcons().empty());
}

TEST_F(ProgramTest, AfterAStartUpSoundAndThePlayButtonItEndsCleanly) {
    ScratchFolder folder;
    Program program(folder);
    writeWave(program.file("chime.wav"), 0.5);
    program.writeSettings("[GENERAL]\nAlwaysOnTop:=0\n[SOUND]\nPlaySoundOnStart2:=1\n"
                          "SoundFile:=chime.wav\n");
    ASSERT_TRUE(program.start());
    Window window = waitForWindow();
    ASSERT_NE(window, None) << program.output();
    std::this_thread::sleep_for(1500ms);
    closeThroughWindowManager(window);
    EXPECT_TRUE(endedCleanly(program.waitForEnd(10s), program.output()));

    // Again, and the options dialog's play button plays the sound while the start-up sound may
    // still be playing.
    ASSERT_TRUE(program.start());
    window = waitForWindow();
    ASSERT_NE(window, None) << program.output();
    // Options > Program options from the menu bar, at the window's top left.
    const Rect inside = m_client->insideRect(window);
    clickAt({inside.left + 20, inside.top + 8}, MouseButton::Left);
    std::this_thread::sleep_for(500ms);
    keys({"Down", "Return"});
    const Window options = waitForWindow("Program options", 10s);
    ASSERT_NE(options, None) << program.output();
    std::this_thread::sleep_for(500ms);
    const Rect dialog = m_client->insideRect(options);
    const QPoint play = dialogUnitsRect(162, 74, 15, 13).center();
    clickAt({dialog.left + play.x(), dialog.top + play.y()}, MouseButton::Left);
    std::this_thread::sleep_for(300ms);
    clickAt({dialog.left + play.x(), dialog.top + play.y()}, MouseButton::Left);
    std::this_thread::sleep_for(800ms);
    closeThroughWindowManager(options);
    ASSERT_TRUE(waitUntil([&] { return !m_desktop->isVisible(options); }, 10s));
    closeThroughWindowManager(window);
    EXPECT_TRUE(endedCleanly(program.waitForEnd(10s), program.output()));
}

// The resident memory of a running process, in kilobytes (0 when it cannot be read).
long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// A start-up sound far larger than any chime (a sparse 1 GiB wave file) is not loaded: the
// program stays small, says why once, and ends cleanly.
TEST_F(ProgramTest, AStartUpSoundOverItsBudgetIsNotLoaded) {
    ScratchFolder folder;
    Program program(folder);
    writeWave(program.file("huge.wav"), 0.5);
    // The header says so too: its RIFF and data chunks run to the end of the file.
    {
        std::fstream wave(program.file("huge.wav"),
                          std::ios::in | std::ios::out | std::ios::binary);
        const std::uint32_t riffSize = (1u << 30) - 8, dataSize = (1u << 30) - 44;
        wave.seekp(4);
        wave.write(reinterpret_cast<const char*>(&riffSize), 4);
        wave.seekp(40);
        wave.write(reinterpret_cast<const char*>(&dataSize), 4);
    }
    ASSERT_EQ(::truncate(program.file("huge.wav").c_str(), 1l << 30), 0);
    program.writeSettings("[GENERAL]\nAlwaysOnTop:=0\n[SOUND]\nPlaySoundOnStart2:=1\n"
                          "SoundFile:=huge.wav\n");
    ASSERT_TRUE(program.start());
    const Window window = waitForWindow();
    ASSERT_NE(window, None) << program.output();
    std::this_thread::sleep_for(2s);
    const long resident = residentKilobytes(program.pid());
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 300'000) << program.output();
    closeThroughWindowManager(window);
    EXPECT_TRUE(endedCleanly(program.waitForEnd(10s), program.output()));
    EXPECT_NE(program.output().find("spinwright: the sound is not played: "), std::string::npos)
        << program.output();
}

// A start-up sound that is a device or is missing plays nothing, and the terminal says why.
TEST_F(ProgramTest, AStartUpSoundThatIsNoFileIsRefusedWithAWord) {
    for (const char* sound : {"/dev/zero", "missing.wav"}) {
        ScratchFolder folder;
        Program program(folder);
        program.writeSettings(std::string("[GENERAL]\nAlwaysOnTop:=0\n[SOUND]\n"
                                          "PlaySoundOnStart2:=1\nSoundFile:=") +
                              sound + "\n");
        ASSERT_TRUE(program.start());
        ASSERT_NE(waitForWindow(), None) << program.output();
        std::this_thread::sleep_for(1s);
        program.signal(SIGTERM);
        EXPECT_TRUE(endedCleanly(program.waitForEnd(5s), program.output()));
        const std::string output = program.output();
        const std::size_t said = output.find("spinwright: the sound is not played: ");
        ASSERT_NE(said, std::string::npos) << sound << "\n" << output;
        EXPECT_NE(output.find(std::string(sound).substr(1), said), std::string::npos) << output;
    }
}

// A template pack is checked before use: one with a bad file, on the command line or in the
// settings, is refused with that file's reason and the program runs on with its compiled-in
// pictures; a good one is taken. The command line's pack goes before the settings' one.
TEST_F(ProgramTest, ATemplatePackIsTakenOnlyWhenEveryFileIsGood) {
    ScratchFolder packs;
    ASSERT_FALSE(packs.path().empty());
    const std::string good = packs.file("good"), bad = packs.file("bad");
    fs::create_directories(good);
    fs::create_directories(bad);
    ASSERT_TRUE(writeBmpFile(*ResourceStore::bitmap(220), good + "/220.bmp"));
    ASSERT_TRUE(writeBmpFile(*ResourceStore::bitmap(220), bad + "/220.bmp"));
    ASSERT_TRUE(writeBmpFile(Image::trueColour(24, 23, 0x808080), bad + "/994.bmp"));
    const std::string refused = "spinwright: 994.bmp: refused: the picture is 24x23; the program "
                                "expects 23x23 for 994\n";
    const std::string refusedVerdict =
        "spinwright: pack " + bad +
        " refused: 1 of 2 files failed; the compiled-in pictures are kept\n";
    const std::string taken = "spinwright: 220.bmp: taken (19x19)\nspinwright: pack " + good +
                              " taken: 1 picture replaces the compiled-in ones\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string settings;
        std::vector<std::string> said;
        std::string notSaid;
    };
    const Case cases[] = {
        {"bad pack on the command line",
         {"--bitmaps", bad},
         "",
         {refused, refusedVerdict},
         "taken:"},
        {"good pack in the settings", {}, "TemplatePack:=" + good + "\n", {taken}, "refused"},
        {"command line before the settings",
         {"--bitmaps=" + bad},
         "TemplatePack:=" + good + "\n",
         {refused, refusedVerdict},
         "taken:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        Program program(folder);
        program.writeSettings("[GENERAL]\nAlwaysOnTop:=0\n" + c.settings);
        ASSERT_TRUE(program.start({}, c.arguments));
        ASSERT_NE(waitForWindow(), None) << program.output();
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(program.running());
        program.signal(SIGTERM);
        EXPECT_TRUE(endedCleanly(program.waitForEnd(5s), program.output()));
        const std::string output = program.output();
        for (const std::string& line : c.said)
            EXPECT_NE(output.find(line), std::string::npos) << output;
        EXPECT_EQ(output.find(c.notSaid), std::string::npos) << output;
    }
}

TEST(ProgramArguments, BitmapsWithoutAFolderIsRefused) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    EXPECT_EQ(run({SPW_PROGRAM, "--bitmaps"}, folder.file("output.log")), 2);
    EXPECT_EQ(ScratchFolder::read(folder.file("output.log")),
              "spinwright: --bitmaps needs the folder of a template pack\n");
}

TEST_F(ProgramTest, TerminationSignalsEndItAsClosingTheWindowDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ScratchFolder folder;
        Program program(folder);
        program.writeSettings("[GENERAL]\nAlwaysOnTop:=0\n");
        // A rank label from an earlier run: loaded at start, written back at the end.
        Image rank = Image::trueColour(62, 16, 0x404040);
        for (int x = 0; x < 62; x += 3)
            rank.setPixel(x, 5, 0xFFFFFF);
        ASSERT_TRUE(writeBmpFile(rank, program.file("rank.bmp")));
        const struct timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, program.file("rank.bmp").c_str(), old, 0), 0);

        ASSERT_TRUE(program.start());
        ASSERT_NE(waitForWindow(), None) << program.output();
        std::this_thread::sleep_for(1s);
        const auto sent = std::chrono::steady_clock::now();
        program.signal(signal);
        const auto status = program.waitForEnd(5s);
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_TRUE(endedCleanly(status, program.output())) << "signal " << signal;
        EXPECT_LT(took, 1s) << "signal " << signal;

        struct stat info {};
        ASSERT_EQ(::stat(program.file("rank.bmp").c_str(), &info), 0);
        EXPECT_GT(info.st_mtim.tv_sec, 1'000'000'000) << "the rank picture was not written back";
        std::string error;
        EXPECT_EQ(readBmpFile(program.file("rank.bmp"), error).toTrueColour(), rank) << error;
    }
}

// A signal ends the program cleanly whatever dialog is open: each modal dialog runs a loop of its
// own, which the end does not wait for.
TEST_F(ProgramTest, ASignalEndsItCleanlyWhileAModalDialogIsOpen) {
    struct Case {
        const char* dialog;
        // After the menu bar's first menu opens: the keys to the dialog.
        std::vector<std::string> keys;
        std::string title;
        int windows; // how many windows with that title are then open
        std::string settings;
    };
    // A settings file over its size limit is refused when the options are saved: the save
    // warning shows above the options dialog, with the same title.
    const Case cases[] = {
        {"Program options", {"Down", "Return"}, "Program options", 1, ""},
        {"About", {"Right", "Right", "Return"}, "About Spinwright", 1, ""},
        {"the save warning",
         {"Down", "Return", "sleep", "Return"},
         "Program options",
         2,
         std::string(1 << 20, ';') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ScratchFolder folder;
        Program program(folder);
        program.writeSettings(c.settings.empty() ? "[GENERAL]\nAlwaysOnTop:=0\n" : c.settings);
        ASSERT_TRUE(program.start());
        const Window window = waitForWindow();
        ASSERT_NE(window, None) << program.output();
        std::this_thread::sleep_for(500ms);
        const Rect inside = m_client->insideRect(window);
        clickAt({inside.left + 20, inside.top + 8}, MouseButton::Left);
        std::this_thread::sleep_for(500ms);
        for (const std::string& key : c.keys) {
            if (key == "sleep")
                std::this_thread::sleep_for(1s);
            else
                keys({key});
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                int open = 0;
                for (WindowId w : m_desktop->topLevelWindows())
                    open += m_desktop->windowTitle(w) == c.title && m_desktop->isVisible(w);
                return open == c.windows;
            },
            10s))
            << program.output();
        std::this_thread::sleep_for(300ms);
        const auto sent = std::chrono::steady_clock::now();
        program.signal(SIGTERM);
        EXPECT_TRUE(endedCleanly(program.waitForEnd(5s), program.output()));
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 2s);
        // The settings file is as it was: a dialog ended by the signal saved nothing.
        if (c.settings.empty()) {
            EXPECT_EQ(ScratchFolder::read(program.file("Corvell.ini")),
                      "[GENERAL]\nAlwaysOnTop:=0\n");
        }
    }
}

// Another client destroys the program's window (xdotool windowclose): the program, left without a
// window, ends cleanly.
TEST_F(ProgramTest, AWindowDestroyedByAnotherClientEndsTheProgram) {
    ScratchFolder folder;
    Program program(folder);
    program.writeSettings("[GENERAL]\nAlwaysOnTop:=0\n");
    ASSERT_TRUE(program.start());
    const Window window = waitForWindow();
    ASSERT_NE(window, None) << program.output();
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(run({"xdotool", "windowclose", std::to_string(window)}, m_scratch.file("close.log")),
              0);
    EXPECT_TRUE(endedCleanly(program.waitForEnd(5s), program.output()));
}

TEST_F(ProgramTest, TheLayerReleasesWhatItPressed) {
    const auto held = [&] {
        Window rootReturn = None, child = None;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(m_client->display(), m_client->root(), &rootReturn, &child, &x, &y, &wx, &wy,
                      &mask);
        return mask & (Button1Mask | Button2Mask | Button3Mask);
    };
    m_desktop->setCursorPos({5, 5});
    m_desktop->sendMouseButton(MouseButton::Left, true);
    m_desktop->sendMouseButton(MouseButton::Right, true);
    ASSERT_NE(held(), 0u);
    m_desktop->releaseHeldInput();
    EXPECT_EQ(held(), 0u);

    // A layer that goes releases what it still holds.
    std::string error;
    auto other = openX11Desktop(nullptr, error);
    ASSERT_TRUE(other) << error;
    other->sendMouseButton(MouseButton::Middle, true);
    ASSERT_NE(held(), 0u);
    other.reset();
    EXPECT_EQ(held(), 0u);
}

// On a server of its own that the test can freeze: while the program's event loop waits for the
// server, a first signal cannot end it cleanly; a second one ends it at once.
TEST(ProgramOwnServer, ASecondSignalEndsItAtOnce) {
    TestDesktop server("1024x768x24");
    ASSERT_TRUE(server.running()) << server.error();
    const std::string display = server.display();
    ScratchFolder folder;
    Program program(folder);
    program.writeSettings("[GENERAL]\nAlwaysOnTop:=0\n");
    ASSERT_TRUE(program.start(display));
    {
        TestClient client(display.c_str());
        ASSERT_TRUE(client.ok());
        // The window shows once the program has come up.
        ASSERT_TRUE(waitUntil(
            [&] {
                Window rootReturn = None, parent = None;
                Window* children = nullptr;
                unsigned count = 0;
                XQueryTree(client.display(), client.root(), &rootReturn, &parent, &children,
                           &count);
                bool shown = false;
                for (unsigned i = 0; i < count; ++i) {
                    char* name = nullptr;
                    XWindowAttributes a{};
                    XGetWindowAttributes(client.display(), children[i], &a);
                    if (a.map_state == IsViewable &&
                        XFetchName(client.display(), children[i], &name) && name)
                        shown = shown || std::string(name).rfind("Spinwright", 0) == 0;
                    if (name)
                        XFree(name);
                }
                if (children)
                    XFree(children);
                return shown;
            },
            30s))
            << program.output();
    }
    std::this_thread::sleep_for(1s);
    // The server stops answering; the program's next look at the desktop waits for it.
    ::kill(server.serverPid(), SIGSTOP);
    std::this_thread::sleep_for(1500ms);
    program.signal(SIGTERM);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(program.running()) << "the first signal should ask, not kill";
    const auto sent = std::chrono::steady_clock::now();
    program.signal(SIGTERM);
    const auto status = program.waitForEnd(5s);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 500ms);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    ::kill(server.serverPid(), SIGCONT);
}

} // namespace
} // namespace spw::test

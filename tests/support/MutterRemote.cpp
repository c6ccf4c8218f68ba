// spw-mutter-remote: what a user at a headless GNOME session's screen would see and do, for the
// tests. It opens a session of the compositor's own remote-desktop and screen-cast interfaces
// (org.gnome.Mutter.RemoteDesktop, org.gnome.Mutter.ScreenCast: no portal, no dialog) on the
// session bus and runs its arguments as commands, in order:
//
//   shot FILE        saves the monitor's newest frame as a BMP file
//   find RRGGBB      prints the bounding box of the newest frame's pixels of exactly that colour
//                    as "left top right bottom count" (right and bottom inclusive), "none" when
//                    there is none
//   move X Y         puts the pointer at (X, Y)
//   click X Y        moves there and clicks the left button
//   drag X Y X2 Y2   presses the left button at (X, Y), moves to (X2, Y2) in steps, releases it
//                    (a window dragged by its title bar)
//   key KEYSYM       presses and releases the key (an X keysym, e.g. 0xff0d for Return)
//   wait MS          waits
//   track MS         for MS milliseconds prints every place the pointer is seen at, "x y" a line
//                    (the stream's cursor metadata: wherever anyone moved it)
//
// Exit status 0 when every command ran, 1 otherwise (with the reason on stderr).

#include "platform/BmpFile.h"
#include "platform/portal/FrameStream.h"

#include <systemd/sd-bus.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr const char* Mutter = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* MutterCast = "org.gnome.Mutter.ScreenCast";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "spw-mutter-remote: %s\n", what.c_str());
    std::exit(1);
}

void check(int result, sd_bus_error& error, const char* what) {
    if (result < 0)
        fail(std::string(what) + ": " + (error.message ? error.message : std::strerror(-result)));
}

// A socket to the session's PipeWire daemon, which the compositor's own screen casts use.
int pipeWireSocket() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr)
        fail("XDG_RUNTIME_DIR is not set");
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s/pipewire-0", runtime);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) < 0)
        fail("cannot reach PipeWire");
    return fd;
}

std::uint32_t g_node = 0;

int onStreamAdded(sd_bus_message* m, void*, sd_bus_error*) {
    sd_bus_message_read(m, "u", &g_node);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        fail("no session bus");
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;

    check(sd_bus_call_method(bus, Mutter, "/org/gnome/Mutter/RemoteDesktop", Mutter,
                             "CreateSession", &error, &reply, ""),
          error, "CreateSession");
    const char* path = nullptr;
    sd_bus_message_read(reply, "o", &path);
    const std::string session = path;
    sd_bus_message_unref(reply);
    char* id = nullptr;
    check(sd_bus_get_property_string(bus, Mutter, session.c_str(),
                                     "org.gnome.Mutter.RemoteDesktop.Session", "SessionId", &error,
                                     &id),
          error, "SessionId");

    check(sd_bus_call_method(bus, MutterCast, "/org/gnome/Mutter/ScreenCast", MutterCast,
                             "CreateSession", &error, &reply, "a{sv}", 1,
                             "remote-desktop-session-id", "s", id),
          error, "ScreenCast.CreateSession");
    std::free(id);
    sd_bus_message_read(reply, "o", &path);
    const std::string cast = path;
    sd_bus_message_unref(reply);
    check(sd_bus_call_method(bus, MutterCast, cast.c_str(), "org.gnome.Mutter.ScreenCast.Session",
                             "RecordMonitor", &error, &reply, "sa{sv}", "", 1, "cursor-mode", "u",
                             2u),
          error, "RecordMonitor");
    sd_bus_message_read(reply, "o", &path);
    const std::string stream = path;
    sd_bus_message_unref(reply);
    sd_bus_match_signal(bus, nullptr, nullptr, stream.c_str(), "org.gnome.Mutter.ScreenCast.Stream",
                        "PipeWireStreamAdded", onStreamAdded, nullptr);
    check(sd_bus_call_method(bus, Mutter, session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                             "Start", &error, nullptr, ""),
          error, "Start");
    for (int i = 0; i < 100 && g_node == 0; ++i) {
        while (sd_bus_process(bus, nullptr) > 0) {
        }
        sd_bus_wait(bus, 100000);
    }
    if (g_node == 0)
        fail("the compositor started no stream");
    std::string streamError;
    std::unique_ptr<spw::FrameStream> frames =
        spw::FrameStream::open(pipeWireSocket(), g_node, 30, streamError);
    if (!frames)
        fail(streamError);

    const auto input = [&](const char* member, const char* signature, auto... values) {
        check(sd_bus_call_method(bus, Mutter, session.c_str(),
                                 "org.gnome.Mutter.RemoteDesktop.Session", member, &error, nullptr,
                                 signature, values...),
              error, member);
    };
    // The compositor drops the first key event of a session.
    input("NotifyKeyboardKeysym", "ub", 0xffe1u, 1);
    input("NotifyKeyboardKeysym", "ub", 0xffe1u, 0);

    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        const auto next = [&]() -> const char* {
            if (i + 1 >= argc)
                fail(command + " needs a value");
            return argv[++i];
        };
        if (command == "shot") {
            const std::string file = next();
            spw::Image image;
            for (int tries = 0; tries < 100 && frames->frameSize().width == 0; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const spw::Size size = frames->frameSize();
            if (!frames->copyNewest({0, 0, size.width - 1, size.height - 1}, image) ||
                !spw::writeBmpFile(image, file))
                fail("no frame to save");
        } else if (command == "find") {
            const auto wanted = static_cast<spw::Pixel>(std::strtoul(next(), nullptr, 16));
            spw::Image image;
            // A fresh frame, not one from before the previous command's effect.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const spw::Size size = frames->frameSize();
            if (size.width == 0 ||
                !frames->copyNewest({0, 0, size.width - 1, size.height - 1}, image))
                fail("no frame to search");
            int left = size.width, top = size.height, right = -1, bottom = -1;
            long count = 0;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    if (image.pixel(x, y) == wanted) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        ++count;
                    }
            if (count == 0)
                std::puts("none");
            else
                std::printf("%d %d %d %d %ld\n", left, top, right, bottom, count);
            std::fflush(stdout);
        } else if (command == "move" || command == "click") {
            const double x = std::atof(next());
            const double y = std::atof(next());
            input("NotifyPointerMotionAbsolute", "sdd", stream.c_str(), x, y);
            if (command == "click") {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                input("NotifyPointerButton", "ib", 0x110, 1);
                input("NotifyPointerButton", "ib", 0x110, 0);
            }
        } else if (command == "drag") {
            const double x = std::atof(next());
            const double y = std::atof(next());
            const double x2 = std::atof(next());
            const double y2 = std::atof(next());
            input("NotifyPointerMotionAbsolute", "sdd", stream.c_str(), x, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            input("NotifyPointerButton", "ib", 0x110, 1);
            for (int step = 1; step <= 20; ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                input("NotifyPointerMotionAbsolute", "sdd", stream.c_str(),
                      x + (x2 - x) * step / 20, y + (y2 - y) * step / 20);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            input("NotifyPointerButton", "ib", 0x110, 0);
        } else if (command == "key") {
            const auto keysym = static_cast<std::uint32_t>(std::strtoul(next(), nullptr, 0));
            input("NotifyKeyboardKeysym", "ub", keysym, 1);
            input("NotifyKeyboardKeysym", "ub", keysym, 0);
        } else if (command == "track") {
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(next()));
            std::optional<spw::Point> last;
            while (std::chrono::steady_clock::now() < until) {
                const std::optional<spw::Point> seen = frames->pointer();
                if (seen && (!last || !(*seen == *last))) {
                    std::printf("%d %d\n", seen->x, seen->y);
                    std::fflush(stdout);
                    last = seen;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } else if (command == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(next())));
        } else {
            fail("unknown command " + command);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    sd_bus_call_method(bus, Mutter, session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                       "Stop", nullptr, nullptr, "");
    frames.reset();
    sd_bus_flush_close_unref(bus);
    return 0;
}

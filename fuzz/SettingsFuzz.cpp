// libFuzzer target for the settings file parser: any bytes, read as the settings file, must load
// without a crash; the text must come back byte for byte; every value a load gives must be savable
// (a hand edit never blocks the next save), read back as written, and load again to the same
// settings.
#include "settings/Config.h"
#include "settings/Settings.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    spw::ProfileReading file;
    file.state = spw::ProfileReading::State::Read;
    file.profile = spw::ProfileText(text);
    if (file.profile.text() != text)
        std::abort(); // parsing must lose nothing
    const spw::Settings loaded = spw::readSettings(file);

    spw::ProfileReading saved = file;
    for (const spw::ProfileEntry& entry : spw::settingsEntries(loaded)) {
        if (!saved.profile.setValue(entry.section, entry.key, entry.value))
            std::abort(); // a loaded value must always be savable
        if (saved.profile.value(entry.section, entry.key) != entry.value)
            std::abort(); // and read back as written
    }
    saved.profile = spw::ProfileText(saved.profile.text());
    if (!(spw::readSettings(saved) == loaded))
        std::abort(); // load, save, load: the same settings
    return 0;
}

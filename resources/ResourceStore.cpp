#include "resources/ResourceStore.h"

#include "platform/BmpFile.h"
#include "resources/EmbeddedResources.h"

#include <cstdio>
#include <map>
#include <optional>

namespace spw::ResourceStore {

namespace {
struct Store {
    std::map<int, Image> registered;
    // Decoded compiled-in bitmaps; nullopt for an id whose data would not decode.
    std::map<int, std::optional<Image>> decoded;
};

Store& store() {
    static Store instance;
    return instance;
}
} // namespace

const Image* bitmap(int id) {
    Store& s = store();
    if (auto it = s.registered.find(id); it != s.registered.end())
        return &it->second;
    if (auto it = s.decoded.find(id); it != s.decoded.end())
        return it->second ? &*it->second : nullptr;
    for (const EmbeddedResource& r : embeddedResources()) {
        if (r.id != id || r.bytes == nullptr)
            continue;
        std::string error;
        Image image = decodeBmp({r.bytes, r.size}, error);
        if (image.empty()) {
            std::fprintf(stderr, "spinwright: bitmap resource %d is broken: %s\n", id,
                         error.c_str());
            s.decoded[id] = std::nullopt;
            return nullptr;
        }
        return &*(s.decoded[id] = std::move(image));
    }
    return nullptr;
}

void registerBitmap(int id, Image image) {
    store().registered[id] = std::move(image);
}

void clearRegistered() {
    store().registered.clear();
}

} // namespace spw::ResourceStore

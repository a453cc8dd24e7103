/*
 * Keeps the registered extensions in one process-wide list, in order of registration, and finds
 * them by a linear search on the key.
 */
#include "engine/assets/ObjectExtension.h"

#include <cassert>

namespace engine {
namespace {

std::vector<ObjectExtension>& extensions() {
    // Built on first use, so static initialisers can register in whatever order they run.
    static std::vector<ObjectExtension> all;
    return all;
}

}  // namespace

bool ObjectExtension::Register(ObjectExtension extension) {
    assert(!Find(extension.key) && "object extension registered twice");
    assert(extension.read && extension.write);
    // Growing the vector may move its elements, so a pointer from an earlier Find must not be kept
    // across a Register.
    extensions().push_back(std::move(extension));
    return true;
}

const ObjectExtension* ObjectExtension::Find(const std::string& key) {
    for (auto& e : extensions())
        if (e.key == key) return &e;
    return nullptr;
}

const std::vector<ObjectExtension>& ObjectExtension::All() {
    return extensions();
}

}  // namespace engine

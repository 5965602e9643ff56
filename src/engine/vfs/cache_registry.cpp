#include "engine/vfs/cache_registry.h"

namespace {

struct Entry {
    std::string name;
    CacheRegistry::Clear clear;
};

std::vector<Entry>& entries() {
    // Never destroyed: caches may be cleared from other statics' destructors
    // at exit, in whatever order those run.
    static auto* list = new std::vector<Entry>();
    return *list;
}

}  // namespace

bool CacheRegistry::add(std::string_view name, Clear clear) {
    if (clear) entries().push_back({std::string(name), clear});
    return true;
}

void CacheRegistry::clear_all() {
    // Index loop: a clear may make and register another cache.
    for (size_t i = 0; i < entries().size(); ++i) entries()[i].clear();
}

std::vector<std::string> CacheRegistry::names() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.name);
    return out;
}

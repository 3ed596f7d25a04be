#include "JetTranslator.h"

#include <mutex>
#include <unordered_map>

namespace db {

namespace {
std::mutex gCacheMutex;
std::unordered_map<std::u16string, std::string>& cache() {
    static std::unordered_map<std::u16string, std::string> c;
    return c;
}
} // namespace

std::string JetTranslator::translateUncached(const QString& jetSql) { return jetSql.toStdString(); }

const std::string& JetTranslator::translate(const QString& jetSql) {
    std::lock_guard lock(gCacheMutex);
    auto& c = cache();
    std::u16string key(reinterpret_cast<const char16_t*>(jetSql.utf16()), static_cast<size_t>(jetSql.size()));
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    return c.emplace(std::move(key), translateUncached(jetSql)).first->second;
}

size_t JetTranslator::cacheSize() {
    std::lock_guard lock(gCacheMutex);
    return cache().size();
}

void registerJetFunctions(sqlite3*) {}

} // namespace db

/*
 * Holds the parts of a load failure and composes its message from them, again each time ReferredBy
 * adds a file to the chain that led there.
 */
#include "engine/assets/LoadError.h"

namespace engine {
namespace {

// Empty parts are left out. With one referrer the result reads: b.json: object "X", field "f":
// problem (reached from a.json -> b.json).
std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& problem,
                    const std::vector<std::string>& referrers) {
    std::string m = file;
    if (!objectPath.empty()) m += ": object \"" + objectPath + "\"";
    if (!field.empty()) m += (objectPath.empty() ? ": field \"" : ", field \"") + field + "\"";
    m += ": " + problem;
    if (referrers.empty()) return m;
    m += " (reached from ";
    for (auto& r : referrers)
        m += r + " -> ";
    return m + file + ")";
}

}  // namespace

LoadError::LoadError(std::string file, std::string objectPath, std::string field,
                     std::string problem)
    : std::runtime_error(problem),
      _file(std::move(file)),
      _objectPath(std::move(objectPath)),
      _field(std::move(field)),
      _problem(std::move(problem)),
      _message(Compose(_file, _objectPath, _field, _problem, {})) {}

// Expects the nearest referrer first, since each goes in front: adding b, then a, gives a -> b ->
// file. The failing file itself is skipped while the chain is empty.
void LoadError::ReferredBy(const std::string& file) {
    if (_referrers.empty() && file == _file) return;
    _referrers.insert(_referrers.begin(), file);
    _message = Compose(_file, _objectPath, _field, _problem, _referrers);
}

}  // namespace engine

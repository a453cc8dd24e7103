/*
 * Writes and follows slash-separated paths such as "Body/Wheel[1]", where the index counts earlier
 * siblings of the same name. Namer turns an object into a path and Resolver turns a path back into
 * an object, so Segment and ParseSegment must stay inverse. Both number the children of a parent
 * on first use and keep the result, with the tops filed under a null parent, so the tree must not
 * be renamed or rearranged while one is in use.
 */
#include "engine/assets/ObjectPath.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Splits "Name[3]" into "Name" and 3; a plain name has index 0.
std::pair<std::string, size_t> ParseSegment(const std::string& segment) {
    if (!segment.empty() && segment.back() == ']') {
        size_t open = segment.rfind('[');
        std::string digits =
            open == std::string::npos ? "" : segment.substr(open + 1, segment.size() - open - 2);
        // Nine digits at most keep stoul from overflowing. Anything else in the brackets, or
        // nothing, leaves the whole segment as a name.
        if (!digits.empty() && digits.size() < 10 &&
            std::all_of(digits.begin(), digits.end(),
                        [](unsigned char c) { return std::isdigit(c); }))
            return {segment.substr(0, open), std::stoul(digits)};
    }
    return {segment, 0};
}

}  // namespace

std::string ObjectPath::Segment(const std::string& name, int sameNamedBefore) {
    // The index is also written when the name alone would read as something else.
    bool plain = sameNamedBefore == 0 && !name.empty() && name != "." && name.back() != ']';
    // A first object named "Door[2]" is written "Door[2][0]", which parses back to that name and
    // 0.
    return plain ? name : name + "[" + std::to_string(sameNamedBefore) + "]";
}

ObjectPath::Namer::Namer(std::vector<const GameObject*> tops, bool asTemplate)
    : _tops(std::move(tops)), _isTop(_tops.begin(), _tops.end()), _asTemplate(asTemplate) {}

std::string ObjectPath::Namer::SegmentOf(const GameObject& go) {
    const GameObject* parent = _isTop.count(&go) ? nullptr : go.parent();
    if (_numbered.insert(parent).second) {
        std::unordered_map<std::string, int> seen;
        if (parent)
            for (auto& c : parent->children())
                _sameNamedBefore[c.get()] = seen[c->name]++;
        else
            for (const GameObject* top : _tops)
                _sameNamedBefore[top] = seen[top->name]++;
    }
    return Segment(go.name, _sameNamedBefore.at(&go));
}

// Climbs from target to the nearest top, then writes the names in reverse. An object under no top
// gives an empty path; in a template the top itself is "." and is left out of longer paths.
std::string ObjectPath::Namer::Of(const GameObject& target) {
    std::vector<const GameObject*> chain;
    const GameObject* top = &target;
    for (; top && !_isTop.count(top); top = top->parent())
        chain.push_back(top);
    if (!top) return "";
    std::string path;
    if (_asTemplate) {
        if (chain.empty()) return ".";
    } else {
        path = SegmentOf(*top);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += "/";
        path += SegmentOf(**it);
    }
    return path;
}

const std::vector<GameObject*>* ObjectPath::Resolver::Named(const GameObject* parent,
                                                            const std::string& name) {
    auto [it, isNew] = _index.try_emplace(parent);
    if (isNew) {
        if (parent)
            for (auto& c : parent->children())
                it->second[c->name].push_back(c.get());
        else
            for (GameObject* top : _tops)
                it->second[top->name].push_back(top);
    }
    auto named = it->second.find(name);
    return named == it->second.end() ? nullptr : &named->second;
}

GameObject* ObjectPath::Resolver::Resolve(const std::string& path) {
    if (_asTemplate && path == ".") return _tops.empty() ? nullptr : _tops.front();
    if (path.empty() || _tops.empty()) return nullptr;
    GameObject* at = _asTemplate ? _tops.front() : nullptr;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        auto [name, index] =
            ParseSegment(path.substr(start, end == std::string::npos ? end : end - start));
        // For "A/B[1]" outside a template, the null parent gives the first top named A, then A
        // gives its second child named B.
        const std::vector<GameObject*>* named = Named(at, name);
        if (!named || index >= named->size()) return nullptr;
        at = (*named)[index];
        if (end == std::string::npos) return at;
        start = end + 1;
    }
}

}  // namespace engine

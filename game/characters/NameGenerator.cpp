/*
 * Draws different names from a text list and varies their letter case. Instance loads and splits
 * the list once, GetRandomEnemyNames picks entries from it, and FormatEnemyName cases each pick
 * before its spaces are removed. Entries are compared as they stand in the list, before casing.
 */
#include "game/characters/NameGenerator.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"

namespace game {
namespace {

// ASCII only: the bytes of other letters are kept as they are.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

NameGenerator& NameGenerator::Instance() {
    // A local static whose initialiser throws counts as not initialised, which is why the next use
    // runs the loading again.
    static NameGenerator* instance = [] {
        auto list = engine::Resources::LoadText("Util/EnemyNames");
        if (!list) throw std::runtime_error("the rivals' name list Util/EnemyNames.txt is missing");
        return new NameGenerator(Split(list->text));  // kept for the run
    }();
    return *instance;
}

std::vector<std::string> NameGenerator::Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        out.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // The piece after the last line feed is kept even when empty: "a\nb\n" gives "a", "b" and
        // "".
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

std::vector<std::string> NameGenerator::GetRandomEnemyNames(int count) const {
    std::vector<std::string> out;
    if (count < 1) return out;
    // Repeated entries count once: a list of Ann, Ann and Bob can serve two names, not three.
    std::set<std::string> distinct(names.begin(), names.end());
    if (size_t(count) > distinct.size())
        throw std::invalid_argument("asked for " + std::to_string(count) +
                                    " different rival names from a list of " +
                                    std::to_string(distinct.size()));
    std::set<std::string> picked;
    // The pointers refer to elements of names, which this method does not change, so they stay
    // valid until the formatting below.
    std::vector<const std::string*> order;
    while (order.size() < size_t(count)) {
        const std::string& n = names[size_t(engine::Random::Range(0, int(names.size())))];
        if (picked.insert(n).second) order.push_back(&n);
    }
    for (const std::string* n : order) {
        std::string f = FormatEnemyName(*n);
        // Spaces go after the casing, so they still count in the alternation: "al bo" becomes "Al
        // bO" and then "AlbO".
        std::erase(f, ' ');
        out.push_back(std::move(f));
    }
    return out;
}

std::string NameGenerator::FormatEnemyName(const std::string& name) {
    // r runs from 0 to 9; the values 2 to 5 match no branch and leave the name as it is.
    int r = engine::Random::Range(0, 10);
    std::string out = name;
    if (r == 0) {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = i % 2 == 0 ? Upper(out[i]) : Lower(out[i]);
    } else if (r == 1) {
        std::transform(out.begin(), out.end(), out.begin(), Upper);
    } else if (r >= 6) {
        std::transform(out.begin(), out.end(), out.begin(), Lower);
    }
    return out;
}

}  // namespace game

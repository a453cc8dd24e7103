#pragma once

#include <string>
#include <vector>

namespace game {

// Rival names drawn from the list shipped with the game (the text resource
// "Util/EnemyNames", one entry a line, empty lines included).
class NameGenerator {
  public:
    // The one generator, made on first use from the list; throws std::runtime_error when the
    // list is missing (and tries again on the next use).
    static NameGenerator& Instance();

    explicit NameGenerator(std::vector<std::string> names) : names(std::move(names)) {}
    // A list's entries, split at every line feed.
    static std::vector<std::string> Split(const std::string& text);

    std::vector<std::string> names;

    // count different entries, each drawn uniformly and drawn again when its text was
    // already picked, each cased at random (one in ten alternating, one in ten upper, four
    // unchanged, four lower) and with its spaces removed, in the order picked. Throws
    // std::invalid_argument when the list has fewer than count different texts, where the
    // drawing would never end; a count below 1 gives none.
    std::vector<std::string> GetRandomEnemyNames(int count) const;

  private:
    static std::string FormatEnemyName(const std::string& name);
};

}  // namespace game

/*
 * Formats the trials and the reached prices as two markdown tables in one string. Each row is
 * built in a shared line buffer and appended, and a blank line keeps the tables apart.
 */
#include "app/Economy.h"

#include <cstdio>

namespace app {

std::string Economy::Table(const std::vector<std::vector<Trial>>& trials,
                           const std::vector<Reached>& reached) {
    std::string out =
        "| template | won | coins per level played | coins per level won |\n"
        "|---:|---:|---:|---:|\n";
    char line[160];
    for (size_t t = 0; t < trials.size(); ++t) {
        long long all = 0, ofWins = 0;
        int wins = 0;
        for (const Trial& trial : trials[t]) {
            all += trial.coins;
            if (trial.won) {
                ofWins += trial.coins;
                ++wins;
            }
        }
        // An empty template divides by 1 and shows 0 of 0. A win with 30 coins and a loss with 10
        // give 20 per level played and 30 per level won.
        const double n = trials[t].empty() ? 1.0 : static_cast<double>(trials[t].size());
        std::snprintf(line, sizeof line, "| %zu | %d of %zu | %.0f | %.0f |\n", t + 1, wins,
                      trials[t].size(), static_cast<double>(all) / n,
                      wins ? static_cast<double>(ofWins) / wins : 0.0);
        out += line;
    }
    out += "\n| price | coins | levels played | levels won |\n|---|---:|---:|---:|\n";
    for (const Reached& r : reached) {
        // Zero levels played marks a price the run did not reach.
        if (r.levelsPlayed)
            std::snprintf(line, sizeof line, "| %s | %d | %d | %d |\n", r.price.what.c_str(),
                          r.price.coins, r.levelsPlayed, r.levelsWon);
        else
            std::snprintf(line, sizeof line, "| %s | %d | not reached | |\n", r.price.what.c_str(),
                          r.price.coins);
        out += line;
    }
    return out;
}

}  // namespace app

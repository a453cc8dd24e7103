#pragma once

#include <string>
#include <vector>

namespace app {

// What a player's coins come to: the level templates' outcomes as a human-like player met
// them, replayed as one player's run from level 1 (a lost level is played again, a won one
// leads to the next), against the shop's prices.
class Economy {
  public:
    struct Trial {
        bool won = false;
        int coins = 0;  // the balance's rise over the level, end screen included
    };
    struct Price {
        std::string what;  // "Basic", "every item", ...
        int coins = 0;
    };
    struct Reached {
        Price price;
        int levelsPlayed = 0;  // 0: not within the run's bound
        int levelsWon = 0;
    };

    // trials[t - 1]: the outcomes met on template t, taken in turn by the run.
    // templateFor: the template a player's level number plays.
    template <typename TemplateFor>
    static std::vector<Reached> Run(const std::vector<std::vector<Trial>>& trials,
                                    const std::vector<Price>& prices, int maxLevels,
                                    TemplateFor templateFor);

    // The markdown tables: per template, and the levels to each price.
    static std::string Table(const std::vector<std::vector<Trial>>& trials,
                             const std::vector<Reached>& reached);
};

template <typename TemplateFor>
std::vector<Economy::Reached> Economy::Run(const std::vector<std::vector<Trial>>& trials,
                                           const std::vector<Price>& prices, int maxLevels,
                                           TemplateFor templateFor) {
    std::vector<Reached> reached;
    for (const Price& p : prices)
        reached.push_back({p, 0, 0});
    std::vector<size_t> next(trials.size(), 0);
    long long balance = 0;
    int level = 1, won = 0;
    for (int played = 1; played <= maxLevels; ++played) {
        const int t = templateFor(level);
        if (t < 1 || t > static_cast<int>(trials.size())) break;
        const auto& met = trials[static_cast<size_t>(t - 1)];
        if (met.empty()) break;
        const Trial& trial = met[next[static_cast<size_t>(t - 1)]++ % met.size()];
        balance += trial.coins;
        if (trial.won) {
            ++won;
            ++level;
        }
        bool all = true;
        for (Reached& r : reached) {
            if (r.levelsPlayed == 0 && balance >= r.price.coins) {
                r.levelsPlayed = played;
                r.levelsWon = won;
            }
            all = all && r.levelsPlayed != 0;
        }
        if (all) break;
    }
    return reached;
}

}  // namespace app

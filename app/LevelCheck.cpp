/*
 * Plays every level template without a window and checks the game's balance, returning 0 only if
 * all checks hold. Each play is a separate game with a fresh in-memory store and its own seeding,
 * so one play's progress does not reach the next. The first pass has the bot play each template
 * and then hold the screen throughout; the second has the human-like player try each template
 * under several seeds. Those human outcomes give the win rates held against the level curve, and
 * are then replayed as one player's run against the shop's prices. Most failed checks are reported
 * and the pass goes on, so one run lists them together.
 */
#include "app/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "app/Bot.h"
#include "app/Economy.h"
#include "app/HeadlessGame.h"
#include "app/LevelCurve.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/MemoryStore.h"
#include "game/core/LevelManager.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/data/ResourceLoader.h"
#include "game/shop/ShopManager.h"

namespace app {
namespace {

// A level cut off here has no result, which fails the check both for the bot and for the held
// screen.
constexpr double kSecondsPerLevel = 300.0;
// The human-like player's levels last under a minute; one it never ends counts as lost.
constexpr double kSecondsPerHumanLevel = 120.0;

// An empty error means the scene loaded; otherwise the other fields keep their defaults and mean
// nothing.
struct Outcome {
    std::optional<Bot::LevelResult> result;  // none: the level did not end in time
    int coinsEarned = 0;                     // the balance's rise, end screen included
    int levelCount = 0;
    int numSkipLevels = 0;
    std::vector<Economy::Price> prices;  // what the shop sells for coins, cheapest first
    std::string error;                   // the scene could not be loaded
};

// Gives one price per quality name, that of the first locked shop item met with it, and then the
// sum of all such items. Two Basic items at 100 and one Rare at 300 give Basic 100, Rare 300 and
// every item 500.
std::vector<Economy::Price> ShopPrices(game::ShopManager& shop) {
    std::vector<Economy::Price> prices;
    int all = 0;
    for (auto type : {game::ItemType::Hat, game::ItemType::Skin})
        for (const auto& record : shop.GetAvailableItemsFor(type))
            if (!record.itemUnlocked && record.itemSource == game::ItemSource::Shop) {
                // Added before the duplicate test, so items that share a quality still count
                // towards the sum.
                all += record.itemPrice;
                const std::string what = shop.QualityName(record.itemQuality);
                if (std::none_of(prices.begin(), prices.end(),
                                 [&](const Economy::Price& p) { return p.what == what; }))
                    prices.push_back({what, record.itemPrice});
            }
    std::sort(prices.begin(), prices.end(),
              [](const Economy::Price& a, const Economy::Price& b) { return a.coins < b.coins; });
    // Goes in after the sort to stay last, which leaves the cheapest quality at the front, where
    // the economy check expects the first item.
    prices.push_back({"every item", all});
    return prices;
}

// One level from a fresh store whose stored level is `level`, until it has been left.
Outcome PlayOnce(int level, Bot::Mode mode, uint64_t seed) {
    Outcome out;
    // Reseeded for each play, so a level's outcome does not depend on which plays came before it.
    engine::Random::Seed(seed);
    auto store = std::make_shared<engine::MemoryStore>();
    store->SetInt("level", level);
    // The old preferences instance is dropped before the new store is set, so nothing it holds
    // carries over into this play.
    game::PlayerPreferences::DropInstance();
    game::PlayerPreferences::UseStore(store);
    engine::Analytics::SetSink(nullptr);
    {
        // Declared before the scene so that it is destroyed after it.
        Bot bot(mode, LocateUiObject, seed);
        engine::Scene scene;
        try {
            engine::SceneLoader::Load(scene, "Scenes/Game");
        } catch (const std::exception& e) {
            out.error = e.what();
        }
        if (out.error.empty()) {
            engine::HeadlessHost host(scene);
            bot.onLevelEnd = [&](const Bot::LevelResult& r) {
                out.result = r;
                host.RequestStop();
            };
            host.beforeFrame = [&](long long, double time) { bot.BeforeFrame(scene, time); };
            host.RunSeconds(mode == Bot::Mode::Human ? kSecondsPerHumanLevel : kSecondsPerLevel);
            // The store began with nothing but the level set, so the whole balance counts as
            // earned. It is read even when the level ran out of time, and must be read before the
            // instance is dropped below.
            out.coinsEarned = game::PlayerPreferences::Instance().coins();
            if (game::LevelManager* lm = game::RootManager::levelManager.get()) {
                out.levelCount = lm->levelCount();
                out.numSkipLevels = lm->skipLevelCount();
            }
            if (game::ShopManager* shop = game::RootManager::shopManager.get())
                out.prices = ShopPrices(*shop);
        }
    }
    // Done once the scene is destroyed, so that the next play starts without this one's managers.
    game::RootManager::Clear();
    game::PlayerPreferences::DropInstance();
    return out;
}

std::string Summary(const std::optional<Bot::LevelResult>& r) {
    if (!r) return "did not end";
    return std::string(r->won ? "won" : "lost") + " (saved " + std::to_string(r->saved) +
           ", deaths " + std::to_string(r->deaths) + ", coins " + std::to_string(r->coins) + ")";
}

}  // namespace

int CheckLevels(const Options& options) {
    if (!options.resources.empty() && !engine::Resources::SetRoot(options.resources)) {
        std::fprintf(stderr, "railleap: --resources %s is not a folder\n",
                     engine::Printable(options.resources).c_str());
        return 2;
    }
    const uint64_t seed = options.seed.value_or(1);
    int status = 0;
    // One is enough to enter the loop; the first play then reports the real number of templates,
    // and the loop's bound grows to it.
    int count = 1, skip = 0;
    std::vector<Economy::Price> prices;
    for (int level = 1; level <= count; ++level) {
        const std::string name = game::ResourceLoader::LevelPath(level);
        Outcome bot = PlayOnce(level, Bot::Mode::Play, seed);
        if (!bot.error.empty()) {
            std::fprintf(stderr, "railleap: cannot load the game scene: %s\n",
                         engine::Printable(bot.error).c_str());
            // Gives up here, since without a scene there is no template count or price to go on
            // with.
            return 1;
        }
        count = bot.levelCount;
        skip = bot.numSkipLevels;
        prices = bot.prices;
        Outcome held = PlayOnce(level, Bot::Mode::HoldThroughout, seed);
        std::printf("%s: bot %s; held %s\n", name.c_str(), Summary(bot.result).c_str(),
                    Summary(held.result).c_str());
        if (!bot.result || !bot.result->won) {
            std::fprintf(stderr, "railleap: %s: the bot does not win it\n", name.c_str());
            status = 1;
        }
        // Level 1 may be won by just holding. On later levels a held run has to end in a loss: a
        // win or a run that does not end is a failure.
        if (level > 1 && (!held.result || held.result->won)) {
            std::fprintf(stderr, "railleap: %s: holding the screen throughout does not lose it\n",
                         name.c_str());
            status = 1;
        }
    }
    std::fflush(stdout);

    // The curve: the human-like player on every template, one seed after another.
    std::vector<std::vector<Economy::Trial>> trials(static_cast<size_t>(count));
    std::vector<double> rates;
    std::printf("\nhuman-like player, %d seeds:\n| template | won | win rate |\n|---:|---:|---:|\n",
                kHumanSeeds);
    for (int level = 1; level <= count; ++level) {
        int wins = 0;
        for (int s = 0; s < kHumanSeeds; ++s) {
            // Seeds run upwards from the base, so base 1 gives 1, 2, 3 and so on, the same series
            // for each template.
            Outcome o = PlayOnce(level, Bot::Mode::Human, seed + static_cast<uint64_t>(s));
            const bool won = o.result && o.result->won;
            wins += won;
            // Lost levels keep their coins here too, since the economy run adds them to the
            // balance before the level is replayed.
            trials[static_cast<size_t>(level - 1)].push_back({won, o.coinsEarned});
        }
        rates.push_back(100.0 * wins / kHumanSeeds);
        std::printf("| %d%s | %d of %d | %.0f %% |\n", level,
                    LevelCurve::IsSkull(level) ? " (skull)" : "", wins, kHumanSeeds, rates.back());
        std::fflush(stdout);
    }
    // The level number must start at the tenth character of each fault's text; stoi reads the
    // digits from there and throws if there are none.
    for (const std::string& fault : LevelCurve::Faults(rates)) {
        std::fprintf(stderr, "railleap: %s off the curve: %s\n",
                     game::ResourceLoader::LevelPath(std::stoi(fault.substr(9))).c_str(),
                     fault.c_str());
        status = 1;
    }

    // The economy: those outcomes as one player's run against the shop's prices.
    const auto reached = Economy::Run(trials, prices, kEconomyLevels, [&](int level) {
        return game::LevelManager::TemplateFor(level, count, skip);
    });
    if (options.economy) std::printf("\n%s", Economy::Table(trials, reached).c_str());
    for (const Economy::Reached& r : reached) {
        // Prices come cheapest first, so the front entry is the first item a player can buy. It
        // has to fall within its own minimum and maximum number of levels; the other prices only
        // have to be reached within the economy run.
        const bool first = &r == &reached.front();
        const int bound = first ? kFirstItemLevelsMax : kEconomyLevels;
        if (r.levelsPlayed == 0 || r.levelsPlayed > bound ||
            (first && r.levelsPlayed < kFirstItemLevelsMin)) {
            std::fprintf(stderr,
                         "railleap: the economy: %s (%d coins) is reached after %d levels, not "
                         "within %d to %d\n",
                         r.price.what.c_str(), r.price.coins, r.levelsPlayed,
                         first ? kFirstItemLevelsMin : 1, bound);
            status = 1;
        }
    }
    return status;
}

}  // namespace app

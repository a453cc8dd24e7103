/*
 * Runs wagons along the local z axis of the train's object, from trackAhead towards -trackBehind.
 * Start repairs the settings and loads the templates; every Update then has Place spawn what has
 * come within reach, move it and destroy what has passed. A wagon's place follows from its index
 * and the elapsed time alone, so KindAt can answer for a later moment without looking at any wagon
 * object.
 */
#include "game/mechanics/Train.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/FileNotFoundError.h"
#include "engine/assets/LoadError.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/PlayPhase.h"
#include "game/core/Tags.h"
#include "game/data/ResourceLoader.h"

namespace game {
namespace {

constexpr const char* kNone = "None";

bool IsWagonKind(const std::string& kind) {
    return kind == Tags::SafeWagon || kind == Tags::TrapWagon || kind == Tags::KillWagon;
}

// The template at Train::TemplateFolder + name, or an empty one with the reason in error.
engine::Asset<engine::GameObject> TryLoad(const std::string& name, std::string& error) {
    // Load errors become text here, so one bad template does not stop the train's Start.
    try {
        auto loaded = ResourceLoader::LoadPrefab(Train::TemplateFolder + name);
        // Each wagon would run a train of its own, whose wagons run trains, without end.
        if (!loaded->GetComponentInChildren<Train>(true)) return loaded;
        error = loaded.path() + " holds a Train of its own";
    } catch (const engine::FileNotFoundError& e) {
        error = engine::Log::Describe(e);
    } catch (const engine::LoadError& e) {
        error = engine::Log::Describe(e);
    }
    return {};
}

}  // namespace

void TrainCar::Describe(engine::SchemaBuilder<TrainCar>& s) {
    s.Field<&TrainCar::kind>("kind");
    s.Field<&TrainCar::coin>("coin");
    s.Field<&TrainCar::finishLine>("finishLine");
}

void Train::Describe(engine::SchemaBuilder<Train>& s) {
    s.Field<&Train::speed>("speed");
    s.Field<&Train::spacing>("spacing");
    s.Field<&Train::wagonLength>("wagonLength");
    s.Field<&Train::startOffset>("startOffset");
    s.Field<&Train::looping>("looping");
    s.Field<&Train::startWithPlay>("startWithPlay");
    s.Field<&Train::trackAhead>("trackAhead");
    s.Field<&Train::trackBehind>("trackBehind");
    s.Field<&Train::cars>("cars");
}

void Train::Start() {
    LoadManagers();
    const std::string where = gameObject().path();
    // Negated so that NaN is caught too. Place's loop ends because each centre lies further ahead
    // than the last, and KindAt divides by the spacing.
    if (!(spacing > 0.0f)) {
        engine::Log::Error(where + ": Train.spacing must be above 0; using the wagon length");
        spacing = wagonLength > 0.0f ? wagonLength : 1.0f;
    }
    // Wagons are removed only behind, so a negative speed would carry them away from the point of
    // removal.
    if (!std::isfinite(speed) || speed < 0.0f) {
        engine::Log::Error(where + ": Train.speed must be 0 or more; the train stands still");
        speed = 0.0f;
    }
    LoadTemplates(where);
    _running = false;
    Update();
}

void Train::LoadTemplates(const std::string& where) {
    // Every car gets its slot, loaded or not, so that Spawn never reads past the list; a
    // template that fails is reported once and its cars run as gaps.
    _templates.assign(cars.size(), {});
    std::vector<std::string> failed;
    // Tries each name once. With cars SafeWagon, None, SafeWagon, one load serves slots 0 and 2,
    // and slot 1 stays empty.
    auto load = [&](const std::string& name, engine::Asset<engine::GameObject>& into) {
        if (into || std::find(failed.begin(), failed.end(), name) != failed.end()) return;
        std::string error;
        into = TryLoad(name, error);
        if (into) return;
        failed.push_back(name);
        engine::Log::Error(where + ": Train: " + error +
                           (IsWagonKind(name) ? "; its wagons run as gaps" : "; left out"));
    };
    std::map<std::string, engine::Asset<engine::GameObject>> wagons;
    for (size_t i = 0; i < cars.size(); ++i) {
        TrainCar& car = cars[i];
        if (car.kind != kNone && !IsWagonKind(car.kind)) {
            engine::Log::Error(where + ": Train.cars[" + std::to_string(i) +
                               "].kind must be SafeWagon, TrapWagon, KillWagon or None, not \"" +
                               car.kind + "\"; it runs as a gap");
            car.kind = kNone;
        }
        if (car.kind != kNone) {
            load(car.kind, wagons[car.kind]);
            _templates[i] = wagons[car.kind];
        }
        if (car.coin) load("Coin", _coin);
        if (car.finishLine) load("FinishLine", _finish);
    }
}

// Leaves the train's own state alone. A template that fails to load is reported before a lack of
// wagons; an empty string means neither was found.
std::string Train::Fault() const {
    bool anyWagon = false;
    std::string error;
    for (const TrainCar& car : cars) {
        anyWagon = anyWagon || IsWagonKind(car.kind);
        for (const std::string& name :
             {IsWagonKind(car.kind) ? car.kind : std::string(), car.coin ? "Coin" : std::string(),
              car.finishLine ? "FinishLine" : std::string()})
            if (!name.empty() && !TryLoad(name, error)) return "Train: " + error;
    }
    if (!anyWagon) return "Train has no wagon in its cars (SafeWagon, TrapWagon or KillWagon)";
    return "";
}

void Train::Update() {
    if (!_running) {
        const PlayPhase* play = Through<const PlayPhase>(gameplayManager);
        // Once started, the train runs on whatever the play state becomes. Until then elapsed() is
        // 0 and the wagons stand at their starting places.
        if (!startWithPlay || (play && play->CurrentState() == GameState::InGame)) {
            _running = true;
            _startTime = gameObject().scene()->clock().time;
        }
    }
    Place();
}

double Train::elapsed() const {
    return _running ? gameObject().scene()->clock().time - _startTime : 0.0;
}

// Computed afresh from the time, so errors do not add up over frames. With startOffset 10, spacing
// 4 and speed 2, index 3 is at 10 + 12 - 10 = 12 after 5 s.
float Train::CentreOf(long long index, double t) const {
    return static_cast<float>(startOffset + static_cast<double>(index) * spacing - speed * t);
}

// With 3 cars, index 7 is cars[1] when looping and null otherwise, which ends Place's loop. KindAt
// may ask for -1, refused here before `%` could give a negative slot.
const TrainCar* Train::CarOf(long long index) const {
    if (cars.empty() || index < 0) return nullptr;
    const long long n = static_cast<long long>(cars.size());
    if (!looping && index >= n) return nullptr;
    return &cars[static_cast<size_t>(index % n)];
}

// The index must be one CarOf accepts. A gap drops its car's coin and finishLine too.
void Train::Spawn(long long index) {
    const size_t slot = static_cast<size_t>(index % static_cast<long long>(cars.size()));
    const TrainCar& car = cars[slot];
    if (!_templates[slot]) return;  // a gap
    engine::GameObject* wagon = engine::Instantiate(*_templates[slot], &transform());
    wagon->name = car.kind + "_" + std::to_string(index);
    if (car.coin && _coin) engine::Instantiate(*_coin, &wagon->transform());
    if (car.finishLine && _finish) engine::Instantiate(*_finish, &wagon->transform());
    _live.push_back({index, wagon});
}

void Train::Place() {
    if (cars.empty()) return;
    const double t = elapsed();
    // Spawning comes before the move below, which gives a new wagon its z. Gaps use up an index as
    // well, keeping their room in the train.
    while (CarOf(_nextIndex) && CentreOf(_nextIndex, t) <= trackAhead) {
        if (_live.size() >= MaxWagons) {
            // A track this crowded is a data fault; the wagons it has keep running.
            if (!_crowded)
                engine::Log::Error(gameObject().path() + ": Train has more than " +
                                   std::to_string(MaxWagons) +
                                   " wagons on its track; check spacing and trackAhead");
            _crowded = true;
            break;
        }
        Spawn(_nextIndex++);
    }
    engine::Scene* scene = gameObject().scene();
    std::erase_if(_live, [&](const Live& live) {
        engine::GameObject* wagon = live.wagon.get();
        if (!wagon) return true;
        const float z = CentreOf(live.index, t);
        if (z < -trackBehind) {
            scene->Destroy(wagon);
            return true;
        }
        wagon->transform().localPosition.z = z;
        return false;
    });
}

std::string Train::KindAt(float along, double secondsAhead, float margin) const {
    if (cars.empty() || !(spacing > 0.0f)) return "";
    const double t = elapsed() + secondsAhead;
    // CentreOf solved for the index. With startOffset 0, spacing 4, speed 2, t 3 and along 0, 6 /
    // 4 = 1.5 rounds to 2. Indices 1, 2 and 3 are centred at -2, 2 and 6; wagonLength 4 and margin
    // 0 reach 2 each way, so index 1 answers, while margin 0.5 finds nothing.
    const double k = std::round((along - startOffset + speed * t) / spacing);
    for (double d : {-1.0, 0.0, 1.0}) {
        const long long index = static_cast<long long>(k + d);
        const TrainCar* car = CarOf(index);
        if (!car || car->kind == kNone) continue;
        if (std::abs(CentreOf(index, t) - along) <= wagonLength * 0.5f - margin) return car->kind;
    }
    return "";
}

// In index order, the front of the train first; wagons already destroyed are passed over.
std::vector<engine::GameObject*> Train::wagons() const {
    std::vector<engine::GameObject*> out;
    for (const Live& live : _live)
        if (engine::GameObject* w = live.wagon.get()) out.push_back(w);
    return out;
}

RAILLEAP_COMPONENT(Train);

}  // namespace game

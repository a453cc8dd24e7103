#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// One wagon of a train's sequence: its kind ("SafeWagon", "TrapWagon" or "KillWagon", the
// template "Prefabs/Train/<kind>") and what rides on it.
struct TrainCar {
    std::string kind = "SafeWagon";
    bool coin = false;        // a coin ("Prefabs/Train/Coin") where a person lands on it
    bool finishLine = false;  // a finish line ("Prefabs/Train/FinishLine") over it

    static void Describe(engine::SchemaBuilder<TrainCar>& s);
};

// The train of a level: wagons running along the track through the landing line, in the
// order of `cars`, at `speed`. The object sits on the track where it crosses the landing
// line; the wagons are its children and run along its -z axis. Wagon k of the run (counting
// from 0) has its centre at z = startOffset + k * spacing - speed * t, t being the seconds
// since the train started (when play starts, or when the level is placed); with looping the
// sequence repeats without end, otherwise the train passes once. Wagons are made when they come
// within `trackAhead` of the line and go once they are `trackBehind` past it, with whatever rides
// on them.
class Train : public DuoBehaviour {
  public:
    static constexpr const char* TemplateFolder = "Prefabs/Train/";
    static constexpr size_t MaxWagons = 256;  // on the track at once

    float speed = 4.0f;        // units per second
    float spacing = 3.5f;      // from one wagon's centre to the next
    float wagonLength = 3.0f;  // the wagons' length along the track
    float startOffset = 6.0f;  // where wagon 0's centre starts, ahead of the line
    bool looping = true;
    // The train waits at its start until play starts, so a level's timing counts from then.
    bool startWithPlay = true;
    float trackAhead = 30.0f;
    float trackBehind = 30.0f;
    std::vector<TrainCar> cars;

    static void Describe(engine::SchemaBuilder<Train>& s);

    // The kind of the wagon whose deck covers the point `along` (on the train's axis, as a
    // local z) `secondsAhead` from now, with at least `margin` to spare at either end; "" for
    // a gap or no wagon.
    std::string KindAt(float along, double secondsAhead, float margin) const;
    // What keeps this train from running a level: "" when its cars hold a wagon and every
    // template they name loads; otherwise the first fault, naming the template.
    std::string Fault() const;
    // Seconds since the train started; 0 while it waits.
    double elapsed() const;
    bool running() const { return _running; }
    // The live wagons, first made first.
    std::vector<engine::GameObject*> wagons() const;

    void Start() override;
    void Update() override;

  private:
    struct Live {
        long long index;
        engine::Ref<engine::GameObject> wagon;
    };
    float CentreOf(long long index, double t) const;
    void Spawn(long long index);
    void Place();
    const TrainCar* CarOf(long long index) const;

    void LoadTemplates(const std::string& where);

    std::vector<engine::Asset<engine::GameObject>> _templates;  // one per car, empty for a gap
    engine::Asset<engine::GameObject> _coin, _finish;
    std::vector<Live> _live;
    long long _nextIndex = 0;
    double _startTime = 0.0;
    bool _running = false;
    bool _crowded = false;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A value already written as JSON (an object or array), put into the line unchanged.
struct TraceJson {
    std::string text;
};

using TraceValue = std::variant<int64_t, double, float, bool, std::string, TraceJson>;

struct TraceField {
    std::string_view name;
    TraceValue value;
    TraceField(std::string_view n, int v) : name(n), value(int64_t{v}) {}
    TraceField(std::string_view n, int64_t v) : name(n), value(v) {}
    TraceField(std::string_view n, double v) : name(n), value(v) {}
    TraceField(std::string_view n, float v) : name(n), value(v) {}
    TraceField(std::string_view n, bool v) : name(n), value(v) {}
    TraceField(std::string_view n, const char* v) : name(n), value(std::string(v)) {}
    TraceField(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
    TraceField(std::string_view n, TraceJson v) : name(n), value(std::move(v)) {}
};

// The game's event trace: one JSON object per event, starting with the frame number, the
// frame time in seconds and the event name, then the event's fields in the order given.
// Numbers print as the shortest text that reads back as the same value of their own type
// (a float 0.2 is `0.2`), with `.0` on whole floating-point values; non-finite ones as
// null. Nothing is built while no sink is set, so emitting costs a branch in normal play.
class EventTrace {
  public:
    // Receives each line without its line feed. An empty sink turns tracing off.
    using Sink = std::function<void(std::string_view line)>;
    static void SetSink(Sink sink);
    static bool enabled();

    // An event of the current frame, stamped with the running scene's clock.
    static void Emit(std::string_view event, std::initializer_list<TraceField> fields = {});
    // An event that belongs to another frame than the clock's: input fed between frames
    // takes effect in the frame that comes next.
    static void EmitAt(long long frame, double time, std::string_view event,
                       std::initializer_list<TraceField> fields = {});
};

}  // namespace engine

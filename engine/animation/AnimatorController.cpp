/*
 * Turns a controller's JSON text into a checked AnimatorController and keeps loaded ones in a
 * cache shared by the whole process. Load finds and reads the file and hands the text to Parse,
 * whose Parser walks the document once and throws LoadError at the first fault. Parameters and
 * states are read before transitions, because transitions name them and are stored with their
 * indices. The animator later uses those indices and the clip pointers without checks, so whatever
 * could make them invalid has to be refused here.
 */
#include "engine/animation/AnimatorController.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using C = AnimatorController;

// Reads one document. The `where` passed through its methods is the place of the element, such as
// "states[2].clip", and goes into the error message.
class Parser {
  public:
    explicit Parser(std::string file) : _file(std::move(file)) {}

    // Since this does not return, callers can use a value right after the check that guards it.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw LoadError(_file, "", where, problem);
    }

    // The result refers into the document, which has to outlive its use.
    const Json& Need(const Json& o, const char* key, const std::string& where) const {
        auto it = o.find(key);
        if (it == o.end()) Fail(where, std::string("\"") + key + "\" is missing");
        return *it;
    }
    std::string Text(const Json& o, const char* key, const std::string& where) const {
        const Json& v = Need(o, key, where);
        // The type is tested first because get_ref throws the JSON library's own error on a value
        // that is not a string.
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            Fail(where + "." + key, "must be a non-empty text, not " + JsonDocument::Describe(v));
        return v.get<std::string>();
    }
    // The fallback stands in for an absent key alone; a key that is present with null or a text is
    // an error.
    float Number(const Json& o, const char* key, float fallback, const std::string& where,
                 bool allowNegative = false) const {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_number() || (!allowNegative && it->get<double>() < 0.0))
            Fail(where + "." + key,
                 "must be a number of at least 0, not " + JsonDocument::Describe(*it));
        return it->get<float>();
    }
    bool Flag(const Json& o, const char* key, bool fallback, const std::string& where) const {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_boolean()) Fail(where + "." + key, "must be true or false");
        return it->get<bool>();
    }
    const Json& List(const Json& doc, const char* key) const {
        const Json& v = Need(doc, key, "");
        if (!v.is_array()) Fail(key, "must be a list");
        return v;
    }

    // Builds the controller in a local object that is returned after every check has passed, so a
    // faulty document leaves nothing half read behind.
    std::shared_ptr<const C> Read(const Json& doc) const {
        if (!doc.is_object()) Fail("", "a controller is a JSON object");
        auto c = std::make_shared<C>();
        c->name = _file;
        const Json& params = List(doc, "parameters");
        for (size_t i = 0; i < params.size(); ++i) {
            std::string where = "parameters[" + std::to_string(i) + "]";
            const Json& p = params[i];
            if (!p.is_object()) Fail(where, "must be an object");
            C::Parameter param;
            param.name = Text(p, "name", where);
            // Lookups by name give the first match, so a second parameter of the same name could
            // not be reached.
            if (c->FindParameter(param.name) >= 0)
                Fail(where, "a second parameter named \"" + param.name + "\"");
            std::string type = Text(p, "type", where);
            if (type == "trigger")
                param.type = C::ParameterType::Trigger;
            else if (type == "bool")
                param.type = C::ParameterType::Bool;
            else if (type == "int")
                param.type = C::ParameterType::Int;
            else
                Fail(where + ".type",
                     "must be \"trigger\", \"bool\" or \"int\", not \"" + type + "\"");
            // A trigger with any default fails, since neither branch accepts one. A boolean takes
            // true or false but not 1, and an integer takes 3 but not 3.0. Without a default the
            // value stays 0.
            if (auto d = p.find("default"); d != p.end()) {
                if (param.type == C::ParameterType::Bool && d->is_boolean())
                    param.defaultValue = d->get<bool>() ? 1 : 0;
                else if (param.type == C::ParameterType::Int && d->is_number_integer())
                    param.defaultValue = d->get<int>();
                else
                    Fail(where + ".default", "does not fit the parameter's type");
            }
            c->parameters.push_back(std::move(param));
        }

        const Json& states = List(doc, "states");
        // The default state is index 0 unless the file says otherwise, so that index has to exist.
        if (states.empty()) Fail("states", "a controller needs at least one state");
        for (size_t i = 0; i < states.size(); ++i) {
            std::string where = "states[" + std::to_string(i) + "]";
            const Json& s = states[i];
            if (!s.is_object()) Fail(where, "must be an object");
            C::State state;
            state.name = Text(s, "name", where);
            if (c->FindState(state.name) >= 0)
                Fail(where, "a second state named \"" + state.name + "\"");
            const Json& clip = Need(s, "clip", where);
            if (!clip.is_object()) Fail(where + ".clip", "must name a file and an animation");
            std::string file = Text(clip, "file", where + ".clip");
            std::string animation = Text(clip, "animation", where + ".clip");
            try {
                state.file = ClipFile::Load(file);
            } catch (LoadError& e) {
                // The catch is by reference and the rethrow passes on the same object, so the
                // controller's name added here reaches whoever handles the error.
                e.ReferredBy(_file);
                throw;
            }
            state.clip = state.file->Find(animation);
            // The animator follows this pointer without a test, so a null must not get past this
            // point.
            if (!state.clip)
                Fail(where + ".clip",
                     "\"" + file + ".glb\" has no animation \"" + animation + "\"");
            state.speed = Number(s, "speed", 1.0f, where);
            state.loop = Flag(s, "loop", true, where);
            c->states.push_back(std::move(state));
        }
        if (auto d = doc.find("defaultState"); d != doc.end()) {
            // The lookup is stored and tested in one expression; a -1 does not outlive it, because
            // Fail abandons the whole controller.
            if (!d->is_string() || (c->defaultState = c->FindState(d->get<std::string>())) < 0)
                Fail("defaultState", "names no state: " + JsonDocument::Describe(*d));
        }
        if (auto r = doc.find("rootNode"); r != doc.end()) {
            if (!r->is_string()) Fail("rootNode", "must be a node name");
            c->rootNode = r->get<std::string>();
        }

        // Kept apart while reading, so that any-state entries end up in front and each group keeps
        // its file order. A file listing idle to run, any to hurt, run to idle yields hurt, run,
        // idle. Order matters: the animator takes the first that holds.
        std::vector<C::Transition> any, others;
        const Json& transitions = List(doc, "transitions");
        for (size_t i = 0; i < transitions.size(); ++i) {
            std::string where = "transitions[" + std::to_string(i) + "]";
            const Json& t = transitions[i];
            if (!t.is_object()) Fail(where, "must be an object");
            C::Transition tr;
            bool fromAny = Flag(t, "fromAny", false, where);
            // Equal means both were given or neither was, and each is an error. A "fromAny" of
            // false beside a "from" is fine.
            if (fromAny == t.contains("from"))
                Fail(where, "give either \"from\" (a state) or \"fromAny\": true");
            if (!fromAny) tr.from = StateIndex(*c, t, "from", where);
            tr.to = StateIndex(*c, t, "to", where);
            tr.duration = Number(t, "duration", 0.0f, where);
            // The key's presence counts, not its value: an exit time of 0 is still set, and
            // satisfies the check below for a transition without conditions.
            if (t.contains("exitTime")) tr.exitTime = Number(t, "exitTime", 0.0f, where);
            tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", true, where);
            if (auto conds = t.find("conditions"); conds != t.end()) {
                if (!conds->is_array()) Fail(where + ".conditions", "must be a list");
                for (size_t k = 0; k < conds->size(); ++k)
                    tr.conditions.push_back(Condition(
                        *c, (*conds)[k], where + ".conditions[" + std::to_string(k) + "]"));
            }
            // With neither, the transition would hold at every look and its state would be left at
            // once.
            if (tr.conditions.empty() && !tr.exitTime)
                Fail(where, "a transition needs conditions or an exit time");
            (fromAny ? any : others).push_back(std::move(tr));
        }
        // The any-state group goes in first and the others are appended after it.
        c->transitions = std::move(any);
        for (auto& t : others)
            c->transitions.push_back(std::move(t));
        return c;
    }

  private:
    // Turns a state's name into its index, which is why all states must be in the controller
    // before the first transition is read.
    int StateIndex(const C& c, const Json& t, const char* key, const std::string& where) const {
        std::string name = Text(t, key, where);
        int i = c.FindState(name);
        if (i < 0) Fail(where + "." + key, "names no state: \"" + name + "\"");
        return i;
    }

    // Resolves the parameter before the mode, because which modes are allowed depends on the
    // parameter's type.
    C::Condition Condition(const C& c, const Json& j, const std::string& where) const {
        if (!j.is_object()) Fail(where, "must be an object");
        C::Condition cond;
        std::string name = Text(j, "parameter", where);
        cond.parameter = c.FindParameter(name);
        if (cond.parameter < 0) Fail(where, "names no parameter: \"" + name + "\"");
        C::ParameterType type = c.parameters[size_t(cond.parameter)].type;
        std::string mode = Text(j, "mode", where);
        static const std::map<std::string, C::ConditionMode> modes = {
            {"if", C::ConditionMode::If},           {"ifNot", C::ConditionMode::IfNot},
            {"equals", C::ConditionMode::Equals},   {"notEqual", C::ConditionMode::NotEqual},
            {"greater", C::ConditionMode::Greater}, {"less", C::ConditionMode::Less}};
        auto m = modes.find(mode);
        if (m == modes.end()) Fail(where + ".mode", "is not a condition: \"" + mode + "\"");
        cond.mode = m->second;
        bool boolMode = cond.mode == C::ConditionMode::If || cond.mode == C::ConditionMode::IfNot;
        // Integers need a comparison, the other types "if" or "ifNot". An integer with "if" gives
        // true == true and a boolean with "equals" false == false, so both fail; an integer with
        // "greater" gives true == false and passes. A trigger is further limited to "if".
        if ((type == C::ParameterType::Int) == boolMode ||
            (type == C::ParameterType::Trigger && cond.mode != C::ConditionMode::If))
            Fail(where + ".mode", "\"" + mode + "\" does not fit parameter \"" + name + "\"");
        // The boolean modes compare with 0 and need no value; one given beside them is not read.
        if (!boolMode) {
            auto v = j.find("value");
            if (v == j.end() || !v->is_number_integer())
                Fail(where + ".value", "an integer condition needs an integer value");
            cond.value = v->get<int>();
        }
        return cond;
    }

    std::string _file;
};

}  // namespace

// A linear search that compares names exactly, case included.
int AnimatorController::FindParameter(const std::string& parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return int(i);
    return -1;
}

int AnimatorController::FindState(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

// Bypasses the cache, so each call builds a new controller.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text,
                                                                    const std::string& file) {
    return Parser(file).Read(JsonDocument::Parse(text, file));
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // Held for the whole run, not only while an animator uses it: every level builds its
    // people anew, and reading the controller and its clips again for each cost more than
    // a tenth of a level's frames. A file rewritten since is read again.
    struct Entry {
        // The located file, so that a cache hit can check it without searching for it again.
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        std::shared_ptr<const AnimatorController> controller;
    };
    // Reads time and size into e and tells whether both could be read. Size is compared too, which
    // catches a rewrite that leaves the time unchanged but alters the length.
    auto stamp = [](const std::filesystem::path& f, Entry& e) {
        std::error_code ec;
        e.written = std::filesystem::last_write_time(f, ec);
        if (!ec) e.size = std::filesystem::file_size(f, ec);
        return !ec;
    };
    static std::mutex lock;
    static std::map<std::pair<std::filesystem::path, std::string>, Entry> cache;
    // Held while the controller and its clips are read, so two threads asking for the same path do
    // not both read it. The mutex is not recursive: nothing called below may come back into Load.
    std::lock_guard guard(lock);
    // The root is part of the key, so the same path under another root is an entry of its own.
    auto key = std::make_pair(Resources::Root(), path);
    if (auto found = cache.find(key); found != cache.end()) {
        Entry now;
        if (stamp(found->second.file, now) && now.written == found->second.written &&
            now.size == found->second.size)
            return found->second.controller;
        // Reached when the file has changed or can no longer be stamped. Animators that hold the
        // old controller keep it alive through their own pointers.
        cache.erase(found);
    }
    std::string file = path + ".controller";
    auto located = Resources::Locate(path, ".controller");
    if (!located) throw LoadError(file, "", "", "there is no animation controller at this path");
    Entry entry;
    entry.file = *located;
    // Stamped before reading: if the file is rewritten in between, the stored stamp is the older
    // one, and the next Load sees the difference and reads again.
    bool stamped = stamp(entry.file, entry);
    entry.controller = Parse(Resources::ReadBytes(*located, file), file);
    // Without a stamp there would be nothing to compare later, so the controller is returned but
    // not kept. A Parse that throws does not get here, and the next Load tries again.
    if (stamped) cache[key] = entry;
    return entry.controller;
}

}  // namespace engine

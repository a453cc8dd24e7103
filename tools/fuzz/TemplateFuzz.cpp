// Feeds arbitrary bytes to the template loader. Bad input must end in a LoadError, never a
// crash, leak or hang; whatever loads must dump to JSON that loads again into the same tree.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/core/ComponentRegistry.h"

namespace fuzz {

enum class Mode { Off = 0, On = 1, Auto = 7 };

struct Pair {
    engine::Ref<engine::GameObject> target;
    std::vector<float> weights;
    static void Describe(engine::SchemaBuilder<Pair>& s) {
        s.Field<&Pair::target>("target").Field<&Pair::weights>("weights");
    }
};

// One field of each kind, so the fuzzer can reach every branch of the codec.
class FuzzProbe : public engine::Behaviour {
  public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Mode mode = Mode::Off;
    glm::vec2 v2{0.0f};
    glm::vec4 v4{0.0f};
    engine::Color color;
    engine::Ref<engine::GameObject> object;
    engine::Ref<FuzzProbe> probe;
    std::vector<engine::Ref<engine::GameObject>> objects;
    std::vector<std::vector<int>> grid;
    std::vector<Pair> pairs;
    engine::Asset<engine::AudioClip> clip;
    engine::Asset<engine::Sprite> sprite;
    engine::Asset<engine::Material> material;
    engine::Asset<engine::GameObject> prefab;

    static void Describe(engine::SchemaBuilder<FuzzProbe>& s) {
        s.Field<&FuzzProbe::i>("i")
            .Field<&FuzzProbe::f>("f")
            .Field<&FuzzProbe::b>("b")
            .Field<&FuzzProbe::s>("s")
            .Field<&FuzzProbe::mode>("mode")
            .Field<&FuzzProbe::v2>("v2")
            .Field<&FuzzProbe::v4>("v4")
            .Field<&FuzzProbe::color>("color")
            .Field<&FuzzProbe::object>("object")
            .Field<&FuzzProbe::probe>("probe")
            .Field<&FuzzProbe::objects>("objects")
            .Field<&FuzzProbe::grid>("grid")
            .Field<&FuzzProbe::pairs>("pairs")
            .Field<&FuzzProbe::clip>("clip")
            .Field<&FuzzProbe::sprite>("sprite")
            .Field<&FuzzProbe::material>("material")
            .Field<&FuzzProbe::prefab>("prefab");
    }
};
RAILLEAP_COMPONENT(FuzzProbe);

}  // namespace fuzz

template <>
struct engine::EnumNames<fuzz::Mode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Off", 0}, {"On", 1}, {"Auto", 7}};
    }
};

namespace {

// Rotations go through Euler angles and back, which is not exact near the poles; everything
// else must survive a round trip bit for bit.
void DropRotations(nlohmann::json& j) {
    if (j.is_object()) {
        if (auto t = j.find("transform"); t != j.end() && t->is_object()) t->erase("rotation");
        for (auto& [key, value] : j.items())
            DropRotations(value);
    } else if (j.is_array()) {
        for (auto& e : j)
            DropRotations(e);
    }
}

std::string Comparable(const engine::GameObject& root) {
    nlohmann::json j = nlohmann::json::parse(engine::ObjectWriter::WriteTemplate(root));
    DropRotations(j);
    return j.dump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Resource references resolve against the test fixtures.
    engine::Resources::SetRoot(std::string(RAILLEAP_SOURCE_DIR) + "/tests/fixtures/assets/root");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<engine::GameObject> tree;
    try {
        tree = engine::ObjectReader::ReadTemplate(engine::JsonDocument::Parse(text, "fuzz.json"),
                                                  "fuzz.json");
    } catch (const engine::LoadError&) {
        return 0;
    }
    std::string dumped = engine::ObjectWriter::WriteTemplate(*tree);
    try {
        auto again = engine::ObjectReader::ReadTemplate(
            engine::JsonDocument::Parse(dumped, "dump.json"), "dump.json");
        if (Comparable(*again) != Comparable(*tree)) {
            std::fprintf(stderr, "dump does not read back as the same tree:\n%s\n", dumped.c_str());
            std::abort();
        }
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "dump does not load: %s\n%s\n", e.what(), dumped.c_str());
        std::abort();
    }
    return 0;
}

/*
 * Reads a glTF file in two stages. The constructor runs Check, which looks through the JSON by
 * itself to refuse unsupported files with a clear message and to note which pictures are base
 * colours. Load then has tinygltf read the whole model, with Callbacks finding files beside it and
 * decoding just those pictures. The callbacks cannot report to the caller directly, so they leave
 * their messages in the input, and Load throws them as a LoadError. Afterwards Picture hands out
 * the decoded sprites.
 */
#include "engine/render/GltfInput.h"

#include <tiny_gltf.h>

#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"

// The copy lets `at` be unaligned. The bytes are taken in the machine's own order, and glTF
// binaries are little-endian. The caller makes sure that four bytes lie there.
uint32_t Word(const std::string& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A file shorter than four bytes simply compares unequal.
bool IsBinary(const std::string& bytes) {
    return bytes.compare(0, 4, "glTF") == 0;
}

// What an artist should do about an extension the model cannot do without.
std::string Advice(const std::string& extension) {
    // Matching a part of the name covers the different vendor prefixes.
    if (extension.find("draco") != std::string::npos ||
        extension.find("meshopt") != std::string::npos)
        return "export without compression";
    if (extension.find("texture_") != std::string::npos)
        return "export the pictures as PNG or JPEG";
    return "export without it";
}

}  // namespace

// tinygltf's file and picture hooks, all reporting to the input that set them.
struct GltfInput::Callbacks {
    // `user` is the `this` that Load hands to tinygltf with the hooks.
    static GltfInput& Of(void* user) { return *static_cast<GltfInput*>(user); }

    // A file that is not found is an error only where it is needed: a buffer always, a
    // picture when it is a base colour (Load checks both).
    static bool Exists(const std::string& uri, void* user) {
        GltfInput& in = Of(user);
        // tinygltf looks again under "./": the same file.
        const std::string name = uri.rfind("./", 0) == 0 ? uri.substr(2) : uri;
        bool outside = false;
        if (Resources::LocateBeside(in._file, name, &outside)) return true;
        // The message is kept twice: as the latest one, for a buffer that stops the read, and by
        // name, for a picture that Load finds missing afterwards.
        in._lastMissing = "names the file \"" + name + "\", which " +
                          (outside ? "lies outside the resource folder: keep the model's "
                                     "files beside it or in a folder under it"
                                   : "is missing");
        in._missing[name] = in._lastMissing;
        return false;
    }
    // tinygltf asks for paths to be expanded; they stay as written, because Resources resolves
    // them.
    static std::string Same(const std::string& uri, void*) { return uri; }
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& uri,
                     void* user) {
        GltfInput& in = Of(user);
        auto found = Resources::LocateBeside(in._file, uri);
        // Calling Exists again records the message for the missing file and returns false.
        if (!found) return Exists(uri, user);
        try {
            std::string bytes = Resources::ReadBytes(*found, uri);
            out->assign(bytes.begin(), bytes.end());
            return true;
        } catch (const LoadError& e) {
            // The first problem is kept, so a later failure does not hide it.
            if (in._problem.empty())
                in._problem = "names the file \"" + uri + "\", which " + e.problem();
            if (err) *err = e.what();
            return false;
        }
    }
    static bool Write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    }

    static bool Picture(tinygltf::Image* image, const int index, std::string* err, std::string*,
                        int, int, const unsigned char* bytes, int size, void* user) {
        GltfInput& in = Of(user);
        // Reporting success without decoding lets a model load even if, say, its normal map is in
        // a format the decoder cannot read.
        if (!in._baseColourImages.count(index)) return true;  // only base colours are drawn
        const std::string what = "picture " + std::to_string(index) +
                                 (image->name.empty() ? "" : " (\"" + image->name + "\")");
        auto fail = [&](const std::string& problem) {
            // The message goes both to the input, for Load to throw, and to tinygltf's own error
            // text.
            if (in._problem.empty()) in._problem = what + " " + problem;
            if (err) *err += what + " " + problem;
            return false;
        };
        std::shared_ptr<Sprite> sprite;
        try {
            sprite = std::make_shared<Sprite>(ImageDecoder::DecodePicture(
                std::string_view(reinterpret_cast<const char*>(bytes), size_t(size))));
        } catch (const ImageDecoder::Error& e) {
            return fail(e.what());
        }
        sprite->name = image->name.empty() ? image->uri : image->name;
        // The list grows up to the index, leaving null for pictures passed over: if picture 3 is
        // the first one decoded, the size becomes 4 and entries 0 to 2 are null.
        if (size_t(index) >= in._pictures.size()) in._pictures.resize(size_t(index) + 1);
        in._pictures[size_t(index)] = std::move(sprite);
        return true;
    }
};

// Throws LoadError if Check refuses the file, so an input that exists has passed it, and its base
// colours are noted before Load needs them.
GltfInput::GltfInput(const std::string& bytes, const std::string& file)
    : _bytes(bytes), _file(file) {
    Check();
}

GltfInput::~GltfInput() = default;

// The extensions a file may list as required without being refused.
const std::set<std::string>& GltfInput::Supported() {
    static const std::set<std::string> all{"KHR_texture_transform", "KHR_mesh_quantization"};
    return all;
}

void GltfInput::Check() {
    auto fail = [&](const std::string& problem) { throw LoadError(_file, "", "", problem); };
    const std::string again = ", which this game does not read: export as glTF 2.0";
    std::string_view text;
    _binary = IsBinary(_bytes);
    if (_binary) {
        // The header is 12 bytes long: the magic, the version and the total length, four bytes
        // each.
        if (_bytes.size() < 12) fail("is a cut-off glTF binary");
        const uint32_t version = Word(_bytes, 4);
        if (version == 1) fail("is a glTF 1.0 binary" + again);
        if (version != 2) fail("is a glTF binary of version " + std::to_string(version) + again);
        // The JSON chunk; a broken layout is left to the full read, which names it.
        if (_bytes.size() < 20 || Word(_bytes, 16) != kJsonChunk ||
            Word(_bytes, 12) > _bytes.size() - 20)
            return;
        // The text starts at 20, after the header and the chunk's four-byte length and four-byte
        // type. The test above bounds the length by what is left, so in a file of 100 bytes it is
        // at most 80.
        text = std::string_view(_bytes).substr(20, Word(_bytes, 12));
    } else {
        text = _bytes;
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
        // An empty file or one of nothing but blanks gives npos and is refused too.
        size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos || text[first] != '{')
            fail("is neither a glTF binary (.glb) nor glTF JSON (.gltf)");
    }
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) fail("is not valid glTF JSON");

    const Json* asset = doc.contains("asset") ? &doc["asset"] : nullptr;
    std::string version =
        asset && asset->is_object() && asset->contains("version") && (*asset)["version"].is_string()
            ? (*asset)["version"].get<std::string>()
            : "";
    // glTF 1.0 kept its meshes and nodes in objects by name, and may leave out the version.
    const bool old = doc.contains("meshes") && doc["meshes"].is_object();
    // The order of these tests picks the message. Without a version, meshes kept as an object mean
    // glTF 1.0, while meshes in an array fall to the next line; "2.0" passes all three and "3.0"
    // stops at the last.
    if (version.rfind("1.", 0) == 0 || (version.empty() && old)) fail("is glTF 1.0" + again);
    if (version.empty()) fail("has no asset version: it is not glTF 2.0");
    if (version.rfind("2.", 0) != 0) fail("is glTF " + version + again);

    // Just the required extensions can refuse a file; one that is merely listed as used does not.
    if (doc.contains("extensionsRequired") && doc["extensionsRequired"].is_array())
        for (const Json& e : doc["extensionsRequired"]) {
            if (!e.is_string()) continue;
            const std::string name = e.get<std::string>();
            if (!Supported().count(name))
                fail("needs " + name + ", which this game does not read: " + Advice(name));
        }

    // Which pictures are base colours: the rest (normal maps, roughness) are never decoded.
    const Json& textures = doc.value("textures", Json::array());
    if (doc.contains("materials") && doc["materials"].is_array() && textures.is_array())
        for (const Json& m : doc["materials"]) {
            const Json* info = nullptr;
            if (m.is_object() && m.contains("pbrMetallicRoughness") &&
                m["pbrMetallicRoughness"].is_object() &&
                m["pbrMetallicRoughness"].contains("baseColorTexture"))
                info = &m["pbrMetallicRoughness"]["baseColorTexture"];
            if (!info || !info->is_object() || !info->contains("index") ||
                !(*info)["index"].is_number_unsigned())
                continue;
            // A material names a texture, and the texture names the picture: index 2 with a source
            // of 5 in textures[2] marks picture 5. Entries that are malformed or out of range are
            // passed over.
            const size_t t = (*info)["index"].get<size_t>();
            if (t < textures.size() && textures[t].is_object() && textures[t].contains("source") &&
                textures[t]["source"].is_number_unsigned())
                _baseColourImages.insert(textures[t]["source"].get<int>());
        }
}

void GltfInput::Load(tinygltf::Model& model) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(Callbacks::Picture, this);
    // Files are reached only through the resource root, beside the model.
    loader.SetFsCallbacks(
        {Callbacks::Exists, Callbacks::Same, Callbacks::Read, Callbacks::Write, this});
    std::string err, warn;
    // tinygltf takes the length as an unsigned int, so a larger file would be cut short by the
    // casts below.
    if (_bytes.size() > UINT_MAX) throw LoadError(_file, "", "", "the model file is too large");
    const bool ok =
        _binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                              reinterpret_cast<const unsigned char*>(_bytes.data()),
                                              unsigned(_bytes.size()))
                : loader.LoadASCIIFromString(&model, &err, &warn, _bytes.data(),
                                             unsigned(_bytes.size()), "");
    // A picture that could not be fetched is only a warning to tinygltf; for us it is an error
    // as much as a missing buffer.
    auto fail = [&](const std::string& problem) { throw LoadError(_file, "", "", problem); };
    // Checked before `ok`, because a callback's own message is more exact than tinygltf's, and a
    // read can succeed in spite of a failed picture.
    if (!_problem.empty()) fail(_problem);
    if (!ok) {
        // A buffer that is not found stops the read at once: it is the last file looked for.
        if (!_lastMissing.empty()) fail(_lastMissing);
        // tinygltf may fail with nothing in its error text; the warnings are shown instead.
        fail("not a readable glTF file: " + (err.empty() ? warn : err));
    }
    // A base colour without a sprite was never decoded, typically because its file was not found.
    // Exists stored its message under the name, which is looked up here by the picture's URI.
    for (int i : _baseColourImages)
        if (size_t(i) < model.images.size() && !Picture(i)) {
            const std::string& uri = model.images[size_t(i)].uri;
            auto it = _missing.find(uri);
            fail("picture " + std::to_string(i) + " " +
                 (it != _missing.end() ? it->second : "\"" + uri + "\" cannot be read"));
        }
}

// Null for a negative or too large index, and for a picture that was not decoded. The sprite is
// shared, so it can outlive this input.
std::shared_ptr<const Sprite> GltfInput::Picture(int image) const {
    return image >= 0 && size_t(image) < _pictures.size() ? _pictures[size_t(image)] : nullptr;
}

}  // namespace engine

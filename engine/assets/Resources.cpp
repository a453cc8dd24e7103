/*
 * Turns resource paths into files below one root folder and hands out the assets read from them,
 * shared through a cache. Each Load method looks in the cache first, then finds and reads the
 * file, and stores the asset only once it has been built, so a load that throws adds no entry for
 * it. Building a template may load further templates, so the paths in progress are kept as a chain
 * that catches loops and excessive depth. Root, assets and chain sit in one process-wide Cache
 * without a lock, so calls from several threads must not overlap.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/assets/AudioDecoder.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/MaterialReader.h"
#include "engine/assets/ObjectReader.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct Cache {
    // Unset until SetRoot gives a folder or Root() first needs one and fills in the default.
    std::optional<fs::path> root;
    // The kind is part of the key because one path can name a picture and a text at once. It also
    // tells which type the untyped pointer really has, so an entry must be stored under the kind
    // that matches its type.
    std::map<std::pair<AssetKind, std::string>, std::shared_ptr<const void>> assets;
    std::vector<std::string> templatesInProgress;  // the chain of references being followed
};

// Extensions with their importers, in registration order.
std::vector<std::pair<std::string, Resources::TemplateImporter>>& importers() {
    // Created on first use, so a static initialiser in another source file can register an
    // importer whatever order the initialisers run in.
    static auto* all = new std::vector<std::pair<std::string, Resources::TemplateImporter>>;
    return *all;
}

// Never destroyed: cached templates are objects, and the object table may be gone by the
// time static destructors would reach this.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

// The order counts: FileName tries these in turn and falls back to the first. For templates the
// views point into the strings held by importers(), so the result must not be kept across a
// registration, which may move them.
std::vector<std::string_view> Extensions(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template: {
            std::vector<std::string_view> all{".json"};
            for (auto& [ext, importer] : importers())
                all.push_back(ext);
            return all;
        }
        case AssetKind::Scene:
        case AssetKind::Material:
            return {".json"};
        case AssetKind::Sprite:
            return {".png"};
        case AssetKind::AudioClip:
            return {".wav", ".ogg"};
        case AssetKind::Text:
            return {".txt"};
    }
    return {};
}

// Whether p, with symlinks resolved, lies at or below canonicalRoot, which must itself be resolved
// already. A p that does not exist cannot be resolved and counts as outside.
bool Inside(const fs::path& canonicalRoot, const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec) return false;
    // Compares whole path components, not characters, so "/data/res2/a" is not inside "/data/res".
    // p is inside when the root's components run out without a difference.
    auto [r, q] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), c.begin(), c.end());
    return r == canonicalRoot.end();
}

// The cast from void is unchecked: T has to be the type that Store was given for this kind.
template <class T>
std::shared_ptr<const T> Cached(AssetKind kind, std::string_view path) {
    auto& assets = cache().assets;
    auto it = assets.find({kind, std::string(path)});
    return it == assets.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
}

// Replaces an entry already under the key; whoever holds the earlier asset keeps it alive through
// their own pointer.
template <class T>
std::shared_ptr<const T> Store(AssetKind kind, std::string_view path, std::shared_ptr<T> asset) {
    cache().assets[{kind, std::string(path)}] = asset;
    return asset;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template:
            return "template";
        case AssetKind::Scene:
            return "scene";
        case AssetKind::Material:
            return "material";
        case AssetKind::Sprite:
            return "picture";
        case AssetKind::AudioClip:
            return "sound clip";
        case AssetKind::Text:
            return "text";
    }
    return "?";
}

bool Resources::SetRoot(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty()) {
        ClearCache();
        cache().root.reset();
        return true;
    }
    // Tested before anything is cleared, so a refused folder leaves both the root and the cache as
    // they were.
    if (!fs::is_directory(dir, ec)) return false;
    ClearCache();
    // Made absolute so that a later change of working directory does not move the root.
    cache().root = fs::absolute(dir, ec);
    return true;
}

fs::path Resources::Root() {
    if (!cache().root) cache().root = DefaultRoot();
    return *cache().root;
}

fs::path Resources::DefaultRoot() {
    std::error_code ec;
    // On Linux this link leads to the running executable. Where it cannot be read, ec is set and
    // the fallbacks below decide. For an executable in /usr/bin the candidates are
    // /usr/bin/resources and then the folder under /usr/share.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path candidate : {exe.parent_path() / "resources",
                                   exe.parent_path().parent_path() / "share/railleap/resources"})
            if (fs::is_directory(candidate, ec)) return candidate;
    }
#ifdef RAILLEAP_SOURCE_DIR
    return fs::path(RAILLEAP_SOURCE_DIR) / "resources";
#else
    return fs::absolute("resources", ec);
#endif
}

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        // For the last segment end is npos, and substr cuts the huge count down to what is left.
        // "a//b" yields "a" and then an empty segment, and "a/" ends in an empty one, so both are
        // refused.
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<fs::path> Resources::Locate(std::string_view path, std::string_view extension) {
    if (!IsValidPath(path)) return std::nullopt;
    fs::path root = Root();
    // The extension is appended as text, because replacing it through fs::path would eat part of a
    // dotted name: "UI/v1.2" with ".png" must become "UI/v1.2.png".
    fs::path file = root / (std::string(path) + std::string(extension));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    // is_regular_file follows symlinks, so only this step refuses a link that leads out of the
    // root. The root is resolved as well, since it may be reached through a link itself.
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec || !Inside(canonicalRoot, file)) return std::nullopt;
    return file;
}

std::optional<fs::path> Resources::LocateBeside(std::string_view file, std::string_view relative,
                                                bool* outside) {
    auto missing = [&](bool left) -> std::optional<fs::path> {
        if (outside) *outside = left;
        return std::nullopt;
    };
    // Absolute, drive-lettered, schemed ("file:", "http:") or Windows-separated names never
    // resolve: a model only reaches files beside it.
    if (relative.empty() || relative.front() == '/' ||
        relative.find_first_of(std::string_view("\\\0:", 3)) != std::string_view::npos)
        return missing(true);
    // Folds ".." by text alone, without touching the disk. From "Models/Crate.gltf",
    // "../Textures/a.png" becomes "Textures/a.png", while "../../a.png" becomes "../a.png", whose
    // leading ".." shows that it climbs out of the root.
    fs::path within =
        (fs::path(std::string(file)).parent_path() / std::string(relative)).lexically_normal();
    // The empty test has to come first, because the first component of an empty path must not be
    // read.
    if (within.empty() || within.is_absolute() || *within.begin() == "..") return missing(true);
    fs::path root = Root();
    fs::path found = root / within;
    std::error_code ec;
    if (!fs::is_regular_file(found, ec)) return missing(false);
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec || !Inside(canonicalRoot, found)) return missing(true);
    if (outside) *outside = false;
    return found;
}

// Reads and parses the whole file on each call; nothing is cached here.
std::optional<AssetKind> Resources::JsonKind(std::string_view path) {
    auto file = Locate(path, ".json");
    if (!file) return std::nullopt;
    std::string name = std::string(path) + ".json";
    return JsonDocument::KindOf(JsonDocument::Parse(ReadBytes(*file, name), name));
}

std::optional<AssetKind> Resources::FileKind(std::string_view path, std::string_view extension) {
    // Three kinds share ".json", so only the content can tell them apart. The loop below therefore
    // matches Template only through the extensions of registered importers.
    if (extension == ".json") return JsonKind(path);
    for (AssetKind kind :
         {AssetKind::Template, AssetKind::Sprite, AssetKind::AudioClip, AssetKind::Text}) {
        const std::vector<std::string_view> all = Extensions(kind);
        if (std::find(all.begin(), all.end(), extension) != all.end()) return kind;
    }
    return std::nullopt;
}

std::string Resources::ReadBytes(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(name, "", "", "cannot be read");
    auto tooLarge = [&] {
        return LoadError(name, "", "",
                         "is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB");
    };
    std::error_code ec;
    // Refuses a large file before any of it is read. When the size cannot be found out, the loop
    // below still enforces the limit.
    if (auto size = fs::file_size(file, ec); !ec && size > kMaxFileSize) throw tooLarge();
    // Read in pieces, so a file that grows while it is read stops at the limit too.
    std::string bytes;
    std::vector<char> buffer(size_t(1) << 16);
    // The last, short piece makes read fail, but gcount still says how much arrived. A file of
    // 100000 bytes comes as 65536 and then 34464; the next attempt gets 0 and ends the loop.
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) {
        bytes.append(buffer.data(), size_t(in.gcount()));
        if (bytes.size() > kMaxFileSize) throw tooLarge();
    }
    // Reaching the end sets the eof and fail flags as a matter of course, so only bad signals a
    // real read error.
    if (in.bad()) throw LoadError(name, "", "", "cannot be read");
    return bytes;
}

std::string Resources::FileName(std::string_view path, AssetKind kind) {
    std::string p(path);
    for (auto ext : Extensions(kind))
        if (Locate(path, ext)) return p + std::string(ext);
    // Nothing was found, so the kind's first extension is used; an error message always gets a
    // name.
    return p + std::string(Extensions(kind).front());
}

std::shared_ptr<const GameObject> Resources::LoadTemplate(std::string_view path) {
    if (auto hit = Cached<GameObject>(AssetKind::Template, path)) return hit;
    std::string name = FileName(path, AssetKind::Template);
    auto& chain = cache().templatesInProgress;
    // The cache cannot catch a loop, since a template enters it only when complete. If A names B
    // and B names A, the chain is A, B when A is asked for again. Testing this before the length
    // reports a short loop for what it is.
    if (std::find(chain.begin(), chain.end(), path) != chain.end())
        throw LoadError(name, "", "", "refers back to itself through template references");
    if (chain.size() >= kMaxTemplateChain)
        throw LoadError(name, "", "",
                        "template references are chained more than " +
                            std::to_string(kMaxTemplateChain) + " deep");
    auto doc = JsonDocument::Read(path, AssetKind::Template);
    const std::pair<std::string, TemplateImporter>* importer = nullptr;
    std::optional<fs::path> importedFile;
    // Importers get their turn only when there is no .json file at all. One that holds a scene or
    // a material hides a model of the same name, and the template is then missing.
    if (!doc && !Locate(path, ".json"))
        for (auto& entry : importers())
            if ((importedFile = Locate(path, entry.first))) {
                importer = &entry;
                break;
            }
    if (!doc && !importer) return nullptr;
    chain.emplace_back(path);
    // Takes the path off the chain on return and on exception alike. Nested loads remove their own
    // entries before this runs, so the last entry is the one pushed above. It is declared after
    // the push, so it never pops an entry that was not added.
    struct Done {
        ~Done() { cache().templatesInProgress.pop_back(); }
    } done;
    try {
        std::shared_ptr<GameObject> tree =
            doc ? ObjectReader::ReadTemplate(*doc, name)
                : importer->second(ReadBytes(*importedFile, name), std::string(path), name);
        return Store(AssetKind::Template, path, std::move(tree));
    } catch (LoadError& e) {
        // Each template on the way out adds its own file, which builds up the chain of names in
        // the message. The plain rethrow passes on this same exception object with the addition in
        // it.
        e.ReferredBy(name);
        throw;
    }
}

std::shared_ptr<const GameObject> Resources::ReloadTemplate(std::string_view path,
                                                            const TemplateCheck& check) {
    auto& assets = cache().assets;
    const std::pair<AssetKind, std::string> key{AssetKind::Template, std::string(path)};
    auto it = assets.find(key);
    // Holds the old tree while it is out of the cache, so that restore can put it back.
    std::shared_ptr<const void> previous = it == assets.end() ? nullptr : it->second;
    // Without this, LoadTemplate would find the old tree and never look at the file.
    if (it != assets.end()) assets.erase(it);
    auto restore = [&] {
        if (previous) assets[key] = previous;
    };
    try {
        auto fresh = LoadTemplate(path);
        if (!fresh) restore();
        if (fresh && check)
            if (std::string fault = check(*fresh); !fault.empty())
                throw LoadError(FileName(path, AssetKind::Template), fresh->name, "", fault);
        return fresh;
    } catch (...) {
        restore();
        throw;
    }
}

std::shared_ptr<const Material> Resources::LoadMaterial(std::string_view path) {
    if (auto hit = Cached<Material>(AssetKind::Material, path)) return hit;
    auto doc = JsonDocument::Read(path, AssetKind::Material);
    if (!doc) return nullptr;
    auto material =
        std::make_shared<Material>(MaterialReader::Read(*doc, FileName(path, AssetKind::Material)));
    material->name = std::string(path);
    return Store(AssetKind::Material, path, std::move(material));
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    if (auto hit = Cached<Sprite>(AssetKind::Sprite, path)) return hit;
    auto file = Locate(path, ".png");
    if (!file) return nullptr;
    std::string name = std::string(path) + ".png";
    auto sprite = std::make_shared<Sprite>();
    try {
        // Checked now, decoded when first drawn.
        ImageDecoder::OpenPng(ReadBytes(*file, name), *sprite);
    } catch (const ImageDecoder::Error& e) {
        // The decoder sees only bytes, so its error is turned into a LoadError that names the
        // file.
        throw LoadError(name, "", "", e.what());
    }
    sprite->name = std::string(path);
    return Store(AssetKind::Sprite, path, std::move(sprite));
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view path) {
    if (auto hit = Cached<AudioClip>(AssetKind::AudioClip, path)) return hit;
    // The first file found decides: with both a .wav and an .ogg the .wav is used, and if it is
    // malformed the load throws instead of trying the .ogg.
    for (auto ext : Extensions(AssetKind::AudioClip)) {
        auto file = Locate(path, ext);
        if (!file) continue;
        std::string name = std::string(path) + std::string(ext);
        auto clip = std::make_shared<AudioClip>();
        try {
            // A Vorbis stream is decoded when first played; a WAV file costs nothing to read.
            std::string bytes = ReadBytes(*file, name);
            if (ext == ".wav")
                *clip = AudioDecoder::DecodeWav(bytes);
            else
                AudioDecoder::OpenOgg(std::move(bytes), *clip);
        } catch (const AudioDecoder::Error& e) {
            throw LoadError(name, "", "", e.what());
        }
        clip->name = std::string(path);
        return Store(AssetKind::AudioClip, path, std::move(clip));
    }
    return nullptr;
}

std::shared_ptr<const TextAsset> Resources::LoadText(std::string_view path) {
    if (auto hit = Cached<TextAsset>(AssetKind::Text, path)) return hit;
    auto file = Locate(path, ".txt");
    if (!file) return nullptr;
    auto text = std::make_shared<TextAsset>();
    text->name = std::string(path);
    text->text = ReadBytes(*file, std::string(path) + ".txt");
    // Searching backwards from position 0 can match only at the very start, so the three bytes of
    // the mark are not removed elsewhere.
    if (text->text.rfind("\xEF\xBB\xBF", 0) == 0) text->text.erase(0, 3);
    return Store(AssetKind::Text, path, std::move(text));
}

std::optional<std::vector<std::string>> Resources::List(std::string_view folder, AssetKind kind) {
    if (!IsValidPath(folder)) return std::nullopt;
    std::error_code ec;
    fs::path root = Root();
    fs::path dir = root / std::string(folder);
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec || !fs::is_directory(dir, ec) || !Inside(canonicalRoot, dir)) return std::nullopt;
    std::set<std::string> paths;  // sorted, and a clip stored as .wav and .ogg counts once
    auto extensions = Extensions(kind);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        std::string path = std::string(folder) + "/" + it->path().stem().string();
        // Sorts out what a load could not open either, such as a folder named like a file or a
        // link that leads out of the root.
        if (!Locate(path, ext)) continue;
        if (ext == ".json" && JsonKind(path) != kind) continue;
        // LoadTemplate prefers any .json file of the same path, so a model beside one is not
        // reachable as a template and must not be listed by its own extension.
        if (ext != ".json" && kind == AssetKind::Template && Locate(path, ".json")) continue;
        paths.insert(path);
    }
    return std::vector<std::string>(paths.begin(), paths.end());
}

// The constant true lets a static variable's initialiser make the call. Where a path has files in
// several formats, the importer registered first wins.
bool Resources::RegisterTemplateImporter(std::string extension, TemplateImporter importer) {
    assert(extension.size() > 1 && extension.front() == '.' && extension != ".json");
    importers().emplace_back(std::move(extension), std::move(importer));
    return true;
}

void Resources::ClearCache() {
    // A template being built still has its path on the chain, and its nested templates may just
    // have been cached.
    assert(cache().templatesInProgress.empty() && "cache cleared while a template loads");
    cache().assets.clear();
}

}  // namespace engine

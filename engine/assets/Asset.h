#pragma once

#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/FileNotFoundError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Schema.h"

namespace engine {

// How each kind of asset is loaded by path. Specialised for the kinds Resources knows.
template <class T>
struct AssetTraits;

template <>
struct AssetTraits<GameObject> {  // a template
    static constexpr AssetKind kind = AssetKind::Template;
    static std::shared_ptr<const GameObject> Load(std::string_view p) {
        return Resources::LoadTemplate(p);
    }
};
template <>
struct AssetTraits<Material> {
    static constexpr AssetKind kind = AssetKind::Material;
    static std::shared_ptr<const Material> Load(std::string_view p) {
        return Resources::LoadMaterial(p);
    }
};
template <>
struct AssetTraits<Sprite> {
    static constexpr AssetKind kind = AssetKind::Sprite;
    static std::shared_ptr<const Sprite> Load(std::string_view p) {
        return Resources::LoadSprite(p);
    }
};
template <>
struct AssetTraits<AudioClip> {
    static constexpr AssetKind kind = AssetKind::AudioClip;
    static std::shared_ptr<const AudioClip> Load(std::string_view p) {
        return Resources::LoadAudioClip(p);
    }
};
template <>
struct AssetTraits<TextAsset> {
    static constexpr AssetKind kind = AssetKind::Text;
    static std::shared_ptr<const TextAsset> Load(std::string_view p) {
        return Resources::LoadText(p);
    }
};

// A loaded asset together with the resource path it came from; empty when it holds none.
// Components declare such fields (`Asset<AudioClip> clip;`) and data files give the path.
// Copies share the asset, which stays alive while any handle holds it.
template <class T>
class Asset {
  public:
    Asset() = default;
    Asset(std::string path, std::shared_ptr<const T> asset)
        : _path(std::move(path)), _asset(std::move(asset)) {}

    // The asset at path. Throws FileNotFoundError (message: the path and what is missing)
    // when there is nothing of T's kind there, LoadError when it is malformed.
    static Asset Load(const std::string& path) {
        auto asset = AssetTraits<T>::Load(path);
        if (!asset)
            throw FileNotFoundError(path, AssetKindName(AssetTraits<T>::kind),
                                    "no " + std::string(AssetKindName(AssetTraits<T>::kind)) +
                                        " at resource path \"" + path + "\"");
        return Asset(path, std::move(asset));
    }

    // Every asset of T's kind directly in folder, sorted by name; nullopt when the folder is
    // missing. Throws LoadError like Load.
    static std::optional<std::vector<Asset>> LoadAll(std::string_view folder) {
        auto paths = Resources::List(folder, AssetTraits<T>::kind);
        if (!paths) return std::nullopt;
        std::vector<Asset> out;
        for (auto& p : *paths)
            if (auto asset = AssetTraits<T>::Load(p)) out.emplace_back(p, std::move(asset));
        return out;
    }

    const std::string& path() const { return _path; }
    const T* get() const { return _asset.get(); }
    const std::shared_ptr<const T>& shared() const { return _asset; }
    const T* operator->() const {
        assert(_asset && "empty asset used");
        return _asset.get();
    }
    const T& operator*() const { return *operator->(); }
    explicit operator bool() const { return _asset != nullptr; }
    void Reset() { *this = Asset(); }

    friend bool operator==(const Asset& a, const Asset& b) { return a._asset == b._asset; }

  private:
    std::string _path;
    std::shared_ptr<const T> _asset;
};

// Asset fields in schemas: written in data files as their resource path (null for none).
template <class T>
struct FieldTraits<Asset<T>> {
    static const TypeDesc& Desc() {
        static const TypeDesc d = [] {
            TypeDesc t{FieldKind::Resource, AssetKindName(AssetTraits<T>::kind)};
            t.getPath = [](const void* v) { return static_cast<const Asset<T>*>(v)->path(); };
            t.setPath = [](void* v, const std::string& path) {
                *static_cast<Asset<T>*>(v) = path.empty() ? Asset<T>() : Asset<T>::Load(path);
            };
            t.copy = [](void* dst, const void* src) {
                *static_cast<Asset<T>*>(dst) = *static_cast<const Asset<T>*>(src);
            };
            return t;
        }();
        return d;
    }
};

}  // namespace engine

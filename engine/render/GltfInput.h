#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"

namespace tinygltf {
class Model;
}

namespace engine {

// A glTF 2.0 file as an exporter writes it, binary (.glb) or JSON (.gltf, whichever its
// extension), read by tinygltf. Before that, the file's JSON is checked for what would
// otherwise fail deep inside with a vague message: another glTF version, an extension it
// requires that we do not read. Buffers and pictures may be data URIs or files beside the
// model inside the resource root; only base-colour pictures are decoded, PNG or JPEG under
// the interface pictures' bound (ImageDecoder::kMaxPixels). Errors are LoadErrors naming `file`,
// the model's root-relative name.
class GltfInput {
  public:
    GltfInput(const std::string& bytes, const std::string& file);
    ~GltfInput();
    GltfInput(const GltfInput&) = delete;
    GltfInput& operator=(const GltfInput&) = delete;

    void Load(tinygltf::Model& model);
    // The decoded picture of an image, or nullptr (not a base colour, or not there).
    std::shared_ptr<const Sprite> Picture(int image) const;

    // Extensions a model may require and still be read.
    static const std::set<std::string>& Supported();

  private:
    struct Callbacks;
    void Check();

    const std::string& _bytes;
    const std::string& _file;
    bool _binary = false;
    std::set<int> _baseColourImages;
    std::vector<std::shared_ptr<Sprite>> _pictures;
    std::string _problem;  // the first file or picture that failed to read or decode
    std::map<std::string, std::string> _missing;  // files not found, by URI: why
    std::string _lastMissing;
};

}  // namespace engine

/*
 * Loads a template or scene and writes it out again as JSON, so the output shows what the loader
 * built rather than the file's own text. A given resource root is set first, because the path is
 * looked up under it. Returns 0 on success, 1 when nothing suitable is found or loading throws,
 * and 2 when the root is not a folder.
 */
#include "engine/assets/DumpCommand.h"

#include "engine/assets/JsonDocument.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/assets/Resources.h"

namespace engine {

int DumpCommand::Run(std::string_view path, const std::string& resourceRoot, std::ostream& out,
                     std::ostream& err) {
    if (!resourceRoot.empty() && !Resources::SetRoot(resourceRoot)) {
        err << "railleap: --resources " << resourceRoot << " is not a folder\n";
        return 2;
    }
    try {
        std::optional<AssetKind> kind = Resources::JsonKind(path);
        if (kind == AssetKind::Template) {
            out << JsonDocument::Write(ObjectWriter::WriteTemplate(*Resources::LoadTemplate(path)));
            return 0;
        }
        if (kind == AssetKind::Scene) {
            std::string file = std::string(path) + ".json";
            auto roots = ObjectReader::ReadScene(*JsonDocument::Read(path, AssetKind::Scene), file);
            // Plain pointers into roots, which keeps the objects alive until the write is done.
            std::vector<const GameObject*> tops;
            for (auto& r : roots)
                tops.push_back(r.get());
            out << JsonDocument::Write(ObjectWriter::WriteScene(tops));
            return 0;
        }
        err << "railleap: no template or scene at resource path \"" << path << "\" under "
            << Resources::Root().string() << "\n";
    } catch (const std::exception& e) {
        err << "railleap: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace engine

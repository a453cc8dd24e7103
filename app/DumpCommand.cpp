/*
 * Picks the reader and writer by the kind the path resolves to, template or scene, and sends the
 * JSON to out. Other kinds and thrown errors end in one line on err and exit code 1.
 */
#include "app/DumpCommand.h"

#include "engine/assets/ObjectWriter.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Printable.h"

namespace app {

int DumpCommand::Run(std::string_view path, const std::string& resourceRoot, std::ostream& out,
                     std::ostream& err) {
    using engine::AssetKind;
    using engine::Resources;
    // The root has to be set before the kind lookup and the loads, since both work on resource
    // paths under it.
    if (!resourceRoot.empty() && !Resources::SetRoot(resourceRoot)) {
        err << "railleap: --resources " << resourceRoot << " is not a folder\n";
        return 2;
    }
    try {
        std::optional<AssetKind> kind = Resources::JsonKind(path);
        if (kind == AssetKind::Template) {
            out << engine::ObjectWriter::WriteTemplate(*Resources::LoadTemplate(path));
            return 0;
        }
        if (kind == AssetKind::Scene) {
            auto roots = engine::SceneLoader::Read(path);
            std::vector<const engine::GameObject*> tops;
            for (auto& r : roots)
                tops.push_back(r.get());
            // tops only borrows the objects, so roots must stay in scope until the writer has
            // finished.
            out << engine::ObjectWriter::WriteScene(tops);
            return 0;
        }
        err << "railleap: no template or scene at resource path \"" << engine::Printable(path)
            << "\" under " << engine::Printable(Resources::Root().string()) << "\n";
    } catch (const std::exception& e) {
        err << "railleap: " << engine::Printable(e.what()) << "\n";
    }
    return 1;
}

}  // namespace app

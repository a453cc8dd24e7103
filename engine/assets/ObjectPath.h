#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Paths that name objects inside one data file. In a template, "." is the root and
// "Queue/Person" a descendant of it; in a scene, the first segment names a top-level object.
// A segment is an object's name, followed by "[i]" when it is the i-th (from 0) of several
// siblings with that name ("Person[2]").
class ObjectPath {
  public:
    // The segment for an object called name with sameNamedBefore earlier siblings so called.
    static std::string Segment(const std::string& name, int sameNamedBefore);
    // Names objects in a file whose top-level objects are tops, each in time linear in its
    // depth: the children of an object are numbered the first time a path passes through it.
    // asTemplate: tops holds the one root, written ".". The trees must not change while it
    // is in use.
    class Namer {
      public:
        Namer(std::vector<const GameObject*> tops, bool asTemplate);
        // The path that names target, or "" when target is not in the file.
        std::string Of(const GameObject& target);

      private:
        // The segment of go among its parent's children, or among the tops.
        std::string SegmentOf(const GameObject& go);

        std::vector<const GameObject*> _tops;
        std::unordered_set<const GameObject*> _isTop;
        bool _asTemplate;
        std::unordered_set<const GameObject*> _numbered;  // parents done; nullptr: the tops
        std::unordered_map<const GameObject*, int> _sameNamedBefore;
    };
    // Resolves paths in a file, tops and asTemplate as for Namer, each in time linear in its
    // own length: the children of an object are indexed by name the first time a path
    // passes through it. The trees must not change while it is in use.
    class Resolver {
      public:
        Resolver(std::vector<GameObject*> tops, bool asTemplate)
            : _tops(std::move(tops)), _asTemplate(asTemplate) {}
        // The object a path names, or nullptr.
        GameObject* Resolve(const std::string& path);

      private:
        using ByName = std::unordered_map<std::string, std::vector<GameObject*>>;
        // The children of parent (the tops for nullptr) called name, in order.
        const std::vector<GameObject*>* Named(const GameObject* parent, const std::string& name);

        std::vector<GameObject*> _tops;
        bool _asTemplate;
        std::unordered_map<const GameObject*, ByName> _index;
    };
};

}  // namespace engine

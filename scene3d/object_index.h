// Look-ups by name during loading: the first object of a kind with a given name, in
// object-list order, without walking the list for every chunk that names an object
// (a file with many thousands of objects and nodes would otherwise load in quadratic
// time). Renames go through the index so that it always matches the records.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "scene3d/scene_records.h"

class ObjectIndex {
public:
    // Indexes every entry of the list, in order.
    void addAll(const ObjectList& list);
    // Indexes an entry just appended to the list.
    void add(ObjectEntry* entry);
    // Gives an indexed entry's record a new name.
    void rename(ObjectEntry* entry, const std::string& name);
    // The first entry, in list order, whose kind is in the mask and whose name is `name`.
    ObjectEntry* first(int kindMask, const std::string& name) const;

private:
    using Key = std::pair<int, std::string>;  // kind, name
    // The entries of each kind and name by their places (ObjectEntry::indexPlace).
    std::map<Key, std::map<long, ObjectEntry*>> byName_;
    long nextPlace_ = 0;
};

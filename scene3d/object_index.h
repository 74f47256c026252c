// Look-ups by name during loading: the first object of a kind with a given name, in
// object-list order, without walking the list for every chunk that names an object
// (a file with many thousands of objects and nodes would otherwise load in quadratic
// time). Renames go through the index so that it always matches the records.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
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
    using Places = std::map<long, ObjectEntry*>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::string>()(key.second) * 31 + static_cast<std::size_t>(key.first);
        }
    };

public:
    // What indexing one entry can hold at most: a hash node for its name (with its
    // bucket) and a tree node for its place (with the tree's links and colour).
    static constexpr std::size_t kEntryBytes = 3 * sizeof(void*) + sizeof(std::pair<const Key, Places>) + 32 +
                                               sizeof(std::pair<const long, ObjectEntry*>);
    static constexpr std::size_t kEntryAllocations = 2;

private:
    // The entries of each kind and name by their places (ObjectEntry::indexPlace).
    std::unordered_map<Key, Places, KeyHash> byName_;
    long nextPlace_ = 0;
};

// The loader's index of objects by kind and name.
#include "scene3d/object_index.h"

void ObjectIndex::addAll(const ObjectList& list) {
    for (ObjectEntry* entry = list.first; entry; entry = entry->next) add(entry);
}

void ObjectIndex::add(ObjectEntry* entry) {
    // Places only grow, so when entries are added in list order, place order is list order, which
    // first relies on.
    entry->indexPlace = nextPlace_++;
    byName_[{kindMask(entry->kind), entry->record->name}][entry->indexPlace] = entry;
}

void ObjectIndex::rename(ObjectEntry* entry, const std::string& name) {
    SceneObject* record = entry->record.get();
    const int kind = kindMask(entry->kind);
    // The entry keeps its place under the new name, and a key left empty is erased.
    const auto old = byName_.find({kind, record->name});
    if (old != byName_.end()) {
        old->second.erase(entry->indexPlace);
        if (old->second.empty()) byName_.erase(old);
    }
    record->name = name;
    byName_[{kind, name}][entry->indexPlace] = entry;
}

ObjectEntry* ObjectIndex::first(int kindMask, const std::string& name) const {
    ObjectEntry* best = nullptr;
    long bestPlace = 0;
    // Tries each single-bit kind up to the mask: a mask of 5 looks up kinds 1 and 4 and keeps the
    // smaller place.
    for (int kind = 1; kind <= kindMask; kind <<= 1) {
        if (!(kind & kindMask)) continue;
        const auto found = byName_.find({kind, name});
        if (found == byName_.end() || found->second.empty()) continue;
        // The map is ordered by place, so begin is that key's earliest entry.
        const auto& [place, entry] = *found->second.begin();
        if (!best || place < bestPlace) {
            best = entry;
            bestPlace = place;
        }
    }
    return best;
}

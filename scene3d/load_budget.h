// What a load may hold. Every record, list and link a scene file makes is charged at
// what it takes in memory against a budget in proportion to the file's size, so that no
// file, however it lays out its chunks, makes a load hold more than about 16 times its
// size: a file of the smallest chunks that each make a whole record (a 6-byte material
// chunk becomes a 300-byte material) would otherwise cost 60 times its size. Running
// over the budget fails the load as a failed allocation does (std::bad_alloc, which the
// loader returns as NoMemory). Scenes of real content (vertices, faces, keys) take 8 to
// 12 times their file; the show's own files take a fraction of their budget.
#pragma once

#include <cstddef>
#include <new>
#include <string>

class LoadBudget {
public:
    // Per byte of the file, and for any file: with the file's own bytes and a small
    // process beside it, a load stays within 16 times the file's size plus 16 MiB.
    static constexpr std::size_t kPerFileByte = 15;
    static constexpr std::size_t kBase = std::size_t{10} << 20;
    // What the allocator adds to each block it hands out.
    static constexpr std::size_t kPerAllocation = 16;

    explicit LoadBudget(std::size_t fileBytes) : left_(kBase + kPerFileByte * fileBytes) {}

    // Takes `bytes` held in `allocations` blocks from the budget; throws std::bad_alloc
    // when they are more than what is left.
    void spend(std::size_t bytes, std::size_t allocations = 1) {
        const std::size_t cost = bytes + allocations * kPerAllocation;
        if (cost > left_) throw std::bad_alloc();
        left_ -= cost;
    }
    // The heap block a name takes beside its string's own record, when it is longer than
    // the characters a string keeps in itself.
    void spendName(const std::string& name) {
        if (name.size() > kNameInRecord) spend(name.size() + 1);
    }

private:
    static constexpr std::size_t kNameInRecord = 15;
    std::size_t left_;
};

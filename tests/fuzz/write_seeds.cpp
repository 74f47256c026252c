// write_seeds TARGET DIR: writes the seed corpus of one fuzz target into DIR.
#include <cstdio>
#include <map>
#include <string>

#include "tests/fuzz/seed_writers.h"
#include "tools/writers/byte_writer.h"

namespace {
// A function-local static is built on first use, so registrations made by static objects in other
// files can call this whatever the order in which those files are initialised.
std::map<std::string, SeedWriter>& registry() {
    static std::map<std::string, SeedWriter> writers;
    return writers;
}
}  // namespace

SeedWriterRegistration::SeedWriterRegistration(const char* target, SeedWriter writer) {
    // A second registration under the same target name replaces the first.
    registry()[target] = writer;
}

// Exits with 2 on wrong arguments, and with 1 on an unknown target or a write that fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_seeds TARGET DIR\n");
        return 2;
    }
    auto found = registry().find(argv[1]);
    if (found == registry().end()) {
        std::fprintf(stderr, "write_seeds: no seeds for %s\n", argv[1]);
        return 1;
    }
    // Stops at the first file that cannot be written; files written before it stay in DIR.
    for (const auto& [name, bytes] : found->second()) {
        if (!writeFileBytes(std::string(argv[2]) + "/" + name, bytes)) {
            std::fprintf(stderr, "write_seeds: cannot write %s/%s\n", argv[2], name.c_str());
            return 1;
        }
    }
    return 0;
}

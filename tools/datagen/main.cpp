// vantle-datagen DIR: writes the show's complete DATA folder into DIR.
#include "tools/datagen/data_folder.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantle-datagen DIR\n");
        return 2;
    }
    return writeDataFolder(argv[1]) ? 0 : 1;
}

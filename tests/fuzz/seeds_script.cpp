// Seeds of fuzz_script: accepted and rejected scripts that reach every part of the grammar.
#include <string>

#include "tests/fuzz/seed_writers.h"

namespace {

// Turns the script text into the byte vector a seed file holds.
std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Each seed but crlf.script begins with head: the setup start and one music load.
SeedFiles scriptSeeds() {
    const std::string head = "SETUP START\nLOAD 'song.xm' AS MUSIC\n";
    // They cover lower case with CR LF and no final newline, a missing LOAD END, an empty member
    // name and a stray quote, and 150 spaces inside one line.
    return {
        {"complete.script", bytes(head + "LOAD 'a.jpg' 'STONE' AS TEXTURE AUTO MIPMAP\n"
                                         "LOAD 'b.pcx' 'tiles' as texture\n"
                                         "LOAD END\nSETUP END\n")},
        {"crlf.script",
         bytes("remark\r\nsetup start\r\nload 'M.MP3' as music\r\nload end\r\nsetup end")},
        {"no_end.script", bytes(head + "LOAD 'a.jpg' 'A' AS TEXTURE\nSETUP END\n")},
        {"quotes.script",
         bytes(head + "LOAD '' 'K' AS TEXTURE '\nLOAD 'x' AS TEXTURE\nSETUP END\n")},
        {"long.script", bytes(head + "LOAD 'a.jpg' 'A' " + std::string(150, ' ') +
                              "AS TEXTURE\nLOAD END\nSETUP END\n")},
    };
}

SeedWriterRegistration registration("fuzz_script", scriptSeeds);

}  // namespace

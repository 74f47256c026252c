// Seeds of fuzz_pcx: pictures with runs, an odd width, a non-zero Ymin, a cut file, and a
// header that claims more pixels than the picture limits allow.
#include "tests/fuzz/seed_writers.h"
#include "tests/support/damaged_pictures.h"
#include "tools/writers/pcx_writer.h"

namespace {

SeedFiles pcxSeeds() {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 768; ++i) palette.push_back(static_cast<std::uint8_t>(i * 7));
    std::vector<std::uint8_t> stripes;
    for (int i = 0; i < 16 * 8; ++i) stripes.push_back(static_cast<std::uint8_t>((i / 5) * 40));
    const std::vector<std::uint8_t> whole = encodePcx(stripes, palette, 16, 8);
    return {
        {"stripes.pcx", whole},
        {"odd.pcx", encodePcx(std::vector<std::uint8_t>(7 * 3, 0xC5), palette, 7, 3, 12)},
        {"cut.pcx", {whole.begin(), whole.begin() + 150}},
        {"beyond-limit.pcx", pcxClaiming(1, 65535, 16384, 16000)},
    };
}

SeedWriterRegistration registration("fuzz_pcx", pcxSeeds);

}  // namespace

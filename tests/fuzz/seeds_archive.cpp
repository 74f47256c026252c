// Seeds of fuzz_archive: archives with stored and deflated JPEG members under the names
// the target asks for, names differing in case, a wrong CRC and a refused name.
#include "tests/fuzz/seed_writers.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/zip_writer.h"

namespace {

SeedFiles archiveSeeds() {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 8 * 8; ++i)
        rgb.insert(rgb.end(), {std::uint8_t(i * 4), 90, std::uint8_t(255 - i)});
    const std::vector<std::uint8_t> jpeg = encodeJpeg(rgb, 8, 8, 75);
    const std::vector<std::uint8_t> progressive =
        encodeJpeg(rgb, 8, 8, JpegEncodeOptions{75, 3, true});

    SeedFiles seeds;
    {
        ZipWriter zip;
        zip.addStored("a.jpg", jpeg);
        zip.addDeflated("b.jpg", progressive);
        seeds.push_back({"both.zip", zip.finish()});
    }
    {
        ZipWriter zip;
        zip.addStored("A.JPG", progressive);
        zip.addStoredWithCrc("b.jpg", jpeg, 0xDEADBEEF);
        zip.addStored("a.b.jpg", jpeg);
        seeds.push_back({"case_and_crc.zip", zip.finish()});
    }
    return seeds;
}

SeedWriterRegistration registration("fuzz_archive", archiveSeeds);

}  // namespace

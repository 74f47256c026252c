// XM file layout: a 336-byte song header (60 bytes of identification, then a header of
// 276 bytes counted from its own size field), the packed patterns, then each instrument
// header followed by its sample headers and their delta-coded sample data.
#include "tools/writers/xm_writer.h"

#include <algorithm>
#include <cmath>

#include "tools/writers/byte_writer.h"

namespace {

// Turns an XmModule into XM file bytes, all or nothing. xmBytes first runs moduleFits over counts,
// indices and samples, so the writers after it can cast sizes to the file's field widths without
// further checks. Only a pattern whose packed data exceeds 65535 bytes is caught while writing.
// The song header, patterns and instruments are appended to one ByteWriter in file order, and any
// failure returns an empty vector instead of a partial file. tuneXmSample is independent and sets
// a sample's pitch fields before writing.
constexpr std::uint32_t kSongHeaderSize = 276;
constexpr std::uint32_t kPatternHeaderSize = 9;
// writeInstrument emits 241 bytes of fields: 4 + 22 + 1 + 2 + 4, the 96-byte keymap, 96 bytes of
// envelope points, then 18 bytes of counts, indices, flags, vibrato and fadeout. The last 22 bytes
// of the 263 are reserved zeros.
constexpr std::uint32_t kInstrumentHeaderSize = 263;
constexpr std::uint32_t kSampleHeaderSize = 40;
constexpr std::size_t kEnvelopePoints = 12;

bool envelopeFits(const XmEnvelope& envelope) {
    int count = static_cast<int>(envelope.points.size());
    if (count > static_cast<int>(kEnvelopePoints)) return false;
    // Ticks must rise strictly from point to point.
    for (int i = 1; i < count; ++i)
        if (envelope.points[i].tick <= envelope.points[i - 1].tick) return false;
    // A value of -1 means unused and passes; a used index must name an existing point.
    for (int index : {envelope.sustainPoint, envelope.loopStart, envelope.loopEnd})
        if (index >= count) return false;
    return true;
}

bool sampleFits(const XmSample& sample) {
    std::uint64_t frames = sample.data.size();
    // The byte length must fit the header's 32-bit field. The loop end is summed in 64 bits so a
    // huge start cannot wrap.
    std::uint64_t bytes = frames * (sample.sixteenBit ? 2 : 1);
    if (bytes > 0xffffffffu) return false;
    if (sample.loop == XmLoop::None) return true;
    return sample.loopLength > 0 &&
           std::uint64_t{sample.loopStart} + sample.loopLength <= frames;
}

bool moduleFits(const XmModule& module) {
    if (module.channels < 1 || module.channels > 32) return false;
    if (module.order.empty() || module.order.size() > 256) return false;
    if (module.patterns.empty() || module.patterns.size() > 256) return false;
    if (module.instruments.size() > 128) return false;
    if (module.speed < 1 || module.speed > 31 || module.bpm < 32 || module.bpm > 255) return false;
    if (module.restartPosition < 0 || module.restartPosition >= static_cast<int>(module.order.size()))
        return false;
    for (std::uint8_t entry : module.order)
        if (entry >= module.patterns.size()) return false;
    for (const XmPattern& pattern : module.patterns) {
        if (pattern.rows < 1 || pattern.rows > 256 || pattern.channels != module.channels) return false;
        if (pattern.cells.size() != static_cast<std::size_t>(pattern.rows * pattern.channels)) return false;
        for (const XmCell& cell : pattern.cells)
            if (cell.note > kXmNoteOff || cell.instrument > module.instruments.size()) return false;
    }
    for (const XmInstrument& instrument : module.instruments) {
        if (instrument.samples.size() > 16) return false;
        if (!envelopeFits(instrument.volumeEnvelope) || !envelopeFits(instrument.panningEnvelope))
            return false;
        for (std::uint8_t entry : instrument.keymap)
            if (!instrument.samples.empty() && entry >= instrument.samples.size()) return false;
        for (const XmSample& sample : instrument.samples)
            if (!sampleFits(sample)) return false;
    }
    return true;
}

void writeSongHeader(ByteWriter& out, const XmModule& module) {
    out.text("Extended Module: ", false);
    out.fixedText(module.name, 20);
    out.u8(0x1a);
    out.fixedText(module.trackerName, 20);
    out.u16(0x0104);
    // Header size counted from this field: 4 bytes, eight 16-bit fields and the 256-byte order
    // table make 276.
    out.u32(kSongHeaderSize);
    out.u16(static_cast<std::uint16_t>(module.order.size()));
    out.u16(static_cast<std::uint16_t>(module.restartPosition));
    out.u16(static_cast<std::uint16_t>(module.channels));
    out.u16(static_cast<std::uint16_t>(module.patterns.size()));
    out.u16(static_cast<std::uint16_t>(module.instruments.size()));
    out.u16(module.linearFrequencies ? 1 : 0);
    out.u16(static_cast<std::uint16_t>(module.speed));
    out.u16(static_cast<std::uint16_t>(module.bpm));
    for (std::size_t i = 0; i < 256; ++i) out.u8(i < module.order.size() ? module.order[i] : 0);
}

// A cell with every field present is stored as five plain bytes; any other cell as a
// flag byte (high bit set, one bit per field present) followed by those fields.
void packCell(ByteWriter& out, const XmCell& cell) {
    std::uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.param};
    std::uint8_t mask = 0;
    // For example, note 49 with instrument 1 and nothing else gives mask 0x03, written as 0x83,
    // 49, 1. An empty cell is the single byte 0x80.
    for (int i = 0; i < 5; ++i)
        if (fields[i] != 0) mask = static_cast<std::uint8_t>(mask | (1u << i));
    // A full cell has no flag byte. Readers can still tell it apart, because its first byte is a
    // note of at most 97, which never has the high bit set.
    if (mask != 0x1f) out.u8(static_cast<std::uint8_t>(0x80 | mask));
    for (int i = 0; i < 5; ++i)
        if (mask & (1u << i)) out.u8(fields[i]);
}

bool writePattern(ByteWriter& out, const XmPattern& pattern) {
    out.u32(kPatternHeaderSize);
    out.u8(0);  // packing type
    out.u16(static_cast<std::uint16_t>(pattern.rows));
    std::size_t sizeAt = out.size();
    out.u16(0);
    std::size_t start = out.size();
    for (const XmCell& cell : pattern.cells) packCell(out, cell);
    std::size_t packed = out.size() - start;
    // The size field is 16 bits, so a larger pattern makes the whole module fail.
    if (packed > 0xffff) return false;
    out.patchU16(sizeAt, static_cast<std::uint16_t>(packed));
    return true;
}

void writeEnvelopePoints(ByteWriter& out, const XmEnvelope& envelope) {
    for (std::size_t i = 0; i < kEnvelopePoints; ++i) {
        XmEnvelopePoint point = i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{};
        out.u16(point.tick);
        out.u16(point.value);
    }
}

std::uint8_t envelopeFlags(const XmEnvelope& envelope) {
    std::uint8_t flags = 0;
    // The enabled bit needs points to follow; the sustain and loop bits do not depend on it.
    if (envelope.enabled && !envelope.points.empty()) flags |= 1;
    if (envelope.sustainPoint >= 0) flags |= 2;
    // A loop needs both indices, with the end not before the start.
    if (envelope.loopStart >= 0 && envelope.loopEnd >= envelope.loopStart) flags |= 4;
    return flags;
}

// Unused indices are written as 0; the flag bits tell whether they apply.
std::uint8_t pointIndex(int index) { return static_cast<std::uint8_t>(std::max(index, 0)); }

void writeSampleHeader(ByteWriter& out, const XmSample& sample) {
    std::uint32_t unit = sample.sixteenBit ? 2 : 1;
    bool looped = sample.loop != XmLoop::None;
    // Lengths are in bytes, not frames: a 16-bit loop starting at frame 1000 is written as 2000.
    out.u32(static_cast<std::uint32_t>(sample.data.size()) * unit);
    out.u32(looped ? sample.loopStart * unit : 0);
    out.u32(looped ? sample.loopLength * unit : 0);
    out.u8(sample.volume > 64 ? 64 : sample.volume);
    out.u8(static_cast<std::uint8_t>(sample.finetune));
    // Loop kind in the low bits, and 0x10 for 16-bit data.
    out.u8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(sample.loop) | (sample.sixteenBit ? 0x10 : 0)));
    out.u8(sample.panning);
    out.u8(static_cast<std::uint8_t>(sample.relativeNote));
    out.u8(0);  // reserved
    out.fixedText(sample.name, 22);
}

// Sample data holds the difference of each value from the one before it.
void writeSampleData(ByteWriter& out, const XmSample& sample) {
    if (sample.sixteenBit) {
        std::uint16_t previous = 0;
        for (std::int16_t value : sample.data) {
            auto current = static_cast<std::uint16_t>(value);
            // Unsigned arithmetic wraps modulo 65536, so the values 100 then 90 store 100 then
            // 65526, which a reader adds back as -10.
            out.u16(static_cast<std::uint16_t>(current - previous));
            previous = current;
        }
    } else {
        std::uint8_t previous = 0;
        for (std::int16_t value : sample.data) {
            // 8-bit samples keep each value's high byte: 0x1234 becomes 0x12 and -1 becomes 0xFF.
            auto current = static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8);
            out.u8(static_cast<std::uint8_t>(current - previous));
            previous = current;
        }
    }
}

void writeInstrument(ByteWriter& out, const XmInstrument& instrument) {
    std::size_t start = out.size();
    out.u32(kInstrumentHeaderSize);
    out.fixedText(instrument.name, 22);
    out.u8(0);  // type
    out.u16(static_cast<std::uint16_t>(instrument.samples.size()));
    out.u32(kSampleHeaderSize);
    out.raw(instrument.keymap.data(), instrument.keymap.size());
    writeEnvelopePoints(out, instrument.volumeEnvelope);
    writeEnvelopePoints(out, instrument.panningEnvelope);
    const XmEnvelope& vol = instrument.volumeEnvelope;
    const XmEnvelope& pan = instrument.panningEnvelope;
    out.u8(static_cast<std::uint8_t>(vol.points.size()));
    out.u8(static_cast<std::uint8_t>(pan.points.size()));
    out.u8(pointIndex(vol.sustainPoint));
    out.u8(pointIndex(vol.loopStart));
    out.u8(pointIndex(vol.loopEnd));
    out.u8(pointIndex(pan.sustainPoint));
    out.u8(pointIndex(pan.loopStart));
    out.u8(pointIndex(pan.loopEnd));
    out.u8(envelopeFlags(vol));
    out.u8(envelopeFlags(pan));
    out.u8(instrument.vibratoType);
    out.u8(instrument.vibratoSweep);
    out.u8(instrument.vibratoDepth);
    out.u8(instrument.vibratoRate);
    out.u16(instrument.fadeout);
    while (out.size() - start < kInstrumentHeaderSize) out.u8(0);  // reserved
    // All sample headers come first, then each sample's data in the same order.
    for (const XmSample& sample : instrument.samples) writeSampleHeader(out, sample);
    for (const XmSample& sample : instrument.samples) writeSampleData(out, sample);
}

}  // namespace

XmPattern makeXmPattern(int rows, int channels) {
    XmPattern pattern;
    pattern.rows = rows;
    pattern.channels = channels;
    // A negative product gives an empty cell vector.
    pattern.cells.assign(static_cast<std::size_t>(std::max(rows * channels, 0)), XmCell{});
    return pattern;
}

std::vector<std::uint8_t> xmBytes(const XmModule& module) {
    if (!moduleFits(module)) return {};
    ByteWriter out;
    writeSongHeader(out, module);
    for (const XmPattern& pattern : module.patterns)
        if (!writePattern(out, pattern)) return {};
    for (const XmInstrument& instrument : module.instruments) writeInstrument(out, instrument);
    return out.bytes;
}

// Players resolve the finetune in steps of 8 (a sixteenth of a semitone, rounding
// down), so the tuning is rounded to that grid: within 1/32 semitone (3.1 cents).
void tuneXmSample(XmSample& sample, double sampleRate, double rootHz) {
    constexpr double kMiddleC = 261.6255653;
    constexpr double kC4Rate = 8363.0;
    // The first term corrects for 8363 Hz, the rate at which C-4 plays a sample unchanged. The
    // second covers the root's distance from middle C.
    double semitones = 12.0 * std::log2(sampleRate / kC4Rate) + 12.0 * std::log2(kMiddleC / rootHz);
    // Clamping keeps the whole semitones within -96..95, so they fit the signed byte.
    double sixteenths = std::clamp(std::round(semitones * 16.0), -96.0 * 16.0, 95.0 * 16.0);
    // For example, 44100 Hz with the root at middle C gives about 28.79 semitones and 461
    // sixteenths. The whole part is 28 and finetune is (461 - 448) * 8 = 104.
    double whole = std::floor(sixteenths / 16.0);
    sample.relativeNote = static_cast<std::int8_t>(whole);
    // Flooring keeps the remainder at 0..15 sixteenths, so finetune stays 0..120 even for negative
    // shifts.
    sample.finetune = static_cast<std::int8_t>((sixteenths - whole * 16.0) * 8.0);
}

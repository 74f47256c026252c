// Writes drums, bass, pads, arpeggios and tunes into the score from their compact
// rhythm and melody strings.
#include "tools/datagen/music/parts.h"

#include <sstream>

#include "tools/datagen/music/instruments.h"

namespace {

// Three sixteenth rows make an eighth (2) plus half of one (1).
constexpr int kEchoDelayRows = 3;  // a dotted eighth

// The index wraps, so a short pattern repeats, e.g. "x..." at step 6 reads index 2; an empty
// pattern reads as '.', which is silent.
char patternAt(const std::string& pattern, int step) {
    return pattern.empty() ? '.' : pattern[static_cast<std::size_t>(step) % pattern.size()];
}

// The factor scales the part's level; 0 tells drumLine to write nothing. 'O' is as loud as 'x'.
float hitFactor(char hit) {
    switch (hit) {
        case 'X': return 1.2f;
        case 'x': case 'O': return 1.0f;
        case 'o': return 0.55f;
        default: return 0.0f;
    }
}

// Parses "E5:4" or "-:4" into a pitch (-1 for a rest) and a length; false if malformed.
bool parseToken(const std::string& token, int& pitch, int& length) {
    // For "F#4:6" the colon is at 3, the name is "F#4" and the length is 6; a missing colon or
    // nothing after it is rejected.
    std::size_t colon = token.find(':');
    if (colon == std::string::npos || colon + 1 >= token.size()) return false;
    std::string name = token.substr(0, colon);
    length = 0;
    for (std::size_t i = colon + 1; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        length = length * 10 + (token[i] - '0');
    }
    // Only digits are accepted, so signs fail; "E5:0" and "E5:00" give zero and fail here.
    if (length <= 0) return false;
    // A rest succeeds with pitch -1; any other name must parse to a pitch of 0 or more.
    pitch = name == "-" ? -1 : pitchOfName(name);
    return name == "-" || pitch >= 0;
}

struct MelodyNote {
    int offset;  // rows from the start of the line
    int pitch;
    int length;
};

// The notes of a melody line and the rows it spans; -1 at the first malformed token,
// with the notes before it kept.
int parseMelody(const std::string& line, std::vector<MelodyNote>& notes) {
    std::istringstream tokens(line);
    std::string token;
    int offset = 0;
    while (tokens >> token) {
        // Bar markers add no rows.
        if (token == "|") continue;
        int pitch = 0, length = 0;
        if (!parseToken(token, pitch, length)) return -1;
        // Rests move the offset on but add no note.
        if (pitch >= 0) notes.push_back({offset, pitch, length});
        offset += length;
    }
    // The span counts rests too: "E5:4 -:4" returns 8 with one note.
    return offset;
}

}  // namespace

void drumLine(Score& score, int row, int channel, int instrument, const std::string& hits,
              int level, int bars) {
    // The step counts across bars, so the pattern runs on over bar lines instead of restarting
    // each bar.
    for (int step = 0; step < bars * kStepsPerBar; ++step) {
        char hit = patternAt(hits, step);
        float factor = hitFactor(hit);
        if (factor == 0.0f) continue;
        // 'O' swaps in the open hat on the same channel, whatever instrument was passed.
        int sound = hit == 'O' ? kOpenHat : instrument;
        // Drums play at 60, the pitch at which the default root plays a sample unchanged; length 0
        // writes no note-off.
        placeNote(score, row + step, channel, 60, sound, scaledVolume(level, factor), 0);
    }
}

void bassLine(Score& score, int row, const std::vector<Chord>& chords, const std::string& rhythm,
              int level) {
    // Each chord fills one bar, and the rhythm is read by the step within the bar, so it restarts
    // every bar.
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        int root = chords[bar].bass;
        for (int step = 0; step < kStepsPerBar; ++step) {
            int at = row + static_cast<int>(bar) * kStepsPerBar + step;
            switch (patternAt(rhythm, step)) {
                // With Am (bass 33), 'r' gives 33, 'R' gives 45 and 'f' gives 40; '-' falls to
                // default and writes nothing, so the earlier note keeps sounding.
                case 'r': placeNote(score, at, kBassChannel, root, kBass, level, 0); break;
                case 'R': placeNote(score, at, kBassChannel, root + 12, kBass, level, 0); break;
                case 'f': placeNote(score, at, kBassChannel, root + 7, kBass, level, 0); break;
                // The note-off only lands in an empty cell, so it never erases a note.
                case '.': placeNoteOff(score, at, kBassChannel); break;
                default: break;
            }
        }
    }
}

namespace {

// Row of the last note started on `channel` before `row`; -1 when there is none.
int lastNoteBefore(const Score& score, int channel, int row) {
    // Walks back from the row before `row`, skipping empty cells and note-offs.
    for (int r = row - 1; r >= 0; --r) {
        std::uint8_t note = score.at(r, channel).note;
        if (note != 0 && note != kXmNoteOff) return r;
    }
    return -1;
}

}  // namespace

void padChords(Score& score, int row, const std::vector<Chord>& chords, int level) {
    std::size_t bar = 0;
    while (bar < chords.size()) {
        // held counts the following bars that have the same voicing, with the bass ignored; Am Am
        // F gives 2 for Am and a pad of 32 rows. Em followed by Cmaj7 also merges, since both
        // voicings are 55 59 64 67.
        std::size_t held = 1;
        while (bar + held < chords.size() && chords[bar + held].voicing == chords[bar].voicing) ++held;
        int start = row + static_cast<int>(bar) * kStepsPerBar;
        // The set whose last chord started longer ago takes this one; the other may still
        // be ringing out.
        bool useB = lastNoteBefore(score, kPadChannelsB, start) < lastNoteBefore(score, kPadChannelsA, start);
        // With neither set used, both rows are -1, set A takes the chord and set B the next one,
        // which gives the alternation.
        int first = useB ? kPadChannelsB : kPadChannelsA;
        for (int voice = 0; voice < 4; ++voice) {
            int pitch = chords[bar].voicing[static_cast<std::size_t>(voice)];
            // Zero pitches are skipped, so the silent Chord of an unknown name writes nothing.
            if (pitch > 0)
                placeNote(score, start, first + voice, pitch, kPad, level,
                          static_cast<int>(held) * kStepsPerBar);
        }
        // Skips the bars merged into this chord.
        bar += held;
    }
}

void arpLine(Score& score, int row, const std::vector<Chord>& chords, const std::string& pattern,
             int level) {
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const auto& v = chords[bar].voicing;
        // The digits '0'..'3' take the voicing an octave up and '4' the lowest note two octaves
        // up: with Am, '0' is 69 and '4' is 81.
        const int tones[5] = {v[0] + 12, v[1] + 12, v[2] + 12, v[3] + 12, v[0] + 24};
        for (int step = 0; step < kStepsPerBar; ++step) {
            char c = patternAt(pattern, step);
            // Bars whose chord is silent (lowest note 0) stay empty; like the bass, the pattern
            // restarts each bar.
            if (c < '0' || c > '4' || v[0] == 0) continue;
            int at = row + static_cast<int>(bar) * kStepsPerBar + step;
            // Off-beat sixteenths a little softer, which makes the line breathe.
            int volume = step % 2 ? scaledVolume(level, 0.8f) : level;
            placeNote(score, at, kArpChannel, tones[c - '0'], kPluck, volume, 0);
        }
    }
}

int melodyLine(Score& score, int row, int channel, int instrument, const std::string& line,
               int level) {
    std::vector<MelodyNote> notes;
    // On a malformed line the span is -1, but the notes parsed before the bad token are still
    // placed.
    int span = parseMelody(line, notes);
    for (const MelodyNote& note : notes)
        placeNote(score, row + note.offset, channel, note.pitch, instrument, level, note.length);
    return span;
}

void leadLine(Score& score, int row, const std::string& line, int level, int echoLevel) {
    melodyLine(score, row, kLeadChannel, kLead, line, level);
    // The echo repeats the whole line with the same instrument three rows later on its own
    // channel.
    if (echoLevel > 0) melodyLine(score, row + kEchoDelayRows, kEchoChannel, kLead, line, echoLevel);
}

void bellLine(Score& score, int row, const std::string& line, int level) {
    std::vector<MelodyNote> notes;
    // The span is not used and lengths are dropped: each bell has no note-off and rings until its
    // channel's next note. Rests do not switch channels.
    parseMelody(line, notes);
    bool second = false;
    for (const MelodyNote& note : notes) {
        placeNote(score, row + note.offset, second ? kBellChannelB : kBellChannelA, note.pitch, kBell,
                  level, 0);
        second = !second;
    }
}

void crashAt(Score& score, int row, int level) {
    // The crash always plays at 60 on the crash channel.
    placeNote(score, row, kCrashChannel, 60, kCrash, level, 0);
}

void panChannel(Score& score, int channel, int pan) {
    for (int row = 0; row < score.rows; ++row) {
        const XmCell& cell = score.at(row, channel);
        // Only cells that start a note with an empty effect column are panned; notes that carry
        // effects, and notes placed after this call, keep their pan.
        if (cell.note != 0 && cell.note != kXmNoteOff && cell.effect == 0 && cell.param == 0)
            placeEffect(score, row, channel, 0x08, static_cast<std::uint8_t>(pan));
    }
}

void tempoAt(Score& score, int row, int bpm) {
    // The tempo goes on the kick channel and replaces any effect in that cell.
    placeEffect(score, row, kKickChannel, 0x0f, static_cast<std::uint8_t>(bpm));
}

// The show's instruments: a small drum kit and five tonal voices, each synthesised by
// our own code at a sample rate that suits it, looped where it sustains.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/xm_writer.h"

// Instrument numbers as the patterns use them (1-based, in module order).
enum ShowInstrument : std::uint8_t {
    kKick = 1,
    kSnare,
    kClosedHat,
    kOpenHat,
    kCrash,
    kBass,
    kPad,
    kPluck,
    kLead,
    kBell,
};
constexpr int kShowInstrumentCount = kBell;

// Every instrument of the module, in the order of ShowInstrument.
std::vector<XmInstrument> makeShowInstruments();

// Drum kit (drum_kit.cpp).
XmInstrument makeKick();
XmInstrument makeSnare();
XmInstrument makeClosedHat();
XmInstrument makeOpenHat();
XmInstrument makeCrash();

// Tonal voices (tonal_voices.cpp).
XmInstrument makeBass();
XmInstrument makePad();
XmInstrument makePluck();
XmInstrument makeLead();
XmInstrument makeBell();

// Shared assembly (instruments.cpp): one sample at `rate` whose content sounds at
// `rootHz`; at the default, middle C, C-4 plays it unchanged (the drums).
XmInstrument oneShotInstrument(const char* name, std::vector<std::int16_t> pcm, double rate,
                               double rootHz = 261.6255653);
// One looped sample whose content sounds at `rootHz`, with a volume envelope.
XmInstrument loopedInstrument(const char* name, std::vector<std::int16_t> pcm, double rate,
                              double rootHz, std::uint32_t loopStart, XmEnvelope envelope,
                              std::uint16_t fadeout);

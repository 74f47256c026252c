// Gathers the instruments in module order and wraps synthesised sample data into XM
// instruments.
#include "tools/datagen/music/instruments.h"

#include <utility>

// The order must match ShowInstrument, because patterns name instruments by 1-based position;
// moving an entry makes kBass and the rest point at a different sound.
std::vector<XmInstrument> makeShowInstruments() {
    return {makeKick(), makeSnare(), makeClosedHat(), makeOpenHat(), makeCrash(),
            makeBass(), makePad(),   makePluck(),     makeLead(),    makeBell()};
}

namespace {

// The name is given to both the instrument and its single sample.
XmInstrument withSample(const char* name, XmSample sample) {
    XmInstrument instrument;
    instrument.name = name;
    sample.name = name;
    instrument.samples.push_back(std::move(sample));
    return instrument;  // the keymap is all zeros: sample 0 for every note
}

}  // namespace

XmInstrument oneShotInstrument(const char* name, std::vector<std::int16_t> pcm, double rate,
                               double rootHz) {
    XmSample sample;
    sample.data = std::move(pcm);
    tuneXmSample(sample, rate, rootHz);
    return withSample(name, std::move(sample));
}

XmInstrument loopedInstrument(const char* name, std::vector<std::int16_t> pcm, double rate,
                              double rootHz, std::uint32_t loopStart, XmEnvelope envelope,
                              std::uint16_t fadeout) {
    XmSample sample;
    sample.loop = XmLoop::Forward;
    sample.loopStart = loopStart;
    // The loop runs from loopStart to the last frame; the length is taken from pcm before pcm is
    // moved into the sample.
    sample.loopLength = static_cast<std::uint32_t>(pcm.size()) - loopStart;
    sample.data = std::move(pcm);
    tuneXmSample(sample, rate, rootHz);
    XmInstrument instrument = withSample(name, std::move(sample));
    // The envelope is switched on whatever the caller passed, and fadeout then shortens the sound
    // after key-off.
    envelope.enabled = true;
    instrument.volumeEnvelope = std::move(envelope);
    instrument.fadeout = fadeout;
    return instrument;
}

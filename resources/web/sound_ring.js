// The ring of sound blocks between the page and its audio output. The page mixes the show's
// sound ahead in blocks and posts them here; the output plays them one after the other and
// tells the page which frame of the stream it plays at which context time, so the page knows
// the sample heard at any moment. Loaded as an AudioWorklet module (the output runs off the
// page's main thread) and, where a browser has no AudioWorklet, as a plain script whose ring
// a ScriptProcessorNode plays.
//   to the ring:    {block: Float32Array (interleaved stereo), start: stream frame}
//                   {flush: true}  drops what waits (silence, before the music starts)
//                   {tap: true}    sends every block played back, for the tests
//   from the ring:  {time, frame, playing}  the stream frame played at context time `time`;
//                                           sent when playing starts, stops or jumps, and
//                                           every `reportFrames` between
//                   {tap: {left, right, time, start}}
'use strict';

class VantleSoundRing {
  constructor(rate, reportFrames) {
    this.rate = rate;
    this.reportFrames = reportFrames;
    this.blocks = [];          // waiting: {samples, start, frames}
    this.at = 0;               // frames of blocks[0] played
    this.next = 0;             // the stream frame the next sample comes from
    this.playing = false;
    this.jumped = true;        // the next sample played is not the one after the last
    this.sinceReport = 0;
    this.tap = false;
    this.tapped = null;        // the block being played, as played: {left, right, time, start}
  }

  take(message) {
    if (message.block) {
      this.blocks.push({ samples: message.block, start: message.start, frames: message.block.length / 2 });
    } else if (message.flush) {
      this.blocks = [];
      this.at = 0;
      this.jumped = true;
      this.tapped = null;
    } else if (message.tap) {
      this.tap = true;
    }
  }

  // Fills `left` and `right` with the next frames; `time` is the context time of their
  // first sample. `send` takes the messages for the page.
  render(left, right, time, send) {
    const count = left.length;
    let i = 0;
    while (i < count) {
      const block = this.blocks[0];
      if (!block) {
        if (this.playing) send({ time: time + i / this.rate, frame: this.next, playing: false });
        this.playing = false;
        left.fill(0, i);
        right.fill(0, i);
        return;
      }
      const frame = block.start + this.at;
      if (!this.playing || this.jumped || frame !== this.next) {
        send({ time: time + i / this.rate, frame, playing: true });
        this.playing = true;
        this.jumped = false;
        this.sinceReport = 0;
      }
      if (this.tap && this.at === 0)
        this.tapped = { left: new Float32Array(block.frames), right: new Float32Array(block.frames), time: time + i / this.rate, start: block.start };
      const frames = Math.min(count - i, block.frames - this.at);
      const samples = block.samples;
      for (let k = 0, s = 2 * this.at; k < frames; ++k, s += 2) {
        left[i + k] = samples[s];
        right[i + k] = samples[s + 1];
      }
      if (this.tapped) {
        this.tapped.left.set(left.subarray(i, i + frames), this.at);
        this.tapped.right.set(right.subarray(i, i + frames), this.at);
      }
      i += frames;
      this.at += frames;
      this.next = block.start + this.at;
      if (this.at === block.frames) {
        this.blocks.shift();
        this.at = 0;
        if (this.tapped) send({ tap: this.tapped });
        this.tapped = null;
      }
    }
    this.sinceReport += count;
    if (this.sinceReport >= this.reportFrames) {
      send({ time: time + count / this.rate, frame: this.next, playing: true });
      this.sinceReport = 0;
    }
  }
}

if (typeof registerProcessor === 'function') {
  // The AudioWorklet's side: the ring played by the output, quantum by quantum.
  registerProcessor('vantle-sound', class extends AudioWorkletProcessor {
    constructor(options) {
      super();
      const { reportFrames } = options.processorOptions;
      this.ring = new VantleSoundRing(sampleRate, reportFrames);
      this.send = (message) => this.port.postMessage(message);
      this.port.onmessage = (event) => this.ring.take(event.data);
    }

    process(inputs, outputs) {
      const [left, right] = outputs[0];
      this.ring.render(left, right || new Float32Array(left.length), currentTime, this.send);
      return true;
    }
  });
} else {
  globalThis.VantleSoundRing = VantleSoundRing;
}

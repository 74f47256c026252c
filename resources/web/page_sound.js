// The show's sound on the page's main thread: the audio output (made on the form's Launch
// click, which browsers ask for before sound), the ring of mixed blocks kept deep enough
// that a slow frame does not starve it, and the clock of the sample heard now, which the
// show's clock follows while the music plays. The output plays the ring in an AudioWorklet
// off the main thread (sound_ring.js); where a browser has none, in a ScriptProcessorNode.
// When the output has not started a few seconds after Launch (no sound device, or the
// browser holds it back), the page says that the show plays without sound. Once it has
// played, an output that stops (the browser suspends it for a call or a locked screen, or
// the page while it is hidden: sound_pause.js) holds the show's clock until it plays again.
// The page pauses the show for two reasons, each held until it is taken back: the page is
// hidden, or the viewer paused it (show_player.js); the viewer's pause holds the clock
// with or without sound.
'use strict';

const vantleSound = (() => {
  const ringSeconds = 0.5;         // mixed ahead of what the output plays: a 300 ms frame and
                                   // the browser's own delays after it do not starve it
  const reportFrames = 1024;       // the ring says where it plays at least this often
  const startLimitMs = 4000;       // once its node is made, the time the output has to start
  const scriptBlockFrames = 2048;  // the ScriptProcessorNode's block, where it stands in
  const freshStampMs = 1000;       // after the output starts, the longest wait for a timestamp of its own

  const freshState = () => ({
    askedRate: 0,            // the rate the page asks the output for (the show tells it)
    context: null,
    node: null,
    ring: null,              // the ScriptProcessorNode's ring; null with an AudioWorklet
    connected: null,         // the promise of the output node
    rate: 0,                 // the output's own rate, which the show mixes at
    blockFrames: 0,          // the show's mixing block
    posted: 0,               // stream frames handed to the ring so far
    flushedTo: 0,            // the ring dropped every frame before this one
    reports: [],             // what the ring last said: {time, frame, playing}, oldest first
    musicStartFrame: null,   // the stream frame of the music's first sample
    musicStartShowMs: null,  // the show time of the frame that started the music
    silent: false,           // the output did not start: the show plays without sound
    taken: null,             // the block the show just mixed
    mainThreadMs: 0,         // main-thread time spent mixing and posting sound
    starved: [],             // when the output ran out of blocks while the music played:
                             // [page ms, context s]
    tap: null,               // tests: called with each block played
    offsets: [],             // per frame with music heard: [show ms, offsetAt, page ms]
    stallNextFrameMs: 0,     // tests: the next frame takes this much longer, as a slow one would
    stalledAt: null,         // the page's time (performance.now) when it did
    stalledAtContext: null,  // and the context's
    played: false,           // the output has been running since Launch
    wanted: false,           // the show has its sound on (from its start to its end)
    pausedFor: new Set(),    // why the page pauses the show: 'hidden', 'viewer'

    runningSince: 0,         // the page's time when the output last started to run
    heardMs: NaN,            // the music heard, as last read while the output ran
  });
  const state = freshState();
  state.listeners = [];      // told when the output stops or runs again, or the show is paused

  const send = (message, transfer) => {
    if (state.ring) state.ring.take(message);
    else state.node.port.postMessage(message, transfer || []);
  };

  // The ring's news: where it plays, and blocks played back for a tap.
  function heard(message) {
    if (message.tap) {
      if (state.tap) state.tap(message.tap.left, message.tap.right, message.tap.time, message.tap.start);
      return;
    }
    if (!message.playing && state.musicStartFrame !== null && message.frame > state.musicStartFrame)
      state.starved.push([performance.now(), message.time]);
    state.reports.push(message);
    if (state.reports.length > 256) state.reports.splice(0, 128);
    topUp();
  }

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${source} could not be loaded`));
      document.head.appendChild(script);
    });
  }

  async function connect(context) {
    if (context.audioWorklet && globalThis.AudioWorkletNode) {
      await context.audioWorklet.addModule('sound_ring.js');
      const node = new AudioWorkletNode(context, 'vantle-sound', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
        processorOptions: { reportFrames },
      });
      node.port.onmessage = (event) => heard(event.data);
      node.connect(context.destination);
      return node;
    }
    await loadScript('sound_ring.js');
    state.ring = new globalThis.VantleSoundRing(context.sampleRate, reportFrames);
    const node = context.createScriptProcessor(scriptBlockFrames, 0, 2);
    // The node's blocks play one after the other, but the playbackTime its events carry is
    // not to be trusted (chromium gives the time the event was sent, repeated or skipping):
    // the time of a block is that of the first one plus the frames played since, taken
    // afresh only when that has fallen behind the context's clock (the output skipped).
    let nextTime = 0;
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      if (nextTime < context.currentTime) nextTime = Math.max(event.playbackTime, context.currentTime);
      state.ring.render(out.getChannelData(0), out.getChannelData(1), nextTime, heard);
      nextTime += out.length / context.sampleRate;
    };
    node.connect(context.destination);
    return node;
  }

  function sayNoSound() {
    state.silent = true;
    const notice = document.createElement('p');
    notice.id = 'sound-notice';
    notice.setAttribute('role', 'status');
    notice.textContent = 'The show plays without sound: this browser gives the page no sound output.';
    (document.getElementById('stage') || document.body).appendChild(notice);
    if (state.context) state.context.close().catch(() => {});
  }

  // On the viewer's Launch click: the output, asked for the show's rate (a browser that
  // cannot give it gives its own, which the show then mixes at).
  function unlock() {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context || state.context) return;
    try {
      state.context = state.askedRate ? new Context({ sampleRate: state.askedRate }) : new Context();
    } catch (e) {
      state.context = new Context();
    }
    const context = state.context;
    context.addEventListener('statechange', stateChanged);
    if (context.state === 'running') stateChanged();
    context.resume().catch(() => {});
    state.connected = connect(context).then((node) => { state.node = node; topUp(); });
    state.connected.catch((error) => console.warn(`vantle: no sound output: ${error.message}`));
    // The limit counts from when the output's node is made: making it (loading the ring's
    // module) can take seconds of a loaded machine's time before the device is asked for.
    const noSoundLater = () => setTimeout(() => {
      if (!state.played && !state.silent) sayNoSound();
    }, startLimitMs);
    state.connected.then(noSoundLater, noSoundLater);
  }

  // The stream frame the ring plays at context time `time`, from its last word before it;
  // null before it has said anything. Never past what has been posted to it.
  function frameAt(time) {
    const { reports } = state;
    let i = reports.length - 1;
    while (i >= 0 && reports[i].time > time) --i;
    if (i < 0) return null;
    const report = reports[i];
    let frame = report.frame + (report.playing ? (time - report.time) * state.rate : 0);
    if (i + 1 < reports.length) frame = Math.min(frame, reports[i + 1].frame);
    return Math.min(frame, state.posted);
  }

  // Firefox answers getOutputTimestamp and outputLatency, whenever it holds no latency figure
  // (as after the output starts), by asking its sound server while it holds the audio graph's
  // lock; the graph's own thread then waits on that lock, the sound server on the graph, and
  // the page stops answering for good. There the page asks neither and takes currentTime,
  // which is what Firefox's timestamp comes to: its context and performance times are both
  // moved back by the latency, so the time heard it gives is the time rendered.
  const latencyAsksCanHang = /\bFirefox\//.test(navigator.userAgent);

  // The context time of the sample leaving the speakers now: the output's own timestamp
  // where the browser gives one, else the time being rendered less the output's latency.
  // Null while the timestamp is one from before the output last started (it would count
  // the time it stood still as played), for at most freshStampMs.
  function heardTime() {
    const context = state.context;
    if (latencyAsksCanHang) return context.currentTime;
    const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
    // WebKit's performance time runs ahead of the page's clock (at about twice its pace): a
    // timestamp from the future is not one to count from.
    const now = performance.now();
    if (stamp && stamp.performanceTime > 0 && stamp.contextTime > 0 && stamp.performanceTime <= now + 1) {
      if (stamp.performanceTime >= state.runningSince)
        return stamp.contextTime + (now - stamp.performanceTime) / 1000;
      if (now - state.runningSince < freshStampMs) return null;
    }
    return context.currentTime - (context.outputLatency || 0) - (context.baseLatency || 0);
  }

  // The output has played and stands still now, while the show has its sound on.
  function stopped() {
    const context = state.context;
    return !!context && state.played && state.wanted && !state.silent &&
      (state.pausedFor.size > 0 || context.state !== 'running');
  }

  // The browser stopped the output (not the page): the viewer's gesture starts it again.
  const stoppedByBrowser = () => stopped() && state.pausedFor.size === 0;

  const tellListeners = () => { for (const listener of state.listeners) listener(); };

  // The page pauses the show for `reason` or takes that reason back: the output is
  // suspended while any reason stands, and asked to play again when none does.
  function pausedByPage(paused, reason) {
    if (paused === state.pausedFor.has(reason)) return;
    const before = state.pausedFor.size;
    if (paused) state.pausedFor.add(reason);
    else state.pausedFor.delete(reason);
    const context = state.context;
    if (context && !state.silent && context.state !== 'closed' && state.pausedFor.size !== before)
      (state.pausedFor.size > 0 ? context.suspend() : context.resume()).catch(() => {});
    tellListeners();
  }

  function stateChanged() {
    const context = state.context;
    if (context.state === 'running') {
      state.played = true;
      state.runningSince = performance.now();
    }
    tellListeners();
  }

  function queuedFrames() {
    const last = state.reports[state.reports.length - 1];
    if (!last) return state.posted - state.flushedTo;
    const playing = last.frame + (last.playing ? Math.max(0, state.context.currentTime - last.time) * state.rate : 0);
    return state.posted - Math.max(playing, state.flushedTo);
  }

  // Mixes blocks until the ring holds ringSeconds ahead of what the output plays.
  function topUp() {
    if (!state.node || state.silent || !state.blockFrames) return;
    const started = performance.now();
    const wanted = ringSeconds * state.rate;
    for (let queued = queuedFrames(); queued < wanted; queued += state.blockFrames) {
      state.taken = null;
      Module._vantle_audio_mix(state.blockFrames);
      const block = state.taken;
      if (!block) break;
      const start = state.posted;
      state.posted += block.length / 2;
      send({ block, start }, [block.buffer]);
    }
    state.mainThreadMs += performance.now() - started;
  }

  return {
    state,
    unlock,
    // The show opens its output: the rate it mixes at, 0 when the page has no Web Audio.
    open(blockFrames) {
      unlock();
      if (!state.context) return 0;
      state.blockFrames = blockFrames;
      state.rate = state.context.sampleRate;
      if (state.connected) state.connected.then(() => { if (state.tap) send({ tap: true }); });
      return state.rate;
    },
    // A block the show mixed (interleaved stereo floats), to post.
    take(samples) { state.taken = samples; },
    // The music starts in the next block mixed: silence waiting in the ring is dropped so the
    // music sounds at once.
    musicStarts() {
      if (!state.node || state.silent) return;
      send({ flush: true });
      state.flushedTo = state.posted;
      state.musicStartFrame = state.posted;
      topUp();
    },
    // Tops the ring up; returns the ms of music heard now (NaN when none is heard yet or
    // there is no output), the clock the show follows; while the output stands still, the
    // music heard when it stopped.
    heardMusicMs() {
      if (!state.node || state.silent) return NaN;
      topUp();
      if (state.musicStartFrame === null) return NaN;
      if (stopped()) return state.heardMs;
      const time = heardTime();
      const frame = time === null ? null : frameAt(time);
      if (frame === null) return state.heardMs;
      state.heardMs = ((frame - state.musicStartFrame) * 1000) / state.rate;
      return state.heardMs;
    },
    // The show's clock holds: the viewer paused the show, or the output has stopped
    // (suspended by the browser, or by the page) and the show waits for the sound to go on.
    holds: () => state.pausedFor.has('viewer') || stopped(),
    // The browser stopped the output while the page wants it playing.
    stoppedByBrowser,
    // The page's own pause for `reason` ('hidden', 'viewer'), and its end.
    pause(reason) { pausedByPage(true, reason); },
    resume(reason) { pausedByPage(false, reason); },
    paused: (reason) => state.pausedFor.has(reason),
    // The viewer's gesture asks an output the browser stopped to play again.
    resumeOutput() {
      if (stoppedByBrowser()) state.context.resume().catch(() => {});
    },
    // Calls `listener` whenever the output stops or plays again.
    listen(listener) { state.listeners.push(listener); },
    // The show drew a frame at `showMs`: the show clock against the sound heard at the
    // moment the picture goes to the screen, in ms (positive: the picture is ahead);
    // null while no music is heard.
    offsetAt(showMs) {
      if (state.musicStartFrame === null || state.silent) return null;
      if (state.musicStartShowMs === null) state.musicStartShowMs = showMs;
      const heardMs = this.heardMusicMs();
      if (!(heardMs >= 0)) return null;
      return showMs - state.musicStartShowMs - heardMs;
    },
    // The show drew a frame at `showMs` (the page's progress hook): notes the offset, and
    // holds the main thread for a stall the tests asked for.
    frameDrawn(showMs) {
      topUp();  // full again after the frame's drawing, whatever comes before the next one
      const offset = this.offsetAt(showMs);
      if (offset !== null) state.offsets.push([showMs, offset, performance.now()]);
      if (state.stallNextFrameMs > 0) {
        state.stalledAt = performance.now();
        state.stalledAtContext = state.context ? state.context.currentTime : null;
        const until = state.stalledAt + state.stallNextFrameMs;
        state.stallNextFrameMs = 0;
        while (performance.now() < until);
      }
    },
    run(running) {
      state.wanted = running;
      if (state.context && !state.silent && state.pausedFor.size === 0)
        (running ? state.context.resume() : state.context.suspend()).catch(() => {});
    },
    close() {
      state.wanted = false;
      const { offsets } = state;
      if (offsets.length)
        console.log(`vantle: show clock minus sound heard: ${offsets[0][1].toFixed(1)} ms when the music started, ` +
                    `${offsets[offsets.length - 1][1].toFixed(1)} ms at ${offsets[offsets.length - 1][0]} ms`);
      if (state.node) state.node.disconnect();
      if (state.context && state.context.state !== 'closed') state.context.close().catch(() => {});
      const paused = state.pausedFor.size > 0;
      state.pausedFor.clear();
      if (paused) tellListeners();
    },
    // For the show played again: a new output on the next Launch, and nothing of the last
    // show's sound kept but the listeners and a test's tap.
    reset() {
      this.close();
      const { listeners, tap } = state;
      Object.assign(state, freshState(), { listeners, tap });
      const notice = document.getElementById('sound-notice');
      if (notice) notice.remove();
    },
  };
})();
window.vantleSound = vantleSound;

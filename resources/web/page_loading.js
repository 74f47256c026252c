// Loading the show: the program's WebAssembly (vantle.wasm) and the show's data
// (vantle.data) are downloaded side by side with their progress on the status line as one
// percentage, then the program's script (vantle.js) is started with both in hand. The
// percentage counts the files' bytes as the build wrote them (`vantle-sizes` in the page;
// a server that compresses them sends fewer). A download that fails rejects with a
// LoadingError that says which file and why.
'use strict';

class LoadingError extends Error {}

const pageLoading = (() => {
  function buildSizes() {
    const meta = document.querySelector('meta[name="vantle-sizes"]');
    const sizes = {};
    for (const pair of (meta ? meta.content : '').split(/\s+/).filter(Boolean)) {
      const [name, bytes] = pair.split('=');
      if (Number(bytes) > 0) sizes[name] = Number(bytes);
    }
    return sizes;
  }

  // The whole file as an ArrayBuffer; `counted(bytes)` after each piece that arrives.
  async function download(name, size, counted) {
    let response;
    try {
      response = await fetch(name);
    } catch (e) {
      throw new LoadingError(`${name}: no answer from the server`);
    }
    if (!response.ok) throw new LoadingError(`${name}: the server answered ${response.status}`);
    const length = Number(response.headers.get('Content-Length'));
    const expected = size || (!response.headers.get('Content-Encoding') && length > 0 ? length : 0);
    let buffer = new Uint8Array(expected || 1 << 20);
    let filled = 0;
    const reader = response.body.getReader();
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (filled + value.length > buffer.length) {
          const grown = new Uint8Array(Math.max(buffer.length * 2, filled + value.length));
          grown.set(buffer.subarray(0, filled));
          buffer = grown;
        }
        buffer.set(value, filled);
        filled += value.length;
        counted(value.length, expected);
      }
    } catch (e) {
      throw new LoadingError(`${name}: the download broke off`);
    }
    return filled === buffer.length ? buffer.buffer : buffer.slice(0, filled).buffer;
  }

  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = () => {
        script.remove();
        reject(new LoadingError(`${name}: it could not be loaded`));
      };
      document.body.appendChild(script);
    });
  }

  // Downloads the program and the data, saying `progress(percent)` as they come; then,
  // unless `current()` has turned false (this loading failed meanwhile), hands them to
  // `Module`, calls `starting()` and starts the program. Resolves once its script has run.
  async function load(Module, { progress, starting, current }) {
    const sizes = buildSizes();
    const files = ['vantle.wasm', 'vantle.data'];
    const loaded = {};
    const totals = {};
    const sum = (values) => values.reduce((a, b) => a + b, 0);
    // A figure once every file's size is known (a server that compresses and a page
    // without the build's sizes leave it unknown: no figure then).
    const counted = (name) => (bytes, total) => {
      if (!current()) return;
      loaded[name] = (loaded[name] || 0) + bytes;
      totals[name] = total;
      if (!files.every((file) => totals[file] > 0)) return;
      const whole = sum(files.map((file) => totals[file]));
      progress(Math.min(100, Math.floor((100 * sum(files.map((file) => loaded[file] || 0))) / whole)));
    };
    const [wasm, data] = await Promise.all(files.map((name) => download(name, sizes[name], counted(name))));
    if (!current()) return;
    progress(100);
    let compiled;
    try {
      compiled = await WebAssembly.compile(wasm);
    } catch (e) {
      throw new LoadingError(`vantle.wasm: this browser cannot run it (${e.message})`);
    }
    if (!current()) return;
    // The data package asks for its file by name; the program for its instance.
    Module.getPreloadedPackage = (name) => (name.endsWith('vantle.data') ? data : null);
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled),
        (error) => Module.onAbort(`vantle.wasm could not be started (${error.message})`));
      return {};
    };
    starting();
    await loadScript('vantle.js');
  }

  return { load };
})();

// A static file server for the built page: 127.0.0.1 only, the right MIME types (the
// browser compiles WebAssembly as it downloads only when it is served as
// application/wasm), compressed where the browser takes it (the build's brotli or gzip form
// of the file beside it, FILE.br or FILE.gz, else gzip made here), and nothing outside the folder.
//   node serve.mjs FOLDER [PORT]      serves until stopped (PORT 0: any free port)
// The tests import startServer and stop it themselves; a file named in its `refusing` set
// (as "vantle.data") is answered 503, as a failing host would.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.bmp': 'image/bmp',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.svg', '.bmp', '.json', '.webmanifest', '.txt']);

// The build's compressed form of the file at `path` that the browser takes, if there is
// one no older than the file (a file changed after the build is compressed here).
async function builtForm(path, accepted) {
  for (const form of [{ suffix: 'br', encoding: 'br' }, { suffix: 'gz', encoding: 'gzip' }]) {
    if (!new RegExp(`\\b${form.encoding}\\b`).test(accepted)) continue;
    try {
      const [plain, packed] = await Promise.all([stat(path), stat(`${path}.${form.suffix}`)]);
      if (packed.mtimeMs >= plain.mtimeMs) return form;
    } catch {
      // not built: the next form
    }
  }
  return null;
}

// Tests' seams, for browsers whose driver has no way of their own to do this:
//   headScript()       JavaScript put first in the <head> of every HTML page served
//   onError(status, path)  told of every request answered with an error status
export async function startServer(folder, port = 0, { headScript, onError } = {}) {
  const root = resolve(folder);
  const cache = new Map();  // path -> gzip bytes, made once per file
  const refusing = new Set();
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://127.0.0.1');
      if (refusing.has(url.pathname.slice(1))) {
        response.writeHead(503, { 'Content-Type': 'text/plain; charset=utf-8' });
        response.end('refused\n');
        return;
      }
      let path = normalize(join(root, decodeURIComponent(url.pathname)));
      if (path !== root && !path.startsWith(root + sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
      if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
      let body = await readFile(path);
      const script = extname(path) === '.html' && headScript ? headScript() : '';
      if (script) body = Buffer.from(String(body).replace(/<head[^>]*>/i, (head) => `${head}<script>${script}</script>`));
      const type = types[extname(path)] || 'application/octet-stream';
      const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
      let payload = body;
      const accepted = request.headers['accept-encoding'] || '';
      const built = script ? null : await builtForm(path, accepted);
      if (built) {
        payload = await readFile(`${path}.${built.suffix}`);
        headers['Content-Encoding'] = built.encoding;
      } else if (compressible.has(extname(path)) && /\bgzip\b/.test(accepted)) {
        if (script) payload = gzipSync(body);
        else {
          if (!cache.has(path) || cache.get(path).size !== body.length) cache.set(path, { size: body.length, bytes: gzipSync(body) });
          payload = cache.get(path).bytes;
        }
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = payload.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : payload);
    } catch (error) {
      const missing = error.code === 'ENOENT' || error.code === 'EISDIR' || error.code === 'ENOTDIR';
      if (onError) onError(missing ? 404 : 500, request.url);
      response.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(missing ? 'not found\n' : 'server error\n');
    }
  });
  await new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', done);
  });
  return { server, url: `http://127.0.0.1:${server.address().port}/`, refusing,
    close: () => new Promise((done) => server.close(done)) };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] ?? 8080);
  let served;
  try {
    served = await startServer(folder, port);
  } catch (error) {
    if (error.code !== 'EADDRINUSE') throw error;
    served = await startServer(folder, 0);  // the usual port is taken: any free one
  }
  console.log(`Serving ${folder} at ${served.url} (Ctrl-C stops)`);
}

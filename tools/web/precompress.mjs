// Writes beside each file of the built page that compresses its brotli (FILE.br) and gzip
// (FILE.gz) forms at the highest settings, once at build time, for servers that send a
// file's compressed form as they find it (tools/web/serve.mjs does).
//   node precompress.mjs FOLDER
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.svg', '.bmp', '.json',
  '.webmanifest', '.txt']);

const folder = process.argv[2];
for (const name of readdirSync(folder)) {
  const path = join(folder, name);
  if (!compressible.has(extname(name)) || !statSync(path).isFile()) continue;
  const bytes = readFileSync(path);
  writeFileSync(`${path}.br`, brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  } }));
  // gzip's own deflate packs these files tighter than zlib's at its highest level.
  const gzip = spawnSync('gzip', ['-9', '-n', '-c', path], { maxBuffer: 1 << 30 });
  if (gzip.status !== 0) throw new Error(`gzip ${path}: ${gzip.stderr}`);
  writeFileSync(`${path}.gz`, gzip.stdout);
}

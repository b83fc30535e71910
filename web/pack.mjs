// The browser build's last step (scripts/web-build runs it): the web app manifest and the
// service worker beside the game's files, the worker naming this version (a hash of every file it
// keeps), and a brotli and a gzip twin of each file that compresses, which web/serve.mjs sends.
//   node web/pack.mjs BUILD_DIR       (the icons are there already: ash_icon --web BUILD_DIR)
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node web/pack.mjs BUILD_DIR');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
copyFileSync(join(here, 'manifest.webmanifest'), join(dir, 'manifest.webmanifest'));

const kept = ['ashwalker.html', 'ashwalker.js', 'ashwalker.wasm', 'ashwalker.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon.png'];
const hash = createHash('sha256');
for (const name of kept) {
  if (!existsSync(join(dir, name))) {
    console.error(`pack: ${name} is missing in ${dir}`);
    process.exit(1);
  }
  hash.update(name).update(readFileSync(join(dir, name)));
}
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(here, 'sw.js'), 'utf8').replace('@VERSION@', version).replace('@FILES@', JSON.stringify(kept));
const workerFile = join(dir, 'sw.js');
if (!existsSync(workerFile) || readFileSync(workerFile, 'utf8') !== worker) writeFileSync(workerFile, worker);

for (const name of ['ashwalker.html', 'ashwalker.js', 'ashwalker.wasm', 'ashwalker.data', 'manifest.webmanifest', 'sw.js']) {
  const file = join(dir, name);
  const made = statSync(file).mtimeMs;
  const body = readFileSync(file);
  const twins = [['.gz', () => gzipSync(body, { level: 9 })],
    ['.br', () => brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } })]];
  for (const [suffix, pack] of twins) {
    if (existsSync(file + suffix) && statSync(file + suffix).mtimeMs >= made) continue;
    writeFileSync(file + suffix, pack());
  }
}
console.log(`pack: version ${version}`);

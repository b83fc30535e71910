// A static server for the browser build on the loopback address (HOST and PORT to change it).
//   node web/serve.mjs BUILD_DIR        (BUILD_DIR holds ashwalker.html, .js, .wasm, .data, ...)
// The browser test imports serve() to run the same server on a free port.
//
// Each file goes out as its brotli or gzip twin (FILE.br, FILE.gz, made by web/pack.mjs) when the
// browser takes that encoding, with a validator (ETag from the content, Last-Modified), so a
// browser that has the file asks again and gets 304 with no body. "no-cache" makes it ask every
// time: the files keep their names from one version to the next, and the service worker, not the
// browser's cache, keeps the game for offline play.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, readdir, stat } from 'node:fs/promises';
import { statSync, readdirSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
// Pictures are compressed already.
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);

// Options: offline (a function: true while the server should act as if the network were gone,
// for the browser test), bytesSent counts the bodies it sent.
export async function serve(dir, port = 0, host = '127.0.0.1', options = {}) {
  const etags = new Map();  // file -> [mtimeMs, etag]
  async function etagOf(file, mtimeMs) {
    const known = etags.get(file);
    if (known && known[0] === mtimeMs) return known[1];
    const tag = `"${createHash('sha256').update(await readFile(file)).digest('base64url').slice(0, 22)}"`;
    etags.set(file, [mtimeMs, tag]);
    return tag;
  }
  const server = createServer(async (req, res) => {
    if (options.offline && options.offline()) {
      req.socket.destroy();  // as a phone without a network: the request fails outright
      return;
    }
    const name = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '') || 'ashwalker.html';
    const type = types[extname(name)];
    // Only the build's own files: nothing above the folder, nothing but the kinds above.
    if (name.startsWith('..') || !type) {
      res.writeHead(404).end();
      return;
    }
    try {
      const file = join(dir, name);
      const info = await stat(file);
      const tag = await etagOf(file, info.mtimeMs);
      const headers = {
        'Content-Type': type,
        'Cache-Control': 'no-cache',
        ETag: tag,
        'Last-Modified': info.mtime.toUTCString(),
        Vary: 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      let body = null;
      const accepted = String(req.headers['accept-encoding'] || '');
      if (compressible.has(extname(name))) {
        for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
          if (!new RegExp(`\\b${encoding}\\b`).test(accepted)) continue;
          try {
            const twin = statSync(file + suffix);
            if (twin.mtimeMs < info.mtimeMs) continue;  // older than the file: not its twin
            body = await readFile(file + suffix);
            headers['Content-Encoding'] = encoding;
            break;
          } catch { /* no such twin */ }
        }
      }
      if (!body) body = await readFile(file);
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      if (req.method !== 'HEAD') server.bytesSent += body.length;
    } catch {
      res.writeHead(404).end();
    }
  });
  server.bytesSent = 0;
  // The build's own files and their sizes as built, for the benchmark.
  server.listing = () => readdirSync(dir).filter((n) => types[extname(n)]).map((n) => [n, statSync(join(dir, n)).size]);
  await new Promise((resolve, reject) => server.once('error', reject).listen(port, host, resolve));
  return server;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: node web/serve.mjs BUILD_DIR');
    process.exit(2);
  }
  await readdir(dir);  // a wrong folder is said at once
  const host = process.env.HOST || '127.0.0.1';
  const server = await serve(dir, Number(process.env.PORT || 8080), host);
  console.log(`Ashwalker: http://${host}:${server.address().port}/ashwalker.html (Ctrl+C stops)`);
}

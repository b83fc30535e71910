// A static server for the browser build on the loopback address (HOST and PORT to change it).
//   node web/serve.mjs BUILD_DIR        (BUILD_DIR holds ashwalker.html, .js, .wasm and .data)
// The browser test imports serve() to run the same server on a free port.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

export async function serve(dir, port = 0, host = '127.0.0.1') {
  const server = createServer(async (req, res) => {
    const name = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '') || 'ashwalker.html';
    // Only the build's own files: nothing above the folder, nothing but the four kinds.
    if (name.startsWith('..') || !types[extname(name)]) {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(dir, name));
      res.writeHead(200, { 'Content-Type': types[extname(name)], 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => server.once('error', reject).listen(port, host, resolve));
  return server;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: node web/serve.mjs BUILD_DIR');
    process.exit(2);
  }
  const host = process.env.HOST || '127.0.0.1';
  const server = await serve(dir, Number(process.env.PORT || 8080), host);
  console.log(`Ashwalker: http://${host}:${server.address().port}/ashwalker.html (Ctrl+C stops)`);
}

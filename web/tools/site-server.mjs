// Serves a built site: `make web-serve` to phones on the same network, and the phone test and the
// measures from the loopback address. Only files under the site's folder are served.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
  '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.png': 'image/png',
};

// `offline()` true makes every request fail, as a phone in a tunnel sees it.
export function siteHandler(root, offline = () => false) {
  const base = normalize(root + sep);
  return async (request, response) => {
    if (offline()) {
      request.socket.destroy();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end('bad address');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    if (!file.startsWith(base)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end('not found');
    }
  };
}

// The addresses a server bound to `host` answers on, as a browser takes them: IPv6 in brackets,
// link-local ones left out (a browser takes no zone in an address), IPv6 only where it listens.
export function servedAddresses(host, port, interfaces = networkInterfaces()) {
  const all = Object.values(interfaces).flat();
  const ipv6 = host === '::';
  return all
    .filter((a) => a.family === 'IPv4' || a.family === 4 || (ipv6 && (a.family === 'IPv6' || a.family === 6)))
    .filter((a) => !a.address.toLowerCase().startsWith('fe80:'))
    .map((a) => (a.address.includes(':') ? `http://[${a.address}]:${port}/` : `http://${a.address}:${port}/`));
}

// Listens on every address of the machine (IPv6 and IPv4 together where the machine has IPv6).
export async function listenEverywhere(server, port) {
  for (const host of ['::', '0.0.0.0']) {
    try {
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen({ port, host, ipv6Only: false }, () => {
          server.off('error', reject);
          resolve();
        });
      });
      return host;
    } catch (error) {
      if (host === '0.0.0.0' || error.code === 'EADDRINUSE') throw error;
    }
  }
  return null;
}

export { createServer };

// Serves a built site from this machine's loopback address, for the phone test and the measures.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { createServer, siteHandler } from '../tools/site-server.mjs';

// `setOffline(true)` cuts the network as a phone in a tunnel sees it: every request fails.
// `rewrite(path, edit)` serves the file at `path` as `edit` changes it (a new build's worker).
export async function serveSite(root) {
  let offline = false;
  const rewrites = new Map();
  const files = siteHandler(root, () => offline);
  const server = createServer(async (request, response) => {
    const edit = rewrites.get(new URL(request.url, 'http://localhost').pathname);
    if (!edit || offline) return files(request, response);
    const text = edit(await readFile(join(root, new URL(request.url, 'http://localhost').pathname), 'utf8'));
    response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8', 'Cache-Control': 'no-cache' }).end(text);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    setOffline: (cut) => {
      offline = cut;
      if (cut) server.closeIdleConnections();
    },
    rewrite: (path, edit) => (edit ? rewrites.set(path, edit) : rewrites.delete(path)),
    close: () => {
      server.closeAllConnections();
      return new Promise((r) => server.close(r));
    },
  };
}

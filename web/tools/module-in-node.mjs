// Runs the game's module under node with the page's own WASI and imports, the assets and fonts
// read from disk: the build draws the icons with it.

import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { pageImports } from '../js/page-imports.js';
import { MemoryTree, Wasi } from '../js/wasi.js';

function filesUnder(dir, prefix) {
  const files = {};
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) Object.assign(files, filesUnder(path, `${prefix}/${name}`));
    else files[`${prefix}/${name}`] = new Uint8Array(readFileSync(path));
  }
  return files;
}

export async function startModule({ wasmPath, assetsDir, fonts }) {
  const files = filesUnder(assetsDir, 'assets');
  for (const [name, path] of Object.entries(fonts)) files[`fonts/${name}`] = new Uint8Array(readFileSync(path));
  const module = await WebAssembly.compile(readFileSync(wasmPath));
  const wasi = new Wasi({ tree: new MemoryTree(files), log: (stream, line) => console.error(line) });
  const items = new Map();
  const storage = {
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => items.set(k, String(v)),
    removeItem: (k) => items.delete(k),
  };
  const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasi.imports(module),
    page: pageImports({ module: () => instance.exports, sound: { play() {}, music() {} }, storage, openWindow() {} }),
  });
  wasi.bind(instance);
  instance.exports._initialize?.();
  if (!instance.exports.mh_init(1)) throw new Error('the module did not start');
  const e = instance.exports;
  const text = (s) => {
    const bytes = new TextEncoder().encode(s);
    new Uint8Array(e.memory.buffer, e.mh_text_buffer(bytes.length), bytes.length).set(bytes);
    return bytes.length;
  };
  return {
    exports: e,
    // {width, height, rgba} of a sprite, decoded by the module.
    sprite(name) {
      const header = e.mh_sprite(text(name));
      if (!header) throw new Error(`no sprite ${name}`);
      const [width, height, at] = new Uint32Array(e.memory.buffer, header, 3);
      return { width, height, rgba: new Uint8Array(e.memory.buffer, at, width * height * 4).slice() };
    },
  };
}


import assert from 'node:assert/strict';
import { test } from 'node:test';
import { isWebAddress, pageImports } from '../../js/page-imports.js';

// A module's memory with strings written where the imports read them.
function fakeModule() {
  const memory = new WebAssembly.Memory({ initial: 1 });
  let next = 0;
  const put = (text) => {
    const bytes = new TextEncoder().encode(text);
    new Uint8Array(memory.buffer, next, bytes.length).set(bytes);
    const at = [next, bytes.length];
    next += bytes.length;
    return at;
  };
  return { exports: { memory }, put };
}

test('only http and https addresses are opened', () => {
  const opened = [];
  const m = fakeModule();
  const imports = pageImports({ module: () => m.exports, sound: {}, storage: null, openWindow: (u) => opened.push(u) });
  for (const url of ['javascript:alert(1)', 'file:///etc/passwd', 'data:text/html,x', 'not a url', 'https://example.org/a'])
    imports.open_link(...m.put(url));
  assert.deepEqual(opened, ['https://example.org/a']);
  assert.equal(isWebAddress('HTTP://EXAMPLE.ORG'), true);
});

test('storage: a missing item reads -1, a full one refuses the write, a switched-off one does nothing', () => {
  const items = new Map();
  let full = false;
  const storage = {
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => {
      if (full) throw new DOMException('full', 'QuotaExceededError');
      items.set(k, v);
    },
    removeItem: (k) => items.delete(k),
  };
  const m = fakeModule();
  const imports = pageImports({ module: () => m.exports, sound: {}, storage });
  const key = m.put('murkhollow/preferences.json');
  assert.equal(imports.storage_length(...key), -1);
  assert.equal(imports.storage_write(...key, ...m.put('{"é": 1}')), 1);
  assert.equal(imports.storage_length(...key), new TextEncoder().encode('{"é": 1}').length);
  full = true;
  assert.equal(imports.storage_write(...key, ...m.put('{}')), 0);
  assert.equal(items.get('murkhollow/preferences.json'), '{"é": 1}');

  const off = pageImports({ module: () => m.exports, sound: {}, storage: null });
  assert.equal(off.storage_length(...key), -1);
  assert.equal(off.storage_write(...key, ...m.put('{}')), 0);
});

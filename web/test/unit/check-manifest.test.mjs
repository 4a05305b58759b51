import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { encodePng } from '../../tools/png.mjs';
import { manifestFaults } from '../../tools/check-manifest.mjs';

// A site with the pictures a whole manifest names.
function site() {
  const dir = mkdtempSync(join(tmpdir(), 'murkhollow-manifest-'));
  const png = (name, width, height) => writeFileSync(join(dir, name), encodePng(width, height, new Uint8Array(width * height * 4)));
  png('icon-192.png', 192, 192);
  png('icon-512.png', 512, 512);
  png('shot.png', 72, 128);
  png('wide.png', 128, 72);
  return dir;
}

const whole = () => ({
  id: './', name: 'Murkhollow', short_name: 'Murkhollow', lang: 'en', description: 'A card game.',
  start_url: './', scope: './', display: 'fullscreen', orientation: 'portrait', background_color: '#000000',
  theme_color: '#000000', categories: ['games'],
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
  screenshots: [{ src: 'shot.png', sizes: '72x128', type: 'image/png', form_factor: 'narrow' }],
});

test('a whole manifest passes, and each fault is named', () => {
  const dir = site();
  try {
    assert.deepEqual(manifestFaults(whole(), dir), []);
    const cases = [
      { name: 'no id', edit: (m) => delete m.id, fault: 'no "id"' },
      { name: 'no lang', edit: (m) => (m.lang = ''), fault: 'no "lang"' },
      { name: 'no categories', edit: (m) => (m.categories = []), fault: 'no "categories"' },
      { name: 'an icon of the wrong size', edit: (m) => (m.icons[0].src = 'icon-512.png'), fault: 'icon icon-512.png: says 192x192, is 512x512' },
      { name: 'a missing icon', edit: (m) => (m.icons[1].src = 'gone.png'), fault: 'icon gone.png: no PNG file' },
      { name: 'no maskable icon', edit: (m) => m.icons.pop(), fault: 'no maskable icon' },
      { name: 'a landscape screenshot', edit: (m) => (m.screenshots = [{ src: 'wide.png', sizes: '128x72', form_factor: 'narrow' }]),
        fault: 'screenshot wide.png: not a narrow portrait picture' },
      { name: 'no screenshots', edit: (m) => delete m.screenshots, fault: 'no screenshots' },
    ];
    for (const c of cases) {
      const manifest = whole();
      c.edit(manifest);
      assert.ok(manifestFaults(manifest, dir).includes(c.fault), `${c.name}: ${manifestFaults(manifest, dir).join('; ')}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

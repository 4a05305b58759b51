// Builds the site a phone plays from: the page, the module (optimised for size, its function names
// kept aside), the assets in one file, the two DejaVu faces cut to the characters the game draws,
// icons drawn from the game's own sprites, a checked manifest with the tour's screens, and a service
// worker whose cache is named after a hash of everything else, so every new build replaces the last
// one's cache.
//
//   node web/tools/build-site.mjs --wasm build-web/core/murkhollow_web.wasm --out build-web/site
//     [--names build-web/murkhollow.wasm.names]

import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { manifestFaults, pngSize } from './check-manifest.mjs';
import { startModule } from './module-in-node.mjs';
import { encodePng } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..');
const root = join(web, '..');
const { values: options } = parseArgs({
  options: {
    wasm: { type: 'string' },
    out: { type: 'string', default: join(root, 'build-web', 'site') },
    names: { type: 'string', default: join(root, 'build-web', 'murkhollow.wasm.names') },
    assets: { type: 'string', default: join(root, 'assets') },
    fonts: { type: 'string', default: process.env.MURKHOLLOW_FONT_DIR ?? '/usr/share/fonts/truetype/dejavu' },
    screenshots: { type: 'string', default: join(root, 'docs', 'screenshots') },
  },
});
if (!options.wasm) throw new Error('build-site: --wasm PATH is needed');

const FACES = ['DejaVuSans', 'DejaVuSans-Bold'];
// The characters the faces keep: the game's own texts are ASCII; Latin-1 and a little punctuation
// cover what a store may hold, U+FFFD what the module reads a broken sequence as. Anything else is
// drawn by the browser's fallback font.
const FONT_CHARACTERS = 'U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+FFFD';
const ICON_SPRITE = 'Enemies/Slime';  // the window's icon on the desktop too
const SCREEN = [14, 11, 18];          // the dark behind the scene

const out = options.out;
rmSync(out, { recursive: true, force: true });
mkdirSync(join(out, 'js'), { recursive: true });
mkdirSync(join(out, 'fonts'), { recursive: true });

// The page.
for (const name of ['index.html', 'style.css']) copyFileSync(join(web, name), join(out, name));
for (const name of readdirSync(join(web, 'js'))) copyFileSync(join(web, 'js', name), join(out, 'js', name));

// Runs one of the build's tools, saying which package brings it when it is missing.
function run(program, args, packageName) {
  try {
    execFileSync(program, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    const why = error.code === 'ENOENT' ? `not installed (Debian's ${packageName} has it)` : String(error.stderr ?? error.message).trim();
    throw new Error(`build-site: ${program}: ${why}`);
  }
}

// The module as the page downloads it: optimised for size by binaryen's wasm-opt, which writes no
// names and no debug sections. The function names of this very module (a browser's stack shows
// wasm-function[N]) go to --names, one "N:name" a line, outside the site. The module's first bytes
// are the far end of its 8 MiB stack (linked stack first) and hold no data, so wasm-opt may fold
// constant offsets into loads and stores (--low-memory-unused).
const module = join(out, 'murkhollow.wasm');
run('wasm-opt', ['--low-memory-unused', '-Oz', options.wasm, '-o', module, `--symbolmap=${options.names}`], 'binaryen');

// Each face cut to FONT_CHARACTERS by fonttools (web/tools/cut-face.py), in two files from one
// subset: NAME.woff2, which the page draws with, and NAME.ttf, the same advances without outlines,
// which the module measures with. The cut stops the build when the two would measure apart.
const fontPaths = {};
for (const face of FACES) {
  fontPaths[`${face}.ttf`] = join(out, 'fonts', `${face}.ttf`);
  run('/usr/bin/python3', [join(here, 'cut-face.py'), join(options.fonts, `${face}.ttf`), FONT_CHARACTERS,
                           join(out, 'fonts', `${face}.woff2`), fontPaths[`${face}.ttf`]], 'python3-fonttools');
}

// Every asset is text; one file of them all is one request and one cache entry.
function textFiles(dir, files = {}) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) textFiles(path, files);
    else files[relative(options.assets, path).split('\\').join('/')] = readFileSync(path, 'utf8');
  }
  return files;
}
const assets = textFiles(options.assets);
// A character the faces lack would be measured by the module as the missing-character glyph and
// drawn by the page in another font.
const kept = FONT_CHARACTERS.split(',').map((range) => range.slice(2).split('-').map((hex) => parseInt(hex, 16)));
for (const [name, text] of Object.entries(assets)) {
  const missing = [...text].find((c) => c >= ' ' && !kept.some(([from, to = from]) => c.codePointAt(0) >= from && c.codePointAt(0) <= to));
  if (missing) {
    console.error(`build-site: assets/${name} has U+${missing.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}, ` +
                  'which the page\'s faces do not keep (FONT_CHARACTERS)');
    process.exit(1);
  }
}
writeFileSync(join(out, 'assets.json'), JSON.stringify(assets));

// Icons: the sprite, scaled by whole pixels, on the screen's dark. A maskable icon keeps the
// picture inside the middle the launcher never crops.
const game = await startModule({ wasmPath: module, assetsDir: options.assets, fonts: fontPaths });
const sprite = game.sprite(ICON_SPRITE);
function icon(size, share) {
  const scale = Math.max(1, Math.floor((size * share) / Math.max(sprite.width, sprite.height)));
  const left = Math.floor((size - sprite.width * scale) / 2), top = Math.floor((size - sprite.height * scale) / 2);
  const rgba = new Uint8Array(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const at = (y * size + x) * 4;
      const sx = Math.floor((x - left) / scale), sy = Math.floor((y - top) / scale);
      let [r, g, b] = SCREEN;
      if (x >= left && y >= top && sx < sprite.width && sy < sprite.height) {
        const from = (sy * sprite.width + sx) * 4;
        const a = sprite.rgba[from + 3] / 255;
        r = Math.round(sprite.rgba[from] * a + r * (1 - a));
        g = Math.round(sprite.rgba[from + 1] * a + g * (1 - a));
        b = Math.round(sprite.rgba[from + 2] * a + b * (1 - a));
      }
      rgba.set([r, g, b, 255], at);
    }
  }
  return encodePng(size, size, rgba);
}
writeFileSync(join(out, 'icon-192.png'), icon(192, 0.75));
writeFileSync(join(out, 'icon-512.png'), icon(512, 0.75));
writeFileSync(join(out, 'icon-maskable-512.png'), icon(512, 0.5));

// The install dialog's pictures: the tour's portrait screens at the logical size, as the README shows them.
mkdirSync(join(out, 'screenshots'), { recursive: true });
const screenshots = readdirSync(options.screenshots).sort().filter((name) => {
  const size = name.endsWith('.png') ? pngSize(readFileSync(join(options.screenshots, name))) : null;
  return size && size.width === 720 && size.height === 1280;
}).slice(0, 4).map((name) => {
  copyFileSync(join(options.screenshots, name), join(out, 'screenshots', name));
  return { src: `screenshots/${name}`, sizes: '720x1280', type: 'image/png', form_factor: 'narrow' };
});

const background = `#${SCREEN.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
const manifest = {
  id: './',
  name: 'Murkhollow',
  short_name: 'Murkhollow',
  lang: 'en',
  description: 'A turn-based dungeon card game: play a hand of cards against the enemies of each floor, and see how deep you go.',
  categories: ['games', 'entertainment'],
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'portrait',
  background_color: background,
  theme_color: '#07060a',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
  screenshots,
};
const faults = manifestFaults(manifest, out);
if (faults.length) {
  console.error(`build-site: the manifest is not whole: ${faults.join('; ')}`);
  process.exit(1);
}
writeFileSync(join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2));

// The service worker last: it lists, and is named after, everything above.
function siteFiles(dir, list = []) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) siteFiles(path, list);
    else list.push(relative(out, path).split('\\').join('/'));
  }
  return list;
}
// The install dialog's screenshots are fetched by the browser when it offers to install, not by the
// game: they stay out of the offline copy.
const files = siteFiles(out).filter((file) => !file.startsWith('screenshots/'));
const hash = createHash('sha256');
for (const file of files) hash.update(file).update('\0').update(readFileSync(join(out, file)));
const template = readFileSync(join(web, 'sw.js'), 'utf8');
hash.update(template);
const build = hash.digest('hex').slice(0, 16);
writeFileSync(join(out, 'sw.js'),
              template.replace('@BUILD@', build).replace('@FILES@', JSON.stringify(['./', ...files], null, 2)));
console.log(`build-site: ${files.length + 1} files in ${relative(process.cwd(), out) || '.'}, cache murkhollow-${build}`);

// What `make web` checks of the site's manifest before it is done: the fields an installed app
// needs, and icons and screenshots whose files exist and are the size the manifest says.

import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const FIELDS = ['id', 'name', 'short_name', 'lang', 'description', 'start_url', 'scope', 'display',
  'orientation', 'background_color', 'theme_color'];
const ICON_SIZES = [192, 512];

// Width and height from a PNG's header, or null when it is not a PNG.
export function pngSize(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (bytes.length < 24 || signature.some((b, i) => bytes[i] !== b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return { width: view.getUint32(16), height: view.getUint32(20) };
}

// Every fault of `manifest` (read from `site`), in words; none when it is whole.
export function manifestFaults(manifest, site) {
  const faults = [];
  for (const field of FIELDS)
    if (typeof manifest[field] !== 'string' || manifest[field] === '') faults.push(`no "${field}"`);
  if (!Array.isArray(manifest.categories) || manifest.categories.length === 0) faults.push('no "categories"');
  const images = (list, what) => {
    for (const image of list ?? []) {
      const path = join(site, image.src ?? '');
      const size = existsSync(path) ? pngSize(readFileSync(path)) : null;
      if (!size) {
        faults.push(`${what} ${image.src}: no PNG file`);
        continue;
      }
      if (image.sizes !== `${size.width}x${size.height}`)
        faults.push(`${what} ${image.src}: says ${image.sizes}, is ${size.width}x${size.height}`);
      if (what === 'screenshot' && (size.height <= size.width || image.form_factor !== 'narrow'))
        faults.push(`screenshot ${image.src}: not a narrow portrait picture`);
    }
  };
  images(manifest.icons, 'icon');
  images(manifest.screenshots, 'screenshot');
  for (const size of ICON_SIZES) {
    if (!(manifest.icons ?? []).some((i) => i.sizes === `${size}x${size}` && (i.purpose ?? 'any').includes('any')))
      faults.push(`no ${size}x${size} icon`);
  }
  if (!(manifest.icons ?? []).some((i) => (i.purpose ?? '').includes('maskable'))) faults.push('no maskable icon');
  if (!Array.isArray(manifest.screenshots) || manifest.screenshots.length === 0) faults.push('no screenshots');
  return faults;
}

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const cutFace = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tools', 'cut-face.py');
const SOURCE = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
const run = (...args) => spawnSync('/usr/bin/python3', [cutFace, ...args], { encoding: 'utf8' });

// Offset and length of a table of a TrueType file.
function table(bytes, tag) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (let i = 0; i < view.getUint16(4); i++) {
    const at = 12 + i * 16;
    if (String.fromCharCode(...bytes.subarray(at, at + 4)) === tag)
      return { offset: view.getUint32(at + 8), length: view.getUint32(at + 12) };
  }
  throw new Error(`no ${tag} table`);
}

test('a face is cut into a WOFF2 face to draw and an outline-free face that measures alike', (t) => {
  const dir = mkdtempSync(join(tmpdir(), 'murkhollow-face-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const drawn = join(dir, 'face.woff2'), metrics = join(dir, 'face.ttf');
  const cut = run(SOURCE, 'U+0020-007E,U+00E9', drawn, metrics);
  assert.equal(cut.status, 0, cut.stderr);

  assert.equal(readFileSync(drawn).subarray(0, 4).toString('latin1'), 'wOF2');
  const face = readFileSync(metrics);
  assert.equal(face.readUInt32BE(0), 0x00010000);  // TrueType, as the module's reader takes
  assert.ok(table(face, 'glyf').length < 16, 'the outlines are left out');
  assert.ok(table(face, 'hmtx').length >= 96 * 4, 'every kept character keeps its advance');
  assert.equal(run('--check', drawn, metrics).status, 0);

  // One advance changed in the measuring face: the check names the character and fails.
  const hmtx = table(face, 'hmtx');
  face.writeUInt16BE(face.readUInt16BE(hmtx.offset + 4) + 1, hmtx.offset + 4);
  writeFileSync(metrics, face);
  const check = run('--check', drawn, metrics);
  assert.notEqual(check.status, 0);
  assert.match(check.stderr, /U\+[0-9A-F]{4} advances \d+ against \d+/);
});

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { MemoryTree } from '../../js/wasi.js';

test('paths resolve inside the tree and never climb above its root', () => {
  const bytes = new Uint8Array([1]);
  const tree = new MemoryTree({ 'assets/scenes/Title.json': bytes });
  assert.equal(tree.find(tree.root, 'assets/scenes/Title.json').bytes, bytes);
  assert.equal(tree.find(tree.root, './assets//scenes/../scenes/Title.json').bytes, bytes);
  assert.equal(tree.find(tree.root, '../../assets/scenes/Title.json').bytes, bytes);
  assert.equal(tree.find(tree.root, 'assets/scenes/Title.json/x'), null);
  assert.equal(tree.find(tree.root, 'assets/nothing'), null);
  assert.ok(tree.find(tree.root, 'assets/scenes').dir);
});

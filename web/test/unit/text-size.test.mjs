import assert from 'node:assert/strict';
import { test } from 'node:test';
import { LARGE_TEXT_FROM_PX, prefersLargeText } from '../../js/text-size.js';

// A page of two elements, the root and the probe, whose computed sizes are given.
function page(rootSize, probeSize) {
  const appended = [];
  const root = { name: 'root' };
  const doc = {
    documentElement: root,
    body: { append: (node) => appended.push(node) },
    createElement: () => ({ style: {}, remove() { appended.splice(appended.indexOf(this), 1); } }),
  };
  const computedStyle = (node) => ({ fontSize: node === root ? rootSize : probeSize });
  return { doc, computedStyle, appended };
}

test('larger text asked by the browser or by the system starts the game with large text', () => {
  const cases = [
    { what: 'as shipped', root: '16px', probe: '17px', large: false },
    { what: 'a larger default font size', root: `${LARGE_TEXT_FROM_PX}px`, probe: '16px', large: true },
    { what: 'a larger Dynamic Type size', root: '16px', probe: '23px', large: true },
    { what: 'just under', root: '19.5px', probe: '19px', large: false },
    { what: 'nothing readable', root: '', probe: 'auto', large: false },
  ];
  for (const c of cases) {
    const { doc, computedStyle, appended } = page(c.root, c.probe);
    assert.equal(prefersLargeText(doc, computedStyle), c.large, c.what);
    assert.deepEqual(appended, [], `${c.what}: the probe is taken away again`);
  }
});

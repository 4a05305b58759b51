import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { createServer, listenEverywhere, servedAddresses, siteHandler } from '../../tools/site-server.mjs';

const INTERFACES = {
  lo: [{ address: '127.0.0.1', family: 'IPv4' }, { address: '::1', family: 'IPv6' }],
  eth0: [{ address: '192.168.1.5', family: 'IPv4' }, { address: 'fe80::1c2:3', family: 'IPv6' },
         { address: '2001:db8::5', family: 'IPv6' }],
};

test('the addresses printed are the ones served, as a browser takes them', () => {
  assert.deepEqual(servedAddresses('::', 8000, INTERFACES),
                   ['http://127.0.0.1:8000/', 'http://[::1]:8000/', 'http://192.168.1.5:8000/', 'http://[2001:db8::5]:8000/']);
  assert.deepEqual(servedAddresses('0.0.0.0', 8000, INTERFACES), ['http://127.0.0.1:8000/', 'http://192.168.1.5:8000/']);
});

test('every loopback address printed answers with the site, and nothing outside it is served', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'murkhollow-serve-'));
  writeFileSync(join(dir, 'index.html'), '<p>the page</p>');
  const server = createServer(siteHandler(dir));
  try {
    const host = await listenEverywhere(server, 0);
    const loopback = servedAddresses(host, server.address().port).filter((url) => /127\.0\.0\.1|\[::1\]/.test(url));
    assert.ok(loopback.length > 0);
    for (const url of loopback) {
      assert.equal(await (await fetch(url)).text(), '<p>the page</p>', url);
      assert.notEqual((await fetch(`${url}..%2f..%2fetc%2fpasswd`)).status, 200, url);
    }
  } finally {
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

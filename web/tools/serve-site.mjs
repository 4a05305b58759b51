// `make web-serve`: the built site for phones on the same network, on every address of this
// machine, from node (the build already needs it). Prints the addresses it answers on.
//
//   node web/tools/serve-site.mjs [--site build-web/site] [--port 8000]

import { parseArgs } from 'node:util';
import { createServer, listenEverywhere, servedAddresses, siteHandler } from './site-server.mjs';

const { values: options } = parseArgs({
  options: { site: { type: 'string', default: 'build-web/site' }, port: { type: 'string', default: '8000' } },
});
const server = createServer(siteHandler(options.site));
const host = await listenEverywhere(server, Number(options.port));
const { port } = server.address();
console.log(`Serving ${options.site} on port ${port} (Ctrl-C stops); open one of:`);
for (const url of servedAddresses(host, port)) console.log(`  ${url}`);
console.log('Browsers keep the offline copy only for a page from 127.0.0.1, [::1] or https; from another address it plays while online.');

// Runs a wasm32-wasi command module under node's WASI with the whole file system visible, the way a
// native binary would run: node tools/web/run-wasi.mjs MODULE.wasm [ARGS...]
// The module's own startup moves to $PWD (see src/wasi/WorkingDirectory.cpp), so relative paths work.
import { readFile } from "node:fs/promises";
import { argv, env, exit } from "node:process";
import { WASI } from "node:wasi";

const [modulePath, ...args] = argv.slice(2);
if (!modulePath) {
    console.error("usage: node tools/web/run-wasi.mjs MODULE.wasm [ARGS...]");
    exit(2);
}
const wasi = new WASI({
    version: "preview1",
    args: [modulePath, ...args],
    env: { ...env, PWD: process.cwd() },
    preopens: { "/": "/" },
    returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
exit(wasi.start(instance));

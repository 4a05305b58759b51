// The few WASI calls the game's module makes, answered from memory: a read-only tree of files
// (the assets and the fonts, fetched once), the clock, random bytes, and stdout/stderr to the
// console. The same code serves the page and the build's own node scripts.

const ERRNO = { SUCCESS: 0, BADF: 8, INVAL: 28, ISDIR: 31, NOENT: 44, NOSYS: 52, NOTDIR: 54, ROFS: 69, SPIPE: 70 };
const FILETYPE = { CHARACTER_DEVICE: 2, DIRECTORY: 3, REGULAR_FILE: 4 };
const OFLAGS = { CREAT: 1, DIRECTORY: 2, TRUNC: 8 };
const RIGHTS_ALL = 0x1fffffffn;

// Files by path ("assets/scenes/Title.json" -> bytes), seen as folders and files under "/".
export class MemoryTree {
  constructor(files) {
    this.root = { dir: new Map() };
    for (const [path, bytes] of Object.entries(files)) this.add(path, bytes);
  }

  add(path, bytes) {
    const parts = path.split('/').filter(Boolean);
    let node = this.root;
    for (const part of parts.slice(0, -1)) {
      if (!node.dir.has(part)) node.dir.set(part, { dir: new Map() });
      node = node.dir.get(part);
    }
    node.dir.set(parts[parts.length - 1], { bytes });
  }

  // The node at `path` below `from`, or null. "." and ".." are understood; nothing climbs above "/".
  find(from, path) {
    const trail = [from];
    for (const part of path.split('/')) {
      if (part === '' || part === '.') continue;
      if (part === '..') {
        if (trail.length > 1) trail.pop();
        continue;
      }
      const here = trail[trail.length - 1];
      if (!here.dir || !here.dir.has(part)) return null;
      trail.push(here.dir.get(part));
    }
    return trail[trail.length - 1];
  }
}

class Exit extends Error {
  constructor(code) {
    super(`the module exited with ${code}`);
    this.code = code;
  }
}

export class Wasi {
  // `log(stream, line)` receives each line written to stdout (1) or stderr (2).
  constructor({ tree, log, args = ['murkhollow'], env = {} }) {
    this.tree = tree;
    this.log = log;
    this.args = args;
    this.env = Object.entries(env).map(([k, v]) => `${k}=${v}`);
    this.memory = null;
    this.lines = { 1: '', 2: '' };
    // fd 3 is the one preopened folder, "/".
    this.fds = new Map([[3, { node: tree.root, path: '/', preopen: true }]]);
    this.nextFd = 4;
    this.encoder = new TextEncoder();
    this.decoder = new TextDecoder();
  }

  // Must be called once the instance exists, before any export runs.
  bind(instance) {
    this.memory = instance.exports.memory;
  }

  view() {
    return new DataView(this.memory.buffer);
  }
  bytes() {
    return new Uint8Array(this.memory.buffer);
  }
  string(ptr, len) {
    return this.decoder.decode(this.bytes().subarray(ptr, ptr + len));
  }

  // The import object for `wasi_snapshot_preview1`. Calls the module makes that are not answered
  // here (the module lists its imports) say "not supported" instead of failing to load.
  imports(module) {
    const known = this.calls();
    const table = {};
    for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
      if (from !== 'wasi_snapshot_preview1' || kind !== 'function') continue;
      table[name] = known[name] ?? (() => ERRNO.NOSYS);
    }
    return table;
  }

  writeStrings(list, ptrs, buf) {
    const view = this.view();
    const bytes = this.bytes();
    let at = buf;
    list.forEach((s, i) => {
      const encoded = this.encoder.encode(s + '\0');
      view.setUint32(ptrs + i * 4, at, true);
      bytes.set(encoded, at);
      at += encoded.length;
    });
    return ERRNO.SUCCESS;
  }
  sizes(list, countPtr, sizePtr) {
    const view = this.view();
    view.setUint32(countPtr, list.length, true);
    view.setUint32(sizePtr, list.reduce((n, s) => n + this.encoder.encode(s).length + 1, 0), true);
    return ERRNO.SUCCESS;
  }

  filestat(node, ptr) {
    const view = this.view();
    for (let i = 0; i < 64; i += 8) view.setBigUint64(ptr + i, 0n, true);
    view.setUint8(ptr + 16, node.dir ? FILETYPE.DIRECTORY : FILETYPE.REGULAR_FILE);
    view.setBigUint64(ptr + 24, 1n, true);
    view.setBigUint64(ptr + 32, BigInt(node.bytes ? node.bytes.length : 0), true);
  }

  flushLine(fd, text) {
    this.lines[fd] += text;
    let end;
    while ((end = this.lines[fd].indexOf('\n')) >= 0) {
      this.log(fd, this.lines[fd].slice(0, end));
      this.lines[fd] = this.lines[fd].slice(end + 1);
    }
  }

  calls() {
    return {
      args_sizes_get: (countPtr, sizePtr) => this.sizes(this.args, countPtr, sizePtr),
      args_get: (ptrs, buf) => this.writeStrings(this.args, ptrs, buf),
      environ_sizes_get: (countPtr, sizePtr) => this.sizes(this.env, countPtr, sizePtr),
      environ_get: (ptrs, buf) => this.writeStrings(this.env, ptrs, buf),

      clock_res_get: (id, ptr) => {
        this.view().setBigUint64(ptr, 1000n, true);
        return ERRNO.SUCCESS;
      },
      clock_time_get: (id, precision, ptr) => {
        // 0 is the wall clock, the others run from the page's start.
        const ns = id === 0 ? BigInt(Date.now()) * 1000000n : BigInt(Math.round(performance.now() * 1e6));
        this.view().setBigUint64(ptr, ns, true);
        return ERRNO.SUCCESS;
      },
      random_get: (ptr, len) => {
        const out = this.bytes().subarray(ptr, ptr + len);
        for (let at = 0; at < len; at += 65536) crypto.getRandomValues(out.subarray(at, Math.min(len, at + 65536)));
        return ERRNO.SUCCESS;
      },
      proc_exit: (code) => {
        throw new Exit(code);
      },
      sched_yield: () => ERRNO.SUCCESS,

      fd_write: (fd, iovs, count, writtenPtr) => {
        if (fd !== 1 && fd !== 2) return ERRNO.BADF;
        const view = this.view();
        let written = 0;
        let text = '';
        for (let i = 0; i < count; i++) {
          const ptr = view.getUint32(iovs + i * 8, true);
          const len = view.getUint32(iovs + i * 8 + 4, true);
          text += this.string(ptr, len);
          written += len;
        }
        this.flushLine(fd, text);
        view.setUint32(writtenPtr, written, true);
        return ERRNO.SUCCESS;
      },
      fd_read: (fd, iovs, count, readPtr) => {
        const file = this.fds.get(fd);
        if (!file) return ERRNO.BADF;
        if (!file.node.bytes) return ERRNO.ISDIR;
        const view = this.view();
        const bytes = this.bytes();
        let read = 0;
        for (let i = 0; i < count; i++) {
          const ptr = view.getUint32(iovs + i * 8, true);
          const len = view.getUint32(iovs + i * 8 + 4, true);
          const chunk = file.node.bytes.subarray(file.offset, file.offset + len);
          bytes.set(chunk, ptr);
          file.offset += chunk.length;
          read += chunk.length;
          if (chunk.length < len) break;
        }
        view.setUint32(readPtr, read, true);
        return ERRNO.SUCCESS;
      },
      fd_seek: (fd, offset, whence, newPtr) => {
        const file = this.fds.get(fd);
        if (!file) return ERRNO.BADF;
        if (!file.node.bytes) return ERRNO.SPIPE;
        const base = whence === 0 ? 0 : whence === 1 ? file.offset : file.node.bytes.length;
        const to = base + Number(offset);
        if (to < 0) return ERRNO.INVAL;
        file.offset = to;
        this.view().setBigUint64(newPtr, BigInt(to), true);
        return ERRNO.SUCCESS;
      },
      fd_tell: (fd, ptr) => {
        const file = this.fds.get(fd);
        if (!file) return ERRNO.BADF;
        this.view().setBigUint64(ptr, BigInt(file.offset ?? 0), true);
        return ERRNO.SUCCESS;
      },
      fd_close: (fd) => {
        const file = this.fds.get(fd);
        if (!file || file.preopen) return ERRNO.BADF;
        this.fds.delete(fd);
        return ERRNO.SUCCESS;
      },
      fd_sync: () => ERRNO.SUCCESS,
      fd_fdstat_get: (fd, ptr) => {
        const view = this.view();
        let type;
        if (fd <= 2) type = FILETYPE.CHARACTER_DEVICE;
        else if (this.fds.has(fd)) type = this.fds.get(fd).node.dir ? FILETYPE.DIRECTORY : FILETYPE.REGULAR_FILE;
        else return ERRNO.BADF;
        view.setUint8(ptr, type);
        view.setUint16(ptr + 2, 0, true);
        view.setBigUint64(ptr + 8, RIGHTS_ALL, true);
        view.setBigUint64(ptr + 16, RIGHTS_ALL, true);
        return ERRNO.SUCCESS;
      },
      fd_fdstat_set_flags: () => ERRNO.SUCCESS,
      fd_prestat_get: (fd, ptr) => {
        const file = this.fds.get(fd);
        if (!file || !file.preopen) return ERRNO.BADF;
        const view = this.view();
        view.setUint8(ptr, 0);
        view.setUint32(ptr + 4, this.encoder.encode(file.path).length, true);
        return ERRNO.SUCCESS;
      },
      fd_prestat_dir_name: (fd, ptr, len) => {
        const file = this.fds.get(fd);
        if (!file || !file.preopen) return ERRNO.BADF;
        this.bytes().set(this.encoder.encode(file.path).subarray(0, len), ptr);
        return ERRNO.SUCCESS;
      },
      fd_filestat_get: (fd, ptr) => {
        const file = this.fds.get(fd);
        if (!file) return ERRNO.BADF;
        this.filestat(file.node, ptr);
        return ERRNO.SUCCESS;
      },
      fd_readdir: (fd, buf, len, cookie, usedPtr) => {
        const file = this.fds.get(fd);
        if (!file) return ERRNO.BADF;
        if (!file.node.dir) return ERRNO.NOTDIR;
        const names = [...file.node.dir.keys()];
        const view = this.view();
        const bytes = this.bytes();
        let used = 0;
        // Entries are written whole or cut at the end of the buffer; a full buffer asks for more.
        for (let i = Number(cookie); i < names.length && used < len; i++) {
          const name = this.encoder.encode(names[i]);
          const entry = new Uint8Array(24 + name.length);
          const ev = new DataView(entry.buffer);
          ev.setBigUint64(0, BigInt(i + 1), true);
          ev.setBigUint64(8, BigInt(i + 1), true);
          ev.setUint32(16, name.length, true);
          ev.setUint8(20, file.node.dir.get(names[i]).dir ? FILETYPE.DIRECTORY : FILETYPE.REGULAR_FILE);
          entry.set(name, 24);
          const fit = entry.subarray(0, Math.min(entry.length, len - used));
          bytes.set(fit, buf + used);
          used += fit.length;
        }
        view.setUint32(usedPtr, used, true);
        return ERRNO.SUCCESS;
      },
      path_open: (dirFd, dirFlags, pathPtr, pathLen, oflags, rightsBase, rightsInheriting, fdFlags, fdPtr) => {
        const dir = this.fds.get(dirFd);
        if (!dir) return ERRNO.BADF;
        const node = this.tree.find(dir.node, this.string(pathPtr, pathLen));
        if (!node) return oflags & OFLAGS.CREAT ? ERRNO.ROFS : ERRNO.NOENT;
        if (oflags & (OFLAGS.CREAT | OFLAGS.TRUNC)) return ERRNO.ROFS;
        if (oflags & OFLAGS.DIRECTORY && !node.dir) return ERRNO.NOTDIR;
        const fd = this.nextFd++;
        this.fds.set(fd, { node, offset: 0 });
        this.view().setUint32(fdPtr, fd, true);
        return ERRNO.SUCCESS;
      },
      path_filestat_get: (dirFd, flags, pathPtr, pathLen, ptr) => {
        const dir = this.fds.get(dirFd);
        if (!dir) return ERRNO.BADF;
        const node = this.tree.find(dir.node, this.string(pathPtr, pathLen));
        if (!node) return ERRNO.NOENT;
        this.filestat(node, ptr);
        return ERRNO.SUCCESS;
      },
      poll_oneoff: () => ERRNO.NOSYS,
    };
  }
}

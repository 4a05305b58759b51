// What the module imports from the page: storage read and written at once, links, sound.

// Only web addresses leave the game, whatever the module passes on.
export function isWebAddress(text) {
  try {
    const url = new URL(text);
    return url.protocol === 'http:' || url.protocol === 'https:';
  } catch {
    return false;
  }
}

// `module()` gives the module's exports once it is instantiated; `sound` plays clips; `storage` is
// the page's (a PageStorage, with localStorage's calls), or null where the browser switched it off
// (the game then starts each time fresh, and says once that it cannot save).
export function pageImports({ module, sound, storage, openWindow = (url) => window.open(url, '_blank', 'noopener') }) {
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  const text = (ptr, len) => decoder.decode(new Uint8Array(module().memory.buffer, ptr, len));
  const read = (key) => {
    try {
      return storage ? storage.getItem(key) : null;
    } catch {
      return null;
    }
  };
  return {
    storage_length: (keyPtr, keyLen) => {
      const value = read(text(keyPtr, keyLen));
      return value === null ? -1 : encoder.encode(value).length;
    },
    storage_copy: (keyPtr, keyLen, outPtr, outLen) => {
      const value = read(text(keyPtr, keyLen)) ?? '';
      encoder.encodeInto(value, new Uint8Array(module().memory.buffer, outPtr, outLen));
    },
    storage_write: (keyPtr, keyLen, valuePtr, valueLen) => {
      if (!storage) return 0;
      try {
        storage.setItem(text(keyPtr, keyLen), text(valuePtr, valueLen));
        return 1;
      } catch {
        return 0;  // full: the module says so once and tries again at the next change
      }
    },
    storage_remove: (keyPtr, keyLen) => {
      try {
        storage?.removeItem(text(keyPtr, keyLen));
      } catch {
        // nothing to keep: the item stays where it was
      }
    },
    open_link: (ptr, len) => {
      const url = text(ptr, len);
      if (!isWebAddress(url)) return 0;
      openWindow(url);
      return 1;
    },
    play_sound: (ptr, len, volume, pitch) => sound.play(text(ptr, len), volume, pitch),
    play_music: (ptr, len, volume) => sound.music(text(ptr, len), volume),
  };
}

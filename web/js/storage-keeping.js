// Whether the browser keeps the site's storage (the records and the saved run) for good, and the
// one request to keep it, made after the first finished run: a player with a history to lose.

export class StorageKeeping {
  // `storage` is navigator.storage, absent in some browsers (WebKitGTK has none).
  constructor(storage) {
    this.storage = storage;
    this.asked = false;
  }

  // 'kept' (persistent), 'may be cleared' (best effort) or 'unknown' (the browser cannot say).
  async state() {
    if (!this.storage?.persisted) return 'unknown';
    try {
      return (await this.storage.persisted()) ? 'kept' : 'may be cleared';
    } catch {
      return 'unknown';
    }
  }

  // Called as runs finish; asks once, when there is at least one. The browser may say no.
  async askAfterFirstRun(finishedRuns) {
    if (this.asked || finishedRuns < 1 || !this.storage?.persist) return;
    this.asked = true;
    try {
      await this.storage.persist();
    } catch {
      // refused: the Records screen says the storage may be cleared
    }
  }
}

// Where the records live, in words for the Records screen.
export function whereTheyLive(state) {
  const where = 'Your records and saved run live in this browser, in its storage for this site';
  if (state === 'kept') return `${where}, kept until you clear the site's data.`;
  if (state === 'may be cleared')
    return `${where}. The browser may clear it (after weeks without a visit, or when space runs short): save a backup to keep them.`;
  return `${where}. This browser cannot say whether it keeps them: save a backup to keep them.`;
}

// "Save a backup" and "Restore a backup" on the Records screen: the player's history as one file
// made by the module, and a file picked to restore, checked by the module's own readers. Nothing
// is replaced until the player says yes to what would be.

import { whereTheyLive } from './storage-keeping.js';

// Larger than any backup the module makes (its own limit says why); refused before reading.
const MAX_BYTES = 160 * 1024 * 1024;

const RESTORED = 'murkhollow/restored';
const RESTORED_SAID = 'Your backup was restored.';
const REFUSED_SAID = 'The browser refused to store the backup (its storage is full or switched off). Nothing was changed.';

const runs = (n) => `${n} finished run${n === 1 ? '' : 's'}`;

export function replaceQuestion(answer) {
  const have = `this browser's ${runs(answer.haveRuns)}${answer.haveSavedRun ? ' and the run in play' : ''}`;
  const backup = `the backup's ${runs(answer.runs)}${answer.savedRun ? ' and its run in play' : ''}`;
  return `Replace ${have} with ${backup}?`;
}

export function backupFileName(now = new Date()) {
  const day = [now.getFullYear(), now.getMonth() + 1, now.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
  return `murkhollow-backup-${day}.json`;
}

export class RecordsBackup {
  // `game` has exports, writeText(text) and readAnswer(header); `keeping` is a StorageKeeping;
  // `storage` the page's PageStorage.
  constructor(game, keeping, storage, doc = document) {
    this.game = game;
    this.keeping = keeping;
    this.storage = storage;
    this.element = (id) => doc.getElementById(id);
    this.doc = doc;
    this.shown = false;
  }

  listen() {
    this.element('backup-open').addEventListener('click', () => this.open());
    this.element('backup-close').addEventListener('click', () => this.element('backup').close());
    this.element('backup-save').addEventListener('click', () => this.save());
    this.element('backup-file').addEventListener('change', (e) => this.picked(e.target));
    this.element('backup-yes').addEventListener('click', () => this.answer(true));
    this.element('backup-no').addEventListener('click', () => this.answer(false));
  }

  // After each painted frame: the button shows on the Records screen only.
  async screenShown(scene) {
    const onRecords = scene === 'Records';
    if (onRecords === this.shown) return;
    this.shown = onRecords;
    this.element('backup-open').hidden = !onRecords;
    this.element('records-small-storage').hidden = !onRecords || this.storage.kind !== 'localStorage';
    if (!onRecords) {
      this.element('backup').close?.();
      return;
    }
    const state = await this.keeping.state();
    this.element('backup-warning').hidden = state === 'kept';
  }

  async open() {
    this.say('');
    this.element('backup-ask').hidden = true;
    this.element('backup-where').textContent = whereTheyLive(await this.keeping.state());
    this.element('backup').showModal();
  }

  say(text) {
    this.element('backup-said').textContent = text;
  }

  save() {
    const text = this.game.readAnswer(this.game.exports.mh_backup());
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const link = this.doc.createElement('a');
    link.href = url;
    link.download = backupFileName();
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    this.say(`Saved ${link.download} to your downloads.`);
  }

  async picked(input) {
    const file = input.files?.[0];
    input.value = '';
    this.element('backup-ask').hidden = true;
    if (!file) return;
    if (file.size > MAX_BYTES) {
      this.say('This file is larger than any backup the game makes. Nothing was changed.');
      return;
    }
    const answer = JSON.parse(this.game.readAnswer(this.game.exports.mh_backup_check(this.game.writeText(await file.text()))));
    if (answer.error) {
      this.say(`This file cannot be restored: ${answer.error}. Nothing was changed.`);
      return;
    }
    this.say(replaceQuestion(answer));
    this.element('backup-ask').hidden = false;
  }

  async answer(yes) {
    this.element('backup-ask').hidden = true;
    if (!yes) {
      this.say('Nothing was changed.');
      return;
    }
    if (!this.game.exports.mh_backup_restore()) {
      this.say(REFUSED_SAID);
      return;
    }
    // The game starts again from what was stored, once it is all stored, and says so. A write the
    // browser refused midway leaves the old history whole (the records go in one transaction, the
    // preferences after them); the game starts again from that.
    sessionStorage.setItem(RESTORED, (await this.storage.settled()) ? RESTORED_SAID : REFUSED_SAID);
    location.reload();
  }
}

// Said once after the reload that follows a restore.
export function sayIfRestored(show) {
  const said = sessionStorage.getItem(RESTORED);
  if (said === null) return;
  sessionStorage.removeItem(RESTORED);
  show(said === REFUSED_SAID ? REFUSED_SAID : RESTORED_SAID);
}

// A new build announces itself. Its service worker installs beside the one this page runs and waits;
// the title then offers "A new version is ready: tap to update", and the tap lets the new worker take
// over and reloads the page from it, instead of the old game being served until every tab closes.

export class NewVersion {
  constructor(doc = document, workers = navigator.serviceWorker) {
    this.button = doc.getElementById('update');
    this.workers = workers;
    this.waiting = null;
    this.onTitle = false;
    this.asked = false;
  }

  watch(registration) {
    const offer = () => {
      if (!registration.waiting || !this.workers.controller) return;  // a first install takes over at once
      this.waiting = registration.waiting;
      this.show();
    };
    offer();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => worker.state === 'installed' && offer());
    });
    this.workers.addEventListener('controllerchange', () => this.asked && location.reload());
    this.button.addEventListener('click', () => {
      this.asked = true;
      this.waiting?.postMessage('update');
    });
    // A page left open for days looks for a new build whenever it is shown again.
    document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && registration.update().catch(() => {}));
  }

  // After each painted frame: the offer stands on the title only.
  screenShown(scene) {
    this.onTitle = scene === 'Title';
    this.show();
  }

  show() {
    this.button.hidden = !(this.waiting && this.onTitle);
  }
}

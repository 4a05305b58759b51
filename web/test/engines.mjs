// The three browser engines from Debian's packages, each driven through selenium-webdriver: Chromium
// (chromedriver) and Gecko (firefox-esr, which speaks WebDriver BiDi itself) over BiDi, WebKitGTK
// (WebKitWebDriver under a private Xvfb) over classic WebDriver, which is all its driver speaks.
// Each gives pages with one set of calls, and says what its driver cannot do.

import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import webdriver from 'selenium-webdriver';
import BIDI from 'selenium-webdriver/bidi/index.js';
import command from 'selenium-webdriver/lib/command.js';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
// A phone in portrait: 390 x 844 CSS pixels at three device pixels each.
export const PHONE = { width: 390, height: 844, ratio: 3 };

const asRoot = process.getuid?.() === 0;

// Every browser, driver and display started here ends with this process, however it ends.
const started = new Set();
process.on('exit', () => {
  for (const child of started) {
    try {
      process.kill(-child.pid, 'SIGKILL');  // its group: a driver's browser with it
    } catch {
      // already gone
    }
  }
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));
function track(child) {
  started.add(child);
  child.on('exit', () => started.delete(child));
  return child;
}

function onPath(name) {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
  } catch {
    return null;
  }
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// Starts `program` and resolves with the first match of `pattern` in what it prints.
function startAndWatch(program, args, pattern, env = process.env, seconds = 30) {
  const child = track(spawn(program, args, { env, stdio: ['ignore', 'pipe', 'pipe'], detached: true }));
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`${program} printed no ${pattern} in ${seconds} s: ${seen.slice(-400)}`)), seconds * 1000);
    const look = (chunk) => {
      seen += chunk;
      const match = seen.match(pattern);
      if (!match) return;
      clearTimeout(timer);
      resolve({ child, match });
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`${program} exited with ${code}: ${seen.slice(-400)}`)));
  });
}

// Starts a WebDriver server on a free port and resolves once it answers.
async function startDriver(program, env = process.env, seconds = 30) {
  const port = await freePort();
  const child = track(spawn(program, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true }));
  let said = '';
  child.stderr.on('data', (chunk) => (said += chunk));
  const url = `http://127.0.0.1:${port}`;
  for (const until = Date.now() + seconds * 1000; Date.now() < until;) {
    if (child.exitCode !== null) throw new Error(`${program} exited with ${child.exitCode}: ${said.slice(-400)}`);
    try {
      if ((await fetch(`${url}/status`)).ok) return { child, url };
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  child.kill('SIGKILL');
  throw new Error(`${program} did not answer within ${seconds} s: ${said.slice(-400)}`);
}

// The function's source called in the page with JSON arguments, its result back as JSON: the one
// form every driver carries the same way.
function callSource(fn) {
  return `async (...args) => JSON.stringify((await (${fn})(...args.map((a) => JSON.parse(a)))) ?? null)`;
}

// A tab over WebDriver BiDi.
class BidiPage {
  constructor(engine, context) {
    this.engine = engine;
    this.context = context;
    this.consoleErrors = [];
  }

  send(method, params) {
    return this.engine.send(method, { context: this.context, ...params });
  }

  // Input and pictures go to the tab in front, as a player's finger does.
  async front() {
    if (this.engine.front === this.context) return;
    await this.send('browsingContext.activate', {});
    this.engine.front = this.context;
  }

  // A phone's screen, and its touch screen where `touch` (firefox-esr's pointer is set for the whole
  // browser by its profile instead).
  async phone(touch) {
    await this.setViewport({ width: PHONE.width, height: PHONE.height }, PHONE.ratio);
    if (touch && this.engine.name === 'chromium') {
      await this.engine.send('emulation.setTouchOverride', { maxTouchPoints: 5, contexts: [this.context] });
    }
  }

  setViewport(size, ratio = PHONE.ratio) {
    return this.send('browsingContext.setViewport', { viewport: size, devicePixelRatio: ratio });
  }

  goto(url) {
    return this.send('browsingContext.navigate', { url, wait: 'complete' });
  }

  reload() {
    return this.send('browsingContext.reload', { wait: 'complete' });
  }

  async evaluate(fn, ...args) {
    const result = await this.engine.send('script.callFunction', {
      functionDeclaration: callSource(fn), target: { context: this.context }, awaitPromise: true,
      arguments: args.map((a) => ({ type: 'string', value: JSON.stringify(a ?? null) })),
    });
    if (result.type === 'exception') throw new Error(`in the page: ${result.exceptionDetails.text}`);
    return JSON.parse(result.result.value);
  }

  async tap(x, y) {
    await this.front();
    return this.send('input.performActions', {
      actions: [{
        type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
        actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 },
                  { type: 'pause', duration: 30 }, { type: 'pointerUp', button: 0 }],
      }],
    });
  }

  async screenshot(path) {
    await this.front();
    const { data } = await this.send('browsingContext.captureScreenshot', {});
    writeFileSync(path, Buffer.from(data, 'base64'));
  }

  // The file a player picks in the page's file picker.
  setFiles(selector, path) {
    return this.engine.setFiles(this, selector, path);
  }

  close() {
    return this.send('browsingContext.close', {});
  }
}

class BidiEngine {
  constructor(name, bidi, stop) {
    this.name = name;
    this.bidi = bidi;
    this.stop = stop;
    this.pages = new Map();
    this.limits = [];
    this.soundStarts = true;
    this.coarsePointer = true;     // a touch screen's pointer, as a phone's
    this.finePointerPages = true;  // a page with a desktop window's pointer can be opened beside it
    this.front = null;  // the tab in front
  }

  static async connect(name, url, stop) {
    const bidi = new BIDI(url);
    await bidi.waitForConnection();
    const engine = new BidiEngine(name, bidi, stop);
    bidi.on('log.entryAdded', (entry) => {
      if (entry.level === 'error') engine.pages.get(entry.source?.context)?.consoleErrors.push(entry.text);
    });
    return engine;
  }

  async send(method, params) {
    const answer = await this.bidi.send({ method, params });
    if (answer.type === 'error' || answer.error) throw new Error(`${method}: ${answer.error}: ${answer.message}`);
    return answer.result;
  }

  async start() {
    await this.send('session.subscribe', { events: ['log.entryAdded'] });
  }

  // A tab at a phone's size; `touch: false` gives a desktop window's fine pointer where it can.
  async newPage({ touch = true } = {}) {
    const { context } = await this.send('browsingContext.create', { type: 'tab' });
    const page = new BidiPage(this, context);
    this.pages.set(context, page);
    this.front = context;
    await page.phone(touch);
    return page;
  }

  async setFiles(page, selector, path) {
    const found = await this.send('browsingContext.locateNodes', {
      context: page.context, locator: { type: 'css', value: selector },
    });
    if (!found.nodes.length) throw new Error(`no ${selector} in the page`);
    await this.send('input.setFiles', { context: page.context, element: { sharedId: found.nodes[0].sharedId }, files: [path] });
  }

  async close() {
    await this.bidi.close().catch(() => {});
    await this.stop();
  }
}

// WebKitGTK over classic WebDriver: one window at a time, so each page switches to its own first.
class ClassicPage {
  constructor(engine, handle) {
    this.engine = engine;
    this.handle = handle;
    this.consoleErrors = null;  // the driver has no console to read
  }

  async driver() {
    return this.engine.focus(this.handle);
  }

  async goto(url) {
    await (await this.driver()).get(url);
  }

  async reload() {
    await (await this.driver()).navigate().refresh();
  }

  async evaluate(fn, ...args) {
    const driver = await this.driver();
    const json = await driver.executeScript(`return (${callSource(fn)})(...arguments);`, ...args.map((a) => JSON.stringify(a ?? null)));
    return JSON.parse(json);
  }

  async tap(x, y) {
    const driver = await this.driver();
    await driver.execute(new command.Command(command.Name.ACTIONS).setParameter('actions', [{
      type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 30 }, { type: 'pointerUp', button: 0 }],
    }]));
    await driver.execute(new command.Command(command.Name.CLEAR_ACTIONS));
  }

  async screenshot(path) {
    writeFileSync(path, Buffer.from(await (await this.driver()).takeScreenshot(), 'base64'));
  }

  async setViewport(size) {
    await (await this.driver()).manage().window().setRect(size);
  }

  async setFiles(selector, path) {
    const driver = await this.driver();
    await driver.findElement(webdriver.By.css(selector)).sendKeys(path);
  }

  async close() {
    await (await this.driver()).close();
    this.engine.current = null;
  }
}

class ClassicEngine {
  constructor(name, driver, stop) {
    this.name = name;
    this.webdriver = driver;
    this.stop = stop;
    this.current = null;
    this.used = false;
    this.soundStarts = true;
    this.coarsePointer = false;
    this.finePointerPages = true;
    this.limits = [
      'WebKitWebDriver delivers touch actions as mouse events',
      'its window goes no narrower than 447 CSS px and has one device pixel per CSS pixel',
      'it reads no console, so console errors are not seen',
      'its input never returns in a second tab, so a second page is a second window of the same browser',
      'its pointer is a fine one (no touch screen), so a phone held sideways is not tried',
    ];
  }

  async start() {}

  async focus(handle) {
    if (this.current !== handle) {
      await this.webdriver.switchTo().window(handle);
      this.current = handle;
    }
    return this.webdriver;
  }

  // The session's own window is the first page; later ones are windows of their own.
  async newPage() {
    if (this.used) await this.webdriver.switchTo().newWindow('window');
    this.used = true;
    const handle = await this.webdriver.getWindowHandle();
    this.current = handle;
    await this.webdriver.manage().window().setRect({ width: PHONE.width, height: PHONE.height });
    return new ClassicPage(this, handle);
  }

  async close() {
    await this.webdriver.quit().catch(() => {});
    await this.stop();
  }
}

function stopper(children, dirs) {
  return async () => {
    for (const child of children) {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((resolve) => {
          const timer = setTimeout(() => {
            child.kill('SIGKILL');
            resolve();
          }, 5000);
          child.on('exit', () => {
            clearTimeout(timer);
            resolve();
          });
        });
      }
    }
    for (const dir of dirs) rmSync(dir, { recursive: true, force: true });
  };
}

async function chromium() {
  const driverPath = onPath('chromedriver');
  if (!driverPath) throw new Error('no chromedriver on PATH (make web-test installs Debian\'s chromium-driver)');
  const binary = existsSync('/usr/lib/chromium/chromium') ? '/usr/lib/chromium/chromium' : onPath('chromium');
  const { child, url: server } = await startDriver(driverPath);
  const profile = mkdtempSync(join(tmpdir(), 'murkhollow-chromium-'));
  const stop = stopper([child], [profile]);
  try {
    const args = ['--headless=new', `--user-data-dir=${profile}`, '--no-first-run', '--touch-events=enabled'];
    if (asRoot) args.push('--no-sandbox');  // Chromium's sandbox refuses to start as root
    const driver = await new webdriver.Builder().usingServer(server)
      .withCapabilities({ browserName: 'chrome', webSocketUrl: true, 'goog:chromeOptions': { binary, args } }).build();
    const url = (await driver.getCapabilities()).get('webSocketUrl');
    const engine = await BidiEngine.connect('chromium', url, async () => {
      await driver.quit().catch(() => {});
      await stop();
    });
    // The session's own tab stays open behind the test's tabs: closing the last tab ends a session.
    return engine;
  } catch (error) {
    await stop();
    throw error;
  }
}

async function firefox() {
  const binary = onPath('firefox-esr') ?? onPath('firefox');
  if (!binary) throw new Error('no firefox-esr on PATH (make web-test installs Debian\'s package)');
  const profile = mkdtempSync(join(tmpdir(), 'murkhollow-firefox-'));
  // Touch actions become touch events and pointer events of type "touch".
  writeFileSync(join(profile, 'user.js'), 'user_pref("dom.w3c_touch_events.enabled", 1);\n' +
                'user_pref("ui.primaryPointerCapabilities", 1);\nuser_pref("ui.allPointerCapabilities", 1);\n');
  const { child, match } = await startAndWatch(binary, ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0'],
                                               /WebDriver BiDi listening on (ws:\/\/[\d.:]+)/);
  const stop = stopper([child], [profile]);
  try {
    const engine = await BidiEngine.connect('firefox', `${match[1]}/session`, stop);
    await engine.send('session.new', { capabilities: {} });
    // Headless firefox-esr on a machine without a sound device: its resume() never settles.
    engine.soundStarts = false;
    engine.limits.push('its AudioContext never starts here (no sound device), so a press is not heard: ' +
                       'the check is that each touch asks again');
    // Its profile makes the pointer a touch screen's for every page.
    engine.finePointerPages = false;
    engine.limits.push('its pointer is a touch screen\'s for the whole browser, so a desktop window is not tried');
    return engine;
  } catch (error) {
    await stop();
    throw error;
  }
}

async function webkit() {
  const driverPath = onPath('WebKitWebDriver');
  if (!driverPath) throw new Error('no WebKitWebDriver on PATH (make web-test installs Debian\'s webkit2gtk-driver)');
  const browser = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
    .map((dir) => join(dir, 'webkit2gtk-4.1', 'MiniBrowser')).find((path) => existsSync(path));
  if (!browser) throw new Error('no WebKitGTK MiniBrowser (Debian\'s webkit2gtk-driver brings it)');
  if (!onPath('Xvfb')) throw new Error('no Xvfb on PATH (make web-test installs Debian\'s xvfb)');
  const { child: xvfb, match } = await startAndWatch('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], /^(\d+)$/m);
  const env = { ...process.env, DISPLAY: `:${match[1]}` };
  let driverChild = null;
  const stop = () => stopper([...(driverChild ? [driverChild] : []), xvfb], [])();
  try {
    const started = await startDriver(driverPath, env);
    driverChild = started.child;
    const driver = await new webdriver.Builder().usingServer(started.url)
      .withCapabilities({ browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: browser, args: ['--automation'] } }).build();
    return new ClassicEngine('webkit', driver, stop);
  } catch (error) {
    await stop();
    throw error;
  }
}

export async function openEngine(name) {
  const engine = await { chromium, firefox, webkit }[name]();
  await engine.start();
  return engine;
}

// The game's page in Debian's Chromium, headless, on a phone-sized touch screen: it loads,
// a touch starts the first level and a held screen plays it, the picture shows the level,
// and the progress is still there after a reload, and after one with the server gone. The
// page installs (manifest, service worker), rests while hidden and vibrates for the game's
// haptic pulses when haptics are on. The build's files are cached by their versions, and
// going back to the page restores it. A browser without WebGL 2 gets a message.
// Run by scripts/web-test with RAILLEAP_NODE_MODULES naming puppeteer-core's folder.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const modules = process.env.RAILLEAP_NODE_MODULES || path.join(root, 'build/web-node/node_modules');
const puppeteer = createRequire(path.join(modules, 'index.js'))('puppeteer-core');

const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const chromiumFlags = ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--mute-audio', '--no-first-run', '--disable-gpu-sandbox'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let shared;
let address;
const profiles = [];

before(async () => {
  shared = await serve(root);
  address = shared.address;
});

after(() => {
  if (shared) shared.stop();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});

async function launch(extraFlags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'railleap-chromium-'));
  profiles.push(profile);
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: profile, args: [...chromiumFlags, ...extraFlags] });
}

// Opens the page and waits for the game's first frames; page errors fail the test.
async function open(page, errors, at = address) {
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(at, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
    document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  await sleep(1500);
}

// A phone-sized page of the game, opened, for `body(page)`; no page errors allowed.
async function withPage(body, { prepare = async () => {} } = {}) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await prepare(page);
    const errors = [];
    await open(page, errors);
    await body(page);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

const progress = (page) => page.evaluate(() => Module.UTF8ToString(Module._railleap_progress()));

// Colour probes of a screenshot: the share of pixels in each band that pass a test,
// decoded by the browser itself.
async function probe(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const band = (y0, y1, test) => {
      const d = ctx.getImageData(0, Math.floor(y0 * c.height), c.width,
        Math.max(1, Math.floor((y1 - y0) * c.height))).data;
      let hits = 0;
      for (let i = 0; i < d.length; i += 4) if (test(d[i], d[i + 1], d[i + 2])) hits++;
      return hits / (d.length / 4);
    };
    const sky = (r, g, b) => b > 180 && b > r + 60 && g > r;
    const grass = (r, g, b) => g > 150 && g > r + 30 && g > b + 60;
    const dark = (r, g, b) => r < 70 && g < 70 && b < 110;
    return {
      width: c.width, height: c.height,
      skyTop: band(0.0, 0.12, sky),
      grassBottom: band(0.55, 1.0, grass),
      footDark: band(0.90, 0.94, dark),
      distinct: new Set(Array.from(ctx.getImageData(0, 0, c.width, c.height).data
        .filter((_, i) => i % 4 === 0 && i % 97 === 0))).size,
    };
  }, png);
}

test('a touch starts the level, the held screen plays it and the progress survives a reload, ' +
  'with the network and without', { timeout: 240000 }, async () => {
    const browser = await launch();
    const server = await serve(root);
    try {
      const page = await browser.newPage();
      await page.setViewport(phone);
      // Every width the loading bar shows, from the first.
      await page.evaluateOnNewDocument(() => {
        window.loadingBar = [];
        new MutationObserver(() => {
          const fill = document.getElementById('fill');
          if (fill && fill.style.width !== window.loadingBar.at(-1))
            window.loadingBar.push(fill.style.width);
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
      });
      // A phone's line, so that the downloads arrive in many parts as they do there.
      const cdp = await page.target().createCDPSession();
      const line = (bits) => cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 20, downloadThroughput: bits / 8, uploadThroughput: bits / 8 });
      await line(16e6);
      const errors = [];
      await open(page, errors, server.address);
      await line(-1);
      assert.equal(await page.title(), 'Rail Leap');
      assert.equal(await progress(page), 'level 1 coins 0');
      const icon = await page.$eval('link[rel="icon"]', (l) => fetch(l.href).then((r) => r.status));
      assert.equal(icon, 200);
      // The bar went up with the downloads, step by step, to the end.
      const bar = (await page.evaluate(() => window.loadingBar)).map(parseFloat);
      assert.ok(bar.length >= 5 && bar.at(-1) === 100, `loading bar: ${bar}`);
      assert.ok(bar.every((w, i) => i === 0 || w >= bar[i - 1]), `loading bar: ${bar}`);

      // Zoom is the player's, but not on the canvas, where a touch is play.
      assert.doesNotMatch(await page.$eval('meta[name="viewport"]', (m) => m.content),
        /user-scalable=no|maximum-scale/);
      assert.equal(await page.$eval('#canvas', (c) => getComputedStyle(c).touchAction), 'none');

      const picture = await probe(page, await page.screenshot({ encoding: 'base64' }));
      assert.equal(picture.width, phone.width * phone.deviceScaleFactor);
      // The page scales the game's own 720-pixel picture; its buffer is no bigger.
      const buffer = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(buffer, [720, Math.round(720 * phone.height / phone.width)]);
      assert.ok(picture.skyTop > 0.5, `sky at the top: ${JSON.stringify(picture)}`);
      assert.ok(picture.grassBottom > 0.3, `ground below: ${JSON.stringify(picture)}`);

      // The held screen sends the queue over the first level's rails: in play the sky and
      // the island are still there (no end screen dims them yet).
      await page.touchscreen.touchStart(phone.width / 2, phone.height / 2);
      await sleep(600);
      const held = await probe(page, await page.screenshot({ encoding: 'base64' }));
      assert.ok(held.skyTop > 0.3 && held.grassBottom > 0.2 && held.distinct > 8,
        `the level is drawn: ${JSON.stringify(held)}`);
      // The people saved are coins, written through to IndexedDB in the frame they are won,
      // with the page left open.
      await page.waitForFunction(() => Module.UTF8ToString(Module._railleap_progress()) !==
        'level 1 coins 0', { timeout: 60000 });
      await page.touchscreen.touchEnd();
      // People still in the air land after the release: wait until the coins stay put and
      // their last write has reached IndexedDB.
      let won = await progress(page);
      for (let i = 0; i < 30; ++i) {
        await sleep(1500);
        const now = await progress(page);
        if (now === won && !(await page.evaluate(() => Module.storeBusy()))) break;
        won = now;
      }
      assert.match(won, /^level 1 coins [1-9]\d*$/);

      const started = () => page.waitForFunction(() => typeof Module !== 'undefined' &&
        Module.calledRun && document.getElementById('loading').style.display === 'none',
      { timeout: 60000 });
      await page.reload({ waitUntil: 'load' });
      await started();
      assert.equal(await progress(page), won);

      // The service worker has the build: with the server gone the game starts as before.
      const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) =>
        ({ state: r.active && r.active.state, controlled: !!navigator.serviceWorker.controller })));
      assert.deepEqual(worker, { state: 'activated', controlled: true });
      server.stop();
      await sleep(300);
      await assert.rejects(page.evaluate(() => fetch('/not-cached').then((r) => r.status)));
      await page.reload({ waitUntil: 'load' });
      await started();
      assert.equal(await progress(page), won);
      assert.deepEqual(errors, []);
    } finally {
      server.stop();
      await browser.close();
    }
  });

test('the page installs: its manifest is whole and its icons are the sizes it says',
  { timeout: 120000 }, async () => {
    await withPage(async (page) => {
      const found = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const response = await fetch(link.href);
        const manifest = await response.json();
        const icons = [];
        for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
          const img = new Image();
          img.src = new URL(icon.src, link.href);
          await img.decode();
          icons.push({ sizes: icon.sizes, drawn: `${img.naturalWidth}x${img.naturalHeight}` });
        }
        return { type: response.headers.get('Content-Type'), manifest, icons,
          theme: document.querySelector('meta[name="theme-color"]').content };
      });
      assert.equal(found.type, 'application/manifest+json');
      const m = found.manifest;
      assert.equal(m.name, 'Rail Leap');
      assert.equal(m.display, 'standalone');
      assert.equal(m.orientation, 'portrait');
      assert.equal(m.theme_color, found.theme);
      assert.equal(new URL(m.start_url, address).href, address);
      assert.deepEqual(found.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
      for (const icon of found.icons) assert.equal(icon.drawn, icon.sizes);
      // Chromium's own reading of it: installable, with nothing it objects to.
      const cdp = await page.target().createCDPSession();
      const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifestErrors, []);
    });
  });

test('a new build served replaces the kept one whole, and the old cache goes',
  { timeout: 180000 }, async () => {
    // A copy of the page's files, to be rebuilt under the page's feet.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'railleap-build-'));
    profiles.push(dir);
    for (const name of fs.readdirSync(path.join(root, 'build/web')))
      if (/^(index\.|sw\.js|manifest\.|icon)/.test(name))
        fs.copyFileSync(path.join(root, 'build/web', name), path.join(dir, name));
    const server = await serve(root, { dir });
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(phone);
      const errors = [];
      await open(page, errors, server.address);
      const caches = () => page.evaluate(() => caches.keys());
      await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
      const [first] = await caches();
      assert.match(first, /^railleap-[0-9a-f]{16}$/);

      // The next build: another page, another worker.
      const rewrite = (name, change) => {
        const file = path.join(dir, name);
        fs.writeFileSync(file, change(fs.readFileSync(file, 'utf8')));
        for (const copy of ['.br', '.gz']) fs.rmSync(file + copy, { force: true });
      };
      rewrite('index.html', (t) => t.replace('<title>Rail Leap</title>',
        '<title>Rail Leap</title><meta name="build" content="next">'));
      rewrite('sw.js', (t) => t.replace(/const VERSION = "([0-9a-f]+)"/,
        'const VERSION = "0000000000000000"'));
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(async () => {
        const keys = await caches.keys();
        return keys.length === 1 && keys[0] === 'railleap-0000000000000000';
      }, { timeout: 60000, polling: 250 });
      await page.reload({ waitUntil: 'load' });
      assert.equal(await page.$eval('meta[name="build"]', (m) => m.content), 'next');
      assert.deepEqual(errors, []);
    } finally {
      server.stop();
      await browser.close();
    }
  });

test('the build\'s files are kept for good by their versions, and the page, its worker and ' +
  'manifest checked again', { timeout: 60000 }, async () => {
  const page = await (await fetch(address)).text();
  const versions = JSON.parse(/\/\*RAILLEAP_VERSIONS\*\/([^;]*);/.exec(page)[1]);
  assert.deepEqual(Object.keys(versions).sort(), ['index.data', 'index.js', 'index.wasm']);
  // The script's link carries its version too.
  assert.ok(page.includes(`src="index.js?v=${versions['index.js']}"`));
  const caching = async (name) => (await fetch(address + name)).headers.get('Cache-Control');
  const forGood = 'public, max-age=31536000, immutable';
  for (const [name, v] of Object.entries(versions))
    assert.equal(await caching(`${name}?v=${v}`), forGood, name);
  // The version is a file's own: another one, or none, is checked again.
  for (const name of ['', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'index.js',
    'index.wasm?v=0123456789abcdef', `index.js?v=${versions['index.data']}`])
    assert.equal(await caching(name), 'no-cache', name || 'the page');
  // Nothing random in the script: a link of the same build is the same file.
  const script = await (await fetch(`${address}index.js?v=${versions['index.js']}`)).text();
  assert.match(script, new RegExp(`"package_uuid":"${versions['index.data']}"`));
});

test('start-up\'s longest task, printed, and going back restores the page as it was',
  { timeout: 120000 }, async (t) => {
    await withPage(async (page) => {
      const firstFrame = await page.evaluate(() => Module.firstFrameAt);
      const tasks = await page.evaluate(() => window.longTasks);
      const longest = Math.max(0, ...tasks.map((l) => l.duration));
      t.diagnostic(`start-up's longest task: ${longest.toFixed(0)} ms; tasks over 50 ms: ` +
        `${tasks.map((l) => `${l.duration.toFixed(0)} at ${l.start.toFixed(0)}`).join(', ')}` +
        ` ms; first frame at ${firstFrame.toFixed(0)} ms`);
      assert.ok(tasks.length > 0, 'the long tasks are seen');

      // Away to another page of the site and back: the game is the one that was left.
      const cdp = await page.target().createCDPSession();
      await cdp.send('Page.enable');
      const notUsed = [];
      cdp.on('Page.backForwardCacheNotUsed', (e) => notUsed.push(...e.notRestoredExplanations
        .map((r) => r.reason)));
      await page.evaluate(() => { window.leftAt = Module._railleap_frames_drawn(); });
      await page.goto(address + 'icon.svg', { waitUntil: 'load' });
      await page.goBack({ waitUntil: 'load' });
      assert.deepEqual(notUsed, [], 'the back/forward cache is not blocked');
      assert.ok(await page.evaluate(() => window.leftAt > 0), 'the page as it was left');
    }, {
      prepare: (page) => page.evaluateOnNewDocument(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries())
            window.longTasks.push({ start: e.startTime, duration: e.duration });
        }).observe({ type: 'longtask', buffered: true });
      }),
    });
  });

// Hides or shows the page as a phone does when the player leaves or comes back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true,
      get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page draws nothing and saves, and its clock goes on from where it was',
  { timeout: 120000 }, async () => {
    await withPage(async (page) => {
      // The player's touch lets sound start, so there is sound to suspend.
      await page.touchscreen.tap(phone.width / 2, phone.height / 2);
      await sleep(500);
      const writes = await page.evaluate(() => Module.storeWrites);
      const state = () => page.evaluate(() => ({ frames: Module._railleap_frames_drawn(),
        time: Module._railleap_game_time(), now: performance.now(),
        sound: AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none' }));
      await setHidden(page, true);
      await sleep(200);
      const hidden = await state();
      await sleep(5000);
      const later = await state();
      assert.equal(later.frames, hidden.frames, 'frames drawn while hidden');
      assert.equal(later.time, hidden.time, 'game time while hidden');
      assert.notEqual(later.sound, 'running');
      await page.waitForFunction((w) => Module.storeWrites > w && !Module.storeBusy(),
        { timeout: 10000 }, writes);

      await setHidden(page, false);
      const shown = await state();
      await sleep(1000);
      const back = await state();
      // The game time since it was shown is the wall time since: not a frame's worth more,
      // as a first frame measured from before the page was hidden would add.
      const wall = (back.now - shown.now) / 1000;
      assert.ok(back.frames > later.frames, 'frames drawn again');
      assert.ok(back.time - later.time <= wall + 0.05,
        `game time ${back.time - later.time} s in ${wall} s of wall time`);
      assert.equal(back.sound, 'running');
    });
  });

test('a haptic pulse vibrates the phone while haptics are on, and not once they are off',
  { timeout: 120000 }, async () => {
    await withPage(async (page) => {
      // The interface's pixels (from the bottom) to the page's CSS pixels.
      const tap = async (name) => {
        const at = await page.evaluate((n) => {
          const p = Module.ccall('railleap_ui_point', 'string', ['string'], [n]);
          return p && { point: p.split(' ').map(Number), size: [Module.canvas.width,
            Module.canvas.height], css: [innerWidth, innerHeight] };
        }, name);
        assert.ok(at, `no ${name} on the screen`);
        const x = at.point[0] * at.css[0] / at.size[0];
        const y = at.css[1] - at.point[1] * at.css[1] / at.size[1];
        await page.touchscreen.tap(x, y);
        await sleep(400);
      };
      const vibrations = () => page.evaluate(() => window.vibrations.length);
      // The sound button's press is the game's haptic pulse.
      await tap('MuteButton');
      assert.equal(await vibrations(), 1);
      await tap('MuteButton');
      assert.equal(await vibrations(), 2);
      await tap('HapticButton');
      const before = await vibrations();
      await tap('MuteButton');
      await tap('MuteButton');
      assert.equal(await vibrations(), before);
    }, {
      prepare: (page) => page.evaluateOnNewDocument(() => {
        window.vibrations = [];
        navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
      }),
    });
  });

// The store file as IndexedDB keeps it, read by the page itself: its time and size.
const storedFile = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const req = indexedDB.open('/data');
  req.onerror = () => reject(req.error);
  req.onsuccess = () => {
    const get = req.result.transaction('FILE_DATA').objectStore('FILE_DATA')
      .get('/data/prefs.sqlite');
    get.onsuccess = () => resolve(get.result ? `${Number(get.result.timestamp)} ` +
      `${get.result.contents ? get.result.contents.length : 0}` : 'none');
    get.onerror = () => reject(get.error);
  };
}));

// The store's notice shows as a dark panel at the foot of the picture.
const noticeShown = async (page) =>
  (await probe(page, await page.screenshot({ encoding: 'base64' }))).footDark > 0.3;

test('a store the browser cannot read is kept as it is, a damaged one moved aside, and both and a refused write are told',
  { timeout: 240000 }, async () => {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(phone);
      const errors = [];
      await open(page, errors);
      await page.waitForFunction(() => Module.storeWrites > 0 && !Module.storeBusy(),
        { timeout: 30000 });
      assert.equal(await noticeShown(page), false, 'no notice on a sound store');
      const saved = await storedFile(page);
      assert.notEqual(saved, 'none');

      // The next load cannot read the store: IndexedDB refuses the game's first open.
      await page.evaluateOnNewDocument(() => {
        const real = indexedDB.open.bind(indexedDB);
        let refused = false;
        indexedDB.open = (...args) => {
          if (refused) return real(...args);
          refused = true;
          throw new Error('refused by the test');
        };
      });
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
        document.getElementById('loading').style.display === 'none', { timeout: 60000 });
      await sleep(1500);
      assert.equal(await noticeShown(page), true, 'the player is told the run is not saved');
      assert.equal(await page.evaluate(() => Module.storeWrites), 0);
      assert.equal(await storedFile(page), saved, 'the unreadable store is left as it was');

      await page.close();

      // A write the browser refuses, as a full quota does, is told too.
      const fresh = await browser.newPage();
      await fresh.setViewport(phone);
      await open(fresh, errors);
      await sleep(4500);  // any notice of the launch has gone
      assert.equal(await noticeShown(fresh), false);
      await fresh.evaluate(() => {
        FS.syncfs = (populate, done) => done(new Error('QuotaExceededError'));
        Module.writeStore();
      });
      await sleep(1000);
      assert.equal(await noticeShown(fresh), true, 'a refused write is told');
      await fresh.close();

      // A damaged store is moved aside, as natively, and the player told.
      // (From a page of the same site without the game, which would write its copy back.)
      const damaged = await browser.newPage();
      await damaged.setViewport(phone);
      await damaged.goto(address + 'icon.svg');
      await damaged.evaluate(() => new Promise((resolve, reject) => {
        const req = indexedDB.open('/data');
        req.onsuccess = () => {
          const t = req.result.transaction('FILE_DATA', 'readwrite');
          const files = t.objectStore('FILE_DATA');
          const all = files.openCursor();
          all.onsuccess = () => {
            const at = all.result;
            if (!at) return;
            if (String(at.key).startsWith('/data/prefs.sqlite') && at.value.contents) {
              const entry = at.value;
              entry.contents = new Uint8Array(Math.max(entry.contents.length, 4096)).fill(0x5a);
              entry.timestamp = new Date();
              at.update(entry);
            }
            at.continue();
          };
          t.oncomplete = () => resolve();
          t.onerror = () => reject(t.error);
        };
        req.onerror = () => reject(req.error);
      }));
      await open(damaged, errors);
      assert.equal(await noticeShown(damaged), true, 'the player is told of the damage');
      await damaged.waitForFunction(() => Module.storeWrites > 0 && !Module.storeBusy(),
        { timeout: 30000 });
      const keys = await damaged.evaluate(() => new Promise((resolve, reject) => {
        const req = indexedDB.open('/data');
        req.onsuccess = () => {
          const all = req.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          all.onsuccess = () => resolve(all.result.map(String));
          all.onerror = () => reject(all.error);
        };
        req.onerror = () => reject(req.error);
      }));
      assert.ok(keys.some((k) => /^\/data\/prefs\.sqlite\.corrupt-\d{8}T\d{6}Z$/.test(k)),
        `kept aside: ${keys.join(' ')}`);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });

test('the safe area of the page reaches the game', { timeout: 120000 }, async () => {
  await withPage(async (page) => {
    // Headless Chromium has no notch: the page's insets are zero, and so the screen's
    // safe area is the whole picture; a notch of 44 CSS pixels is 44 * 720 / 390 pixels.
    const area = await page.evaluate(() => {
      Module._railleap_set_safe_area(44, 0, 34, 0, window.innerWidth);
      return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() =>
        r(Module.UTF8ToString(Module._railleap_safe_area())))));
    });
    const [x, y, w, h] = area.split(' ').map(Number);
    const scale = 720 / phone.width;
    assert.ok(Math.abs(x) < 0.01 && Math.abs(y - 34 * scale) < 0.5, area);
    const pictureHeight = Math.round(720 * phone.height / phone.width);
    assert.ok(Math.abs(w - 720) < 0.5 && Math.abs(h - (pictureHeight - 78 * scale)) < 0.5, area);
  });
});

test('without WebGL 2 the page says so instead of staying blank', { timeout: 120000 }, async () => {
  const browser = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.goto(address, { waitUntil: 'load', timeout: 60000 });
    // Asked once the loading screen is up.
    await page.waitForFunction(() =>
      getComputedStyle(document.getElementById('error')).display === 'flex', { timeout: 10000 });
    assert.match(await page.$eval('#why', (e) => e.textContent), /WebGL 2/);
  } finally {
    await browser.close();
  }
});

// The game's page in Debian's Chromium, headless, on a phone-sized touch screen: it loads,
// a touch starts the first level and a held screen plays it, the picture shows the level,
// and the progress is still there after a reload. A browser without WebGL 2 gets a message.
// Run by scripts/web-test with RAILLEAP_NODE_MODULES naming puppeteer-core's folder.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const modules = process.env.RAILLEAP_NODE_MODULES || path.join(root, 'build/web-node/node_modules');
const puppeteer = createRequire(path.join(modules, 'index.js'))('puppeteer-core');

const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const chromiumFlags = ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  '--mute-audio', '--no-first-run', '--disable-gpu-sandbox'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let server;
let address;
const profiles = [];

before(async () => {
  server = spawn('python3', [path.join(root, 'scripts/web-serve'), '--port', '0',
    path.join(root, 'build/web')], { env: { ...process.env, RAILLEAP_WEB_QUIET: '1' } });
  address = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (d) => {
      said += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${said}`)));
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
});

after(() => {
  if (server) server.kill();
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});

async function launch(extraFlags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'railleap-chromium-'));
  profiles.push(profile);
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: profile, args: [...chromiumFlags, ...extraFlags] });
}

// Opens the page and waits for the game's first frames; page errors fail the test.
async function open(page, errors) {
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(address, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
    document.getElementById('loading').style.display === 'none', { timeout: 60000 });
  await sleep(1500);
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

test('a touch starts the level, the held screen plays it and the progress survives a reload',
  { timeout: 240000 }, async () => {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport(phone);
      const errors = [];
      await open(page, errors);
      assert.equal(await page.title(), 'Rail Leap');
      assert.equal(await progress(page), 'level 1 coins 0');
      const icon = await page.$eval('link[rel="icon"]', (l) => fetch(l.href).then((r) => r.status));
      assert.equal(icon, 200);

      const picture = await probe(page, await page.screenshot({ encoding: 'base64' }));
      assert.equal(picture.width, phone.width * phone.deviceScaleFactor);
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

      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
        document.getElementById('loading').style.display === 'none', { timeout: 60000 });
      assert.equal(await progress(page), won);
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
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
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    const errors = [];
    await open(page, errors);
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
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('without WebGL 2 the page says so instead of staying blank', { timeout: 120000 }, async () => {
  const browser = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.goto(address, { waitUntil: 'load', timeout: 60000 });
    const shown = await page.$eval('#error', (e) => getComputedStyle(e).display);
    assert.equal(shown, 'flex');
    assert.match(await page.$eval('#why', (e) => e.textContent), /WebGL 2/);
  } finally {
    await browser.close();
  }
});

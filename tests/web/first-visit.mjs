// A phone's first visit to the game's page, in Debian's Chromium with its network throttled:
// the bytes that cross the network (compressed, as scripts/web-serve sends them) and the
// time from opening the page to the game's first frame, on a good mobile line and a poor
// one, the median of three visits each. Prints both beside their targets (3 s and 15 s to
// the first frame: a time on a shared machine is a measurement, not a pass or a fail) and
// fails past 2.5 MB, or when the service worker downloads the big files again instead of
// keeping what the page fetched (the server answers its checks with "not modified").
// Usage: node tests/web/first-visit.mjs (RAILLEAP_NODE_MODULES: puppeteer-core's folder)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const modules = process.env.RAILLEAP_NODE_MODULES || path.join(root, 'build/web-node/node_modules');
const puppeteer = createRequire(path.join(modules, 'index.js'))('puppeteer-core');

const kMaxBytes = 2.5e6;
const lines = [
  { name: '9 Mbit/s, 150 ms', bits: 9e6, latency: 150, target: 3000 },
  { name: '1.6 Mbit/s, 300 ms', bits: 1.6e6, latency: 300, target: 15000 },
];

async function visit(line) {
  const server = await serve(root, { quiet: false });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'railleap-visit-'));
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    userDataDir: profile, args: ['--no-sandbox', '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader', '--mute-audio', '--no-first-run'] });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: line.latency,
      downloadThroughput: line.bits / 8, uploadThroughput: line.bits / 8 });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.goto(server.address, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameAt,
      { timeout: 120000, polling: 50 });
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    // The service worker caches the build once it is installed; its checks of what the page
    // already has must come back "not modified".
    await page.waitForFunction(() => navigator.serviceWorker.controller &&
      navigator.serviceWorker.controller.state === 'activated', { timeout: 120000 });
    const refetched = server.log().split('\n')
      .filter((l) => /"GET \/index\.(wasm|data|js)(\?v=\w+)? HTTP\/1\.1" 200/.test(l));
    return { bytes, firstFrame, refetched: refetched.length - 3 };
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const kVisits = 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
let failed = false;
console.log(`${'first visit'.padEnd(22)}${'bytes'.padStart(12)}${'first frame'.padStart(14)}` +
  `${'target'.padStart(9)}   (median of ${kVisits})`);
for (const line of lines) {
  const visits = [];
  for (let i = 0; i < kVisits; ++i) visits.push(await visit(line));
  const bytes = median(visits.map((v) => v.bytes));
  const firstFrame = median(visits.map((v) => v.firstFrame));
  const met = firstFrame <= line.target ? 'met' : 'MISSED';
  console.log(`${line.name.padEnd(22)}${bytes.toLocaleString('en').padStart(12)}` +
    `${(firstFrame / 1000).toFixed(2).padStart(12)} s${(line.target / 1000 + ' s').padStart(9)}` +
    `   ${met}`);
  if (bytes > kMaxBytes) {
    console.log(`  more than ${kMaxBytes.toLocaleString('en')} bytes on the network`);
    failed = true;
  }
  const refetched = Math.max(...visits.map((v) => v.refetched));
  if (refetched !== 0) {
    console.log(`  the service worker downloaded the big files again (${refetched} more)`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);

// Chromium's own audit of the game's page (Lighthouse, its mobile preset: a mid-range phone
// on a slow 4G line, simulated) and Chromium's own installability check. Prints the four
// scores beside their targets. Fails when accessibility, best practices or SEO is under
// 100, when Chromium finds the page not installable, or when a performance audit that the
// page itself decides fails: text compression, caching of the versioned files, the
// back/forward cache, layout shift and the first paint. The performance score and the time
// the main thread is blocked are printed, not judged: here the GPU is software (SwiftShader),
// so the game's first context, shaders and frames are CPU work, which the preset slows
// fourfold again.
// Usage: node tests/web/lighthouse.mjs [PAGE_DIR]  (the built page, default build/web;
// RAILLEAP_NODE_MODULES: the web tests' node_modules). A page elsewhere is how two builds are
// audited side by side.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serve } from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const modules = process.env.RAILLEAP_NODE_MODULES || path.join(root, 'build/web-node/node_modules');
const puppeteer = createRequire(path.join(modules, 'index.js'))('puppeteer-core');
const { default: lighthouse } = await import(
  pathToFileURL(path.join(modules, 'lighthouse/core/index.js')).href);

const server = await serve(root, process.argv[2] ? { dir: path.resolve(process.argv[2]) } : {});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'railleap-lighthouse-'));
const flags = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  userDataDir: profile, args: flags });
let failed = [];
try {
  const page = await browser.newPage();
  const { lhr } = await lighthouse(server.address, { output: 'json', logLevel: 'error' },
    undefined, page);
  if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
  // The whole report, for a look at what an audit found.
  const report = path.join(root, 'build/web/checks/lighthouse.json');
  if (fs.existsSync(path.dirname(report))) fs.writeFileSync(report, JSON.stringify(lhr));
  const score = (id) => Math.round(lhr.categories[id].score * 100);
  const targets = { performance: 90, accessibility: 100, 'best-practices': 100, seo: 100 };
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor} preset`);
  for (const [id, target] of Object.entries(targets)) {
    const met = score(id) >= target ? 'met' : id === 'performance' ? 'missed (not judged)' : 'MISSED';
    console.log(`  ${lhr.categories[id].title.padEnd(16)}${String(score(id)).padStart(4)}` +
      `   target ${target}   ${met}`);
    if (met === 'MISSED') {
      failed.push(id);
      for (const ref of lhr.categories[id].auditRefs) {
        const audit = lhr.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1)
          console.log(`    ${audit.id}: ${audit.title}`);
      }
    }
  }
  const a = lhr.audits;
  console.log(`  first paint ${a['first-contentful-paint'].displayValue}, largest paint ` +
    `${a['largest-contentful-paint'].displayValue}, main thread blocked ` +
    `${a['total-blocking-time'].displayValue}, layout shift ${a['cumulative-layout-shift'].displayValue}`);
  for (const id of ['uses-text-compression', 'uses-long-cache-ttl', 'bf-cache',
    'cumulative-layout-shift', 'first-contentful-paint']) {
    if (a[id].score !== null && a[id].score < 0.9) {
      console.log(`  ${id}: ${a[id].title} (${a[id].displayValue || a[id].score})`);
      failed.push(id);
    }
  }

  // Chromium's check of the page as an app to install, once its service worker runs.
  const app = await browser.newPage();
  await app.goto(server.address, { waitUntil: 'load', timeout: 60000 });
  await app.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 });
  const cdp = await app.target().createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  const errors = installabilityErrors.map((e) => e.errorId);
  console.log(`  installable: ${errors.length ? `no (${errors.join(', ')})` : 'yes'}`);
  if (errors.length) failed.push('installable');
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failed.length) console.log(`  failed: ${failed.join(', ')}`);
process.exit(failed.length ? 1 : 0);

// The web page's frame benchmark in Debian's Chromium, headless (WebGL 2 on SwiftShader):
// opens index.html?benchmark=N on a phone-sized screen and prints the page's result as
// JSON. Usage: node bench/web-frame.mjs URL FRAMES (RAILLEAP_NODE_MODULES: puppeteer-core)
import { createRequire } from 'node:module';
import path from 'node:path';

const [url, frames] = process.argv.slice(2);
const modules = process.env.RAILLEAP_NODE_MODULES;
const puppeteer = createRequire(path.join(modules, 'index.js'))('puppeteer-core');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'] });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(`${url}?benchmark=${frames}`, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.benchmark,
    { timeout: 600000, polling: 500 });
  const result = await page.evaluate(() => ({ ...Module.benchmark,
    renderer: (() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
    })() }));
  console.log(JSON.stringify(result));
} finally {
  await browser.close();
}

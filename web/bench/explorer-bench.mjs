#!/usr/bin/env node
// How fast the explorer page is, in headless Chromium from a local server: the first render, one
// update while a slider is dragged (single-phase, three pins), and the bytes the site transfers
// gzip-compressed. A benchmark to read, not a test: it prints the figures and fails only when the
// page cannot be driven.
//
//   node web/bench/explorer-bench.mjs [site folder]     # default: build-web/site
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] ?? join(root, 'build-web/site'));

// Single-phase with three pinned beams: the heaviest page the explorer shows.
const query = '?kv=80&waveform=3' + ['60,12,2.5,0,0,1', '80,12,2.5,2,0,2', '100,12,2.5,0,0.1,3']
  .map((pin) => `&pin=${pin}`).join('');
const liveFigure = 'td[data-beam="live"][data-quantity="HVL1"][data-value]';
const loads = 5;
const updates = 41;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    }).on('error', fail);
  });
}

async function serve() {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, String(port)],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let tries = 0; tries < 100; ++tries) {
    try {
      if ((await fetch(url)).ok) return { server, url };
    } catch { /* not listening yet */ }
    await new Promise((wait) => setTimeout(wait, 100));
  }
  server.kill();
  throw new Error('the site server did not start');
}

// Every file of the site as a server that compresses would send it; fonts apart.
function transferBytes() {
  let total = 0;
  const files = [];
  (function walk(folder) {
    for (const name of readdirSync(folder)) {
      const path = join(folder, name);
      if (statSync(path).isDirectory()) walk(path);
      else if (!/\.(woff2?|ttf|otf)$/.test(name)) {
        const bytes = gzipSync(readFileSync(path), { level: 9 }).length;
        files.push([relative(site, path), bytes]);
        total += bytes;
      }
    }
  })(site);
  return { total, files: files.sort((a, b) => b[1] - a[1]) };
}

// From the start of navigation to the first frame after the live beam's figures are written.
async function firstRender(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.evaluateOnNewDocument((selector) => {
      new MutationObserver((_, observer) => {
        if (!document.querySelector(selector)) return;
        observer.disconnect();
        requestAnimationFrame(() => { window.firstRender = performance.now(); });
      }).observe(document, { subtree: true, childList: true, attributes: true });
    }, liveFigure);
    await page.goto(url + 'explorer.html' + query);
    await page.waitForFunction('window.firstRender !== undefined', { timeout: 30000 });
    return await page.evaluate('window.firstRender');
  } finally {
    await context.close();
  }
}

// One slider step: the input event's own handling plus the work of the frame it asks for (the
// page computes and draws in a frame callback; ours, asked for after it, runs once it is done).
function oneUpdate(page, kv) {
  return page.evaluate((kv, selector) => new Promise((done) => {
    const slider = document.getElementById('kv-slider');
    const before = document.querySelector(selector).dataset.value;
    const start = performance.now();
    slider.value = String(kv);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
    const handled = performance.now() - start;
    requestAnimationFrame((frame) => {
      const drawn = performance.now() - frame;
      done({ ms: handled + drawn, changed: document.querySelector(selector).dataset.value !== before });
    });
  }), kv, liveFigure);
}

const { launchBrowser } = await import(join(root, 'web/test/browser.mjs'));
const { server, url } = await serve();
const browser = await launchBrowser();
try {
  const renders = [];
  for (let i = 0; i < loads; ++i) renders.push(await firstRender(browser, url));

  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url + 'explorer.html' + query);
  await page.waitForSelector(liveFigure, { timeout: 30000 });
  const times = [];
  for (let i = 0; i < updates; ++i) {
    const { ms, changed } = await oneUpdate(page, 60 + i);
    if (!changed) throw new Error(`moving the tube voltage to ${60 + i} kV changed no figure`);
    times.push(ms);
  }
  const transfer = transferBytes();
  console.log(`first render: ${median(renders).toFixed(0)} ms (median of ${loads}; ${renders.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`one update: ${median(times).toFixed(2)} ms (median of ${updates}; max ${Math.max(...times).toFixed(2)})`);
  console.log(`transfer: ${(transfer.total / 1024).toFixed(0)} KB gzip`);
  for (const [file, bytes] of transfer.files) console.log(`  ${(bytes / 1024).toFixed(1).padStart(7)} KB  ${file}`);
} finally {
  await browser.close();
  server.kill();
}

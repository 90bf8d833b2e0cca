// What the browser tests share: Debian's Chromium, headless, driven by puppeteer-core, and the
// address of the site under test.
//
// tools/test-web.sh serves build-web/site and sets KIVORA_SITE_URL; run alone, a test expects the
// site at http://127.0.0.1:8000/ (python3 -m http.server -b 127.0.0.1 -d build-web/site 8000).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const siteUrl = process.env.KIVORA_SITE_URL ?? 'http://127.0.0.1:8000/';
export const chromiumPath = process.env.KIVORA_CHROMIUM ?? '/usr/bin/chromium';

// The sizes the pages are made for.
export const viewports = {
  laptop: { width: 1366, height: 768 },
  tablet: { width: 1024, height: 768 },
  tabletPortrait: { width: 768, height: 1024 },
  phone: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
};

// The address of a page of the site: url('explorer.html?kv=85').
export function url(path = '') {
  return new URL(path, siteUrl).href;
}

// A headless Chromium with a profile of its own, removed again by close(). Root needs
// --no-sandbox; the rest keeps the browser from reaching out to the network or its services.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'kivora-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: chromiumPath,
      headless: true,
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--no-first-run',
        '--disable-sync',
        `--user-data-dir=${profile}`,
      ],
    });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

// A new page at a viewport (a name of `viewports` or a size) that collects every console error
// (a failed load among them) and uncaught exception into `problems`, for a test to end with
// assert.deepEqual(problems, []).
export async function openPage(browser, path, viewport = 'laptop') {
  const page = await browser.newPage();
  await page.setViewport(typeof viewport === 'string' ? viewports[viewport] : viewport);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  if (path !== undefined) await page.goto(url(path), { waitUntil: 'load' });
  return { page, problems };
}

// Runs fn(browser) with a browser that is closed however fn ends.
export async function withBrowser(fn) {
  const browser = await launchBrowser();
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    }).on('error', fail);
  });
}

// Serves a folder on 127.0.0.1 as the README does (python3 -m http.server), for a test that needs
// a site of its own: { url, close() }.
export async function serveFolder(folder) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)],
    { stdio: 'ignore' });
  const address = `http://127.0.0.1:${port}/`;
  const close = () => new Promise((done) => {
    if (server.exitCode !== null) return done();
    server.once('exit', done);
    server.kill();
  });
  for (let tries = 0; tries < 100; ++tries) {
    try {
      await fetch(address);
      return { url: address, close };
    } catch { /* not listening yet */ }
    await new Promise((wait) => setTimeout(wait, 100));
  }
  await close();
  throw new Error(`python3 -m http.server did not start on ${folder}`);
}

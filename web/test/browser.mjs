// What the browser tests share: Debian's Chromium, headless, driven by puppeteer-core, and the
// address of the site under test.
//
// tools/test-web.sh serves build-web/site and sets KIVORA_SITE_URL; run alone, a test expects the
// site at http://127.0.0.1:8000/ (python3 -m http.server -b 127.0.0.1 -d build-web/site 8000).
import { mkdtempSync, rmSync } from 'node:fs';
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

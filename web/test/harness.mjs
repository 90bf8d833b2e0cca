// What the page's browser tests share: a page of the served site opened in headless Chromium,
// every console error and uncaught exception of it collected, and named checks that report and
// set the exit status rather than stopping at the first failure.
import assert from 'node:assert/strict';
import { launchBrowser, url, viewports } from './browser.mjs';

export { assert, viewports };

let failures = 0;

// Runs one named check; a failure is reported and counted, the next check still runs.
export async function check(name, body) {
  try {
    await body();
    console.log(`ok   ${name}`);
  } catch (error) {
    failures += 1;
    console.log(`FAIL ${name}\n     ${String(error?.stack ?? error).split('\n').slice(0, 6).join('\n     ')}`);
  }
}

export function finish() {
  if (failures) console.log(`${failures} check(s) failed`);
  process.exitCode = failures ? 1 : 0;
}

// A browser for one test file, and the console errors of every page it opens.
export async function openBrowser() {
  const browser = await launchBrowser();
  const errors = [];
  const open = async (query = '', { viewport = viewports.laptop, languages } = {}) => {
    const page = await browser.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(`${page.url()}: ${message.text()}`);
    });
    page.on('pageerror', (error) => errors.push(`${page.url()}: ${error.message}`));
    if (languages) await page.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, 'languages', { get: () => list });
    }, languages);
    await page.setViewport(viewport);
    await page.goto(url('explorer.html' + query), { waitUntil: 'load' });
    await page.waitForSelector('#figure-live-HVL1');
    return page;
  };
  return { browser, open, errors };
}

export async function noConsoleErrors(errors) {
  await check('no console error in any of it', () => assert.deepEqual(errors, []));
}

// The unrounded figures of a beam's column, by their keys.
export function figures(page, beam = 'live') {
  return page.$$eval(`[data-beam="${beam}"][data-quantity]`, (cells) =>
    Object.fromEntries(cells.map((c) => [c.dataset.quantity, c.dataset.value === undefined ? null : Number(c.dataset.value)])));
}

export function boxes(page) {
  return page.evaluate(() => Object.fromEntries(['kv', 'angle', 'inherent', 'al', 'cu'].map((f) => [f, document.getElementById(`${f}-box`).value])
    .concat([['waveform', document.getElementById('waveform').value]])));
}

export const query = (page) => page.evaluate(() => Object.fromEntries(new URLSearchParams(location.search)));
export const textOf = (page, selector) => page.$eval(selector, (e) => e.textContent.trim());

// Types into a box as a user does: everything selected, the new text, Enter.
export async function type(page, selector, value) {
  await page.bringToFront(); // a page behind another draws no frames, and a click waits for one
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.press('End');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Home');
  await page.keyboard.up('Shift');
  await page.keyboard.type(value);
  await page.keyboard.press('Enter');
}

// Elements that stick out to the right of the screen, scrolled tables' contents apart.
export const overflow = (page) => page.evaluate(() => {
  const width = document.documentElement.clientWidth;
  const out = [...document.querySelectorAll('body *')].filter((e) => {
    if (e.closest('.figures-frame') && !e.classList.contains('figures-frame')) return false;
    const box = e.getBoundingClientRect();
    return box.width > 0 && box.right > width + 0.5;
  }).map((e) => e.id || e.className || e.tagName);
  return { scroll: document.documentElement.scrollWidth, width, out };
});

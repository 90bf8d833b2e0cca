#!/usr/bin/env node
// How fast the lesson page is, in headless Chromium from a local server: its first window on the
// screen, a change of window (a press until the next window's first frame, the title window read
// for a second first), and a bar fill's
// pace against the desktop's (299 bars at 5 ms: 1.495 s) with the main thread's busy share while
// it runs. A benchmark to read, not a test: it prints the figures and fails only when the page
// cannot be driven.
//
//   node web/bench/lesson-bench.mjs [site folder]     # default: build-web/site
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] ?? join(root, 'build-web/site'));
const loads = 5;
const fillSeconds = 299 * 0.005;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// From the start of navigation to the first frame after the title window is shown.
async function firstWindow(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1366, height: 768 });
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((_, observer) => {
        if (!document.querySelector('#stage [data-window="Form14"]:not([hidden])')) return;
        observer.disconnect();
        requestAnimationFrame(() => { window.firstWindow = performance.now(); });
      }).observe(document, { subtree: true, childList: true, attributes: true });
    });
    await page.goto(url + 'lesson.html');
    await page.waitForFunction('window.firstWindow !== undefined', { timeout: 30000 });
    return await page.evaluate('window.firstWindow');
  } finally {
    await context.close();
  }
}

// A press on `control` of `from` until the first frame that shows `to`.
function windowChange(page, from, control, to) {
  return page.evaluate((from, control, to) => new Promise((done, fail) => {
    const button = document.querySelector(`#stage [data-window="${from}"]:not([hidden]) [data-control="${control}"]`);
    if (!button) return fail(new Error(`no ${from}.${control} on the screen`));
    const start = performance.now();
    const shown = () => document.querySelector(`#stage [data-window="${to}"]:not([hidden])`);
    const wait = () => (shown() ? requestAnimationFrame(() => done(performance.now() - start)) : setTimeout(wait, 0));
    button.click();
    wait();
  }), from, control, to);
}

// The integrate button pressed until the total it writes; the main thread's long tasks meanwhile.
function fill(page, window, control, total) {
  return page.evaluate((window, control, total) => new Promise((done) => {
    const box = document.querySelector(`#stage [data-window="${window}"] [data-control="${total}"]`);
    let busy = 0;
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) busy += entry.duration;
    });
    observer.observe({ type: 'longtask' });
    let frames = 0;
    const count = () => { frames += 1; if (box.value === '') requestAnimationFrame(count); };
    const start = performance.now();
    document.querySelector(`#stage [data-window="${window}"] [data-control="${control}"]`).click();
    requestAnimationFrame(count);
    const wait = () => {
      if (box.value === '') return setTimeout(wait, 1);
      observer.disconnect();
      done({ seconds: (performance.now() - start) / 1000, busy, frames });
    };
    wait();
  }), window, control, total);
}

const { launchBrowser, serveFolder } = await import(join(root, 'web/test/browser.mjs'));
const { url, close } = await serveFolder(site);
const browser = await launchBrowser();
try {
  const firsts = [];
  for (let i = 0; i < loads; ++i) firsts.push(await firstWindow(browser, url));

  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  await page.goto(url + 'lesson.html');
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  // A second on the title window, as a student reads it: the page fetches what the later windows
  // need meanwhile.
  await new Promise((wait) => setTimeout(wait, 1000));
  const changes = [];
  const route = [['Form14', 'Command1', 'Form1'], ['Form1', 'Command1', 'Form9'], ['Form9', 'Command1', 'Form2']];
  for (const [from, control, to] of route) changes.push(await windowChange(page, from, control, to));
  await page.click('#stage [data-window="Form2"] [data-control="Command1"]');
  await page.waitForSelector('#stage [data-window="Form2"] [data-control="Command5"]:not([hidden])');
  await page.click('#stage [data-window="Form2"] [data-control="Command5"]');
  await page.waitForSelector('#stage [data-window="Form2"] [data-control="Command4"]:not([hidden])', { timeout: 10000 });
  changes.push(await windowChange(page, 'Form2', 'Command4', 'Form12'));
  await page.click('#stage [data-window="Form12"] [data-control="Command2"]');
  await page.waitForSelector('#stage [data-window="Form12"] [data-control="Command6"]:not([hidden])');
  const paced = await fill(page, 'Form12', 'Command6', 'Text1');
  changes.push(await windowChange(page, 'Form12', 'Command4', 'Form10'));

  console.log(`first window: ${median(firsts).toFixed(0)} ms (median of ${loads}; ${firsts.map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`window change: ${median(changes).toFixed(1)} ms median, ${Math.max(...changes).toFixed(1)} ms at most ` +
    `(${changes.map((t) => t.toFixed(1)).join(', ')})`);
  console.log(`fill: ${paced.seconds.toFixed(3)} s for ${fillSeconds.toFixed(3)} s ` +
    `(${(100 * (paced.seconds / fillSeconds - 1)).toFixed(1)} %), ${paced.frames} frames, ` +
    `main thread busy in long tasks ${paced.busy.toFixed(0)} ms`);
} finally {
  await browser.close();
  await close();
}

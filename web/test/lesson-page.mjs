// What the lesson page's tests and benchmark share: the page opened in headless Chromium, and
// presses, typing and reading by the windows' and controls' names as the desktop's tables give
// them (data-window="Form2", data-control="Command1").
import { openPage } from './browser.mjs';

export const lessonPath = 'lesson.html';

// The lesson page, once its first window is on the screen.
export async function openLesson(browser, viewport = 'laptop') {
  const opened = await openPage(browser, lessonPath, viewport);
  await opened.page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return opened;
}

const windowSelector = (window) => `#stage [data-window="${window}"]:not([hidden])`;
export const controlSelector = (window, control) => `${windowSelector(window)} [data-control="${control}"]`;

// The lesson's windows on the screen, by name, the front one last.
export function onScreen(page) {
  return page.$$eval('#stage [data-window]:not([hidden])', (windows) =>
    windows.sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex)).map((w) => w.dataset.window));
}

export function waitForWindow(page, window, timeout = 10000) {
  return page.waitForSelector(windowSelector(window), { timeout });
}

// Waits until the control is on the screen (it and every container of it shown).
export function waitShown(page, window, control, timeout = 10000) {
  return page.waitForFunction((selector) => {
    const element = document.querySelector(selector);
    return element !== null && element.checkVisibility();
  }, { timeout }, controlSelector(window, control));
}

export async function press(page, window, control) {
  await waitShown(page, window, control);
  await page.click(controlSelector(window, control));
}

// Types into a box as a student does: its text selected, the new one typed over it.
export async function typeInto(page, window, control, text) {
  const selector = controlSelector(window, control);
  await page.click(selector, { clickCount: 3 });
  await page.$eval(selector, (box) => box.select());
  await page.keyboard.type(text);
}

// The text a control shows: a box's value, a label's or button's text.
export function textOf(page, window, control) {
  return page.$eval(controlSelector(window, control), (element) =>
    element instanceof HTMLInputElement ? element.value : element.textContent);
}

export function waitText(page, window, control, expected, timeout = 10000) {
  return page.waitForFunction((selector, wanted) => {
    const element = document.querySelector(selector);
    if (!element) return false;
    const text = element instanceof HTMLInputElement ? element.value : element.textContent;
    return wanted === null ? text !== '' : text === wanted;
  }, { timeout }, controlSelector(window, control), expected);
}

// The window and control that have the keyboard's focus.
export function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const control = element?.closest('[data-control]')?.dataset.control ?? null;
    const window = element?.closest('[data-window]')?.dataset.window ?? null;
    return { window, control };
  });
}

// A small seeded generator (mulberry32), so that a failing run can be repeated.
export function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

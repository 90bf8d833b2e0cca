// A monkey in the lesson page: a few hundred random presses, typed texts, Enters, Tabs and closes
// on whatever is on the screen, seeded so that a failure can be repeated (KIVORA_MONKEY_SEED,
// KIVORA_MONKEY_ACTIONS). Whatever it does, the page logs no console error and leaves no promise
// rejected unhandled, and there is always a way on: a window of the lesson on the screen, the
// warning box, or the closing screen that offers to start again.
import { assert, check, finish } from './harness.mjs';
import { launchBrowser } from './browser.mjs';
import { openLesson, seeded } from './lesson-page.mjs';

const seed = Number(process.env.KIVORA_MONKEY_SEED ?? 20261217);
const actions = Number(process.env.KIVORA_MONKEY_ACTIONS ?? 400);
const random = seeded(seed);
const pick = (list) => list[Math.floor(random() * list.length)];
const texts = ['', '0', '30', '80', '150', '151', '1e3', '-5', 'abc', '１２０', '0.5', '2.5', '9'];

const browser = await launchBrowser();

// What is on the screen: the lesson's windows, the warning box, the closing screen.
function screen(page) {
  return page.evaluate(() => ({
    windows: [...document.querySelectorAll('#stage [data-window]:not([hidden])')].map((w) => w.dataset.window),
    warning: document.querySelector('.warning-box') !== null,
    ended: document.querySelector('.closing-screen') !== null,
    ready: document.body.dataset.ready === 'true',
  }));
}

// The controls a student can reach on the front window: shown and enabled buttons, options,
// boxes, and its close box.
function reachable(page) {
  return page.evaluate(() => {
    const windows = [...document.querySelectorAll('#stage .lesson-window:not([hidden])')]
      .sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex));
    const front = windows.at(-1);
    if (!front) return [];
    return [...front.querySelectorAll('[data-control]')]
      .filter((e) => e.checkVisibility() && !e.matches(':disabled') && !e.querySelector(':disabled') &&
        (e.matches('button, input, label')))
      .map((e) => ({ window: front.dataset.window, control: e.dataset.control, box: e.matches('input[type=text]') }));
  });
}

await check(`seed ${seed}: ${actions} random actions, no error, always a way on`, async () => {
  const { page, problems } = await openLesson(browser);
  page.on('console', (message) => {
    if (/unhandled|uncaught/i.test(message.text())) problems.push(`console: ${message.text()}`);
  });
  const done = [];
  try {
    for (let i = 0; i < actions; ++i) {
      const seen = await screen(page);
      if (seen.warning) {
        done.push('dismiss');
        await page.click('.warning-box button');
        continue;
      }
      if (seen.ended) {
        done.push('start again');
        await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('.closing-screen button')]);
        await page.waitForSelector('body[data-ready="true"]');
        continue;
      }
      assert.ok(seen.windows.length > 0, `no window on the screen after: ${done.slice(-8).join(', ')}`);
      const controls = await reachable(page);
      assert.ok(controls.length > 0, `nothing to press on ${seen.windows.at(-1)}`);
      const target = pick(controls);
      const selector = `#stage [data-window="${target.window}"]:not([hidden]) [data-control="${target.control}"]`;
      // The buttons that end the lesson come up rarely, so that the walk gets somewhere.
      const ending = await page.$eval(selector, (e) => /終了|終 了|Exit|キャンセル/.test(e.textContent ?? ''));
      if (ending && random() < 0.9) continue;
      const roll = random();
      if (target.box) {
        done.push(`type ${target.window}.${target.control}`);
        await page.click(selector, { clickCount: 3 });
        await page.$eval(selector, (box) => box.select());
        await page.keyboard.type(pick(texts));
        if (roll < 0.5) await page.keyboard.press('Enter');
      } else if (roll < 0.15) {
        done.push(`Tab, Enter on ${target.window}`);
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
      } else {
        done.push(`${target.window}.${target.control}`);
        await page.click(selector);
      }
      // Now and then a fill runs its course.
      if (random() < 0.05) await new Promise((wait) => setTimeout(wait, 1600));
    }
    const seen = await screen(page);
    assert.ok(seen.windows.length > 0 || seen.warning || seen.ended, 'a way on at the end');
    assert.deepEqual(problems, [], `after: ${done.slice(-10).join(', ')}`);
  } finally {
    await page.close();
  }
});

await browser.close();
finish();

// The lesson walked in the page as a student walks it on the desktop, from the title window to
// the summary, at three conditions (one per waveform, one behind copper): every total written into
// the windows equals what kivora-calc writes for those conditions, the focus comes to the control
// the desktop gives it on each window going on, and the bar fills keep their pace. Also the
// warning box of a corrected voltage, and a chart's menu: the beam quality and the explorer.
//
// With KIVORA_SCREENSHOTS=folder, each window is pictured at 1366 × 768 on the first walk once
// its step's work is done (docs/screenshots/web/).
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { assert, check, finish } from './harness.mjs';
import { launchBrowser } from './browser.mjs';
import {
  controlSelector, focused, onScreen, openLesson, press, textOf, typeInto, waitForWindow, waitShown, waitText,
} from './lesson-page.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const calc = resolve(root, process.env.KIVORA_CALC ?? 'build/app/kivora-calc');
const shots = process.env.KIVORA_SCREENSHOTS;

// What the calculator writes for the conditions (its own defaults for what they leave out).
function calculated(conditions, extra = []) {
  const args = Object.entries(conditions).flatMap(([key, value]) => [`--${key}`, String(value)]).concat(extra);
  const run = spawnSync(calc, args, { encoding: 'utf8', cwd: join(root, 'data') });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

// The spectrum window's boxes and its waveform options.
const boxes = { kv: 'Text1', angle: 'Text5', inherent: 'Text2', al: 'Text3', cu: 'Text4' };
const waveformOptions = { 1: 'Option7', 2: 'Option8', 3: 'Option9' };

// The control that has the focus as the student comes to each window going on (the desktop's
// ButtonsAndFocusTest).
const entryFocus = {
  Form14: 'Command1', Form1: 'Command1', Form9: 'Command1', Form2: 'Text1', Form12: 'Command2',
  Form10: 'Command1', Form5: 'Command1', Form4: 'Command5', Form11: 'Command1', Form7: 'Command1',
  Form8: 'Command1',
};

// The bars of a fill, one every 5 ms, as on the desktop: 299 of them (bin 1 is never drawn).
const fillSeconds = 299 * 0.005;

// The third on a tablet's screen, the others on a laptop's.
const walks = [
  [{ kv: 80, waveform: 1 }, 'laptop'],
  [{ kv: 100, al: 1.5, waveform: 2 }, 'laptop'],
  [{ kv: 120, cu: 0.2, waveform: 3 }, 'tablet'],
];

const browser = await launchBrowser();

// Arriving at a window going on: the focus where the desktop puts it, the window whole on the screen.
async function arrive(page, window) {
  await waitForWindow(page, window);
  assert.deepEqual(await focused(page), { window, control: entryFocus[window] }, `the focus on arriving at ${window}`);
  const { box, width, height } = await page.$eval(`#stage [data-window="${window}"]:not([hidden])`, (e) => ({
    box: e.getBoundingClientRect().toJSON(), width: innerWidth, height: innerHeight,
  }));
  assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height,
    `${window} lies whole on a ${width} × ${height} screen: ${JSON.stringify(box)}`);
}

// Each window once, on the first walk.
const pictured = new Set();
async function picture(page, window) {
  if (!shots || pictured.has(window)) return;
  pictured.add(window);
  mkdirSync(shots, { recursive: true });
  const element = await page.$(`#stage [data-window="${window}"]:not([hidden])`);
  // Named by role, as the desktop's pictures in docs/screenshots are.
  const role = await element.evaluate((e) => e.dataset.role);
  await element.screenshot({ path: join(shots, `${role}.png`) });
}

// Opens a note beside its window and closes it again (by its own button or its close box): the
// note comes with the focus on its button; once it is gone, the window that opened it has the
// focus on the control its student uses next, never on the button that opened the note.
async function note(page, window, opener, name, closer, wayOn) {
  await press(page, window, opener);
  await waitForWindow(page, name);
  assert.deepEqual(await focused(page), { window: name, control: 'Command1' }, `the focus on ${name}`);
  assert.deepEqual((await onScreen(page)).slice(-2), [window, name], `${name} beside ${window}, in front`);
  await picture(page, name);
  await page.click(`#stage [data-window="${name}"] [data-control="${closer}"]`);
  await page.waitForSelector(`#stage [data-window="${name}"]:not([hidden])`, { hidden: true });
  assert.deepEqual(await focused(page), { window, control: wayOn }, `the focus back on ${window}`);
}

// Presses a step's integrate button and waits for the total it writes once its fill is done;
// gives the seconds the fill took.
async function fill(page, window, integrate, total) {
  await waitShown(page, window, integrate);
  const started = Date.now();
  await page.click(controlSelector(window, integrate));
  await waitText(page, window, total, null);
  return (Date.now() - started) / 1000;
}

async function walk(conditions, viewport) {
  const expected = calculated(conditions);
  const totals = expected.formatted;
  const { page, problems } = await openLesson(browser, viewport);
  const pace = [];
  try {
    await arrive(page, 'Form14');
    await picture(page, 'Form14');
    await press(page, 'Form14', 'Command1');
    await arrive(page, 'Form1');
    await picture(page, 'Form1');
    await press(page, 'Form1', 'Command1');
    await arrive(page, 'Form9');
    await picture(page, 'Form9');
    await press(page, 'Form9', 'Command1');

    await arrive(page, 'Form2');
    assert.equal(await textOf(page, 'Form2', 'Text1'), '100', 'the spectrum window starts at 100 kV');
    for (const [key, box] of Object.entries(boxes))
      if (key in conditions) await typeInto(page, 'Form2', box, String(conditions[key]));
    await page.click(controlSelector('Form2', waveformOptions[conditions.waveform]));
    await press(page, 'Form2', 'Command1');
    await waitShown(page, 'Form2', 'Command5');
    assert.deepEqual(await focused(page), { window: 'Form2', control: 'Command5' }, 'the focus on the integrate button');
    await page.keyboard.press('Enter'); // Enter presses the focused button, as on the desktop
    await waitShown(page, 'Form2', 'Command4', 5000);
    await picture(page, 'Form2');
    await press(page, 'Form2', 'Command4');

    await arrive(page, 'Form12');
    await press(page, 'Form12', 'Command2');
    pace.push(await fill(page, 'Form12', 'Command6', 'Text1'));
    assert.equal(await textOf(page, 'Form12', 'Text1'), totals.TotalEnergyFluence, 'Ψ');
    await picture(page, 'Form12');
    await press(page, 'Form12', 'Command4');
    await arrive(page, 'Form10');
    await picture(page, 'Form10');
    await note(page, 'Form10', 'Command2', 'Form6', 'Command1', 'Command1');
    await press(page, 'Form10', 'Command1');

    await arrive(page, 'Form5');
    await press(page, 'Form5', 'Command1');
    pace.push(await fill(page, 'Form5', 'Command3', 'Text1'));
    assert.equal(await textOf(page, 'Form5', 'Text1'), totals.TotalAirKerma, 'Ka');
    await picture(page, 'Form5');
    await press(page, 'Form5', 'Command4');

    await arrive(page, 'Form4');
    await press(page, 'Form4', 'Command5');
    await press(page, 'Form4', 'Command2');
    await waitText(page, 'Form4', 'Text2', totals.Exposure);
    await picture(page, 'Form4');
    await note(page, 'Form4', 'Command3', 'Form3', 'Command1', 'Command1');
    await press(page, 'Form4', 'Command1');
    await arrive(page, 'Form11');
    await picture(page, 'Form11');
    await press(page, 'Form11', 'Command1');

    await arrive(page, 'Form7');
    await press(page, 'Form7', 'Command1');
    pace.push(await fill(page, 'Form7', 'Command3', 'Text1'));
    assert.equal(await textOf(page, 'Form7', 'Text1'), totals.TotalWaterDose, 'Dw');
    await picture(page, 'Form7');
    await note(page, 'Form7', 'Command5', 'Form13', 'close', 'Command4');
    await press(page, 'Form7', 'Command4');

    await arrive(page, 'Form8');
    const summary = await Promise.all(['Label20', 'Label21', 'Label22', 'Label23', 'Label24']
      .map((label) => textOf(page, 'Form8', label)));
    assert.deepEqual(summary, [totals.TotalFluence, totals.TotalEnergyFluence, totals.TotalAirKerma,
      totals.Exposure, totals.TotalWaterDose], 'the summary\'s five totals');
    await picture(page, 'Form8');
    assert.deepEqual(await onScreen(page), ['Form8'], 'the summary alone on the screen');

    // The summary rescales the five in proportion to a value typed for one of them.
    await typeInto(page, 'Form8', 'Text6', '2e8');
    await page.keyboard.press('Enter');
    await waitText(page, 'Form8', 'Text7', null);
    const scaled = await Promise.all(['Text6', 'Text7', 'Text8', 'Text9', 'Text10'].map((box) => textOf(page, 'Form8', box)));
    assert.deepEqual(scaled, calculated(conditions, ['--scale', '1', '2e8']).scaled.texts, 'the five rescaled');
    // The summary's close box: back to the overview, every step window out of sight with its
    // state; going on again finds the spectrum window as it was left.
    await page.click('#stage [data-window="Form8"] [data-control="close"]');
    await waitForWindow(page, 'Form1');
    assert.deepEqual(await onScreen(page), ['Form1'], 'the overview alone after the summary is closed');
    assert.equal(await page.$('#stage [data-window="Form8"]'), null, 'the summary discarded');
    await press(page, 'Form1', 'Command1');
    await press(page, 'Form9', 'Command1');
    await waitForWindow(page, 'Form2');
    assert.equal(await textOf(page, 'Form2', 'Text1'), String(conditions.kv), 'the spectrum window as it was left');
    assert.ok(await page.$eval(controlSelector('Form2', 'Command4'), (e) => e.checkVisibility()), 'its forward button still there');

    // The pace itself is checked under a fake clock (lesson-chart) and measured by the benchmark;
    // here, on a machine that may be loaded, only that each fill takes its time rather than
    // jumping to the end, and does not stall.
    for (const seconds of pace)
      assert.ok(seconds >= 0.95 * fillSeconds && seconds <= 3 * fillSeconds + 1,
        `a fill took ${seconds.toFixed(3)} s for ${fillSeconds.toFixed(3)} s`);
    assert.deepEqual(problems, []);
  } finally {
    await page.close();
  }
}

for (const [conditions, viewport] of walks)
  await check(`the walk at ${JSON.stringify(conditions)} on a ${viewport} writes kivora-calc's totals`,
    () => walk(conditions, viewport));

await check('a phone: upright, the page asks for landscape; turned, the windows keep a readable size and pan', async () => {
  const { page, problems } = await openLesson(browser, 'phone');
  try {
    assert.equal(await page.$eval('.landscape-hint', (e) => getComputedStyle(e).display), 'flex');
    // Its words on the screen: the windows under it must not widen the page past the phone.
    const hint = await page.$eval('.landscape-hint', (e) => ({ right: e.getBoundingClientRect().right, screen: visualViewport.width }));
    assert.ok(hint.right <= hint.screen + 0.5, `the hint reaches ${hint.right} px on a ${hint.screen} px screen`);
    await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.landscape-hint')).display === 'none');
    const seen = await page.evaluate(() => ({
      scale: new DOMMatrix(getComputedStyle(document.getElementById('stage')).transform).a,
      scrollWidth: document.documentElement.scrollWidth, width: innerWidth,
      scrollHeight: document.documentElement.scrollHeight, height: innerHeight,
    }));
    assert.ok(seen.scale >= 0.75, `scale ${seen.scale}`);
    assert.ok(seen.scrollWidth > seen.width || seen.scrollHeight > seen.height, 'the page pans');
    assert.deepEqual(problems, []);
  } finally {
    await page.close();
  }
});

await check('the keyboard: a held Enter presses once, Tab goes round a window in the desktop\'s order', async () => {
  const { page, problems } = await openLesson(browser);
  try {
    await page.keyboard.down('Enter');
    await waitForWindow(page, 'Form1');
    await page.keyboard.down('Enter'); // the key held: a repeat
    await page.keyboard.up('Enter');
    await new Promise((wait) => setTimeout(wait, 300));
    assert.deepEqual(await onScreen(page), ['Form1'], 'still the overview');
    await page.keyboard.press('Enter');
    await waitForWindow(page, 'Form9');
    await page.keyboard.press('Enter');
    await arrive(page, 'Form2');
    const order = [];
    for (let i = 0; i < 6; ++i) {
      await page.keyboard.press('Tab');
      order.push((await focused(page)).control);
    }
    // The boxes in the desktop's Tab order, then its buttons shown; never out of the window.
    assert.deepEqual(order.slice(0, 4), ['Text5', 'Text2', 'Text3', 'Text4']);
    assert.ok(order.every((control) => control !== null), JSON.stringify(order));
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await focused(page)).control, order.at(-2));
    assert.deepEqual(problems, []);
  } finally {
    await page.close();
  }
});

await check('a voltage out of range: the warning box with the core\'s words, then the corrected value', async () => {
  const { page, problems } = await openLesson(browser);
  try {
    for (const window of ['Form14', 'Form1', 'Form9']) await press(page, window, 'Command1');
    await waitForWindow(page, 'Form2');
    await typeInto(page, 'Form2', 'Text1', '200');
    await press(page, 'Form2', 'Command1');
    await page.waitForSelector('.warning-box');
    const words = await page.$eval('.warning-text', (e) => e.textContent);
    assert.match(words, /150/, words);
    assert.equal(await page.$$eval('#stage [data-control="Command5"]', (list) => list.some((e) => e.checkVisibility())), false,
      'nothing after the warning runs before it is dismissed');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.warning-box', { hidden: true });
    await waitText(page, 'Form2', 'Text1', '150');
    await waitShown(page, 'Form2', 'Command5');
    assert.deepEqual(problems, []);
  } finally {
    await page.close();
  }
});

await check('a chart\'s menu: the beam quality of the spectrum computed, and the explorer with its beam', async () => {
  const conditions = { kv: 90, waveform: 1, al: 1 };
  const expected = calculated(conditions);
  const { page, problems } = await openLesson(browser);
  try {
    for (const window of ['Form14', 'Form1', 'Form9']) await press(page, window, 'Command1');
    await waitForWindow(page, 'Form2');
    await typeInto(page, 'Form2', 'Text1', '90');
    await typeInto(page, 'Form2', 'Text3', '1');
    await press(page, 'Form2', 'Command1');
    await waitShown(page, 'Form2', 'Command5');
    await page.click(controlSelector('Form2', 'Picture3'), { button: 'right' });
    await page.waitForSelector('.chart-menu [data-item="beamQuality"]');
    await page.click('.chart-menu [data-item="beamQuality"]');
    await page.waitForFunction(() => document.querySelector('[data-window="BeamQuality"] [data-control="HVL1"]')?.textContent !== '—');
    const shown = await page.$$eval('[data-window="BeamQuality"] [data-control]', (cells) =>
      Object.fromEntries(cells.map((c) => [c.dataset.control, c.textContent])));
    assert.equal(shown.TubeVoltage, '90');
    assert.equal(shown.AddedAluminium, '1');
    assert.equal(shown.HVL1, expected.beam.HVL1.toFixed(3));
    assert.equal(shown.MeanEnergy, expected.beam.MeanEnergy.toFixed(1));

    const opened = new Promise((done) => browser.once('targetcreated', (target) => done(target.url())));
    await page.click(controlSelector('Form2', 'Picture3'), { button: 'right' });
    await page.click('.chart-menu [data-item="explorer"]');
    const address = new URL(await opened);
    assert.equal(address.pathname.split('/').pop(), 'explorer.html');
    assert.equal(address.searchParams.get('kv'), '90');
    assert.equal(address.searchParams.get('al'), '1');
    assert.equal(address.searchParams.get('waveform'), '1');
    assert.deepEqual(problems, []);
  } finally {
    await page.close();
  }
});

await browser.close();
finish();

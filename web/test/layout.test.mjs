// The page at the sizes it is made for: nothing wider than the screen, the controls below the
// chart on a phone, a finger drags a slider, and the keyboard reaches and names every control.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { url } from './browser.mjs';
import { assert, check, finish, noConsoleErrors, openBrowser, overflow, viewports } from './harness.mjs';

const { browser, open, errors } = await openBrowser();
// The widest the page gets: three pins, so seven columns of figures.
const crowded = '?kv=85&waveform=3&pin=60,12,2.5,0,0,1&pin=100,12,2.5,2,0.1,2&pin=150,20,3,10,1,1';
const shots = process.env.KIVORA_SCREENSHOTS; // a folder for pictures of the page, when given


for (const [name, viewport] of Object.entries(viewports)) {
  await check(`${name} ${viewport.width}×${viewport.height}: no horizontal overflow, in either language`, async () => {
    for (const lang of ['ja', 'en']) {
      const page = await open(`${crowded}&lang=${lang}`, { viewport });
      const seen = await overflow(page);
      assert.ok(seen.scroll <= seen.width, `${lang}: the page is ${seen.scroll} px wide on ${seen.width}`);
      assert.deepEqual(seen.out, [], lang);
      await page.click('#quality-tab');
      await page.select('#quality', await page.$eval('#quality option:nth-child(5)', (o) => o.value));
      assert.deepEqual((await overflow(page)).out, [], `${lang}, the standard quality's comparison`);
      if (shots && lang === 'ja') {
        mkdirSync(shots, { recursive: true });
        const page = await open(`${crowded}&lang=ja`, { viewport });
        // The live beam's dose, the tab with the most to read; chosen without scrolling to it.
        await page.$eval('#dose-tab', (tab) => tab.click());
        await page.screenshot({ path: join(shots, `web-explorer-${viewport.width}x${viewport.height}.png`) });
      }
    }
  });
}

await check('on a phone the controls come below the chart, and a finger drags the voltage', async () => {
  const page = await open('?kv=60&lang=en', { viewport: viewports.phone });
  const [chart, controls] = await page.$$eval(['#spectrum-chart', '.controls'].join(','), (list) =>
    list.map((e) => e.getBoundingClientRect().toJSON()));
  assert.ok(controls.top >= chart.bottom, `chart ends at ${chart.bottom}, controls start at ${controls.top}`);
  await page.$eval('#kv-slider', (e) => e.scrollIntoView({ block: 'center' }));
  const box = await (await page.$('#kv-slider')).boundingBox();
  const at = (kv) => box.x + 8 + ((kv - 30) / 120) * (box.width - 16);
  const y = box.y + box.height / 2;
  await page.touchscreen.touchStart(at(60), y);
  for (let kv = 62; kv <= 120; kv += 4) await page.touchscreen.touchMove(at(kv), y);
  await page.touchscreen.touchEnd();
  const kv = Number(await page.$eval('#kv-box', (e) => e.value));
  assert.ok(kv > 100, `kv after the drag: ${kv}`);
  assert.equal(new URL(page.url()).searchParams.get('kv'), String(kv));
  // A finger on the chart reads the value under it.
  await page.$eval('#spectrum-chart', (e) => e.scrollIntoView({ block: 'center' }));
  const plot = await (await page.$('#spectrum-chart .u-over')).boundingBox();
  await page.touchscreen.tap(plot.x + plot.width / 3, plot.y + plot.height / 2);
  assert.match(await page.$eval('#readout', (e) => e.textContent), /^E = \d+\.\d keV/);
});

await check('keyboard alone: every control named, the voltage stepped, a pin made and removed', async () => {
  const page = await open('?kv=80&lang=en');
  const unnamed = await page.$$eval('input, select, button, [tabindex]', (controls) => controls.filter((c) => {
    if (c.closest('dialog:not([open])')) return false;
    const named = c.labels?.length || c.getAttribute('aria-label') || c.getAttribute('aria-labelledby') || c.textContent.trim();
    return !named;
  }).map((c) => c.id || c.outerHTML.slice(0, 60)));
  assert.deepEqual(unnamed, []);
  await page.focus('#kv-slider');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.$eval('#kv-box', (e) => e.value), '82');
  await page.focus('#pin-button');
  await page.keyboard.press('Enter');
  assert.equal(await page.$$eval('#pins li', (l) => l.length), 1);
  await page.keyboard.press('Tab'); // the pin's own button comes next to the one that made it
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'unpin-1');
  await page.keyboard.press('Enter');
  assert.equal(await page.$$eval('#pins li', (l) => l.length), 0);
  // The chart takes the focus and its readout follows the arrow keys.
  await page.focus('#spectrum-chart');
  await page.keyboard.press('ArrowRight');
  const first = await page.$eval('#readout', (e) => e.textContent);
  await page.keyboard.press('ArrowRight');
  const second = await page.$eval('#readout', (e) => e.textContent);
  assert.match(first, /^E = /);
  assert.notEqual(first, second);
});

await check('the first page on a phone: both ways in a finger\'s height, nothing wider than the screen', async () => {
  const page = await browser.newPage();
  try {
    await page.setViewport(viewports.phone);
    await page.goto(url('index.html'), { waitUntil: 'load' });
    const heights = await page.$$eval('.entries a', (links) => links.map((a) => a.getBoundingClientRect().height));
    assert.equal(heights.length, 2);
    assert.ok(heights.every((h) => h >= 44), `heights ${heights}`);
    assert.deepEqual((await overflow(page)).out, []);
  } finally {
    await page.close();
  }
});

await noConsoleErrors(errors);
await browser.close();
finish();

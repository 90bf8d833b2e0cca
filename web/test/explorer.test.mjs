// The explorer page in a real browser: a link opens its beams, a drag, typed values, pins,
// standard qualities, the fit, the CSV, the language and the history.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { url } from './browser.mjs';
import { assert, boxes, check, figures, finish, noConsoleErrors, openBrowser, query, textOf, type } from './harness.mjs';

const { browser, open, errors } = await openBrowser();
// Clicks the button and waits for the browser to finish saving what it offers into the folder;
// the file's name, or an error that says how far the download got. The browser's own events are
// followed rather than the folder polled, so that a slow machine only waits longer.
async function saveFrom(page, selector, folder, timeout = 30_000) {
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  let begun = null;
  let last = 'not begun';
  const done = new Promise((resolve, reject) => {
    session.on('Browser.downloadWillBegin', (event) => { begun = event; last = 'begun'; });
    session.on('Browser.downloadProgress', (event) => {
      last = event.state;
      if (event.state === 'completed') resolve(begun.suggestedFilename);
      if (event.state === 'canceled') reject(new Error(`the download of ${begun?.suggestedFilename} was cancelled`));
    });
  });
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`nothing saved within ${timeout} ms (download ${last}; folder: ${readdirSync(folder).join(', ') || 'empty'})`)), timeout);
  });
  try {
    await page.click(selector);
    return await Promise.race([done, late]);
  } finally {
    clearTimeout(timer);
    await session.detach();
  }
}

const liveKeys = ['MeanEnergy', 'HVL1', 'HVL2', 'HomogeneityCoefficient', 'EffectiveEnergy',
  'TotalFluence', 'TotalEnergyFluence', 'TotalAirKerma', 'Exposure', 'TotalWaterDose'];

await check('a link opens its beam: ?kv=85&waveform=3', async () => {
  const page = await open('?kv=85&waveform=3');
  assert.deepEqual(await boxes(page), { kv: '85', angle: '12', inherent: '2.5', al: '0', cu: '0', waveform: '3' });
  const live = await figures(page);
  for (const key of liveKeys) assert.ok(live[key] > 0, `${key} = ${live[key]}`);
  assert.equal(live.RelativeOutput, null, 'no ratio without a pin');
  assert.equal(await textOf(page, '#status'), '');
  // The same beam with another waveform is another beam.
  const constant = await figures(await open('?kv=85&waveform=1'));
  assert.notEqual(constant.HVL1, live.HVL1);
});

await check('dragging the voltage redraws as it moves and leaves one step in the history', async () => {
  const page = await open('?kv=85&waveform=3');
  const before = await figures(page);
  const steps = await page.evaluate(() => history.length);
  const slider = await page.$('#kv-slider');
  const box = await slider.boundingBox();
  const at = (kv) => box.x + 8 + ((kv - 30) / 120) * (box.width - 16);
  const y = box.y + box.height / 2;
  await page.mouse.move(at(85), y);
  await page.mouse.down();
  const seen = new Set();
  for (let kv = 86; kv <= 120; kv += 2) {
    await page.mouse.move(at(kv), y);
    await page.evaluate(() => new Promise(requestAnimationFrame));
    seen.add(await page.$eval('#kv-box', (e) => e.value));
  }
  await page.mouse.up();
  const after = await boxes(page);
  assert.ok(Number(after.kv) > 110, `kv after the drag: ${after.kv}`);
  assert.ok(seen.size > 5, `the box followed the drag: ${[...seen]}`);
  assert.ok((await figures(page)).HVL1 > before.HVL1);
  assert.equal((await query(page)).kv, after.kv);
  assert.equal(await page.evaluate(() => history.length), steps + 1);
});

await check('an out-of-range value typed is corrected with the core\'s warning; nothing else is lost', async () => {
  const page = await open('?kv=70&al=1.5&waveform=2&pin=60,12,2.5,0,0,1&scale=log&lang=en');
  await type(page, '#kv-box', '300');
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  const shown = await boxes(page);
  assert.equal(shown.kv, '150');
  assert.deepEqual({ ...shown, kv: undefined }, { kv: undefined, angle: '12', inherent: '2.5', al: '1.5', cu: '0', waveform: '2' });
  assert.match(await textOf(page, '#status'), /150/);
  assert.equal(await page.$eval('#log-scale', (e) => e.checked), true);
  assert.equal(await page.$$eval('#pins li', (l) => l.length), 1);
  const q = await query(page);
  assert.equal(q.kv, '300', 'the address keeps what was typed');
  assert.equal(q.scale, 'log');
  // Its link opens corrected, with the same warning, never a blank page.
  const linked = await open(new URL(page.url()).search);
  assert.equal((await boxes(linked)).kv, '150');
  assert.equal(await textOf(linked, '#status'), await textOf(page, '#status'));
  assert.ok((await figures(linked)).HVL1 > 0);
  // What is not a number leaves the beam as it was.
  await type(page, '#angle-box', 'abc');
  assert.equal((await boxes(page)).angle, '12');
});

await check('a value the core refuses leaves no figures and says why; the pins stay drawn', async () => {
  const page = await open('?cu=10000&pin=80,12,2.5,0,0,1&lang=en');
  assert.notEqual(await textOf(page, '#status'), '');
  const live = await figures(page);
  for (const key of liveKeys) assert.equal(live[key], null, key);
  assert.ok((await figures(page, 'pin1')).HVL1 > 0);
  assert.equal(await page.$eval('#pin-button', (b) => b.disabled), true);
});

await check('pin, compare, unpin', async () => {
  const page = await open('?kv=85&lang=en');
  const at85 = await figures(page);
  await page.click('#pin-button');
  await type(page, '#kv-box', '100');
  await page.waitForFunction(() => document.getElementById('kv-box').value === '100');
  const pin1 = await figures(page, 'pin1');
  assert.equal(pin1.HVL1, at85.HVL1);
  assert.equal(pin1.RelativeOutput, 1);
  const live = await figures(page);
  assert.ok(live.RelativeOutput > 1, `output of 100 kV relative to 85 kV: ${live.RelativeOutput}`);
  const difference = await figures(page, 'live-pin1');
  assert.ok(Math.abs(difference.HVL1 - (live.HVL1 - at85.HVL1)) < 1e-12);
  // Under a difference's header, the difference of the relative outputs shown (pin 1's is 1).
  assert.ok(Math.abs(difference.RelativeOutput - (live.RelativeOutput - 1)) < 1e-12);
  await page.click('#pin-button');
  await type(page, '#kv-box', '120');
  await page.waitForFunction(() => document.getElementById('kv-box').value === '120');
  await page.click('#pin-button');
  assert.equal(await page.$eval('#pin-button', (b) => b.disabled), true, 'three pins at most');
  assert.equal((await page.evaluate(() => new URLSearchParams(location.search).getAll('pin'))).length, 3);
  const pin2 = await figures(page, 'pin2');
  await page.click('#unpin-1');
  assert.equal(await page.$$eval('#pins li', (l) => l.length), 2);
  assert.equal((await figures(page, 'pin1')).HVL1, pin2.HVL1, 'the second pin moved up');
  assert.equal(await page.$eval('#pin-button', (b) => b.disabled), false);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'unpin-1');
  await page.click('#unpin-1');
  await page.click('#unpin-1');
  assert.equal(await page.$$eval('#pins li', (l) => l.length), 0);
  assert.equal((await figures(page)).RelativeOutput, null);
});

await check('a standard quality: the beam matched, compared, and the table of nine', async () => {
  const page = await open('?lang=en');
  const option = await page.$$eval('#quality option', (options) =>
    options.map((o) => ({ value: o.value, label: o.textContent })).find((o) => o.label.startsWith('RQR5 ')));
  assert.ok(option, 'RQR5 offered');
  await page.select('#quality', option.value);
  const kv = option.label.match(/\((.+) kV\)/)[1];
  assert.equal((await boxes(page)).kv, kv);
  assert.equal((await boxes(page)).waveform, '1');
  assert.equal((await query(page)).quality, option.value);
  const [standard, model] = await page.$$eval('#quality-comparison tbody tr:first-child td', (cells) => cells.map((c) => Number(c.dataset.value)));
  assert.ok(Math.abs(model - standard) < 1e-3, `HVL1 model ${model}, standard ${standard}`);
  assert.equal(model, (await figures(page)).HVL1);
  assert.equal(await page.$eval('#quality-panel', (e) => e.hidden), false);
  // Pinned, the beam keeps its quality's name, in the link too.
  await page.click('#pin-button');
  assert.match(await textOf(page, '#pin-1 .name'), /^Pin 1: RQR5 70 kV /);
  assert.match((await query(page)).pin, /,RQR5$/);
  // Reopened from its link, the same match.
  const again = await open(`?${new URLSearchParams(await query(page))}`);
  assert.deepEqual(await figures(again), await figures(page));
  // Any change of the beam leaves the standard behind.
  await type(page, '#al-box', '0');
  assert.equal(await page.$eval('#quality', (s) => s.value), '0');
  await page.bringToFront();
  await page.click('#quality-table-button');
  assert.equal(await page.$eval('#quality-dialog', (d) => d.open), true);
  assert.equal(await page.$$eval('#quality-table tbody tr', (rows) => rows.length), 9);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#quality-dialog', (d) => d.open), false);
});

await check('a fit refused says why and changes nothing; a fit found sets the beam', async () => {
  const page = await open('?kv=80&al=2&lang=en');
  const before = await figures(page);
  await page.click('#measurement-button');
  await page.click('#fit-button');
  assert.notEqual(await textOf(page, '#measurement-message'), '');
  assert.deepEqual(await figures(page), before);
  assert.equal((await boxes(page)).al, '2');
  await type(page, '#measured-hvl1', String(before.HVL1));
  assert.equal(await textOf(page, '#measurement-message'), '');
  const al = Number((await boxes(page)).al);
  assert.ok(Math.abs(al - 2) < 1e-3, `aluminium found: ${al}`);
});

await check('the spectra saved as CSV read back to the very numbers of the live beam', async () => {
  const page = await open('?kv=90&cu=0.1&waveform=3');
  const folder = mkdtempSync(join(tmpdir(), 'kivora-csv-'));
  try {
    const name = await saveFrom(page, '#save-csv', folder);
    assert.equal(name, 'spectra.csv');
    const [header, ...rows] = readFileSync(join(folder, name), 'utf8').trimEnd().split('\n');
    assert.equal(header, 'Energy_keV,Fluence_photons_per_cm2,EnergyFluence_keV_per_cm2,AirKerma_Gy,WaterDose_Gy');
    assert.equal(rows.length, 300);
    const columns = [0, 1, 2, 3, 4].map((c) => rows.map((r) => Number(r.split(',')[c])));
    assert.deepEqual(columns[0].slice(0, 2), [0.5, 1]);
    assert.equal(columns[0][299], 150);
    // ψ, k and d_water total as their bins summed in ascending order: exact texts give exactly
    // the totals (φ is scaled to its total instead).
    const sum = (values) => values.reduce((total, v) => total + v, 0);
    const live = await figures(page);
    assert.equal(sum(columns[2]), live.TotalEnergyFluence);
    assert.equal(sum(columns[3]), live.TotalAirKerma);
    assert.equal(sum(columns[4]), live.TotalWaterDose);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

await check('the figures copied as tab-separated text, and the chart saved as PNG', async () => {
  const page = await open('?kv=85&pin=70,12,2.5,0,0,1&lang=en');
  await browser.defaultBrowserContext().overridePermissions(new URL(page.url()).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.click('#copy-figures');
  const lines = (await page.evaluate(() => navigator.clipboard.readText())).trimEnd().split('\n').map((l) => l.split('\t'));
  assert.equal(lines.length, 13); // the titles, then the twelve figures the desktop copies too
  assert.deepEqual(lines[0].map((title) => title.split(':')[0]), ['', 'Live', 'Pin 1', 'Live − pin 1']);
  assert.match(lines[0][1], /^Live: 85 kV Constant potential 12° 2\.5\+0\.0 mm Al 0 mm Cu$/);
  const shown = await page.$$eval('#figures tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.deepEqual(lines.slice(1), shown);
  const folder = mkdtempSync(join(tmpdir(), 'kivora-png-'));
  try {
    const name = await saveFrom(page, '#save-png', folder);
    assert.match(name, /\.png$/);
    assert.deepEqual([...readFileSync(join(folder, name)).subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

await check('the language: the browser\'s choice first, the switch at once, the core\'s words too', async () => {
  assert.equal(await textOf(await open('', { languages: ['en-GB', 'ja'] }), 'h1'), 'Beam explorer');
  assert.equal(await textOf(await open('', { languages: ['ja-JP', 'en'] }), 'h1'), 'ビームエクスプローラ');
  const page = await open('?kv=20&pin=80,12,2.5,0,0,1', { languages: ['ja'] });
  const japanese = await textOf(page, '#status');
  const before = { live: await figures(page), pin: await figures(page, 'pin1') };
  await page.select('#lang', 'en');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  assert.equal(await textOf(page, 'label[for="kv-box"]'), 'Tube voltage');
  const english = await textOf(page, '#status');
  assert.ok(japanese !== '' && english !== '' && english !== japanese, `${japanese} / ${english}`);
  assert.equal((await query(page)).lang, 'en');
  assert.deepEqual({ live: await figures(page), pin: await figures(page, 'pin1') }, before);
});

await check('a link opened fresh gives the same beams, and the history steps back and forth', async () => {
  const page = await open('?kv=70&lang=en');
  await page.click('#pin-button');
  await type(page, '#kv-box', '90');
  await page.select('#waveform', '2');
  await page.click('#pin-button');
  await type(page, '#cu-box', '0.2');
  await page.select('#quantity', 'airKerma');
  await page.click('#log-scale');
  const state = async (p) => ({ boxes: await boxes(p), live: await figures(p), pin1: await figures(p, 'pin1'),
    pin2: await figures(p, 'pin2'), quantity: await p.$eval('#quantity', (s) => s.value), log: await p.$eval('#log-scale', (c) => c.checked) });
  const here = await state(page);
  const fresh = await open(new URL(page.url()).search);
  assert.deepEqual(await state(fresh), here);
  await page.goBack(); // the scale
  await page.goBack(); // the quantity
  await page.goBack(); // the copper
  assert.equal((await boxes(page)).cu, '0');
  assert.equal(await page.$$eval('#pins li', (l) => l.length), 2);
  await page.goBack(); // the second pin
  assert.equal(await page.$$eval('#pins li', (l) => l.length), 1);
  await page.goForward();
  await page.goForward();
  assert.equal((await boxes(page)).cu, '0.2');
  assert.deepEqual((await figures(page)), here.live);
});

await check('a damaged coefficient table: the core\'s message on the page, no numbers', async () => {
  // A context of its own, where no service worker answers from what it kept.
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => (request.url().endsWith('/data/Mus2018.dat')
      ? request.respond({ status: 200, contentType: 'text/plain', body: 'not a table\n' })
      : request.continue()));
    await page.goto(url('explorer.html?lang=en'), { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('load-error').textContent !== '');
    assert.match(await textOf(page, '#load-error'), /^The computing core could not be loaded: \S/);
    assert.equal(await page.$('[data-value]'), null);
    assert.equal(await page.$eval('h1', (e) => e.textContent), 'Beam explorer');
  } finally {
    await context.close();
  }
});

await noConsoleErrors(errors);
await browser.close();
finish();

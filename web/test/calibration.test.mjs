// The user's own tube, calibrated from one reading as the desktop explorer does: through the
// boundary, a fit with an air kerma per mAs carries its reading, and the tube set from it gives
// kivora-calc's --tube-output figures to the bit, at the reading's voltage and at others, moved
// to 1 m by the inverse square; a reading the core cannot calibrate from gives the typical tube
// and says so. On the explorer page, the fit calibrates the tube, every output figure follows it,
// the output tab names it in the desktop's words and resets it; it is kept in the browser (not in
// the link), survives a reload, and a stored entry that is damaged leaves the typical tube,
// removed, without a console error.
//
// KIVORA_CALC (default build/app/kivora-calc) is the native calculator; KIVORA_SITE_DIR (default
// build-web/site) holds the site's data files it reads.
import { spawnSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { assert, check, figures, finish, noConsoleErrors, openBrowser, overflow, query, textOf, type, viewports } from './harness.mjs';
import { loadCoreInNode } from './node-core.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const calc = resolve(root, process.env.KIVORA_CALC ?? 'build/app/kivora-calc');
const siteDir = resolve(root, process.env.KIVORA_SITE_DIR ?? 'build-web/site');
const storageKey = 'kivora.explorer.tube.v1';

function runCalc(args) {
  const run = spawnSync(calc, [...args, '--coefficients', join(siteDir, 'data/Mus2018.dat')], {
    cwd: join(siteDir, 'data'), encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' },
  });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

const conditionArgs = (c) => ['--kv', String(c.kv), '--angle', String(c.angle), '--inherent', String(c.inherent),
  '--al', String(c.al), '--cu', String(c.cu), '--waveform', String(c.waveform)];
const doseArgs = (s) => ['--mas', String(s.mas), '--distance', String(s.distance), '--fsd', String(s.focusSkinDistance),
  '--field', String(s.field)];
// The calculator's tube: the reading's output moved to 1 m, at the reading's voltage, on the
// beam's filtration and waveform.
const tubeArgs = (output, kv) => ['--tube-output', String(output), '--tube-output-kv', String(kv)];
const outputKeys = ['AirKerma_Gy', 'Exposure_C_per_kg', 'WaterDose_Gy'];
const entranceKeys = ['IncidentAirKerma_mGy', 'BackscatterFactor', 'EntranceSurfaceAirKerma_mGy'];

// The form's tube and the measurement of it: 80 kV, an HVL1 the model reaches with about 0.95 mm
// of added aluminium, 85.3 µGy/mAs at 10 mAs.
const tube = { kv: 80, angle: 12, inherent: 2.5, al: 0, cu: 0, waveform: 1 };
const measured = { hvl1: '3.2', hvl2: '', airKerma: '85.3', unit: 'uGyPerMas', mas: '10', distance: '100' };
const output = 85.3;
const standard = { mas: 10, distance: 100, focusSkinDistance: 100, field: 25 };

const loadCore = () => loadCoreInNode(root, siteDir);

await check('through the boundary: a fit per mAs carries its reading, and the tube set from it is the calculator\'s', async () => {
  const core = await loadCore();
  const fit = core.fitMeasurement(tube, measured);
  assert.equal(fit.rejection, null);
  assert.deepEqual(fit.reading, { conditions: fit.beam.computed, output, distance: 100 });
  const calibrated = core.tube(fit.reading);
  assert.deepEqual({ ...calibrated, constant: undefined }, { constant: undefined, reading: fit.reading, refused: false });
  // At the reading's own beam, the reading itself.
  assert.equal(core.outputPerMas(fit.beam, fit.reading), output);
  const atReading = runCalc([...conditionArgs(fit.beam.computed), ...tubeArgs(output, 80)]).output;
  assert.equal(calibrated.constant, atReading.TubeConstant);
  assert.equal(core.outputPerMas(fit.beam, fit.reading), atReading.AirKermaPerMas_uGy);
  // Other voltages, a reference level, the same tube: kivora-calc's --tube-output, to the bit.
  for (const kv of [60, 100, 125]) {
    const c = { ...fit.beam.computed, kv };
    const setting = { ...standard, mas: 4, focusSkinDistance: 90, exam: 'lumbar-ap' };
    const report = runCalc([...conditionArgs(c), ...doseArgs(setting), '--exam', 'lumbar-ap', ...tubeArgs(output, 80)]);
    assert.equal(report.output.TubeSource, 'reading');
    const beam = core.computeBeam(c);
    assert.equal(core.outputPerMas(beam, fit.reading), report.output.AirKermaPerMas_uGy, `${kv} kV`);
    const dose = core.dose(beam, setting, fit.reading);
    assert.equal(dose.tubeSource, 'reading');
    for (const key of outputKeys) assert.equal(dose.output[key], report.output[key], `${kv} kV: ${key}`);
    for (const key of entranceKeys) assert.equal(dose.entrance[key], report.entrance[key], `${kv} kV: ${key}`);
    assert.equal(dose.entrance.reference.ratio, report.entrance.ReferenceLevel.Ratio, `${kv} kV: ratio`);
  }
  // Without a reading, the typical tube, as the calculator without --tube-output.
  const typical = runCalc([...conditionArgs(fit.beam.computed), ...doseArgs(standard)]).output;
  assert.equal(core.outputPerMas(fit.beam), typical.AirKermaPerMas_uGy);
  assert.equal(core.outputPerMas(fit.beam, null), typical.AirKermaPerMas_uGy);
  assert.deepEqual(core.tube(null), { constant: typical.TubeConstant, reading: null, refused: false });
  assert.equal(core.dose(fit.beam, standard).tubeSource, 'typical');
  assert.equal(core.dose(fit.beam, standard).output.AirKerma_Gy, typical.AirKerma_Gy);
});

await check('through the boundary: a reading at 200 cm is four times its output at 1 m', async () => {
  const core = await loadCore();
  const fit = core.fitMeasurement(tube, { ...measured, distance: '200' });
  assert.equal(fit.reading.distance, 200);
  const report = runCalc([...conditionArgs(fit.beam.computed), ...tubeArgs(4 * output, 80)]).output;
  // After the same reading at 1 m, and before it again: each reading its own tube.
  const atOneMetre = { ...fit.reading, distance: 100 };
  assert.equal(core.outputPerMas(fit.beam, atOneMetre), output);
  assert.equal(core.outputPerMas(fit.beam, fit.reading), report.AirKermaPerMas_uGy);
  assert.equal(core.outputPerMas(fit.beam, atOneMetre), output);
  assert.ok(Math.abs(report.AirKermaPerMas_uGy / (4 * output) - 1) < 1e-15, String(report.AirKermaPerMas_uGy));
  const other = core.computeBeam({ ...fit.beam.computed, kv: 110 });
  assert.equal(core.outputPerMas(other, fit.reading),
    runCalc([...conditionArgs(other.computed), ...tubeArgs(4 * output, 80)]).output.AirKermaPerMas_uGy);
});

await check('through the boundary: what no tube is calibrated from gives the typical tube and says so', async () => {
  const core = await loadCore();
  const fit = core.fitMeasurement(tube, measured);
  const typical = core.tube(null);
  const beam = core.computeBeam({ ...tube, kv: 95 });
  const typicalDose = core.dose(beam, standard);
  for (const [name, reading] of [
    ['no output', { ...fit.reading, output: 0 }],
    ['a negative output', { ...fit.reading, output: -85.3 }],
    ['an infinite output', { ...fit.reading, output: Infinity }],
    ['no distance', { ...fit.reading, distance: 0 }],
    ['a beam the core refuses', { ...fit.reading, conditions: { ...fit.reading.conditions, angle: 0 } }],
  ]) {
    assert.deepEqual(core.tube(reading), { ...typical, refused: true }, name);
    assert.equal(core.outputPerMas(beam, reading), core.outputPerMas(beam), name);
    assert.deepEqual(core.dose(beam, standard, reading), typicalDose, name);
  }
  // A fit without a kerma per mAs has no reading.
  for (const texts of [{ ...measured, airKerma: '' }, { ...measured, airKerma: '0.000853', unit: 'Gy', mas: '', distance: '' }])
    assert.equal(core.fitMeasurement(tube, texts).reading, null, texts.unit);
  // What is no reading at all is the caller's fault.
  assert.throws(() => core.tube({ output, distance: 100 }), TypeError);
  assert.throws(() => core.outputPerMas(beam, { ...fit.reading, distance: '100' }), RangeError);
  assert.throws(() => core.dose(beam, standard, { ...fit.reading, conditions: { ...fit.reading.conditions, waveform: 4 } }), RangeError);
});

const { browser, open, errors } = await openBrowser();

// The fit as a user makes it: the form opened, the measurement typed in, Fit pressed.
async function fitOnPage(page, texts) {
  await page.click('#measurement-button');
  await type(page, '#measured-kv', '80');
  await page.select('#kerma-unit', texts.unit);
  for (const [id, key] of [['measured-air-kerma', 'airKerma'], ['measured-hvl2', 'hvl2']]) await type(page, `#${id}`, texts[key]);
  if (texts.unit === 'uGyPerMas') for (const [id, key] of [['measured-mas', 'mas'], ['measured-distance', 'distance']]) await type(page, `#${id}`, texts[key]);
  await type(page, '#measured-hvl1', texts.hvl1); // Enter here fits
  await page.waitForFunction(() => document.getElementById('measurement-message').textContent === '');
  await page.click('#close-measurement-dialog');
}

const stored = (page) => page.evaluate((key) => localStorage.getItem(key), storageKey);
const tubeState = (page) => page.evaluate(() => ({
  line: document.getElementById('tube-line').textContent,
  note: document.getElementById('tube-note').textContent,
  reset: document.getElementById('reset-tube').disabled,
}));
// The tab's figures by their keys, unrounded.
const doseFigures = (page) => page.$$eval('#dose-panel [data-quantity]', (spans) =>
  Object.fromEntries(spans.map((s) => [s.dataset.quantity, Number(s.dataset.value)])));
// A date and time as the desktop writes them (2026-12-17 21:05), in the page's time zone, by
// another way than the page's own.
const localTime = (page, iso) => page.evaluate((when) => new Date(when).toLocaleString('sv-SE', {
  year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' }), iso);

// The page opened again at this query, once its figures are drawn.
async function goto(page, search) {
  await page.goto(new URL(`explorer.html${search}`, page.url()).href, { waitUntil: 'load' });
  await page.waitForSelector('#figure-live-HVL1');
}

// A page opened again on its storage cleared, or holding `entry` as it is.
async function storing(entry, search = '?lang=en') {
  const page = await open(search);
  await page.evaluate((key, text) => {
    localStorage.clear();
    if (text !== null) localStorage.setItem(key, text);
  }, storageKey, entry);
  await goto(page, search);
  return page;
}

await check('the page: a fit per mAs calibrates the tube; every output figure is the calculator\'s with --tube-output', async () => {
  const core = await loadCore();
  const fit = core.fitMeasurement(tube, measured);
  const page = await storing(null, '?kv=80&al=0&pin=100,12,2.5,1,0.1,3&lang=en');
  const typicalLine = (await tubeState(page)).line;
  assert.match(typicalLine, /^Tube: a typical tube \(from a survey of measured outputs of radiographic units: [\d.]+ µGy\/mAs at 80 kV, 1 m\)$/);
  assert.deepEqual(await tubeState(page), { line: typicalLine, note: typicalLine, reset: true });
  const before = await query(page);
  const started = new Date();
  await fitOnPage(page, measured);
  // The live beam is the fitted one, its output the reading itself.
  assert.equal((await figures(page)).OutputPerMas, output);
  assert.equal(await textOf(page, '#figure-live-OutputPerMas'), '85.3');
  // Kept as the reading and when, the constant left to the core.
  const entry = JSON.parse(await stored(page));
  assert.deepEqual(Object.keys(entry).sort(), ['reading', 'when']);
  assert.deepEqual(entry.reading, fit.reading);
  const when = new Date(entry.when);
  assert.ok(when >= new Date(started.getTime() - 1000) && when <= new Date(), entry.when);
  const line = `Tube: calibrated from a reading (${await localTime(page, entry.when)}: 85.3 µGy/mAs at 100 cm, ` +
    '80 kV Constant potential 12° 2.5+0.951 mm Al 0 mm Cu)';
  assert.deepEqual(await tubeState(page), { line, note: line, reset: false });
  // The pin is the same tube's.
  const pin = { kv: 100, angle: 12, inherent: 2.5, al: 1, cu: 0.1, waveform: 3 };
  assert.equal((await figures(page, 'pin1')).OutputPerMas, core.outputPerMas(core.computeBeam(pin), fit.reading));
  // Another voltage: the live figures, the copied ones and the output tab's.
  await type(page, '#kv-box', '110');
  await page.waitForFunction(() => document.getElementById('kv-box').value === '110');
  const c = { ...fit.beam.computed, kv: 110 };
  const setting = { ...standard, focusSkinDistance: 150, exam: 'chest-pa' };
  const report = runCalc([...conditionArgs(c), ...doseArgs(setting), '--exam', 'chest-pa', ...tubeArgs(output, 80)]);
  assert.equal((await figures(page)).OutputPerMas, report.output.AirKermaPerMas_uGy);
  await browser.defaultBrowserContext().overridePermissions(new URL(page.url()).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.click('#copy-figures');
  const copied = (await page.evaluate(() => navigator.clipboard.readText())).split('\n').find((l) => l.startsWith('Output'));
  assert.equal(copied.split('\t')[1], report.output.AirKermaPerMas_uGy.toFixed(1));
  await page.click('#dose-tab');
  await type(page, '#dose-fsd', '150');
  await page.select('#dose-exam', 'chest-pa');
  const shown = await doseFigures(page);
  for (const key of outputKeys) assert.equal(shown[key], report.output[key], key);
  for (const key of entranceKeys) assert.equal(shown[key], report.entrance[key], key);
  assert.deepEqual([shown.Level_mGy, shown.Ratio], [report.entrance.ReferenceLevel.Level_mGy, report.entrance.ReferenceLevel.Ratio]);
  // The calibration is the user's, not the link's.
  const after = await query(page);
  assert.deepEqual(Object.keys(after).sort(), Object.keys(before).sort());
  assert.ok(!/tube|reading|output/i.test(page.url()), page.url());
});

await check('the page: a reading at 200 cm gives four times its output at 1 m', async () => {
  const page = await storing(null, '?kv=80&al=0&lang=en');
  await fitOnPage(page, { ...measured, distance: '200' });
  const report = runCalc([...conditionArgs(JSON.parse(await stored(page)).reading.conditions), ...tubeArgs(4 * output, 80)]);
  assert.equal((await figures(page)).OutputPerMas, report.output.AirKermaPerMas_uGy);
  assert.equal(await textOf(page, '#figure-live-OutputPerMas'), '341.2');
  assert.match((await tubeState(page)).line, / 85\.3 µGy\/mAs at 200 cm, /);
});

await check('the page: the tube survives a reload and a new page; a fit without a kerma per mAs leaves it', async () => {
  const page = await storing(null, '?kv=80&al=0&lang=en');
  await fitOnPage(page, measured);
  const entry = await stored(page);
  const calibrated = { tube: await tubeState(page), figures: await figures(page) };
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('#figure-live-HVL1');
  // The reload opens the link, the fitted beam in it, on the same tube.
  assert.deepEqual({ tube: await tubeState(page), figures: await figures(page) }, calibrated);
  const fresh = await open(new URL(page.url()).search);
  assert.deepEqual({ tube: await tubeState(fresh), figures: await figures(fresh) }, calibrated);
  // A kerma in Gy, no kerma, a fit refused: the tube stays, and so does what is kept.
  for (const texts of [{ ...measured, airKerma: '0.000853', unit: 'Gy' }, { ...measured, airKerma: '', unit: 'Gy' }]) {
    await fitOnPage(fresh, texts);
    assert.deepEqual(await tubeState(fresh), calibrated.tube, texts.airKerma);
    assert.equal((await figures(fresh)).OutputPerMas, output);
    assert.equal(await stored(fresh), entry);
  }
  await fresh.click('#measurement-button');
  await type(fresh, '#measured-hvl1', '0');
  assert.notEqual(await textOf(fresh, '#measurement-message'), '');
  assert.equal(await stored(fresh), entry);
  assert.deepEqual(await tubeState(fresh), calibrated.tube);
});

await check('the page: back to a typical tube, the calculator\'s figures without --tube-output, nothing kept', async () => {
  const page = await storing(null, '?kv=80&al=0&lang=en');
  const typical = await tubeState(page);
  await fitOnPage(page, measured);
  await page.click('#dose-tab');
  assert.equal(await textOf(page, '#reset-tube'), 'Back to a typical tube');
  await page.click('#reset-tube');
  assert.equal(await stored(page), null);
  assert.deepEqual(await tubeState(page), typical);
  const c = await query(page);
  const report = runCalc([...conditionArgs({ ...tube, kv: Number(c.kv), al: Number(c.al) }), ...doseArgs(standard)]);
  assert.equal(report.output.TubeSource, 'typical');
  assert.equal((await figures(page)).OutputPerMas, report.output.AirKermaPerMas_uGy);
  const shown = await doseFigures(page);
  for (const key of outputKeys) assert.equal(shown[key], report.output[key], key);
  for (const key of entranceKeys) assert.equal(shown[key], report.entrance[key], key);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('#figure-live-HVL1');
  assert.deepEqual(await tubeState(page), typical);
});

// An entry as the page writes it, of a beam the core computes.
const reading = { conditions: { kv: 90, angle: 14, inherent: 2.8, al: 1.234567, cu: 0.05, waveform: 3 }, output: 61.25, distance: 150 };
const good = { reading, when: '2026-12-17T15:04:00.000Z' };

await check('the page: a stored reading is read at start, its time the local time, in either language', async () => {
  const core = await loadCore();
  const page = await storing(JSON.stringify(good));
  await page.emulateTimezone('Asia/Tokyo');
  for (const [lang, line] of [
    ['ja', '管球: 実測で校正（2026-12-18 00:04 に 90 kV 単相全波 14° 2.8+1.235 mm Al 0.05 mm Cu で 61.25 µGy/mAs、150 cm）'],
    ['en', 'Tube: calibrated from a reading (2026-12-18 00:04: 61.25 µGy/mAs at 150 cm, 90 kV Single-phase full-wave 14° 2.8+1.235 mm Al 0.05 mm Cu)'],
  ]) {
    await goto(page, `?kv=70&lang=${lang}`);
    assert.deepEqual(await tubeState(page), { line, note: line, reset: false }, lang);
    assert.equal(await textOf(page, '#reset-tube'), lang === 'ja' ? '典型的な管球に戻す' : 'Back to a typical tube');
    assert.equal((await figures(page)).OutputPerMas,
      core.outputPerMas(core.computeBeam({ kv: 70, angle: 12, inherent: 2.5, al: 0, cu: 0, waveform: 1 }), reading));
  }
  // The switch of language words the line again.
  await page.select('#lang', 'ja');
  assert.match((await tubeState(page)).line, /^管球: 実測で校正（2026-12-18 00:04 に /);
  assert.equal(await stored(page), JSON.stringify(good));
});

await check('the page: a damaged entry leaves the typical tube and is removed, without a console error', async () => {
  const typical = await tubeState(await storing(null));
  const { conditions } = reading;
  const cases = [
    ['no JSON', '{"reading": '],
    ['JSON of another kind', '[1, 2, 3]'],
    ['null', 'null'],
    ['no time', JSON.stringify({ reading })],
    ['a time that is none', JSON.stringify({ ...good, when: 'yesterday' })],
    ['no reading', JSON.stringify({ when: good.when })],
    ['an output as text', JSON.stringify({ ...good, reading: { ...reading, output: '61.25' } })],
    ['a condition missing', JSON.stringify({ ...good, reading: { ...reading, conditions: { ...conditions, cu: undefined } } })],
    ['no waveform of the three', JSON.stringify({ ...good, reading: { ...reading, conditions: { ...conditions, waveform: 4 } } })],
    ['an output of 0, which the core refuses', JSON.stringify({ ...good, reading: { ...reading, output: 0 } })],
    ['a negative distance', JSON.stringify({ ...good, reading: { ...reading, distance: -150 } })],
    ['a beam the core refuses', JSON.stringify({ ...good, reading: { ...reading, conditions: { ...conditions, angle: 0 } } })],
  ];
  for (const [name, entry] of cases) {
    const page = await storing(entry);
    assert.deepEqual(await tubeState(page), typical, name);
    assert.equal(await stored(page), null, name);
  }
  // An entry the page did not write but can read is used.
  const page = await storing(JSON.stringify({ ...good, comment: 'kept by hand' }));
  assert.equal((await tubeState(page)).reset, false);
});

for (const [name, viewport] of Object.entries(viewports)) {
  await check(`${name} ${viewport.width}×${viewport.height}: the output tab with its calibrated tube stays within the screen`, async () => {
    const page = await storing(JSON.stringify(good));
    for (const lang of ['ja', 'en']) {
      await page.setViewport(viewport);
      await goto(page, `?kv=85&waveform=3&pin=60,12,2.5,0,0,1&pin=100,12,2.5,2,0.1,2&lang=${lang}`);
      await page.click('#dose-tab');
      await page.select('#dose-exam', 'chest-pa');
      const seen = await overflow(page);
      assert.ok(seen.scroll <= seen.width, `${lang}: the page is ${seen.scroll} px wide on ${seen.width}`);
      assert.deepEqual(seen.out, [], lang);
      assert.equal((await tubeState(page)).reset, false);
    }
  });
}

await noConsoleErrors(errors);
await browser.close();
finish();

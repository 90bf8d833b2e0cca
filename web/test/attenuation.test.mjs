// The attenuation curve through the boundary against the calculator's half-value layers and
// matches; then the explorer page's attenuation tab and output per mAs in a real browser:
// readings typed against the curve give the HVL1 read off the log curve and the added aluminium
// that kivora-calc's --match-hvl1 finds for it; readings that give none say why in the core's
// words; the figures carry the typical tube's µGy/mAs at 1 m as the calculator gives it; and the
// panel, open and filled in, stays within the screen at every size the page is made for.
//
// KIVORA_CALC (default build/app/kivora-calc) is the native calculator; KIVORA_SITE_DIR (default
// build-web/site) holds the site's data files it reads.
import { spawnSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { assert, check, figures, finish, noConsoleErrors, openBrowser, overflow, textOf, viewports } from './harness.mjs';
import { loadCoreInNode } from './node-core.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const calc = resolve(root, process.env.KIVORA_CALC ?? 'build/app/kivora-calc');
const siteDir = resolve(root, process.env.KIVORA_SITE_DIR ?? 'build-web/site');

function runCalc(args) {
  const run = spawnSync(calc, [...args, '--coefficients', join(siteDir, 'data/Mus2018.dat')], {
    cwd: join(siteDir, 'data'), encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' },
  });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

const loadCore = () => loadCoreInNode(root, siteDir);

await check('the curve through the boundary crosses a half and a quarter at the calculator\'s HVL1 and HVL2, and its own readings give back its beam', async () => {
  const core = await loadCore();
  for (const c of [{ kv: 60, angle: 12, inherent: 2.5, al: 0, cu: 0, waveform: 1 },
    { kv: 90, angle: 12, inherent: 2.5, al: 2.5, cu: 0, waveform: 3 },
    { kv: 120, angle: 15, inherent: 3, al: 1, cu: 0.1, waveform: 2 }]) {
    const args = ['--kv', String(c.kv), '--angle', String(c.angle), '--inherent', String(c.inherent), '--cu', String(c.cu), '--waveform', String(c.waveform)];
    const figures = runCalc([...args, '--al', String(c.al)]).beam;
    const curve = core.attenuation(c);
    assert.equal(curve.hvl1, figures.HVL1);
    assert.equal(curve.hvl2, figures.HVL2);
    assert.deepEqual([curve.aluminium[0], curve.transmission[0]], [0, 1]);
    assert.ok(Math.abs(curve.aluminium[curve.aluminium.length - 1] - 20) < 1e-9);
    for (let k = 1; k < curve.aluminium.length; ++k) {
      assert.ok(curve.aluminium[k] > curve.aluminium[k - 1] && curve.aluminium[k] - curve.aluminium[k - 1] <= 0.1 + 1e-9);
      assert.ok(curve.transmission[k] < curve.transmission[k - 1]);
    }
    const at = (t) => curve.transmission[curve.aluminium.indexOf(t)];
    // Half a rounding step of 0.001 mm moves the transmission by at most ln 2 / HVL of it.
    assert.ok(Math.abs(at(figures.HVL1) - 0.5) <= 0.5 * Math.LN2 / figures.HVL1 * 0.0005, `T(HVL1) = ${at(figures.HVL1)}`);
    assert.ok(Math.abs(at(figures.HVL1 + figures.HVL2) - 0.25) <= 0.25 * Math.LN2 / figures.HVL2 * 0.001);
    // Readings every 0.5 mm off the curve, in a dosimeter's unit.
    const rows = [];
    for (let k = 0; k < curve.aluminium.length && rows.length < 16; ++k)
      if (Math.abs(curve.aluminium[k] * 2 - Math.round(curve.aluminium[k] * 2)) < 1e-9)
        rows.push({ aluminium: String(curve.aluminium[k]), reading: String(37.5 * curve.transmission[k]) });
    const evaluation = core.evaluateReadings({ ...c, al: 0 }, rows);
    assert.equal(evaluation.rejection, null);
    assert.ok(evaluation.hvl1 >= figures.HVL1 - 0.0005 && evaluation.hvl1 - figures.HVL1 < 0.01, `HVL1 ${evaluation.hvl1} for ${figures.HVL1}`);
    const match = runCalc([...args, '--match-hvl1', String(evaluation.hvl1)]).beam;
    assert.equal(evaluation.addedAluminium, match.MatchedAluminium);
    assert.ok(Math.abs(evaluation.addedAluminium - c.al) < 0.1, `added Al ${evaluation.addedAluminium} for ${c.al}`);
  }
  // A beam not computed has no curve.
  const refused = core.attenuation({ kv: 80, angle: 0, inherent: 2.5, al: 0, cu: 0, waveform: 1 });
  assert.deepEqual([refused.aluminium.length, refused.hvl1], [0, 0]);
});

const { browser, open, errors } = await openBrowser();

// Opens the tab and types the rows (aluminium, reading) as a student does, the rest left empty.
async function typeReadings(page, rows) {
  await page.click('#attenuation-tab');
  for (let r = 1; r <= 8; ++r)
    for (const [field, value] of [['al', rows[r - 1]?.[0] ?? ''], ['value', rows[r - 1]?.[1] ?? '']]) {
      const selector = `#reading-${field}-${r}`;
      await page.$eval(selector, (e) => { e.value = ''; });
      if (value) await page.type(selector, value);
      else await page.$eval(selector, (e) => e.dispatchEvent(new Event('input')));
    }
}

const result = (page) => page.$eval('#readings-result', (e) => ({
  text: e.textContent, warning: e.classList.contains('warning'),
  hvl1: e.dataset.hvl1 === undefined ? null : Number(e.dataset.hvl1),
  aluminium: e.dataset.aluminium === undefined ? null : Number(e.dataset.aluminium),
}));

await check('readings give the HVL1 on the log curve and the calculator\'s added aluminium', async () => {
  const page = await open('?kv=70&waveform=3&lang=en');
  assert.equal(await page.$eval('#attenuation-panel', (e) => e.hidden), true);
  await typeReadings(page, [['0', '10'], ['2', '6'], ['4', '4'], ['6', '2.9']]);
  assert.ok(await page.$('#attenuation-chart canvas'), 'the curve is drawn');
  const shown = await result(page);
  // ln 0.5 lies between ln 0.6 (2 mm) and ln 0.4 (4 mm).
  const expected = 2 + 2 * (Math.log(0.5 / 0.6) / Math.log(0.4 / 0.6));
  assert.ok(Math.abs(shown.hvl1 - expected) < 1e-12, `HVL1 ${shown.hvl1}, expected ${expected}`);
  const beam = runCalc(['--kv', '70', '--waveform', '3', '--match-hvl1', String(shown.hvl1)]).beam;
  assert.equal(shown.aluminium, beam.MatchedAluminium);
  assert.equal(shown.text, `HVL1 of the readings: ${shown.hvl1.toFixed(3)} mm Al\n` +
    `Added aluminium the model needs: ${beam.MatchedAluminium.toFixed(3)} mm`);
  assert.equal(shown.warning, false);
  // Another tube voltage needs another aluminium for the same readings.
  await page.select('#waveform', '1');
  const constant = await result(page);
  assert.equal(constant.hvl1, shown.hvl1);
  assert.equal(constant.aluminium,
    runCalc(['--kv', '70', '--waveform', '1', '--match-hvl1', String(shown.hvl1)]).beam.MatchedAluminium);
});

await check('readings that give no HVL1 say why, in the core\'s words and the page\'s language', async () => {
  const cases = [
    { lang: 'ja', rows: [['1', '5'], ['2', '3']], text: 'Al 0 mm の測定値を入力して下さい（透過率の基準です）' },
    { lang: 'en', rows: [['0', '5'], ['2', '3'], ['1', '2']],
      text: 'The reading in row 2 is higher than that in row 3, behind less aluminium' },
    { lang: 'en', rows: [['0', '5'], ['', ''], ['1', 'x']], text: 'Enter numbers for the aluminium and the reading in row 3' },
    { lang: 'en', rows: [['0', '5'], ['1', '4']],
      text: 'The readings never fall to half of that with 0 mm Al, so they give no first half-value layer (lowest transmission 0.800)' },
  ];
  for (const c of cases) {
    const page = await open(`?kv=80&lang=${c.lang}`);
    await typeReadings(page, c.rows);
    const shown = await result(page);
    assert.equal(shown.text, c.text);
    assert.equal(shown.warning, true);
    assert.equal(shown.hvl1, null);
  }
  // Readings beyond any aluminium's reach keep their HVL1, and say the model cannot match it.
  const page = await open('?kv=80&lang=en');
  await typeReadings(page, [['0', '2'], ['30', '1']]);
  const shown = await result(page);
  assert.equal(shown.hvl1, 30);
  assert.equal(shown.aluminium, null);
  assert.match(shown.text, /^HVL1 of the readings: 30\.000 mm Al\nThe first half-value layer is above \d+\.\d{3} mm Al \(behind 20 mm Al\)$/);
  assert.equal(shown.warning, true);
  // Emptied, the table asks for readings again.
  await typeReadings(page, []);
  assert.match((await result(page)).text, /^Type readings/);
});

await check('the figures give the typical tube\'s µGy/mAs at 1 m, the calculator\'s, labelled as on the desktop', async () => {
  const page = await open('?kv=110&al=1&cu=0.1&waveform=3&pin=60,12,2.5,0,0,1&lang=ja');
  const live = await figures(page);
  const pin = await figures(page, 'pin1');
  const calcLive = runCalc(['--kv', '110', '--al', '1', '--cu', '0.1', '--waveform', '3']).output;
  const calcPin = runCalc(['--kv', '60']).output;
  assert.equal(calcLive.TubeSource, 'typical');
  for (const [shown, expected] of [[live.OutputPerMas, calcLive.AirKermaPerMas_uGy], [pin.OutputPerMas, calcPin.AirKermaPerMas_uGy]])
    assert.ok(Math.abs(shown / expected - 1) < 1e-12, `${shown} vs the calculator's ${expected}`);
  assert.equal(await textOf(page, '#figure-live-OutputPerMas'), calcLive.AirKermaPerMas_uGy.toFixed(1));
  assert.equal(await textOf(page, '#figure-live-pin1-OutputPerMas'), '—');
  const caption = await page.$eval('#figure-live-OutputPerMas', (td) => td.parentElement.cells[0].textContent);
  assert.equal(caption, '出力 [µGy/mAs]（1 m）');
  assert.match(await textOf(page, '#tube-note'), /^管球: 典型的な管球（一般撮影装置の実測出力の調査による。80 kV で \d+\.\d µGy\/mAs、1 m）$/);
  // The typical tube's output at its own beam is the survey's, as the note says.
  const typical = await figures(await open('?kv=80'));
  assert.match(await textOf(page, '#tube-note'), new RegExp(` ${typical.OutputPerMas.toFixed(1)} µGy`));
  // A beam not computed has no output.
  const refused = await open('?kv=80&angle=0');
  assert.equal(await textOf(refused, '#figure-live-OutputPerMas'), '—');
});

for (const [name, viewport] of Object.entries(viewports)) {
  await check(`${name} ${viewport.width}×${viewport.height}: the attenuation panel, filled in, stays within the screen`, async () => {
    for (const lang of ['ja', 'en']) {
      const page = await open(`?kv=85&waveform=3&pin=60,12,2.5,0,0,1&pin=100,12,2.5,2,0.1,2&pin=150,20,3,10,1,1&lang=${lang}`, { viewport });
      await typeReadings(page, [['0', '100'], ['1', '70'], ['2', '52'], ['3', '40'], ['30', '1']]);
      const seen = await overflow(page);
      assert.ok(seen.scroll <= seen.width, `${lang}: the page is ${seen.scroll} px wide on ${seen.width}`);
      assert.deepEqual(seen.out, [], lang);
    }
  });
}

await noConsoleErrors(errors);
await browser.close();
finish();

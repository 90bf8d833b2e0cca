// The live beam's dose to the patient: through the boundary and on the explorer page's
// "出力と線量" tab, the typical tube's air kerma, exposure and dose to water at a distance and the
// entrance surface air kerma are kivora-calc's --mas/--distance/--fsd/--field figures, run as a
// process; a beam the backscatter table does not reach says so in the core's words, in either
// language; a box that holds no number it takes says what it takes, and the page goes on; the
// entrance dose set against an examination's diagnostic reference level is kivora-calc's --exam
// level, ratio and above, and the page words it in either language, or the core's refusal; the
// tab, open and filled in, stays within the screen at every size the page is made for.
//
// KIVORA_CALC (default build/app/kivora-calc) is the native calculator; KIVORA_SITE_DIR (default
// build-web/site) holds the site's data files it reads.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { assert, check, finish, noConsoleErrors, openBrowser, overflow, query, textOf, type, viewports } from './harness.mjs';
import { loadCoreInNode } from './node-core.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const calc = resolve(root, process.env.KIVORA_CALC ?? 'build/app/kivora-calc');
const siteDir = resolve(root, process.env.KIVORA_SITE_DIR ?? 'build-web/site');

// kivora-calc words its messages in Japanese under a Japanese locale, in English under any other.
const locales = { ja: 'ja_JP.UTF-8', en: 'C' };
function runCalc(args, language = 'en') {
  const run = spawnSync(calc, [...args, '--coefficients', join(siteDir, 'data/Mus2018.dat')], {
    cwd: join(siteDir, 'data'), encoding: 'utf8', env: { ...process.env, LC_ALL: locales[language] },
  });
  // Status 1: the backscatter table does not reach the beam, all else written.
  assert.ok(run.status === 0 || run.status === 1, run.stderr);
  return JSON.parse(run.stdout);
}

const conditionArgs = (c) => ['--kv', String(c.kv), '--angle', String(c.angle), '--inherent', String(c.inherent),
  '--al', String(c.al), '--cu', String(c.cu), '--waveform', String(c.waveform)];
const doseArgs = (s) => ['--mas', String(s.mas), '--distance', String(s.distance), '--fsd', String(s.focusSkinDistance),
  '--field', String(s.field)];
const outputKeys = ['AirKerma_Gy', 'Exposure_C_per_kg', 'WaterDose_Gy'];
const entranceKeys = ['IncidentAirKerma_mGy', 'BackscatterFactor', 'EntranceSurfaceAirKerma_mGy'];
// A ratio to a reference level as both explorers write it: two significant figures, written out.
const twoFigures = (ratio) => ratio.toPrecision(2);

const loadCore = () => loadCoreInNode(root, siteDir);

const tube = { kv: 80, angle: 12, inherent: 2.5, al: 2.5, cu: 0, waveform: 1 };
const standard = { mas: 10, distance: 100, focusSkinDistance: 100, field: 25 };
// Two beams and exposures the table reaches, and the 40 kV beam it does not.
const beams = [
  ['80 kV, 2.5 mm Al, the default exposure', tube, standard],
  ['single-phase 120 kV behind copper, a small field near the tube', { ...tube, kv: 120, al: 3, cu: 0.1, waveform: 3 },
    { mas: 4.5, distance: 150, focusSkinDistance: 65, field: 7.5 }],
  ['three-phase 65 kV at a steep target, the largest field', { ...tube, kv: 65, angle: 16, al: 1, waveform: 2 },
    { mas: 32, distance: 70, focusSkinDistance: 115, field: 35 }],
];
const soft = { ...tube, kv: 40, al: 0 };

await check('through the boundary: the calculator\'s output and entrance figures, to the bit', async () => {
  const core = await loadCore();
  for (const [name, c, setting] of beams) {
    const report = runCalc([...conditionArgs(c), ...doseArgs(setting)]);
    const dose = core.dose(core.computeBeam(c), setting);
    for (const key of outputKeys) assert.equal(dose.output[key], report.output[key], `${name}: ${key}`);
    assert.equal(dose.entrance.refusal, null, name);
    for (const key of entranceKeys) assert.equal(dose.entrance[key], report.entrance[key], `${name}: ${key}`);
  }
  // The same beam found as a standard quality gives the same dose.
  const match = core.matchQuality(5, tube);
  const report = runCalc(['--kv', String(match.beam.computed.kv), '--al', String(match.aluminium), ...doseArgs(standard)]);
  assert.equal(core.dose(match.beam, standard).entrance.EntranceSurfaceAirKerma_mGy, report.entrance.EntranceSurfaceAirKerma_mGy);
});

await check('through the boundary: what has no entrance dose says why, in the core\'s words', async () => {
  const core = await loadCore();
  // The calculator's own refusal, in both languages.
  const dose = core.dose(core.computeBeam(soft), standard);
  for (const language of ['ja', 'en']) {
    const report = runCalc([...conditionArgs(soft), ...doseArgs(standard)], language);
    assert.equal(dose.entrance.refusal.code, report.entrance.code);
    assert.equal(dose.entrance.refusal[language], report.entrance.text);
    // The output at a distance needs no backscatter factor.
    for (const key of outputKeys) assert.equal(dose.output[key], report.output[key], key);
  }
  assert.equal(dose.entrance.refusal.code, 'BackscatterVoltageOutside');
  assert.deepEqual(dose.entrance.refusal.values, [40]);
  assert.deepEqual(entranceKeys.map((key) => dose.entrance[key]), [null, null, null]);
  // What the calculator's command line refuses before the core, the core refuses too.
  const cases = [
    [{ ...standard, field: 40 }, 'BackscatterFieldOutside', true],
    [{ ...standard, mas: 0 }, 'MasNotPositive', false],
    [{ ...standard, focusSkinDistance: -5 }, 'FocusSkinDistanceNotPositive', true],
  ];
  const beam = core.computeBeam(tube);
  for (const [setting, code, output] of cases) {
    const refused = core.dose(beam, setting);
    assert.equal(refused.entrance.refusal?.code, code);
    assert.ok(refused.entrance.refusal.ja && refused.entrance.refusal.en);
    assert.equal(refused.output !== null, output, `${code}: output`);
  }
  // A beam not computed has no dose at all: the beam's own refusal.
  const angle0 = core.computeBeam({ ...tube, angle: 0 });
  const none = core.dose(angle0, standard);
  assert.equal(none.output, null);
  assert.equal(none.entrance.refusal.code, angle0.refusal.code);
  assert.throws(() => core.dose(beam, { ...standard, distance: Number.NaN }), RangeError);
  assert.throws(() => core.dose(beam, { ...standard, field: '25' }), RangeError);
});

// The reference levels as the data file lists them: [exam, from kV, below kV, level, ja, en].
const levelRows = readFileSync(join(root, 'data/reference-levels-japan-2020.tsv'), 'utf8').split('\n')
  .filter((line) => /^[a-z]/.test(line)).slice(1).map((line) => line.split('\t'));

// Beams on each side of the chest's 100 kV, a lateral lumbar spine with a long exposure, and the
// screening chest below the only voltages its level is set for.
const examined = [
  ['chest PA at 90 kV', 'chest-pa', { ...tube, kv: 90 }, { ...standard, mas: 4, focusSkinDistance: 160 }],
  ['chest PA at 120 kV', 'chest-pa', { ...tube, kv: 120, cu: 0.1 }, { ...standard, mas: 2.5, focusSkinDistance: 160, field: 35 }],
  ['lumbar spine lateral', 'lumbar-lat', { ...tube, kv: 90, waveform: 2 }, { ...standard, mas: 80, focusSkinDistance: 85, field: 20 }],
  ['screening chest at 80 kV', 'chest-screening', tube, standard],
];

await check('through the boundary: the examinations, and the level that applies to each beam', async () => {
  const core = await loadCore();
  const exams = [...new Map(levelRows.map(([exam, , , , ja, en]) => [exam, { exam, japanese: ja, english: en }])).values()];
  assert.deepEqual(core.referenceExams(), exams);
  const reference = (c, setting, exam) => core.dose(core.computeBeam(c), { ...setting, exam });
  // The chest's level by the tube voltage, its boundary with the level above it; ratio and above
  // from the entrance dose.
  const cases = [
    [examined[0], 0.4, 0, 100],
    [examined[1], 0.3, 100, null],
    [['chest PA at 99.9 kV', 'chest-pa', { ...tube, kv: 99.9 }, standard], 0.4, 0, 100],
    [['chest PA at 100 kV', 'chest-pa', { ...tube, kv: 100 }, standard], 0.3, 100, null],
    [examined[2], 9, 0, null],
    [['lumbar spine AP', 'lumbar-ap', tube, standard], 3.5, 0, null],
  ];
  for (const [[name, exam, c, setting], level, lowest, below] of cases) {
    const dose = reference(c, setting, exam);
    const r = dose.entrance.reference;
    const line = levelRows.find((row) => row[0] === exam);
    assert.deepEqual({ ...r, ratio: undefined, above: undefined, level_mGy: undefined },
      { exam, level_mGy: undefined, ratio: undefined, above: undefined, japanese: line[4], english: line[5],
        lowestVoltage: lowest, voltageBelow: below, refusal: null }, name);
    assert.ok(Math.abs(r.level_mGy - level) < 1e-12, `${name}: ${r.level_mGy}`);
    const esak = dose.entrance.EntranceSurfaceAirKerma_mGy;
    assert.ok(Math.abs(r.ratio - esak / level) < 1e-12 * r.ratio, `${name}: ratio ${r.ratio} for ${esak} mGy`);
    assert.equal(r.above, esak > level, name);
  }
  // An exposure over the level is above it.
  assert.equal(reference(tube, { ...standard, mas: 200 }, 'lumbar-ap').entrance.reference.above, true);
  // No level for the screening chest below 100 kV, nor for an examination the table lacks.
  const screening = reference(tube, standard, 'chest-screening').entrance.reference;
  assert.deepEqual({ ...screening, refusal: screening.refusal.code },
    { exam: 'chest-screening', level_mGy: null, ratio: null, above: null, japanese: '検診胸部正面', english: 'Chest PA, screening',
      lowestVoltage: null, voltageBelow: null, refusal: 'ReferenceLevelVoltageOutside' });
  assert.deepEqual(screening.refusal.values, [80]);
  assert.ok(screening.refusal.ja && screening.refusal.en);
  const unknown = reference(tube, standard, 'knee-lat').entrance.reference;
  assert.deepEqual([unknown.refusal.code, unknown.japanese, unknown.level_mGy], ['ReferenceExamUnknown', null, null]);
  // No examination, or no entrance dose to set against one: nothing compared.
  for (const [c, setting] of [[tube, { ...standard, exam: '' }], [tube, standard], [soft, { ...standard, exam: 'chest-pa' }],
    [tube, { ...standard, field: 40, exam: 'chest-pa' }]])
    assert.equal('reference' in core.dose(core.computeBeam(c), setting).entrance, false, JSON.stringify([c.kv, setting]));
  assert.throws(() => core.dose(core.computeBeam(tube), { ...standard, exam: 3 }), TypeError);
});

// kivora-calc's --exam: the entrance's ReferenceLevel, its level, ratio and above or its refusal.
const calcReference = (name, exam, c, setting, language = 'en') => {
  const report = runCalc([...conditionArgs(c), ...doseArgs(setting), '--exam', exam], language);
  assert.ok(report.entrance.ReferenceLevel, `${name}: the calculator gives no ReferenceLevel`);
  return report.entrance.ReferenceLevel;
};

await check('through the boundary: the calculator\'s --exam level, ratio and above, to the bit', async () => {
  const core = await loadCore();
  for (const [name, exam, c, setting] of examined) {
    const r = core.dose(core.computeBeam(c), { ...setting, exam }).entrance.reference;
    const expected = calcReference(name, exam, c, setting);
    assert.equal(r.exam, expected.Exam, name);
    if (expected.code) {
      assert.deepEqual([r.refusal?.code, r.refusal?.en], [expected.code, expected.text], name);
      assert.equal(r.refusal.ja, calcReference(name, exam, c, setting, 'ja').text, name);
    } else {
      assert.deepEqual([r.level_mGy, r.ratio, r.above], [expected.Level_mGy, expected.Ratio, expected.Above], name);
    }
  }
});

const { browser, open, errors } = await openBrowser();

const boxes = [['dose-mas', 'mas'], ['dose-distance', 'distance'], ['dose-fsd', 'focusSkinDistance'], ['dose-field', 'field']];

// Types into a dose box as a user does: everything selected and deleted, then the new text, each
// keystroke read at once.
async function retype(page, selector, value) {
  await page.bringToFront();
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.press('End');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Home');
  await page.keyboard.up('Shift');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(value);
}

// The dose tab of a page opened on these conditions, its exposure typed into the boxes.
async function doseTab(conditions, setting, lang = 'en') {
  const c = conditions;
  const page = await open(`?kv=${c.kv}&angle=${c.angle}&inherent=${c.inherent}&al=${c.al}&cu=${c.cu}&waveform=${c.waveform}&lang=${lang}`);
  await page.click('#dose-tab');
  if (setting) for (const [id, key] of boxes) await retype(page, `#${id}`, String(setting[key]));
  return page;
}

// The figures of the tab by their keys, unrounded.
const shown = (page) => page.$$eval('#dose-panel [data-quantity]', (spans) =>
  Object.fromEntries(spans.map((s) => [s.dataset.quantity, s.dataset.value === undefined ? null : Number(s.dataset.value)])));
const lines = (page) => page.$$eval('#dose-output, #dose-entrance', (ps) => ps.map((p) => ({ text: p.textContent, warning: p.classList.contains('warning'), code: p.dataset.code ?? null })));

// The words around the figures are the desktop's; the figures as it writes them.
function assertLines(seen, report) {
  const o = report.output;
  const e = report.entrance;
  const scientific = /^Live: air kerma (\S+) Gy, exposure (\S+) C\/kg, dose to water (\S+) Gy \(at the mAs and distance set\)$/.exec(seen[0].text);
  assert.ok(scientific, seen[0].text);
  outputKeys.forEach((key, k) => {
    assert.match(scientific[k + 1], /^\d\.\d{3}E-\d\d$/);
    assert.ok(Math.abs(Number(scientific[k + 1]) / o[key] - 1) < 5.01e-4, `${key}: ${scientific[k + 1]} for ${o[key]}`);
  });
  const entrance = /^Entrance surface air kerma \(ESAK\) (\S+) mGy \(incident air kerma (\S+) mGy × backscatter factor (\S+), water phantom\)$/.exec(seen[1].text);
  assert.ok(entrance, seen[1].text);
  // Three significant figures, written out.
  for (const [text, value] of [[entrance[1], e.EntranceSurfaceAirKerma_mGy], [entrance[2], e.IncidentAirKerma_mGy]]) {
    assert.equal(text.replace(/^0\.0*|\./g, '').length, 3, text);
    assert.ok(Math.abs(Number(text) / value - 1) < 5.01e-3, `${text} for ${value}`);
  }
  assert.equal(entrance[3], e.BackscatterFactor.toFixed(3));
  assert.deepEqual(seen.map((l) => l.warning), [false, false]);
}

for (const [name, c, setting] of beams.slice(0, 2))
  await check(`the tab: ${name}, the calculator's figures`, async () => {
    const page = await doseTab(c, setting === standard ? null : setting);
    const report = runCalc([...conditionArgs(c), ...doseArgs(setting)]);
    const figures = await shown(page);
    for (const key of outputKeys) assert.equal(figures[key], report.output[key], key);
    for (const key of entranceKeys) assert.equal(figures[key], report.entrance[key], key);
    assertLines(await lines(page), report);
  });

await check('the tab follows the beam and the language', async () => {
  const page = await doseTab(tube, null, 'ja');
  assert.deepEqual(await page.$$eval('.dose-settings input', (inputs) => inputs.map((i) => i.value)), ['10', '100', '100', '25']);
  await type(page, '#kv-box', '95');
  await page.waitForFunction(() => document.getElementById('kv-box').value === '95');
  const report = runCalc([...conditionArgs({ ...tube, kv: 95 }), ...doseArgs(standard)]);
  const figures = await shown(page);
  for (const key of entranceKeys) assert.equal(figures[key], report.entrance[key], key);
  assert.match((await lines(page))[1].text, /^入射表面空気カーマ ESAK [\d.]+ mGy（入射空気カーマ [\d.]+ mGy × 後方散乱係数 \d\.\d{3}、水ファントム）$/);
  assert.match((await lines(page))[0].text, /^ライブ: 空気カーマ .+ Gy、照射線量 .+ C\/kg、水吸収線量 .+ Gy（設定の mAs・距離）$/);
  await page.select('#lang', 'en');
  assert.equal(await textOf(page, '#dose-tab'), 'Output and dose');
  assertLines(await lines(page), report);
  assert.deepEqual(await shown(page), figures);
});

await check('40 kV: the table refuses, in the core\'s words and the page\'s language; the output stays', async () => {
  const page = await doseTab(soft, null, 'ja');
  const expected = { ja: runCalc([...conditionArgs(soft), ...doseArgs(standard)], 'ja'), en: runCalc([...conditionArgs(soft), ...doseArgs(standard)], 'en') };
  for (const lang of ['ja', 'en']) {
    if (lang === 'en') await page.select('#lang', 'en');
    const [output, entrance] = await lines(page);
    const prefix = lang === 'ja' ? '入射表面空気カーマ ESAK: ' : 'Entrance surface air kerma (ESAK): ';
    assert.deepEqual(entrance, { text: prefix + expected[lang].entrance.text, warning: true, code: 'BackscatterVoltageOutside' });
    assert.equal(output.warning, false);
    const figures = await shown(page);
    for (const key of outputKeys) assert.equal(figures[key], expected[lang].output[key], key);
    for (const key of entranceKeys) assert.equal(key in figures, false, `${key} not shown`);
  }
  // Back in the table's reach, the figures return.
  await type(page, '#kv-box', '50');
  await page.waitForFunction(() => !document.getElementById('dose-entrance').classList.contains('warning'));
  assert.ok((await shown(page)).EntranceSurfaceAirKerma_mGy > 0);
});

await check('boxes that hold no number they take say what they take; the core judges the field', async () => {
  const page = await doseTab(tube, null);
  const invalid = () => page.$$eval('.dose-settings input', (inputs) => inputs.filter((i) => i.getAttribute('aria-invalid') === 'true').map((i) => i.id));
  const cases = [
    ['dose-mas', 'abc', ['Make the mAs a number from 0.1 to 1000', 'Entrance surface air kerma (ESAK): Make the mAs a number from 0.1 to 1000']],
    ['dose-mas', '0', ['Make the mAs a number from 0.1 to 1000', 'Entrance surface air kerma (ESAK): Make the mAs a number from 0.1 to 1000']],
    ['dose-distance', '5', ['Make the distance from the focus a number from 10 to 1000 cm', null]],
    ['dose-fsd', '', [null, 'Entrance surface air kerma (ESAK): Make the focus–skin distance a number from 10 to 1000 cm']],
    ['dose-field', '1,5', [null, 'Entrance surface air kerma (ESAK): Make the side of the field a number from 5 to 35 cm']],
  ];
  for (const [id, typed, [output, entrance]] of cases) {
    const before = await shown(page);
    await retype(page, `#${id}`, typed);
    const seen = await lines(page);
    assert.deepEqual(await invalid(), [id], `${id} ${typed}`);
    if (output) assert.deepEqual(seen[0], { text: output, warning: true, code: null });
    else assert.equal(seen[0].warning, false, `${id} ${typed}: the output stays`);
    if (entrance) assert.deepEqual(seen[1], { text: entrance, warning: true, code: null });
    else assert.equal((await shown(page)).EntranceSurfaceAirKerma_mGy, before.EntranceSurfaceAirKerma_mGy);
    await retype(page, `#${id}`, String(standard[boxes.find(([box]) => box === id)[1]]));
    assert.deepEqual(await invalid(), []);
  }
  // A field outside the backscatter table's: the core's refusal, as the calculator's option says.
  await retype(page, '#dose-field', '40');
  const refusal = await lines(page);
  assert.equal(refusal[1].code, 'BackscatterFieldOutside');
  assert.match(refusal[1].text, /^Entrance surface air kerma \(ESAK\): Make the side of the field 5–35 cm, where backscatter factors are given \(40\.0 cm given\)$/);
  assert.deepEqual(await invalid(), []);
  // Full-width digits read as the desktop's boxes read them.
  await retype(page, '#dose-field', '２５');
  await retype(page, '#dose-mas', '２０');
  const report = runCalc([...conditionArgs(tube), ...doseArgs({ ...standard, mas: 20 })]);
  assert.equal((await shown(page)).EntranceSurfaceAirKerma_mGy, report.entrance.EntranceSurfaceAirKerma_mGy);
  // A beam the core refuses leaves dashes at the distance and its own refusal at the skin.
  await type(page, '#angle-box', '0');
  const [output, entrance] = await lines(page);
  assert.match(output.text, /^Live: air kerma — Gy, exposure — C\/kg, dose to water — Gy/);
  assert.equal(entrance.code, 'TargetAngle');
  assert.equal(entrance.text, `Entrance surface air kerma (ESAK): ${await textOf(page, '#status')}`);
});

const referenceLine = (page) => page.$eval('#dose-reference', (p) => ({
  hidden: p.hidden, text: p.textContent, warning: p.classList.contains('warning'), code: p.dataset.code ?? null,
  above: p.dataset.above ?? null,
}));

await check('the tab: the examination chosen sets the entrance dose against its level, in either language', async () => {
  const core = await loadCore();
  const [, , c, setting] = examined[1];
  const page = await doseTab(c, setting, 'ja');
  const before = await query(page);
  const options = () => page.$$eval('#dose-exam option', (list) => list.map((o) => [o.value, o.textContent]));
  assert.deepEqual(await options(), [['', 'なし'], ...core.referenceExams().map((e) => [e.exam, e.japanese])]);
  assert.equal((await referenceLine(page)).hidden, true);
  // Each examination's line is the boundary's level and ratio, in the words the desktop uses.
  const wordings = [
    ['chest-pa', 'ja', (r) => `診断参考レベル（2020）胸部正面（100 kV 以上） 0.3 mGy：ESAK はその ${twoFigures(r.ratio)} 倍（下回る）`],
    ['lumbar-ap', 'ja', (r) => `診断参考レベル（2020）腰椎正面 3.5 mGy：ESAK はその ${twoFigures(r.ratio)} 倍（下回る）`],
    ['lumbar-ap', 'en', (r) => `Reference level (Japan 2020), Lumbar spine AP: 3.5 mGy — the ESAK is ${twoFigures(r.ratio)} × it (below)`],
    ['thoracic-ap', 'en', (r) => `Reference level (Japan 2020), Thoracic spine AP: 3 mGy — the ESAK is ${twoFigures(r.ratio)} × it (below)`],
    ['chest-pa', 'en', (r) => `Reference level (Japan 2020), Chest PA (100 kV and above): 0.3 mGy — the ESAK is ${twoFigures(r.ratio)} × it (below)`],
  ];
  for (const [exam, lang, wording] of wordings) {
    if (lang !== await page.$eval('#lang', (s) => s.value)) await page.select('#lang', lang);
    await page.select('#dose-exam', exam);
    const r = core.dose(core.computeBeam(c), { ...setting, exam }).entrance.reference;
    assert.deepEqual(await referenceLine(page), { hidden: false, text: wording(r), warning: false, code: null, above: 'false' }, `${exam}, ${lang}`);
    const figures = await shown(page);
    assert.deepEqual([figures.Level_mGy, figures.Ratio], [r.level_mGy, r.ratio], exam);
  }
  // The language changes the names, not the choice.
  assert.equal(await page.$eval('#dose-exam', (s) => s.value), 'chest-pa');
  assert.deepEqual((await options()).slice(0, 2), [['', 'None'], ['chest-pa', 'Chest PA']]);
  // Over the level: above, and below 100 kV the chest's other level.
  await type(page, '#kv-box', '90');
  await retype(page, '#dose-mas', '50');
  const over = core.dose(core.computeBeam({ ...c, kv: 90 }), { ...setting, mas: 50, exam: 'chest-pa' }).entrance.reference;
  assert.ok(over.above && over.ratio > 1, String(over.ratio));
  assert.deepEqual(await referenceLine(page), { hidden: false, warning: false, code: null, above: 'true',
    text: `Reference level (Japan 2020), Chest PA (below 100 kV): 0.4 mGy — the ESAK is ${twoFigures(over.ratio)} × it (above)` });
  await page.select('#lang', 'ja');
  assert.equal((await referenceLine(page)).text, `診断参考レベル（2020）胸部正面（100 kV 未満） 0.4 mGy：ESAK はその ${twoFigures(over.ratio)} 倍（上回る）`);
  // A level set for other voltages only: the core's words.
  await page.select('#dose-exam', 'chest-screening');
  const refused = core.dose(core.computeBeam({ ...c, kv: 90 }), { ...setting, mas: 50, exam: 'chest-screening' }).entrance.reference.refusal;
  assert.deepEqual(await referenceLine(page), { hidden: false, warning: true, code: 'ReferenceLevelVoltageOutside', above: null,
    text: `診断参考レベル（2020）検診胸部正面：${refused.ja}` });
  await page.select('#lang', 'en');
  assert.equal((await referenceLine(page)).text, `Reference level (Japan 2020), Chest PA, screening: ${refused.en}`);
  // No entrance dose, no comparison: a field the core refuses, a box that holds no number.
  for (const field of ['40', '1,5']) {
    await retype(page, '#dose-field', field);
    assert.equal((await referenceLine(page)).hidden, true, field);
  }
  await retype(page, '#dose-field', String(setting.field));
  assert.equal((await referenceLine(page)).hidden, false);
  await page.select('#dose-exam', '');
  assert.equal((await referenceLine(page)).hidden, true);
  // The tab's settings stay out of the link, the examination with them.
  const after = await query(page);
  assert.equal('exam' in after, false);
  assert.deepEqual({ ...after, kv: undefined, lang: undefined }, { ...before, kv: undefined, lang: undefined });
});

await check('the tab against the calculator: its --exam level and ratio on the page', async () => {
  for (const [name, exam, c, setting] of [examined[2], examined[3]]) {
    const page = await doseTab(c, setting);
    await page.select('#dose-exam', exam);
    const expected = calcReference(name, exam, c, setting);
    const seen = await referenceLine(page);
    if (expected.code) {
      assert.deepEqual([seen.code, seen.text], [expected.code, `Reference level (Japan 2020), Chest PA, screening: ${expected.text}`], name);
    } else {
      const figures = await shown(page);
      assert.deepEqual([figures.Level_mGy, figures.Ratio, seen.above], [expected.Level_mGy, expected.Ratio, String(expected.Above)], name);
    }
  }
});

await check('under a finger the boxes are finger-sized', async () => {
  const page = await open('?lang=en', { viewport: viewports.phone });
  await page.click('#dose-tab');
  const heights = await page.$$eval('.dose-settings input', (inputs) => inputs.map((i) => i.getBoundingClientRect().height));
  assert.ok(heights.every((h) => h >= 44), `heights ${heights}`);
});

for (const [name, viewport] of Object.entries(viewports)) {
  await check(`${name} ${viewport.width}×${viewport.height}: the dose tab, its longest lines, stays within the screen`, async () => {
    for (const lang of ['ja', 'en']) {
      const page = await open(`?kv=85&waveform=3&pin=60,12,2.5,0,0,1&pin=100,12,2.5,2,0.1,2&pin=150,20,3,10,1,1&lang=${lang}`, { viewport });
      await page.click('#dose-tab');
      // The longest lines: a level with its voltages, then a level refused in the core's words.
      for (const state of ['figures', 'refused level', 'refusals']) {
        if (state === 'figures') await page.select('#dose-exam', 'chest-pa');
        if (state === 'refused level') await page.select('#dose-exam', 'chest-screening');
        if (state === 'refusals') {
          await retype(page, '#dose-distance', 'x');
          await retype(page, '#dose-field', '0.5');
        }
        const seen = await overflow(page);
        assert.ok(seen.scroll <= seen.width, `${lang}, ${state}: the page is ${seen.scroll} px wide on ${seen.width}`);
        assert.deepEqual(seen.out, [], `${lang}, ${state}`);
      }
    }
  });
}

await noConsoleErrors(errors);
await browser.close();
finish();

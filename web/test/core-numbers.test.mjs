// The WebAssembly core computes what kivora-calc computes: for a table of conditions, every bin,
// figure and total of the module (through web/src/core/api.ts, as the pages use it) equals the
// calculator's JSON, run as a process on the same data files. No browser.
//
// KIVORA_SITE_DIR (default build-web/site) holds the built site; KIVORA_CALC (default
// build/app/kivora-calc) the native calculator.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import * as esbuild from 'esbuild';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = resolve(root, process.env.KIVORA_SITE_DIR ?? 'build-web/site');
const calc = resolve(root, process.env.KIVORA_CALC ?? 'build/app/kivora-calc');
const scratch = mkdtempSync(join(tmpdir(), 'kivora-core-numbers-'));

const siteFile = (path) => readFileSync(join(siteDir, path));

// The boundary module bundled as the pages bundle it, for Node.
async function importApi() {
  const out = join(scratch, 'api.mjs');
  await esbuild.build({
    entryPoints: [join(root, 'web/src/core/api.ts')], bundle: true, format: 'esm', platform: 'node',
    outfile: out, logLevel: 'warning',
  });
  return import(pathToFileURL(out).href);
}

let api;
let factory;
let wasmBinary;
let core;

function dataFiles() {
  return { coefficients: siteFile(api.coreFiles.coefficients), qualities: siteFile(api.coreFiles.qualities) };
}

before(async () => {
  api = await importApi();
  factory = (await import(pathToFileURL(join(siteDir, api.coreFiles.module)).href)).default;
  wasmBinary = siteFile(api.coreFiles.module.replace(/\.mjs$/, '.wasm'));
  core = await api.createCore(factory, dataFiles(), wasmBinary);
});
after(() => rmSync(scratch, { recursive: true, force: true }));

// kivora-calc on the site's own data files; it words its messages in Japanese under a Japanese
// locale, in English under any other.
const locales = { ja: 'ja_JP.UTF-8', en: 'C' };
function runCalc(args, language = 'ja') {
  const run = spawnSync(calc, [...args, '--coefficients', join(siteDir, api.coreFiles.coefficients)], {
    cwd: join(siteDir, 'data'), encoding: 'utf8', env: { ...process.env, LC_ALL: locales[language] },
  });
  return { status: run.status, json: run.status === 0 ? JSON.parse(run.stdout) : null, stderr: run.stderr };
}

// The calculator's options for conditions; a match solves for the aluminium, so takes no --al.
const tubeArgs = (c) => ['--kv', String(c.kv), '--angle', String(c.angle), '--inherent', String(c.inherent),
  '--cu', String(c.cu), '--waveform', String(c.waveform)];
const conditionArgs = (c) => [...tubeArgs(c), '--al', String(c.al)];

// Equal to the bit, or within 1e-12 relative where an operation's order may differ.
function assertClose(actual, expected, what) {
  if (Object.is(actual, expected)) return;
  const scale = Math.max(Math.abs(actual), Math.abs(expected));
  assert.ok(Math.abs(actual - expected) <= 1e-12 * scale, `${what}: ${actual} ≠ ${expected}`);
}

const figureKeys = ['MeanEnergy', 'HVL1', 'HVL2', 'HomogeneityCoefficient', 'EffectiveEnergy'];
const totalKeys = ['TotalFluence', 'TotalEnergyFluence', 'TotalAirKerma', 'Exposure', 'TotalWaterDose'];
const binKeys = { fluence: 'Fluence', energyFluence: 'EnergyFluence', airKerma: 'AirKerma', waterDose: 'WaterDose' };

// The whole beam against the calculator's report of the same beam.
function assertSameBeam(beam, report) {
  const c = report.conditions;
  assert.deepEqual(
    [beam.computed.kv, beam.computed.angle, beam.computed.inherent, beam.computed.al, beam.computed.cu, beam.computed.waveform],
    [c.TubeVoltage, c.TargetAngle, c.InherentFiltration, c.AddedAluminium, c.AddedCopper, c.Rectification]);
  assert.deepEqual(beam.corrections.map((m) => m.code), report.warnings.map((w) => w.code));
  assert.deepEqual(beam.corrections.map((m) => m.ja), report.warnings.map((w) => w.text));
  assert.deepEqual(beam.corrections.map((m) => m.field),
    report.warnings.map((w) => (w.field === 'TubeVoltage' ? 'kv' : 'inherent')));
  assert.equal(beam.refusal, null);
  for (const key of figureKeys) assertClose(beam.figures[key], report.beam[key], key);
  for (const key of totalKeys) {
    assertClose(beam.totals[key], report.totals[key], key);
    assert.equal(core.formatScientific(beam.totals[key]), report.formatted[key], `${key} written`);
  }
  assertClose(beam.airKermaPerMas * report.output.TubeConstant, report.output.AirKermaPerMas_uGy, 'air kerma per mAs');
  assert.equal(beam.energy.length, 300);
  beam.energy.forEach((e, i) => assertClose(e, report.energies[i], `energy of bin ${i + 1}`));
  for (const [name, key] of Object.entries(binKeys)) {
    assert.ok(beam[name] instanceof Float64Array && beam[name].length === 300, `${name} has 300 bins`);
    beam[name].forEach((v, i) => assertClose(v, report.bins[key][i], `${name} bin ${i + 1}`));
  }
}

// The calculator refuses these arguments with the message's wording in each language.
function assertSaid(message, args, option) {
  for (const language of ['ja', 'en']) {
    const report = runCalc(args, language);
    assert.equal(report.status, 1, report.stderr);
    assert.ok(report.stderr.includes(`${option}: ${message[language]}\n`), `${message[language]} in ${report.stderr}`);
  }
  assert.notEqual(message.ja, message.en);
}

const tube = { kv: 100, angle: 12, inherent: 2.5, al: 0, cu: 0, waveform: 1 };

describe('a beam', () => {
  const computed = [
    ['constant potential, 100 kV', tube],
    ['three-phase, aluminium filter', { ...tube, kv: 80, al: 2.5, waveform: 2 }],
    ['single-phase, copper filter', { ...tube, kv: 70, cu: 0.2, waveform: 3 }],
    ['both filters, steep target, low voltage', { kv: 30, angle: 45, inherent: 1, al: 1, cu: 0.05, waveform: 3 }],
    ['voltage and inherent filtration corrected', { kv: 160, angle: 17, inherent: 0.5, al: 0, cu: 0.1, waveform: 2 }],
    ['voltage corrected up', { ...tube, kv: 12.5 }],
  ];
  for (const [name, c] of computed)
    test(name, () => {
      const report = runCalc([...conditionArgs(c), '--bins']);
      assert.equal(report.status, 0, report.stderr);
      assertSameBeam(core.computeBeam(c), report.json);
    });

  const refused = [
    ['target angle 0', { ...tube, angle: 0 }, 'angle', 'TargetAngle'],
    ['negative copper', { ...tube, cu: -1 }, 'cu', 'NegativeFilter'],
    ['filters that let nothing through', { ...tube, al: 5, cu: 10000 }, undefined, 'OpaqueFilter'],
  ];
  for (const [name, c, field, code] of refused)
    test(`refused: ${name}`, () => {
      const beam = core.computeBeam(c);
      assert.ok(beam.refusal, 'refused');
      assertSaid(beam.refusal, conditionArgs(c), '');
      assert.equal(beam.refusal.field, field);
      assert.equal(beam.refusal.code, code);
      assert.equal(beam.figures, null);
      assert.equal(beam.totals, null);
      for (const name of ['energy', ...Object.keys(binKeys)]) assert.equal(beam[name].length, 0);
      assert.equal(core.relativeOutput(beam, core.computeBeam(tube)), 0);
    });

  test('the output ratio is that of the outputs per mAs, single-phase over its mean current', () => {
    const reference = runCalc(conditionArgs(tube)).json;
    for (const other of [{ ...tube, al: 3 }, { ...tube, waveform: 3 }]) {
      const beam = runCalc(conditionArgs(other)).json;
      const ratio = beam.output.AirKermaPerMas_uGy / reference.output.AirKermaPerMas_uGy;
      assertClose(core.relativeOutput(core.computeBeam(other), core.computeBeam(tube)), ratio, 'ratio');
      assert.ok(ratio < 1);
    }
  });
});

describe('a standard quality', () => {
  test('the table of nine is the data file', () => {
    const rows = readFileSync(join(siteDir, api.coreFiles.qualities), 'utf8').split(/\r?\n/)
      .filter((line) => /^RQR/.test(line)).map((line) => line.split('\t'));
    assert.deepEqual(core.qualities(), rows.map(([name, kv, hvl1, homogeneity]) =>
      ({ name, kv: Number(kv), hvl1: Number(hvl1), homogeneity: Number(homogeneity) })));
  });

  // The tube's voltage, waveform and added aluminium play no part: the quality sets them.
  for (const [number, cu] of [[3, 0], [5, 0], [9, 0.02]])
    test(`RQR${number} matched on a tube with ${cu} mm copper`, () => {
      const t = { kv: 40, angle: 16, inherent: 2, al: 7, cu, waveform: 3 };
      const match = core.matchQuality(number, t);
      const report = runCalc(['--rqr', String(number), '--angle', '16', '--inherent', '2', '--cu', String(cu), '--bins']);
      assert.equal(report.status, 0, report.stderr);
      assert.equal(match.message, null);
      assert.equal(match.aluminium, report.json.beam.MatchedAluminium);
      assert.deepEqual(match.quality, { name: report.json.quality.Name, kv: report.json.quality.TubeVoltage,
        hvl1: report.json.quality.HVL1, homogeneity: report.json.quality.HomogeneityCoefficient });
      assertSameBeam(match.beam, report.json);
    });

  test('not reached: the message says why', () => {
    const match = core.matchQuality(10, { ...tube, cu: 3 });
    assert.equal(match.aluminium, null);
    assert.equal(match.message?.code, 'Hvl1BelowReach');
    assertSaid(match.message, ['--rqr', '10', '--cu', '3'], '--rqr');
  });

  test('a number outside RQR2..RQR10 is a caller error', () => {
    assert.throws(() => core.matchQuality(11, tube), RangeError);
  });
});

describe('a measured beam', () => {
  const measured = { hvl1: '3.0', hvl2: '', airKerma: '', unit: 'Gy', mas: '', distance: '' };

  test('fitted to its HVL1, with the totals at the air kerma typed', () => {
    const t = { ...tube, kv: 80, waveform: 2, cu: 0.05 };
    const fit = core.fitMeasurement(t, { ...measured, hvl1: '4.2', hvl2: '５.5', airKerma: '1.2e-3' });
    const report = runCalc([...tubeArgs(t), '--match-hvl1', '4.2', '--scale', '3', '1.2e-3', '--bins']);
    assert.equal(report.status, 0, report.stderr);
    assert.equal(fit.rejection, null);
    assert.equal(fit.aluminium, report.json.beam.MatchedAluminium);
    assertSameBeam(fit.beam, report.json);
    assert.deepEqual([fit.measuredHVL1, fit.measuredHVL2, fit.airKerma], [4.2, 5.5, 1.2e-3]);
    assertClose(fit.hvl2Difference, report.json.beam.HVL2 - 5.5, 'HVL2 difference');
    assert.deepEqual(fit.totals, report.json.scaled.texts);
  });

  test('µGy/mAs with mAs: the air kerma is their product', () => {
    const fit = core.fitMeasurement(tube, { ...measured, hvl1: '4.0', airKerma: '40', unit: 'uGyPerMas', mas: '10', distance: '100' });
    assert.equal(fit.rejection, null);
    assertClose(fit.airKerma, 40 * 10 * 1e-6, 'air kerma');
    assert.equal(fit.totals.length, 5);
  });

  const rejected = [
    ['no HVL1', { ...measured, hvl1: '' }, 'Hvl1Missing'],
    ['an HVL1 that is not a number', { ...measured, hvl1: '3,0' }, 'Hvl1NotNumber'],
    ['a negative HVL2', { ...measured, hvl2: '-1' }, 'Hvl2NotPositive'],
    ['µGy/mAs without mAs', { ...measured, airKerma: '40', unit: 'uGyPerMas' }, 'MasMissing'],
  ];
  for (const [name, m, code] of rejected)
    test(`rejected: ${name}`, () => {
      const fit = core.fitMeasurement(tube, m);
      assert.equal(fit.rejection?.code, code);
      assert.ok(fit.rejection.ja && fit.rejection.en);
      assert.deepEqual([fit.aluminium, fit.beam, fit.totals], [null, null, null]);
    });

  test('rejected: an HVL1 beyond 20 mm of aluminium, as the calculator says', () => {
    const fit = core.fitMeasurement(tube, { ...measured, hvl1: '30' });
    assert.equal(fit.rejection?.code, 'Hvl1AboveReach');
    assertSaid(fit.rejection, [...tubeArgs(tube), '--match-hvl1', '30'], '--match-hvl1');
    assert.equal(fit.beam, null);
  });
});

describe('numbers as the desktop reads and writes them', () => {
  test('a condition text is read whole, full-width digits too', () => {
    const cases = [['80', 80], ['１２０', 120], ['1e-1', 0.1], ['2,5', null], [' 80', null], ['', null], ['inf', null]];
    for (const [text, value] of cases) assert.equal(core.readNumber(text), value, text);
  });

  test('totals are written with four significant digits', () => {
    const cases = [[0, '0.000E+00'], [2.0005, '2.001E+00'], [-0.0012, '-1.200E-03'], [99995, '1.000E+05'], [1e-300, '1.000E-300']];
    for (const [x, text] of cases) assert.equal(core.formatScientific(x), text, String(x));
  });

  test('the waveform curves', () => {
    assert.deepEqual([...core.waveformCurve(1, 4)], [1, 1, 1, 1]);
    const single = core.waveformCurve(3, 8);
    assertClose(single[2], 1, 'single-phase peak');
    assert.ok(core.waveformCurve(2, 360).every((v) => v >= Math.sin((75 * Math.PI) / 180) - 1e-15 && v <= 1));
    assert.throws(() => core.waveformCurve(4, 8), RangeError);
  });

  test('conditions that are not numbers are refused before the core', () => {
    assert.throws(() => core.computeBeam({ ...tube, kv: Number.NaN }), RangeError);
    assert.throws(() => core.computeBeam({ ...tube, waveform: 0 }), RangeError);
  });
});

describe('damaged data files', () => {
  const replaced = (bytes, from, to) => Buffer.from(bytes.toString('latin1').replace(from, to), 'latin1');
  const damaged = [
    ['a coefficient table cut short', (f) => ({ ...f, coefficients: f.coefficients.subarray(0, f.coefficients.length / 2) }),
      'CoefficientFileEndsEarly'],
    ['a coefficient that is not a number', (f) => ({ ...f, coefficients: replaced(f.coefficients, '1.78157E+05', '1.7815xE+05') }),
      'CoefficientItemNotNumber'],
    ['no coefficient table', (f) => ({ ...f, coefficients: null }), 'CoefficientFileMissing'],
    ['a quality missing', (f) => ({ ...f, qualities: replaced(f.qualities, /^RQR10\t.*\n?/m, '') }), 'QualityFileEndsEarly'],
    ['a quality with a comma decimal', (f) => ({ ...f, qualities: replaced(f.qualities, /^(RQR5\t\d+\t\d+)\./m, '$1,') }),
      'QualityNotNumber'],
    ['no qualities', (f) => ({ ...f, qualities: null }), 'QualityFileMissing'],
  ];
  for (const [name, damage, code] of damaged)
    test(`${name}: no core, a message that names the file`, async () => {
      const files = damage(dataFiles());
      const file = code.startsWith('Coefficient') ? 'Mus2018.dat' : 'rqr-qualities.tsv';
      await assert.rejects(api.createCore(factory, files, wasmBinary), (error) => {
        assert.ok(error instanceof api.CoreLoadError, String(error));
        assert.equal(error.detail.code, code);
        assert.ok(error.detail.ja.includes(file) && error.detail.en.includes(file), `${error.detail.ja} / ${error.detail.en}`);
        assert.equal(error.message, error.detail.en);
        return true;
      });
    });
});

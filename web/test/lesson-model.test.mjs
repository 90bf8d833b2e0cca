// The lesson model in the WebAssembly module, as the lesson page drives it through
// web/src/lesson/model.ts: a walk of presses from the spectrum to the summary at one condition,
// whose every total written equals what kivora-calc writes at that condition, and the shapes of
// the steps and moves the page reads. No browser.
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
const scratch = mkdtempSync(join(tmpdir(), 'kivora-lesson-model-'));

const siteFile = (path) => readFileSync(join(siteDir, path));

let modelModule;
let factory;
let wasmBinary;
let files;

before(async () => {
  const out = join(scratch, 'model.mjs');
  await esbuild.build({
    entryPoints: [join(root, 'web/src/lesson/model.ts')], bundle: true, format: 'esm', platform: 'node',
    outfile: out, logLevel: 'warning',
  });
  modelModule = await import(pathToFileURL(out).href);
  factory = (await import(pathToFileURL(join(siteDir, 'core/kivora-core.mjs')).href)).default;
  wasmBinary = siteFile('core/kivora-core.wasm');
  files = { coefficients: siteFile('data/Mus2018.dat'), qualities: siteFile('data/rqr-qualities.tsv') };
});
after(() => rmSync(scratch, { recursive: true, force: true }));

const newLesson = () => modelModule.createLesson(factory, files, wasmBinary);

function runCalc(args) {
  const run = spawnSync(calc, [...args, '--coefficients', join(siteDir, 'data/Mus2018.dat')], {
    cwd: join(siteDir, 'data'), encoding: 'utf8', env: { ...process.env, LC_ALL: 'ja_JP.UTF-8' },
  });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

const actions = (reaction) => reaction.map((step) => step.action);
const find = (reaction, action) => reaction.find((step) => step.action === action);
const textOf = (reaction, control) =>
  reaction.find((step) => step.action === 'SetText' && step.controls[0] === control)?.text;

// Three-phase, both filters: what the student types on the spectrum window.
const boxes = { Text1: '80', Text5: '12', Text2: '2.5', Text3: '1', Text4: '0.1' };
const calcArgs = ['--kv', '80', '--angle', '12', '--inherent', '2.5', '--al', '1', '--cu', '0.1',
  '--waveform', '2', '--bins'];

describe('a walk through the lesson', () => {
  test('every total written is the calculator\'s, and each step has its shape', async () => {
    const report = runCalc(calcArgs);
    const lesson = await newLesson();
    assert.equal(lesson.lastConditions(), null);

    const loaded = lesson.load('Form2');
    assert.deepEqual(find(loaded, 'Check').controls, ['Option7']);
    assert.equal(textOf(loaded, 'Text1'), '100');
    assert.deepEqual(lesson.press('Form2', 'Option8'), []);

    const computed = lesson.press('Form2', 'Command1', { texts: boxes, checked: ['Option8'] });
    assert.deepEqual(actions(computed), ['DrawOutline', 'Reveal', 'Focus']);
    assert.equal(computed[0].quantity, 'PhotonFluence');
    assert.deepEqual(computed[0].controls, ['Picture3']);
    const fluence = lesson.bins('PhotonFluence');
    assert.ok(fluence instanceof Float64Array && fluence.length === 301);
    assert.equal(computed[0].plotMax, Math.max(...fluence.slice(1)));
    fluence.slice(1).forEach((v, i) =>
      assert.ok(Math.abs(v - report.bins.Fluence[i]) <= 1e-12 * Math.abs(v), `fluence bin ${i + 1}`));
    assert.deepEqual(lesson.lastConditions(), { kv: 80, angle: 12, inherent: 2.5, al: 1, cu: 0.1, waveform: 2 });

    const filled = lesson.press('Form2', 'Command5');
    assert.equal(filled[0].action, 'Fill');
    assert.deepEqual(filled.at(-1), { ...filled.at(-1), action: 'Focus', controls: ['Command4'] });
    const next = lesson.press('Form2', 'Command4');
    assert.deepEqual(next.map((s) => s.move), [{ kind: 'GoOn', window: 'Form12', prepared: null }]);

    lesson.load('Form12');
    lesson.press('Form12', 'Command2');
    assert.equal(textOf(lesson.press('Form12', 'Command6'), 'Text1'), report.formatted.TotalEnergyFluence);
    assert.deepEqual(lesson.press('Form12', 'Command4')[0].move,
      { kind: 'PrepareAndGoOn', window: 'Form10', prepared: 'Form5' });

    lesson.load('Form5');
    const airKermaAxes = lesson.prepare('Form5').filter((s) => s.action === 'DrawAxes').map((s) => s.axes);
    assert.deepEqual(airKermaAxes, ['EnergyFluence', 'AirKerma']);
    lesson.press('Form5', 'Command1');
    assert.equal(textOf(lesson.press('Form5', 'Command3'), 'Text1'), report.formatted.TotalAirKerma);

    lesson.load('Form4');
    assert.equal(textOf(lesson.prepare('Form4'), 'Label42'), report.formatted.TotalAirKerma);
    lesson.press('Form4', 'Command5');
    assert.equal(textOf(lesson.press('Form4', 'Command2'), 'Text2'), report.formatted.Exposure);

    lesson.load('Form7');
    assert.deepEqual(find(lesson.prepare('Form7'), 'Disable').controls, ['Command3', 'Command4']);
    const waterDose = lesson.press('Form7', 'Command1');
    assert.deepEqual(find(waterDose, 'Enable').controls, ['Command3']);
    assert.equal(textOf(lesson.press('Form7', 'Command3'), 'Text1'), report.formatted.TotalWaterDose);

    lesson.load('Form8');
    const summary = lesson.prepare('Form8');
    const labels = ['Label20', 'Label21', 'Label22', 'Label23', 'Label24'];
    const keys = ['TotalFluence', 'TotalEnergyFluence', 'TotalAirKerma', 'Exposure', 'TotalWaterDose'];
    assert.deepEqual(labels.map((label) => textOf(summary, label)), keys.map((key) => report.formatted[key]));
    assert.equal(find(summary, 'OfferBeamQuality').flag, true);
    const drawn = lesson.press('Form8', 'Command1', { checked: ['Option4'] });
    assert.equal(find(drawn, 'DrawSummary').quantity, 'WaterDose');
    assert.equal(find(drawn, 'DrawSummary').plotMax, Math.max(...lesson.bins('WaterDose').slice(1)));
    assert.equal(find(drawn, 'OfferBeamQuality').flag, false);
    const converted = lesson.press('Form8', 'Text8', { texts: { Text8: report.formatted.TotalAirKerma } });
    assert.equal(textOf(converted, 'Text10'), report.formatted.TotalWaterDose);

    const back = lesson.press('Form8', lesson.closeBox);
    assert.deepEqual(back.at(-1).move, { kind: 'BackToOverview', window: 'Form1', prepared: null });
  });
});

describe('the steps the page reads', () => {
  test('a corrected voltage warns in both languages, then rewrites its box', async () => {
    const lesson = await newLesson();
    const reaction = lesson.press('Form2', 'Command1', { texts: { ...boxes, Text1: '200' } });
    assert.deepEqual(actions(reaction).slice(0, 2), ['Warn', 'SetText']);
    assert.equal(reaction[0].message.code, 'MaxVoltage');
    assert.ok(reaction[0].message.ja && reaction[0].message.en && reaction[0].message.ja !== reaction[0].message.en);
    assert.deepEqual([reaction[1].controls, reaction[1].text], [['Text1'], '150']);
    assert.equal(lesson.lastConditions().kv, 150);
  });

  test('a refused angle warns and computes nothing', async () => {
    const lesson = await newLesson();
    const reaction = lesson.press('Form2', 'Command1', { texts: { ...boxes, Text5: '0' } });
    assert.deepEqual(actions(reaction), ['Warn']);
    assert.equal(reaction[0].message.code, 'TargetAngle');
    assert.equal(lesson.lastConditions(), null);
    assert.ok(lesson.bins('PhotonFluence').every((v) => v === 0));
  });

  test('entry controls, ways through and close boxes', async () => {
    const lesson = await newLesson();
    assert.equal(lesson.entryControl('Form2'), 'Text1');
    assert.equal(lesson.entryControl('NoSuchWindow'), null);
    assert.deepEqual(lesson.wayThrough('Form4'), ['Command5', 'Command2', 'Command1']);
    assert.deepEqual(lesson.wayThrough('Form1'), []);
    assert.deepEqual(lesson.press('Form11', lesson.closeBox).map((s) => s.move),
      [{ kind: 'GoOn', window: 'Form7', prepared: null }]);
    assert.deepEqual(lesson.press('Form3', lesson.closeBox), []);
    assert.throws(() => lesson.bins('Dose'), RangeError);
    assert.throws(() => lesson.press('Form2', 'Command1', { texts: { Text1: 80 } }), TypeError);
  });

  test('a coefficient table that cannot be read gives no lesson', async () => {
    await assert.rejects(modelModule.createLesson(factory, { ...files, coefficients: null }, wasmBinary),
      (error) => error.name === 'CoreLoadError' && error.detail.code === 'CoefficientFileMissing');
  });
});

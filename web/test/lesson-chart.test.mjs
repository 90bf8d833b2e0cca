// The lesson's spectrum charts on their own, in headless Chromium: the module bundled into a small
// page of its own, its canvas read back pixel by pixel. The fill's pace under a clock the test
// sets and under the real one, the outline's heights and its cuts at the frame, the axes' texts
// kept clear of the frame, and a sharp picture at a larger scale and pixel ratio.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { launchBrowser, serveFolder } from './browser.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(web, '..');
const calc = resolve(root, process.env.KIVORA_CALC ?? 'build/app/kivora-calc');

let folder;
let server;
let browser;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'kivora-lesson-chart-'));
  await esbuild.build({
    entryPoints: [join(web, 'src/lesson/chart/LessonChart.ts')],
    outfile: join(folder, 'chart.js'),
    bundle: true,
    format: 'iife',
    globalName: 'lessonChart',
    target: ['es2020'],
    logLevel: 'warning',
  });
  // The page keeps the chart, a clock the test sets and how often `done` ran, and reads pixels
  // the way the chart maps user units: the inside spans the canvas less its border, a user point
  // lies in the device pixel that holds it.
  writeFileSync(join(folder, 'index.html'), `<!doctype html><meta charset="utf-8">
<link rel="icon" href="data:,"><body style="margin:0"><script src="chart.js"></script><script>
window.fakeNow = 0;
window.make = (options, fakeClock, interval = 5) => {
  document.body.replaceChildren();
  window.done = 0;
  const pace = fakeClock ? { interval, now: () => window.fakeNow } : undefined;
  window.chart = lessonChart.createLessonChart({ font: { family: 'IPAPGothic', pixelSize: 21 }, ...options, pace });
  document.body.append(window.chart.element);
  return { width: window.chart.element.width, height: window.chart.element.height, css: window.chart.element.style.width };
};
window.frames = (n = 2) => new Promise((ok) => { const next = () => (n-- > 0 ? requestAnimationFrame(next) : ok()); next(); });
window.geometry = (border) => {
  const c = window.chart.element;
  const w = c.width - 2 * border, h = c.height - 2 * border;
  return { px: (x) => border + Math.floor((x * w) / 6000), py: (y) => border + Math.floor((y * h) / 2500) };
};
window.rgb = (x, y) => Array.from(window.chart.element.getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3));
</script>`);
  server = await serveFolder(folder);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(folder, { recursive: true, force: true });
});

const white = [255, 255, 255];
const black = [0, 0, 0];
const red = [255, 0, 0];
const cyan = [0, 255, 255];

async function openPage(deviceScaleFactor = 1) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.setViewport({ width: 1400, height: 1000, deviceScaleFactor });
  await page.goto(server.url, { waitUntil: 'load' });
  return { page, errors };
}

// A wide chart, 1200 × 500 pixels inside, so that every bin's middle has a pixel of its own.
const wide = { width: 1204, height: 504, scale: 1 };

// A spectrum whose every drawn bin stands at half the plot's height.
const flat = (value) => `(() => { const b = new Float64Array(301); b.fill(${value}); return b; })()`;

// How many bars a fill has drawn, read where the light cyan ends on a row just above the base
// line: the n-th bar is that of bin n + 1, and ends at the right edge of its pixels (the bars'
// pen is `pen` device pixels wide); all 299 once the cyan reaches the frame's right side, which
// the last bar passes under. The cyan must run unbroken from the first bar's left edge; null
// when it ends anywhere else.
function barsShown(page, border = 2, pen = 1) {
  return page.evaluate((border, pen) => {
    const g = geometry(border);
    const y = g.py(2100) - 3;
    const isCyan = (x) => { const [r, gr, b] = rgb(x, y); return r === 0 && gr === 255 && b === 255; };
    const first = g.px(1000 + 15 * 1 + 7.5);
    let last = first - 1;
    while (isCyan(last + 1)) ++last;
    if (last < first) return isCyan(first + 5) ? null : 0;
    for (let n = 1; n <= 299; ++n) if (g.px(1000 + 15 * (n + 1) + 7.5) + pen - 1 === last) return n;
    return last === g.px(5500) - 1 ? 299 : null;
  }, border, pen);
}

describe('the fill', () => {
  test('draws one bar per interval by the clock, calls done once after the last, then stops', async () => {
    const { page, errors } = await openPage();
    await page.evaluate((wide) => make(wide, true), wide);
    await page.evaluate(`chart.fill('PhotonFluence', ${flat(1)}, 2, () => { window.done += 1; })`);
    // After t ms, floor(t / 5) bars: bar k is due at exactly k · 5 ms.
    for (const [t, bars] of [[0, 0], [4.99, 0], [5, 1], [12, 2], [500, 100], [1494.9, 298]]) {
      await page.evaluate(async (t) => { window.fakeNow = t; await frames(); }, t);
      assert.equal(await barsShown(page), bars, `at ${t} ms`);
      assert.deepEqual(await page.evaluate(() => [chart.filling(), window.done]), [true, 0], `at ${t} ms`);
    }
    await page.evaluate(async () => { window.fakeNow = 1495; await frames(); });
    assert.equal(await barsShown(page), 299);
    assert.deepEqual(await page.evaluate(() => [chart.filling(), window.done]), [false, 1]);
    // Once complete, the bars carry the thin light cyan outline: no light red anywhere.
    await page.evaluate(async () => { window.fakeNow = 5000; await frames(4); });
    assert.equal(await page.evaluate(() => window.done), 1, 'done runs once');
    const top = await page.evaluate(() => { const g = geometry(2); return rgb(g.px(1000 + 15 * 100), g.py(1100)); });
    assert.deepEqual(top, cyan);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a late frame draws every bar that fell due meanwhile', async () => {
    const { page } = await openPage();
    await page.evaluate((wide) => make(wide, true), wide);
    await page.evaluate(`chart.fill('AirKerma', ${flat(1)}, 2, () => { window.done += 1; })`);
    await page.evaluate(async () => { window.fakeNow = 10_000; await frames(); });
    assert.equal(await barsShown(page), 299);
    assert.equal(await page.evaluate(() => window.done), 1);
    await page.close();
  });

  test('at a pace of 0 ms every bar is drawn at the first frame, the clock standing still', async () => {
    const { page } = await openPage();
    await page.evaluate((wide) => { window.fakeNow = 0; make(wide, true, 0); }, wide);
    await page.evaluate(`chart.fill('EnergyFluence', ${flat(1)}, 2, () => { window.done += 1; })`);
    await page.evaluate(() => frames());
    assert.equal(await barsShown(page), 299);
    assert.deepEqual(await page.evaluate(() => [chart.filling(), window.done]), [false, 1]);
    await page.close();
  });

  test('stopFill keeps the bars drawn and never calls done; the chart can fill again', async () => {
    const { page } = await openPage();
    await page.evaluate((wide) => make(wide, true), wide);
    await page.evaluate(`chart.fill('PhotonFluence', ${flat(1)}, 2, () => { window.done += 1; })`);
    await page.evaluate(async () => { window.fakeNow = 100; await frames(); chart.stopFill(); window.fakeNow = 5000; await frames(4); });
    assert.equal(await barsShown(page), 20);
    assert.deepEqual(await page.evaluate(() => [chart.filling(), window.done]), [false, 0]);
    await page.evaluate(`chart.fill('PhotonFluence', ${flat(1)}, 2, () => { window.done += 10; })`);
    await page.evaluate(async () => { window.fakeNow = 9000; await frames(); });
    assert.deepEqual(await page.evaluate(() => [chart.filling(), window.done]), [false, 10]);
    await page.close();
  });

  test('clear stops a fill and empties the chart; a fill asked for during a fill is ignored', async () => {
    const { page } = await openPage();
    await page.evaluate((wide) => make(wide, true), wide);
    await page.evaluate(`chart.fill('PhotonFluence', ${flat(1)}, 2, () => { window.done += 1; })`);
    await page.evaluate(async () => { window.fakeNow = 50; await frames(); chart.clear(); window.fakeNow = 5000; await frames(4); });
    assert.equal(await barsShown(page), 0);
    assert.deepEqual(await page.evaluate(() => [chart.filling(), window.done]), [false, 0]);

    await page.evaluate(() => { window.fakeNow = 0; });
    await page.evaluate(`chart.fill('PhotonFluence', ${flat(1)}, 2, () => { window.done += 1; })`);
    await page.evaluate(async () => { window.fakeNow = 20; await frames(); });
    await page.evaluate(`chart.fill('PhotonFluence', ${flat(1)}, 2, () => { window.done += 100; })`);
    await page.evaluate(async () => { window.fakeNow = 5000; await frames(4); });
    assert.equal(await page.evaluate(() => window.done), 1);
    await page.close();
  });

  // Bars fall due by the clock, so a fill never ends before its 1.495 s; a loaded machine may end
  // it a few frames late, which the benchmark measures rather than this test.
  test('with the real clock, 299 bars at 5 ms take 1.5 s, not less', async () => {
    const { page } = await openPage();
    await page.evaluate(() => make({ width: 609, height: 441, scale: 1 }, false));
    const took = await page.evaluate(`new Promise((ok) => {
      const start = performance.now();
      chart.fill('PhotonFluence', ${flat(1)}, 2, () => ok(performance.now() - start));
    })`);
    assert.ok(took >= 1490 && took <= 3 * 1495, `the fill took ${took.toFixed(0)} ms`);
    await page.close();
  });
});

// Bins chosen to show the outline's rules, with plotMax 8: half height, full height, beyond the
// top, not a number, below the base line; every other bin holds 0.
const shapeBins = `(() => { const b = new Float64Array(301);
  b[10] = 4; b[20] = 8; b[30] = 16; b[40] = NaN; b[50] = -4; return b; })()`;

describe('the outline', () => {
  test('stands at each bin\'s height, 2 pixels thick, cut at the frame', async () => {
    const { page } = await openPage();
    await page.evaluate((wide) => make(wide, true), wide);
    await page.evaluate(`chart.drawOutline('PhotonFluence', ${shapeBins}, 8)`);
    const seen = await page.evaluate(() => {
      const g = geometry(2);
      const column = (i) => g.px(1000 + 15 * i);
      const at = (i, dy, y) => rgb(column(i), g.py(y) + dy);
      return {
        half: [at(10, -1, 1100), at(10, 0, 1100), at(10, 1, 1100), at(10, 2, 1100)],
        full: [at(20, -1, 100), at(20, 0, 100), at(20, 1, 100), at(20, 2, 100)],
        // Above the frame's top side nothing of the bin beyond the top shows.
        beyond: [at(30, -1, 100), at(30, -3, 100), at(30, 0, 100), at(30, 2, 100)],
        // Nor of the risers that lead up to it and down from it.
        risers: [1000 + 15 * 29 + 7.5, 1000 + 15 * 30 + 7.5].map((x) => rgb(g.px(x), g.py(100) - 3)),
        // Bins of 0, not a number and below the base line lie on the base line, under the frame.
        flatBins: [5, 40, 50].map((i) => [at(i, 0, 2100), at(i, -1, 2100)]),
        // The part of the chart below the base line stays white.
        below: at(50, 4, 2100),
      };
    });
    assert.deepEqual(seen.half, [white, red, red, white]);
    assert.deepEqual(seen.full, [white, black, black, white]);
    assert.deepEqual(seen.beyond, [white, white, black, white]);
    assert.deepEqual(seen.risers, [white, white]);
    for (const [onBase, above] of seen.flatBins) {
      assert.deepEqual(onBase, black);
      assert.deepEqual(above, white);
    }
    assert.deepEqual(seen.below, white);
    await page.close();
  });

  test('outlines accumulate until clear; a plotMax that cannot scale draws the frame alone', async () => {
    const { page } = await openPage();
    await page.evaluate((wide) => make(wide, true), wide);
    const halfAndQuarter = () => page.evaluate(() => {
      const g = geometry(2);
      return [rgb(g.px(1150), g.py(1100)), rgb(g.px(1150), g.py(1600))];
    });
    await page.evaluate(`chart.drawOutline('PhotonFluence', ${shapeBins}, 8)`);
    await page.evaluate(`chart.drawOutline('PhotonFluence', ${shapeBins}, 16)`);
    assert.deepEqual(await halfAndQuarter(), [red, red]);
    await page.evaluate(() => chart.clear());
    assert.deepEqual(await halfAndQuarter(), [white, white]);
    for (const plotMax of ['0', 'NaN', 'Infinity']) {
      await page.evaluate(`chart.clear(); chart.drawOutline('PhotonFluence', ${shapeBins}, ${plotMax})`);
      const reds = await page.evaluate(() => {
        const data = chart.element.getContext('2d').getImageData(0, 0, chart.element.width, chart.element.height).data;
        let count = 0;
        for (let k = 0; k < data.length; k += 4) if (data[k] === 255 && data[k + 1] === 0 && data[k + 2] === 0) ++count;
        return count;
      });
      assert.equal(reds, 0, `plotMax ${plotMax}`);
      assert.deepEqual(await page.evaluate(() => { const g = geometry(2); return rgb(g.px(1000), g.py(100)); }), black);
    }
    await page.close();
  });
});

describe('the axes', () => {
  const ticksAndTitle = ['0', '50', '100', '150', 'Photon energy (E) in keV'];
  const cases = [
    ['PhotonFluence', ['Relative', 'Photon', 'Fluence', 'φ(E)']],
    ['EnergyFluence', ['Relative', 'Energy', 'Fluence', 'ψ(E)']],
    ['AirKerma', ['Relative', 'Air', 'Kerma', 'k(E)']],
    ['AirDose', ['Relative', 'Air', 'Dose', 'dair(E)']],
    ['WaterDose', ['Relative', 'Water', 'Dose', 'd', '(E)', 'water']],
  ];

  // The columns just left of the frame's left side, down the height of the captions, hold no
  // ink: the captions are condensed or made smaller until they keep clear of the frame.
  const clearOfFrame = (page) => page.evaluate(() => {
    const g = geometry(2);
    const inked = [];
    for (let x = g.px(1000) - 2; x < g.px(1000); ++x)
      for (let y = g.py(100); y < g.py(1300); ++y) if (rgb(x, y).some((v) => v < 250)) inked.push([x, y]);
    return inked;
  });

  for (const [axes, captions] of cases)
    test(`${axes}: its texts, kept clear of the frame on the summary's small chart`, async () => {
      const { page, errors } = await openPage();
      // The summary's chart: 545 × 289 pixels with the 21-pixel chart font.
      await page.evaluate(() => make({ width: 545, height: 289, scale: 1 }, true));
      await page.evaluate((axes) => chart.drawAxes(axes), axes);
      assert.deepEqual(await page.evaluate(() => chart.drawnTexts()), [...ticksAndTitle, ...captions]);
      assert.deepEqual(await clearOfFrame(page), []);
      // Some ink where the captions and the tick labels stand.
      const inkAt = await page.evaluate(() => {
        const g = geometry(2);
        const dark = (x1, y1, x2, y2) => {
          for (let x = g.px(x1); x < g.px(x2); ++x) for (let y = g.py(y1); y < g.py(y2); ++y) if (rgb(x, y)[0] < 128) return true;
          return false;
        };
        return [dark(100, 250, 990, 1100), dark(950, 2130, 5900, 2500)];
      });
      assert.deepEqual(inkAt, [true, true]);
      assert.deepEqual(errors, []);
      await page.close();
    });

  test('the summary\'s axes: its own air kerma line and the capital D of the water dose', async () => {
    const { page } = await openPage();
    await page.evaluate(() => make({ width: 545, height: 289, scale: 1 }, true));
    await page.evaluate(`chart.drawSummary('WaterDose', ${flat(1)}, 1)`);
    assert.deepEqual(await page.evaluate(() => chart.drawnTexts()), [...ticksAndTitle, 'Relative', 'Water', 'Dose', 'D', '(E)', 'water']);
    await page.evaluate(`chart.drawSummary('AirKerma', ${flat(1)}, 1)`);
    assert.deepEqual(await page.evaluate(() => chart.drawnTexts()), [...ticksAndTitle, 'Relative', 'Air', 'Kerma', 'k(E)']);
    await page.close();
  });
});

describe('the summary', () => {
  test('clears, then draws every bar at once under a 1-pixel light red outline', async () => {
    const { page } = await openPage();
    await page.evaluate((wide) => make(wide, true), wide);
    await page.evaluate(`chart.drawOutline('PhotonFluence', ${flat(1.5)}, 2)`);
    // Every bin at half of the largest, the largest at bin 100.
    await page.evaluate(`chart.drawSummary('EnergyFluence', (() => { const b = ${flat(1)}; b[100] = 2; return b; })(), 2)`);
    assert.equal(await page.evaluate(() => chart.filling()), false);
    assert.equal(await barsShown(page), 299);
    const seen = await page.evaluate(() => {
      const g = geometry(2);
      const x = g.px(1000 + 15 * 50);
      return {
        top: [rgb(x, g.py(1100) - 1), rgb(x, g.py(1100)), rgb(x, g.py(1100) + 1)],
        earlierOutline: rgb(x, g.py(600)),
        tallest: rgb(g.px(1000 + 15 * 100), g.py(100) + 3),
      };
    });
    assert.deepEqual(seen.top, [white, red, cyan]);
    assert.deepEqual(seen.earlierOutline, white);
    assert.deepEqual(seen.tallest, cyan);
    await page.close();
  });
});

describe('scale and pixel ratio', () => {
  test('at scale 2 on a screen of ratio 2 the canvas has a pixel per device pixel and sharp lines', async () => {
    const { page } = await openPage(2);
    const size = await page.evaluate(() => make({ width: 609, height: 441, scale: 2 }, true));
    assert.deepEqual(size, { width: 2436, height: 1764, css: '1218px' });
    await page.evaluate(`chart.drawAxes('PhotonFluence'); chart.drawOutline('PhotonFluence', ${flat(4)}, 8)`);
    // The border is 8 device pixels; the frame 2 × 2 × 2 = 8 pixels wide, black to its edges.
    const seen = await page.evaluate(() => {
      const g = geometry(8);
      const x = g.px(1000);
      const y = g.py(1000);
      const row = [];
      for (let dx = -1; dx <= 8; ++dx) row.push(rgb(x + dx, y));
      return { row, half: [rgb(g.px(1150), g.py(1100) - 1), rgb(g.px(1150), g.py(1100) + 7), rgb(g.px(1150), g.py(1100) + 8)] };
    });
    assert.deepEqual(seen.row, [white, ...Array(8).fill(black), white]);
    assert.deepEqual(seen.half, [white, red, white]);
    await page.close();
  });

  // Everything scales with the lesson, but lines keep their pixels when it is shrunk, as on the
  // desktop: the border and the frame are 2 pixels wide at any scale up to 1.
  const sizes = [
    // scale, ratio, canvas width, border and frame in device pixels
    [1, 1, 1204, 2],
    [0.5, 1, 602, 2],
    [2, 1, 2408, 4],
    [0.5, 2, 1204, 4],
    [1.5, 2, 3612, 6],
  ];
  test('the canvas, its border and its lines at each scale and pixel ratio', async () => {
    for (const [scale, ratio, width, line] of sizes) {
      const { page } = await openPage(ratio);
      await page.evaluate((scale) => make({ width: 1204, height: 504, scale }, true), scale);
      await page.evaluate(`chart.drawOutline('PhotonFluence', ${flat(4)}, 8)`);
      const seen = await page.evaluate((line) => {
        const g = geometry(line);
        const y = g.py(1500);
        let border = 0;
        while (rgb(border, y).join() !== '255,255,255') ++border;
        let frame = 0;
        while (rgb(g.px(1000) + frame, y).join() === '0,0,0') ++frame;
        return { width: chart.element.width, border, frame };
      }, line);
      assert.deepEqual(seen, { width, border: line, frame: line }, `scale ${scale}, ratio ${ratio}`);
      await page.close();
    }
  });

  test('setScale draws what the chart holds again at the new size, a fill under way included', async () => {
    const { page } = await openPage();
    await page.evaluate(() => make({ width: 602, height: 252, scale: 1 }, true));
    await page.evaluate(`chart.fill('WaterDose', ${flat(1)}, 2, () => { window.done += 1; })`);
    await page.evaluate(async () => { window.fakeNow = 250; await frames(); chart.setScale(2); });
    // Twice the size, with a border twice as wide.
    assert.deepEqual(await page.evaluate(() => [chart.element.width, chart.element.height]), [1204, 504]);
    assert.equal(await barsShown(page, 4, 2), 50);
    await page.evaluate(async () => { window.fakeNow = 1490; await frames(); });
    assert.equal(await barsShown(page, 4, 2), 298);
    await page.evaluate(async () => { window.fakeNow = 2000; await frames(); });
    assert.equal(await page.evaluate(() => window.done), 1);
    await page.close();
  });
});

// The desktop's pictures of two charts at the lesson's default beam (100 kV, 12°, 2.5 mm Al,
// constant potential): the spectrum step filled, and the summary's photon fluence. Right of the
// frame's left side and down to its base line there is no text, so there the canvas must match
// the picture pixel for pixel: border, grid, bars, outline and frame.
describe('beside the desktop', { skip: !existsSync(calc) && 'no kivora-calc to give the bins' }, () => {
  const charts = [
    ['the spectrum step, filled', 'SpectrumStep', { left: 24, top: 16, width: 609, height: 441 },
      `chart.drawAxes('PhotonFluence'); chart.drawOutline('PhotonFluence', bins, plotMax);
       chart.fill('PhotonFluence', bins, plotMax, () => { window.done += 1; }); window.fakeNow = 5000;`],
    ['the summary', 'SummaryWindow', { left: 72, top: 40, width: 545, height: 289 },
      `chart.drawSummary('PhotonFluence', bins, plotMax);`],
  ];
  for (const [name, shot, place, draw] of charts)
    test(name, async () => {
      copyFileSync(join(root, 'docs/screenshots', `${shot}.png`), join(folder, `${shot}.png`));
      const fluence = JSON.parse(execFileSync(calc, ['--bins'], { encoding: 'utf8' })).bins.Fluence;
      const { page } = await openPage();
      await page.evaluate((place) => make({ width: place.width, height: place.height, scale: 1 }, true), place);
      const differing = await page.evaluate(async (fluence, shot, place, draw) => {
        window.bins = Float64Array.from([0, ...fluence]);
        window.plotMax = Math.max(...fluence);
        (0, eval)(draw);
        await frames(2);
        const picture = new Image();
        picture.src = `${shot}.png`;
        await picture.decode();
        const crop = document.createElement('canvas');
        crop.width = place.width;
        crop.height = place.height;
        crop.getContext('2d').drawImage(picture, place.left, place.top, place.width, place.height, 0, 0, place.width, place.height);
        const g = geometry(2);
        const [x0, y1] = [g.px(1000), g.py(2100) + 1];
        const desktop = crop.getContext('2d').getImageData(x0, 0, place.width - x0, y1 + 1).data;
        const ours = chart.element.getContext('2d').getImageData(x0, 0, place.width - x0, y1 + 1).data;
        const differing = [];
        for (let k = 0; k < ours.length; k += 4)
          if (ours[k] !== desktop[k] || ours[k + 1] !== desktop[k + 1] || ours[k + 2] !== desktop[k + 2])
            differing.push([x0 + ((k / 4) % (place.width - x0)), Math.floor(k / 4 / (place.width - x0))]);
        return differing;
      }, fluence, shot, place, draw);
      assert.deepEqual(differing.slice(0, 10), [], `${differing.length} pixels differ`);
      await page.close();
    });
});

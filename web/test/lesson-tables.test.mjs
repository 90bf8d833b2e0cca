// What the build gives the lesson page, checked without a browser: the windows' tables as
// tools/lesson_tables wrote them, the pictures they name and the fonts they are set in.
// KIVORA_SITE_DIR (default build-web/site) holds the built site.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(root, process.env.KIVORA_SITE_DIR ?? 'build-web/site');
const tables = JSON.parse(readFileSync(join(site, 'lesson/tables.json'), 'utf8'));
const fontsCss = readFileSync(join(site, 'lesson/fonts/fonts.css'), 'utf8');

const allControls = tables.windows.flatMap((w) => w.controls.map((c) => ({ window: w, control: c })));

test('the fourteen windows, each control once by its name, containers made before what they hold', () => {
  assert.deepEqual(tables.windows.map((w) => w.name).sort(),
    Array.from({ length: 14 }, (_, i) => `Form${i + 1}`).sort());
  for (const window of tables.windows) {
    const seen = new Set();
    for (const control of window.controls) {
      assert.ok(!seen.has(control.name), `${window.name}.${control.name} twice`);
      if (control.container) assert.ok(seen.has(control.container), `${window.name}.${control.name} before its container`);
      seen.add(control.name);
    }
    for (const name of window.tabOrder) assert.ok(seen.has(name), `${window.name}: Tab reaches ${name}, not a control`);
  }
  assert.deepEqual(tables.stepWindows.filter((name) => !tables.windows.some((w) => w.name === name)), []);
});

test('every control on its window: within the client area it was measured in, at a font size it has', () => {
  const outside = [];
  for (const { window, control } of allControls) {
    if (control.container || control.kind === 'Line') continue;
    const { x, y, w, h } = control.px;
    if (x < 0 || y < 0 || x + w > window.client.w || y + h > window.client.h)
      outside.push(`${window.name}.${control.name} ${JSON.stringify(control.px)} in ${JSON.stringify(window.client)}`);
    assert.ok(control.resolvedFont.pixelSize > 0, `${window.name}.${control.name} has no pixel size`);
  }
  assert.deepEqual(outside, []);
});

test('an overlaid label\'s pieces start in order, inside its text\'s width', () => {
  for (const { window, control } of allControls) {
    const layout = control.textLayout;
    if (!layout) continue;
    const { pieces } = layout;
    assert.equal(pieces[0].from, 0, `${window.name}.${control.name}`);
    for (let i = 1; i < pieces.length; ++i) {
      assert.ok(pieces[i].from > pieces[i - 1].from && pieces[i].from < control.text.length, `${window.name}.${control.name}`);
      assert.ok(pieces[i].left > pieces[i - 1].left, `${window.name}.${control.name}: piece ${i} left of the one before`);
    }
    assert.ok(pieces.at(-1).left <= layout.width, `${window.name}.${control.name}`);
  }
});

test('every picture a table names is in the site', () => {
  const missing = allControls.filter(({ control }) => control.picture)
    .filter(({ control }) => !existsSync(join(site, 'lesson/assets', control.picture)))
    .map(({ window, control }) => `${window.name}.${control.name}: ${control.picture}`);
  assert.deepEqual(missing, []);
});

test('the stand-in fonts the windows are set in are served, with their packages\' licences', () => {
  const declared = new Set([...fontsCss.matchAll(/font-family: "([^"]+)"; src: url\("([^"]+)"\)/g)].map((m) => {
    assert.ok(existsSync(join(site, 'lesson/fonts', m[2])), `${m[2]} is declared but not served`);
    return m[1].toLowerCase();
  }));
  // The first stand-in of each family a control is set in draws its Latin text; it must come with
  // the page, or the texts set in fixed boxes would not fit as on the desktop.
  const standIns = new Set(allControls.map(({ control }) => control.resolvedFont.families[1]?.toLowerCase()).filter(Boolean));
  assert.deepEqual([...standIns].filter((family) => !declared.has(family)), []);
  assert.ok(existsSync(join(site, 'lesson/fonts/fonts-ipafont-gothic.copyright')), 'the IPA fonts\' licence');
});

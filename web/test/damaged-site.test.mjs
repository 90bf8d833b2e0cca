// A site whose data file is damaged or missing opens on the core's message, naming the file, in the
// page's language, and shows no numbers.
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serveFolder } from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const siteDir = resolve(root, process.env.KIVORA_SITE_DIR ?? 'build-web/site');

const damages = [
  ['a coefficient that is not a number', 'data/Mus2018.dat', (text) => text.replace('1.78157E+05', '1.7815xE+05')],
  ['a standard quality with a comma decimal', 'data/rqr-qualities.tsv', (text) => text.replace(/^(RQR5\t\d+\t\d+)\./m, '$1,')],
  ['no standard qualities', 'data/rqr-qualities.tsv', null],
];

// The pages come from web/build.mjs; a site of the core alone has none to open.
const noPages = !existsSync(join(siteDir, 'explorer.html')) && 'the site has no explorer page';

let browser;
before(async () => { if (!noPages) browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

for (const [name, file, damage] of damages)
  test(name, { skip: noPages }, async () => {
    const folder = mkdtempSync(join(tmpdir(), 'kivora-damaged-site-'));
    let server;
    try {
      cpSync(siteDir, folder, { recursive: true });
      // A fresh copy without the service worker, so that nothing kept from an earlier visit answers.
      rmSync(join(folder, 'sw.js'), { force: true });
      if (damage) writeFileSync(join(folder, file), damage(readFileSync(join(folder, file), 'latin1')), 'latin1');
      else rmSync(join(folder, file));
      server = await serveFolder(folder);

      const shown = {};
      for (const lang of ['ja', 'en']) {
        const page = await browser.newPage();
        const uncaught = [];
        page.on('pageerror', (error) => uncaught.push(error.message));
        await page.goto(`${server.url}explorer.html?lang=${lang}`);
        await page.waitForFunction(() => document.getElementById('load-error')?.textContent !== '', { timeout: 30000 });
        shown[lang] = await page.$eval('#load-error', (e) => e.textContent);
        assert.ok(shown[lang].includes(file.split('/').pop()), `${lang}: ${shown[lang]}`);
        assert.equal(await page.$$eval('[data-value]', (cells) => cells.length), 0, 'no numbers');
        assert.deepEqual(uncaught, []);
        await page.close();
      }
      assert.notEqual(shown.ja, shown.en);
    } finally {
      await server?.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

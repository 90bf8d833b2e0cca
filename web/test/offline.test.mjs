// Once opened, the site works with the network gone: the service worker keeps every file, and a
// link opened offline gives the same beam as online.
import { assert, check, finish, noConsoleErrors, openBrowser, viewports } from './harness.mjs';
import { url } from './browser.mjs';

const { browser, open, errors } = await openBrowser();

await check('reload and open a new link with the network cut', async () => {
  const page = await open('?kv=85&waveform=3&pin=70,12,2.5,1,0,1');
  const online = await page.$$eval('[data-quantity]', (cells) => cells.map((c) => [c.id, c.dataset.value]));
  // The worker has kept the site and answers the page's requests.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.waitForSelector('#figure-live-HVL1[data-value]');
  assert.deepEqual(await page.$$eval('[data-quantity]', (cells) => cells.map((c) => [c.id, c.dataset.value])), online);
  // A link never opened before, and the index, from the kept files alone.
  await page.goto(url('explorer.html?kv=120&cu=0.3&lang=en'), { waitUntil: 'load' });
  await page.waitForSelector('#figure-live-HVL1[data-value]');
  assert.equal(await page.$eval('#kv-box', (e) => e.value), '120');
  assert.equal(await page.$eval('h1', (e) => e.textContent), 'Beam explorer');
  await page.goto(url('index.html'), { waitUntil: 'load' });
  assert.ok(await page.$('a[href="explorer.html"]'));
  await page.setOfflineMode(false);
});

await check('the manifest makes the site installable from its own files', async () => {
  const page = await open('', { viewport: viewports.laptop });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.start_url, './explorer.html');
  for (const icon of manifest.icons) {
    const response = await page.evaluate(async (src) => (await fetch(src)).status, icon.src);
    assert.equal(response, 200, icon.src);
  }
  // Nothing the page loads comes from anywhere but the site.
  const foreign = await page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name)
    .filter((name) => new URL(name).origin !== location.origin));
  assert.deepEqual(foreign, []);
});

await noConsoleErrors(errors);
await browser.close();
finish();

// The core as the pages load it (web/src/core/api.ts bundled for Node), on the built site's
// files: for tests that drive the boundary without a browser.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as esbuild from 'esbuild';

export async function loadCoreInNode(root, siteDir) {
  const scratch = mkdtempSync(join(tmpdir(), 'kivora-core-'));
  try {
    const out = join(scratch, 'api.mjs');
    await esbuild.build({ entryPoints: [join(root, 'web/src/core/api.ts')], bundle: true, format: 'esm', platform: 'node', outfile: out, logLevel: 'warning' });
    const api = await import(pathToFileURL(out).href);
    const site = (path) => readFileSync(join(siteDir, path));
    const factory = (await import(pathToFileURL(join(siteDir, api.coreFiles.module)).href)).default;
    return api.createCore(factory, { coefficients: site(api.coreFiles.coefficients), qualities: site(api.coreFiles.qualities) },
      site(api.coreFiles.module.replace(/\.mjs$/, '.wasm')));
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

#!/usr/bin/env node
// Builds the pages into the folder given: `node web/build.mjs build-web/site`. The TypeScript is
// checked in strict mode first (esbuild strips types without checking them), then bundled; the
// service worker is written last with the list of every file it must keep for offline use, so the
// core's files must already be in the folder when this runs.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const web = dirname(fileURLToPath(import.meta.url));
const outdir = resolve(process.argv[2] ?? '');
if (!process.argv[2]) {
  console.error('usage: node web/build.mjs <outdir>');
  process.exit(2);
}
mkdirSync(outdir, { recursive: true });

execFileSync(process.execPath, [join(web, 'node_modules/typescript/bin/tsc'), '--noEmit', '-p', web],
  { stdio: 'inherit' });

await esbuild.build({
  entryPoints: { explorer: join(web, 'src/explorer/main.ts'), lesson: join(web, 'src/lesson/main.ts') },
  outdir,
  bundle: true,
  format: 'esm',
  target: ['es2020'],
  minify: true,
  sourcemap: false,
  legalComments: 'none',
  loader: { '.css': 'css' },
  logLevel: 'warning',
});

for (const page of ['explorer.html', 'lesson.html', 'index.html', 'manifest.webmanifest'])
  copyFileSync(join(web, 'pages', page), join(outdir, page));
// One icon for every size: the program's window icon, drawn in SVG.
copyFileSync(join(web, '../assets/icon.svg'), join(outdir, 'icon.svg'));
// The lesson's pictures, the desktop's own.
mkdirSync(join(outdir, 'lesson/assets'), { recursive: true });
for (const name of readdirSync(join(web, '../assets')).filter((file) => file.endsWith('.svg')))
  copyFileSync(join(web, '../assets', name), join(outdir, 'lesson/assets', name));

// The service worker keeps exactly the files of this build; its cache is named after their
// contents, so that a new build replaces what an installed page keeps.
const files = [];
(function walk(folder) {
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) walk(path);
    else files.push(relative(outdir, path).split('\\').join('/'));
  }
})(outdir);
const kept = files.filter((file) => file !== 'sw.js');
const hash = createHash('sha256');
for (const file of kept) hash.update(file).update(readFileSync(join(outdir, file)));
const worker = await esbuild.build({
  entryPoints: [join(web, 'src/site/sw.ts')],
  bundle: true,
  write: false,
  format: 'iife',
  target: ['es2020'],
  minify: true,
  define: {
    SITE_FILES: JSON.stringify(['./', ...kept]),
    SITE_VERSION: JSON.stringify(hash.digest('hex').slice(0, 16)),
  },
});
writeFileSync(join(outdir, 'sw.js'), worker.outputFiles[0].contents);
console.log(`web: ${kept.length + 1} files in ${outdir}`);

// The address as the page reads and writes it, without a browser: what a hand-edited or damaged
// link becomes, and that what the page writes reads back to the same state.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const bundle = await esbuild.build({
  entryPoints: [join(web, 'src/explorer/pageState.ts')], bundle: true, write: false, format: 'esm', platform: 'neutral',
});
const { stateFromQuery, queryFromState, defaultConditions } = await import(
  'data:text/javascript;base64,' + Buffer.from(bundle.outputFiles[0].text).toString('base64'));

const cases = [
  ['nothing: the default beam, fluence, linear, the browser\'s language', '', 'en',
    { conditions: defaultConditions, quality: null, pins: [], quantity: 'fluence', scale: 'linear', lang: 'en' }],
  ['the calculator\'s columns', '?kv=85&angle=15&inherent=3&al=1.5&cu=0.1&waveform=3&lang=ja', 'en',
    { conditions: { kv: 85, angle: 15, inherent: 3, al: 1.5, cu: 0.1, waveform: 3 }, lang: 'ja' }],
  ['out of range is kept for the core to correct', '?kv=300&al=-1', 'ja',
    { conditions: { ...defaultConditions, kv: 300, al: -1 } }],
  ['what is no number is left at the default', '?kv=abc&angle=&inherent=1e999&waveform=4&quality=2.5', 'ja',
    { conditions: defaultConditions, quality: null }],
  ['pins: whole ones kept in order, three at most, damaged ones dropped',
    '?pin=60,12,2.5,0,0,1&pin=70,12,2.5,0,0&pin=80,12,2.5,0,x,2&pin=90,12,2.5,0,0,3&pin=100,12,2.5,0,0,2&pin=110,12,2.5,0,0,1', 'ja',
    { pins: [60, 90, 100].map((kv, i) => ({ conditions: { ...defaultConditions, kv, waveform: [1, 3, 2][i] }, label: null })) }],
  ['a pin\'s label kept; one that is no short name left out', '?pin=70,12,2.5,0.4,0,1,RQR5&pin=80,12,2.5,1,0,1,a%20b', 'ja',
    { pins: [{ conditions: { ...defaultConditions, kv: 70, al: 0.4 }, label: 'RQR5' },
      { conditions: { ...defaultConditions, kv: 80, al: 1 }, label: null }] }],
  ['unknown quantity, scale and language fall back', '?quantity=dose&scale=LOG&lang=de', 'ja',
    { quantity: 'fluence', scale: 'linear', lang: 'ja' }],
  ['a standard quality by its number', '?quality=7&quantity=waterDose&scale=log', 'ja',
    { quality: 7, quantity: 'waterDose', scale: 'log' }],
];

let failures = 0;
for (const [name, query, fallback, expected] of cases) {
  try {
    const state = stateFromQuery(query, fallback);
    for (const [key, value] of Object.entries(expected)) assert.deepEqual(state[key], value, key);
    // Written and read again, the same state.
    assert.deepEqual(stateFromQuery(queryFromState(state), fallback === 'ja' ? 'en' : 'ja'), state);
    console.log(`ok   ${name}`);
  } catch (error) {
    failures += 1;
    console.log(`FAIL ${name}\n     ${error.message.split('\n').join('\n     ')}`);
  }
}
process.exitCode = failures ? 1 : 0;

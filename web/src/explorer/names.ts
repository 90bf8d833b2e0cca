// How the page names a beam: as the desktop explorer does, "100 kV 定電圧 12° 2.5+0.0 mm Al 0 mm Cu".
import type { Conditions, CoreMessage, Language, Waveform } from '../core/api';
import { text, type TextKey } from './texts';

// The shortest text of a condition as typed, to ten significant digits.
export function shortest(value: number): string {
  return String(Number((value + 0).toPrecision(10)));
}

// Millimetres of aluminium keep one decimal at least ("2.5+1.0"), as the sliders step them; a
// matched aluminium is found to finer than any name needs, so 0.001 mm at most.
function millimetres(value: number): string {
  const result = shortest(Math.round(value * 1000) / 1000);
  return /[.e]/.test(result) ? result : result + '.0';
}

export function waveformName(lang: Language, waveform: Waveform): string {
  return text(lang, `waveform${waveform}` as TextKey);
}

export function beamName(lang: Language, c: Conditions): string {
  return `${shortest(c.kv)} kV ${waveformName(lang, c.waveform)} ${shortest(c.angle)}° ` +
    `${millimetres(c.inherent)}+${millimetres(c.al)} mm Al ${shortest(c.cu)} mm Cu`;
}

// A message of the core in the page's language: the core words it, the page only chooses.
export function worded(lang: Language, message: CoreMessage): string {
  return message[lang];
}

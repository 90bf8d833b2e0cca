// The tube the output figures are given for, as the desktop explorer keeps it: the typical tube,
// or the user's own, calibrated from the reading of a fit with an air kerma per mAs. The
// calibration belongs to the user, not to a link: it is kept in this browser's storage, never in
// the address. What is kept is the reading itself and when it was taken; the constant is the
// core's, computed afresh from it, so that it follows the model. Anything stored that cannot be
// read back, or that the core cannot calibrate a tube from, is removed and the typical tube used.
import type { Conditions, Core, Language, TubeReading } from '../core/api';
import type { FigureFormat } from './figures';
import { beamName, shortest } from './names';
import { conditionFields, waveforms } from './pageState';
import { text } from './texts';

// The form of the entry is in its name: another form is another key, never misread.
const tubeStorageKey = 'kivora.explorer.tube.v1';

interface Calibration {
  reading: TubeReading;
  when: Date;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

// The entry as stored, or null for anything else: no JSON, fields missing or of another kind, a
// time that is none.
function parse(stored: string): Calibration | null {
  let value: unknown;
  try {
    value = JSON.parse(stored);
  } catch {
    return null;
  }
  if (!isRecord(value) || typeof value.when !== 'string' || !isRecord(value.reading)) return null;
  const when = new Date(value.when);
  const { conditions, output, distance } = value.reading;
  if (Number.isNaN(when.getTime()) || !isRecord(conditions) || !isNumber(output) || !isNumber(distance)) return null;
  if (!conditionFields.every((field) => isNumber(conditions[field]))) return null;
  const waveform = waveforms.find((w) => w === conditions.waveform);
  if (waveform === undefined) return null;
  const c = Object.fromEntries(conditionFields.map((field) => [field, conditions[field]])) as Omit<Conditions, 'waveform'>;
  return { reading: { conditions: { ...c, waveform }, output, distance }, when };
}

// A browser that keeps no storage (or refuses it to this page) leaves the typical tube each time.
function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

function remove(): void {
  try {
    storage()?.removeItem(tubeStorageKey);
  } catch {
    // Nothing kept that could be removed.
  }
}

const two = (n: number) => String(n).padStart(2, '0');

// The local date and time as the desktop writes them: 2026-12-17 21:05.
function dateTime(when: Date): string {
  return `${when.getFullYear()}-${two(when.getMonth() + 1)}-${two(when.getDate())} ${two(when.getHours())}:${two(when.getMinutes())}`;
}

// A number to six significant figures as the desktop writes a reading (Qt's 'g', printf's %g): no
// trailing zeros, in powers of ten below 10⁻⁴ and from 10⁶.
function general(value: number): string {
  const [mantissa, power] = value.toExponential(5).split('e');
  const exponent = Number(power);
  if (exponent >= -4 && exponent < 6) return String(Number(value.toPrecision(6)));
  const digits = mantissa.replace(/\.?0+$/, '');
  return `${digits}e${exponent < 0 ? '-' : '+'}${two(Math.abs(exponent))}`;
}

export class TubeChoice {
  private calibration: Calibration | null = null;

  constructor(private readonly core: Core) {
    this.restore();
  }

  // The reading the output figures are computed with; null for the typical tube.
  get reading(): TubeReading | null {
    return this.calibration?.reading ?? null;
  }

  // The tube of a fit's reading, taken now and kept; a reading the core cannot calibrate from
  // leaves the tube as it was.
  calibrate(reading: TubeReading): void {
    if (this.core.tube(reading)?.refused !== false) return;
    this.calibration = { reading, when: new Date() };
    try {
      storage()?.setItem(tubeStorageKey, JSON.stringify({ reading, when: this.calibration.when.toISOString() }));
    } catch {
      // Full or refused: the tube holds for this page only.
    }
  }

  reset(): void {
    this.calibration = null;
    remove();
  }

  // The tube's line as the desktop's output tab words it.
  line(lang: Language, format: FigureFormat): string {
    const calibration = this.calibration;
    if (!calibration) {
      const typical = this.core.typicalTube();
      return typical ? text(lang, 'typicalTube', shortest(typical.kv), format.fixed(typical.output, 1).text) : '';
    }
    const { reading, when } = calibration;
    return text(lang, 'calibratedTube', dateTime(when), beamName(lang, reading.conditions), general(reading.output),
      general(reading.distance));
  }

  private restore(): void {
    let stored: string | null;
    try {
      stored = storage()?.getItem(tubeStorageKey) ?? null;
    } catch {
      return;
    }
    if (stored === null) return;
    const calibration = parse(stored);
    if (calibration && this.core.tube(calibration.reading)?.refused === false) this.calibration = calibration;
    else remove();
  }
}

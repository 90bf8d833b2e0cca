// The one state of the page, and its two ends: read from the address and written back to it, so
// that a link opens the same beams and the browser's history steps through what was set.
import type { Conditions, Language, Waveform } from '../core/api';

export type Quantity = 'fluence' | 'energyFluence' | 'airKerma' | 'waterDose';
export type Scale = 'linear' | 'log';
export type ConditionField = 'kv' | 'angle' | 'inherent' | 'al' | 'cu';

export const quantities: readonly Quantity[] = ['fluence', 'energyFluence', 'airKerma', 'waterDose'];
export const conditionFields: readonly ConditionField[] = ['kv', 'angle', 'inherent', 'al', 'cu'];
export const waveforms: readonly Waveform[] = [1, 2, 3];
export const maximumPins = 3;

// A pinned beam, and what it was found as, if anything: a standard quality's name ("RQR5") or
// "measured" for a fit.
export interface Pin {
  conditions: Conditions;
  label: string | null;
}

export interface PageState {
  conditions: Conditions;
  quality: number | null; // the standard quality the live beam was matched to, by its number
  pins: Pin[];
  quantity: Quantity;
  scale: Scale;
  lang: Language;
}

// The beam the explorer opens on, as the desktop explorer does.
export const defaultConditions: Conditions = { kv: 100, angle: 12, inherent: 2.5, al: 0, cu: 0, waveform: 1 };

// A number as the address holds it; anything else is left to the default. A number out of range
// is kept: the core corrects it and says so, as it does a typed one.
function number(text: string | null): number | null {
  if (text === null || text.trim() === '') return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

function waveform(text: string | null): Waveform | null {
  const value = number(text);
  return value === 1 || value === 2 || value === 3 ? value : null;
}

// A pin is written as its six conditions in the order of the calculator's batch columns, then
// its label if it has one.
function pinText(pin: Pin): string {
  const c = pin.conditions;
  const fields = [c.kv, c.angle, c.inherent, c.al, c.cu, c.waveform].map(String);
  return [...fields, ...(pin.label ? [pin.label] : [])].join(',');
}

function pinFrom(text: string): Pin | null {
  const fields = text.split(',');
  if (fields.length !== 6 && fields.length !== 7) return null;
  const values = fields.slice(0, 5).map(number);
  const w = waveform(fields[5]);
  if (values.some((v) => v === null) || w === null) return null;
  const [kv, angle, inherent, al, cu] = values as number[];
  // A label is a short name; anything else is not shown.
  const label = fields.length === 7 && /^[A-Za-z0-9]{1,16}$/.test(fields[6]) ? fields[6] : null;
  return { conditions: { kv, angle, inherent, al, cu, waveform: w }, label };
}

export function stateFromQuery(query: string, fallbackLanguage: Language): PageState {
  const params = new URLSearchParams(query);
  const conditions = { ...defaultConditions };
  for (const field of conditionFields) conditions[field] = number(params.get(field)) ?? conditions[field];
  conditions.waveform = waveform(params.get('waveform')) ?? conditions.waveform;
  const pins = params
    .getAll('pin')
    .map(pinFrom)
    .filter((pin): pin is Pin => pin !== null)
    .slice(0, maximumPins);
  const quantity = quantities.find((q) => q === params.get('quantity')) ?? 'fluence';
  const lang = params.get('lang');
  const quality = number(params.get('quality'));
  return {
    conditions,
    quality: quality !== null && Number.isInteger(quality) ? quality : null,
    pins,
    quantity,
    scale: params.get('scale') === 'log' ? 'log' : 'linear',
    lang: lang === 'ja' || lang === 'en' ? lang : fallbackLanguage,
  };
}

export function queryFromState(state: PageState): string {
  const params = new URLSearchParams();
  for (const field of conditionFields) params.set(field, String(state.conditions[field]));
  params.set('waveform', String(state.conditions.waveform));
  if (state.quality !== null) params.set('quality', String(state.quality));
  for (const pin of state.pins) params.append('pin', pinText(pin));
  params.set('quantity', state.quantity);
  params.set('scale', state.scale);
  params.set('lang', state.lang);
  return '?' + params.toString();
}

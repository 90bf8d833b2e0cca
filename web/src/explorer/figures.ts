// The figures of the live beam, the pins and their differences: the numbers are the core's, only
// rounded here for reading; every cell keeps its unrounded number in data-value.
import type { Beam, Core, Figures, Totals, TubeReading } from '../core/api';

export type FigureKey = keyof Figures | keyof Totals | 'RelativeOutput' | 'OutputPerMas';

export const qualityFigures: readonly { key: keyof Figures; decimals: number }[] = [
  { key: 'MeanEnergy', decimals: 1 },
  { key: 'HVL1', decimals: 3 },
  { key: 'HVL2', decimals: 3 },
  { key: 'HomogeneityCoefficient', decimals: 3 }, // differences come in steps of 0.005
  { key: 'EffectiveEnergy', decimals: 1 },
];
export const totalFigures: readonly (keyof Totals)[] = [
  'TotalFluence', 'TotalEnergyFluence', 'TotalAirKerma', 'Exposure', 'TotalWaterDose',
];
export const figureKeys: readonly FigureKey[] = [...qualityFigures.map((f) => f.key), ...totalFigures, 'RelativeOutput', 'OutputPerMas'];

export const dash = '—';

export interface Cell {
  text: string;
  value: number | null; // unrounded, when the cell shows a number
}

export class FigureFormat {
  constructor(private readonly core: Core) {}

  fixed(value: number | null | undefined, decimals: number): Cell {
    if (value === null || value === undefined || !(value > 0) || !Number.isFinite(value)) return { text: dash, value: null };
    return { text: this.rounded(value, decimals), value };
  }

  // A figure that may be zero, such as an added aluminium found.
  plain(value: number | null | undefined, decimals: number): Cell {
    if (value === null || value === undefined || !Number.isFinite(value)) return { text: dash, value: null };
    return { text: this.rounded(value, decimals), value };
  }

  // The difference of two figures as shown: both rounded first, so that the column agrees with
  // the columns beside it.
  difference(from: number | null | undefined, to: number | null | undefined, decimals: number): Cell {
    if (from == null || to == null || !(from > 0) || !(to > 0) || !Number.isFinite(from) || !Number.isFinite(to))
      return { text: dash, value: null };
    const shown = Number(this.rounded(from, decimals)) - Number(this.rounded(to, decimals));
    const text = this.rounded(Math.abs(shown), decimals);
    const sign = Number(text) === 0 ? '' : shown > 0 ? '+' : '-';
    return { text: sign + text, value: from - to };
  }

  // Significant figures written out, never in powers of ten: mGy as a dosimeter shows them, as the
  // desktop writes an entrance dose (three) and its ratio to a reference level (two).
  significant(value: number | null | undefined, figures = 3): Cell {
    if (value === null || value === undefined || !(value > 0) || !Number.isFinite(value)) return { text: dash, value: null };
    let decimals = Math.max(0, figures - 1 - Math.floor(Math.log10(value)));
    // 0.9996 rounds up to 1.000: one place fewer keeps the figures.
    if (decimals > 0 && Number(this.rounded(value, decimals)) >= 10 ** (figures - decimals)) --decimals;
    return { text: this.rounded(value, decimals), value };
  }

  scientific(value: number | null | undefined): Cell {
    if (value === null || value === undefined) return { text: dash, value: null };
    const text = this.core.formatScientific(value);
    return { text: text === '' ? dash : text, value };
  }

  private rounded(value: number, decimals: number): string {
    return this.core.formatFigure ? this.core.formatFigure(value, decimals) : value.toFixed(decimals);
  }
}

export interface FigureColumn {
  id: string;    // live, pin1 …, live-pin1 …
  title: string;
  tooltip: string;
  colour: string;
  cells: Cell[]; // in the order of figureKeys
}

// `tube`: the reading the outputs are given for; null for the typical tube.
export function beamColumn(format: FigureFormat, core: Core, beam: Beam, reference: Beam | null, tube: TubeReading | null): Cell[] {
  const cells = qualityFigures.map((f) => format.fixed(beam.figures?.[f.key], f.decimals));
  for (const key of totalFigures) cells.push(beam.totals ? format.scientific(beam.totals[key]) : { text: dash, value: null });
  cells.push(ratio(format, core, beam, reference));
  // The tube's output at 1 m, µGy/mAs, as the desktop shows it to 0.1.
  cells.push(beam.refusal ? { text: dash, value: null } : format.fixed(core.outputPerMas(beam, tube), 1));
  return cells;
}

// live − pin, each figure as shown; under a difference's header the outputs too are a difference:
// of the two beams' outputs relative to `reference` (pin 1), as the columns beside show them.
export function differenceColumn(format: FigureFormat, core: Core, live: Beam, pin: Beam, reference: Beam): Cell[] {
  const computed = !live.refusal && !pin.refusal;
  const cells = qualityFigures.map((f) =>
    computed ? format.difference(live.figures?.[f.key], pin.figures?.[f.key], f.decimals) : { text: dash, value: null });
  for (let i = 0; i < totalFigures.length; ++i) cells.push({ text: dash, value: null });
  cells.push(computed && !reference.refusal
    ? format.difference(core.relativeOutput(live, reference), core.relativeOutput(pin, reference), 3)
    : { text: dash, value: null });
  // Absolute outputs are compared through their ratio above, not as a difference.
  cells.push({ text: dash, value: null });
  return cells;
}

function ratio(format: FigureFormat, core: Core, beam: Beam, reference: Beam | null): Cell {
  if (!reference || beam.refusal || reference.refusal) return { text: dash, value: null };
  return format.fixed(core.relativeOutput(beam, reference), 3);
}

// Fills the table in place: a drag changes only the texts that differ.
export function renderFigures(table: HTMLTableElement, captions: string[], columns: FigureColumn[]): void {
  const head = table.tHead ?? table.createTHead();
  const body = table.tBodies[0] ?? table.createTBody();
  const headRow = head.rows[0] ?? head.insertRow();
  const wanted = columns.length + 1;
  while (headRow.cells.length > wanted) headRow.deleteCell(-1);
  while (headRow.cells.length < wanted) headRow.appendChild(document.createElement('th')).scope = 'col';
  columns.forEach((column, c) => {
    const th = headRow.cells[c + 1];
    set(th, column.title);
    if (th.title !== column.tooltip) th.title = column.tooltip;
    if (th.dataset.colour !== column.colour) {
      th.dataset.colour = column.colour;
      th.style.color = column.colour;
    }
  });
  figureKeys.forEach((key, r) => {
    const row = body.rows[r] ?? body.insertRow();
    if (row.cells.length === 0) {
      const th = document.createElement('th');
      th.scope = 'row';
      row.appendChild(th);
    }
    set(row.cells[0], captions[r]);
    while (row.cells.length > wanted) row.deleteCell(-1);
    while (row.cells.length < wanted) row.insertCell();
    columns.forEach((column, c) => {
      const td = row.cells[c + 1];
      const cell = column.cells[r];
      const id = `figure-${column.id}-${key}`;
      if (td.id !== id) {
        td.id = id;
        td.dataset.beam = column.id;
        td.dataset.quantity = key;
      }
      const value = cell.value === null ? undefined : String(cell.value);
      if (td.dataset.value !== value) {
        if (value === undefined) delete td.dataset.value;
        else td.dataset.value = value;
      }
      set(td, cell.text);
    });
  });
}

function set(element: HTMLElement, text: string): void {
  if (element.textContent !== text) element.textContent = text;
}

// Tab-separated, one row per figure, the beams' titles with their conditions on top.
export function figuresTsv(captions: string[], columns: FigureColumn[]): string {
  const lines = ['\t' + columns.map((c) => c.title + (c.tooltip ? ': ' + c.tooltip : '')).join('\t')];
  figureKeys.forEach((_, r) => lines.push([captions[r], ...columns.map((c) => c.cells[r].text)].join('\t')));
  return lines.join('\n') + '\n';
}

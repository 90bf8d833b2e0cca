// The attenuation curve: the air kerma transmitted behind 0–20 mm of extra aluminium on a
// logarithmic axis for the live beam and the pins, each marked where it falls to a half (HVL1)
// and a quarter (HVL1 + HVL2); and the student's own transmission readings drawn against them,
// with the HVL1 they give and the added aluminium the model needs for it. Every number is the
// core's; the panel computes nothing while it is hidden.
import uPlot from 'uplot';
import type { AttenuationCurve, Conditions, Core, Language, ReadingsEvaluation, TransmissionRow } from '../core/api';
import type { FigureFormat } from './figures';
import { worded } from './names';
import { text } from './texts';

export const readingRows = 8;

// The transmission axis reaches at most this far down: behind 20 mm a soft beam falls further
// than any reading a class takes, and the curves above would be squeezed into the top.
const deepestTransmission = 1e-5;

export interface AttenuationBeam {
  title: string;
  colour: string;
  conditions: Conditions;
  refused: boolean;
}

// Whole decades from the lowest transmission drawn, at least one, never below the deepest.
function transmissionRange(lowest: number): [number, number] {
  const floor = Math.max(lowest, deepestTransmission);
  return [Math.min(0.1, 10 ** Math.floor(Math.log10(floor))), 1];
}

// Ticks and grid lines at whole decades only: on a panel this small the lines between them
// would fill the plot.
function decades(range: [number, number]): number[] {
  const ticks = [];
  for (let exponent = Math.round(Math.log10(range[0])); exponent <= 0; ++exponent) ticks.push(10 ** exponent);
  return ticks;
}

function decadeLabel(tick: number): string {
  return String(Number(tick.toPrecision(1)));
}

export class AttenuationPanel {
  private plot: uPlot | null = null;
  private shape = '';
  private beams: AttenuationBeam[] = [];
  private curves: AttenuationCurve[] = [];
  private evaluation: ReadingsEvaluation | null = null;
  private stale = true;
  private lang: Language = 'ja';

  constructor(private readonly core: Core, private readonly format: FigureFormat,
    private readonly chart: HTMLElement, private readonly readings: HTMLElement, private readonly result: HTMLElement,
    private readonly panel: HTMLElement) {
    new ResizeObserver(() => this.plot?.setSize(this.size())).observe(chart);
    const rows = Array.from({ length: readingRows }, (_, r) => {
      const row = document.createElement('tr');
      const number = document.createElement('th');
      number.scope = 'row';
      number.textContent = String(r + 1);
      number.id = `reading-row-${r + 1}`;
      row.append(number);
      for (const field of ['al', 'value']) {
        const input = document.createElement('input');
        Object.assign(input, { type: 'text', id: `reading-${field}-${r + 1}`, inputMode: 'decimal', autocomplete: 'off' });
        // Named by its column and its row: "Al [mm] 3".
        input.setAttribute('aria-labelledby', `reading-${field}-head ${number.id}`);
        input.addEventListener('input', () => this.readingsChanged());
        row.insertCell().append(input);
      }
      return row;
    });
    this.readings.querySelector('tbody')?.replaceChildren(...rows);
  }

  // The beams drawn, the live one first: the readings are matched on its tube.
  show(beams: AttenuationBeam[], lang: Language): void {
    this.beams = beams;
    this.lang = lang;
    this.stale = true;
    if (!this.panel.hidden) this.redraw();
  }

  // Called when the panel's tab is chosen.
  shown(): void {
    if (this.stale) this.redraw();
  }

  private readingsChanged(): void {
    this.evaluate();
    this.draw();
    this.showResult();
  }

  private redraw(): void {
    this.stale = false;
    this.curves = this.beams.map((b) => this.core.attenuation(b.conditions));
    this.evaluate();
    this.draw();
    this.showResult();
    this.chart.setAttribute('aria-label',
      `${text(this.lang, 'attenuationAxis')}: ${this.beams.filter((b) => !b.refused).map((b) => b.title).join(', ')}`);
  }

  private rows(): TransmissionRow[] {
    return Array.from({ length: readingRows }, (_, r) => ({
      aluminium: (document.getElementById(`reading-al-${r + 1}`) as HTMLInputElement).value,
      reading: (document.getElementById(`reading-value-${r + 1}`) as HTMLInputElement).value,
    }));
  }

  private evaluate(): void {
    const rows = this.rows();
    // An empty table is no fault: nothing typed yet.
    if (rows.every((r) => r.aluminium.trim() === '' && r.reading.trim() === '') || this.beams.length === 0) {
      this.evaluation = null;
      return;
    }
    this.evaluation = this.core.evaluateReadings(this.beams[0].conditions, rows);
  }

  // The curves share one axis of thickness: every thickness any of them has, each series null
  // where it has none.
  private draw(): void {
    const series: { points: Map<number, number>; stroke: string; width: number; line: boolean; marker: number }[] = [];
    const add = (xs: ArrayLike<number>, ys: ArrayLike<number>, stroke: string, width: number, line: boolean, marker: number) => {
      const points = new Map<number, number>();
      for (let k = 0; k < xs.length; ++k) if (ys[k] > 0) points.set(xs[k], ys[k]);
      series.push({ points, stroke, width, line, marker });
    };
    this.curves.forEach((curve, b) => {
      add(curve.aluminium, curve.transmission, this.beams[b].colour, b === 0 ? 2 : 1.5, true, 0);
      // The half and the quarter, on the curve itself.
      const layers = [curve.hvl1, curve.hvl1 + curve.hvl2].filter((t) => curve.hvl1 > 0 && t < 20);
      const index = layers.map((t) => Array.prototype.indexOf.call(curve.aluminium, t) as number);
      add(layers, index.map((k) => (k >= 0 ? curve.transmission[k] : 0)), this.beams[b].colour, 1.5, false, 8);
    });
    const evaluation = this.evaluation;
    add(evaluation ? evaluation.aluminium : [], evaluation ? evaluation.transmission : [], '#000', 1.5, false, 7);
    const hvl1 = evaluation?.hvl1 ?? null;
    add(hvl1 === null ? [] : [hvl1], [0.5], '#000', 1.5, false, 11);

    const xs = [...new Set(series.flatMap((s) => [...s.points.keys()]))].sort((a, b) => a - b);
    let lowest = 1;
    for (const s of series) for (const y of s.points.values()) lowest = Math.min(lowest, y);
    const range = transmissionRange(lowest);
    const data = [xs, ...series.map((s) => xs.map((x) => {
      const y = s.points.get(x);
      return y !== undefined && y >= range[0] ? y : null;
    }))] as uPlot.AlignedData;
    const shape = JSON.stringify([series.map((s) => [s.stroke, s.width, s.line, s.marker]), range, this.lang]);
    if (this.plot && shape === this.shape) {
      this.plot.setData(data);
      return;
    }
    this.plot?.destroy();
    this.shape = shape;
    this.plot = new uPlot(
      {
        ...this.size(),
        legend: { show: false },
        cursor: { show: false },
        scales: { x: { time: false, range: [0, 20] }, y: { distr: 3, range: () => range } },
        axes: [
          { label: text(this.lang, 'attenuationAluminium'), stroke: '#222', grid: { stroke: '#e4e4e4' }, splits: () => [0, 5, 10, 15, 20] },
          { label: text(this.lang, 'attenuationAxis'), stroke: '#222', grid: { stroke: '#e4e4e4' }, size: 56, splits: () => decades(range), values: (_u, ticks) => ticks.map(decadeLabel) },
        ],
        series: [{}, ...series.map((s) => ({
          stroke: s.stroke, width: s.width, spanGaps: true,
          paths: s.line ? undefined : () => null,
          points: s.line ? { show: false } : { show: true, size: s.marker, fill: s.marker > 10 ? '#fff' : s.stroke, stroke: s.stroke },
        }))],
      },
      data,
      this.chart,
    );
  }

  private showResult(): void {
    const evaluation = this.evaluation;
    let message = '';
    let warning = false;
    if (!evaluation) {
      message = text(this.lang, 'readingsHint');
    } else if (evaluation.rejection) {
      message = worded(this.lang, evaluation.rejection);
      warning = true;
    } else {
      const lines = [text(this.lang, 'readingsHvl1', this.format.plain(evaluation.hvl1, 3).text)];
      if (evaluation.matchMessage) {
        lines.push(worded(this.lang, evaluation.matchMessage));
        warning = true;
      } else {
        lines.push(text(this.lang, 'readingsAluminium', this.format.plain(evaluation.addedAluminium, 3).text));
      }
      message = lines.join('\n');
    }
    if (this.result.textContent !== message) this.result.textContent = message;
    this.result.classList.toggle('warning', warning);
    if (evaluation && !evaluation.rejection && evaluation.hvl1 !== null) this.result.dataset.hvl1 = String(evaluation.hvl1);
    else delete this.result.dataset.hvl1;
    if (evaluation?.addedAluminium != null) this.result.dataset.aluminium = String(evaluation.addedAluminium);
    else delete this.result.dataset.aluminium;
  }

  private size(): { width: number; height: number } {
    return { width: Math.max(200, Math.floor(this.chart.clientWidth)), height: Math.max(140, Math.floor(this.chart.clientHeight) - 8) };
  }
}

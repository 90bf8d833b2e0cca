// The spectra of the live beam and the pins, drawn with uPlot: a small (about 50 KB) library that
// draws thousands of points on one canvas in well under a millisecond, with no dependencies, so
// that a drag redraws at the screen's pace and the site stays small enough to keep offline.
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';

export interface Curve {
  title: string;        // "Live", "Pin 1" …
  colour: string;
  values: Float64Array; // one per bin, as the core gave them
}

export interface SpectrumView {
  energy: Float64Array; // the bins' energies, keV
  curves: Curve[];
  logarithmic: boolean;
  axisTitle: string;
}

export type ReadoutListener = (bin: number | null) => void;

// How far below the largest value a logarithmic axis reaches at most, in decades.
const logDecades = 6;

// The value axis: from zero on a linear scale; on a logarithmic one, whole decades from the
// smallest value drawn, or six below the top, whichever is higher.
function valueRange(curves: Curve[], logarithmic: boolean): [number, number] {
  let largest = 0;
  let smallest = Infinity;
  for (const curve of curves)
    for (const v of curve.values)
      if (Number.isFinite(v) && v > 0) {
        largest = Math.max(largest, v);
        smallest = Math.min(smallest, v);
      }
  if (!logarithmic) return [0, largest > 0 ? largest * 1.05 : 1];
  const top = largest > 0 ? 10 ** Math.ceil(Math.log10(largest)) : 1;
  const floor = Math.max(smallest, top * 10 ** -logDecades);
  return [10 ** Math.floor(Math.log10(Number.isFinite(floor) ? floor : top * 10 ** -logDecades)), top];
}

// Zero, and whatever lies below the axis, has no place on a logarithmic axis: left undrawn. On a
// linear one the core's array is drawn as it is, uncopied.
// A tick as the program writes numbers elsewhere, and as C's %.*E does: "1.5E+08", "1E-03".
function tickText(value: number, decimals: number): string {
  const [mantissa, exponent] = value.toExponential(decimals).split('e');
  const power = Number(exponent);
  return `${mantissa}E${power < 0 ? '-' : '+'}${String(Math.abs(power)).padStart(2, '0')}`;
}

function plotted(values: Float64Array, logarithmic: boolean, bottom: number): Float64Array | (number | null)[] {
  return logarithmic ? Array.from(values, (v) => (v >= bottom ? v : null)) : values;
}

export class SpectrumChart {
  private plot: uPlot | null = null;
  private shape = '';
  private bin: number | null = null;
  private range: [number, number] = [0, 1];

  constructor(private readonly host: HTMLElement, private readonly onReadout: ReadoutListener) {
    new ResizeObserver(() => this.fit()).observe(host);
    this.listenToTouchAndKeys();
  }

  // Redraws; the chart is built anew only when its series or axes change, a drag only sets data.
  show(view: SpectrumView): void {
    const shape = JSON.stringify([view.curves.map((c) => [c.title, c.colour]), view.logarithmic, view.axisTitle]);
    this.range = valueRange(view.curves, view.logarithmic);
    const data = [
      view.energy,
      ...view.curves.map((c) => plotted(c.values, view.logarithmic, this.range[0])),
    ] as uPlot.AlignedData;
    if (this.plot && shape === this.shape) {
      this.plot.setData(data);
      return;
    }
    this.plot?.destroy();
    this.shape = shape;
    const { width, height } = this.size();
    this.plot = new uPlot(
      {
        width,
        height,
        legend: { show: false },
        cursor: { drag: { x: false, y: false }, points: { size: 6 } },
        scales: { x: { time: false, range: (u) => [0, u.data[0][u.data[0].length - 1] ?? 1] }, y: { distr: view.logarithmic ? 3 : 1, range: () => this.range } },
        axes: [
          { label: view.axisTitle, stroke: '#222', grid: { stroke: '#e4e4e4' } },
          { stroke: '#222', grid: { stroke: '#e4e4e4' }, size: 70, values: (_u, ticks) => ticks.map((t) => (t == null ? '' : tickText(t, view.logarithmic ? 0 : 1))) },
        ],
        series: [{}, ...view.curves.map((c, i) => ({ label: c.title, stroke: c.colour, width: i === 0 ? 2 : 1.5, points: { show: false } }))],
        hooks: { setCursor: [(u) => this.pointAt(u.cursor.idx ?? null)] },
      },
      data,
      this.host,
    );
  }

  // The chart as a PNG on white, axes included.
  png(): Promise<Blob | null> {
    const canvas = this.plot?.ctx.canvas;
    if (!canvas) return Promise.resolve(null);
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    if (!context) return Promise.resolve(null);
    context.fillStyle = '#fff';
    context.fillRect(0, 0, copy.width, copy.height);
    context.drawImage(canvas, 0, 0);
    return new Promise((resolve) => copy.toBlob(resolve, 'image/png'));
  }

  private pointAt(bin: number | null): void {
    if (bin === this.bin) return;
    this.bin = bin;
    this.onReadout(bin);
  }

  pointedBin(): number | null {
    return this.bin;
  }

  private size(): { width: number; height: number } {
    const width = Math.max(200, Math.floor(this.host.clientWidth));
    const height = Math.max(160, Math.floor(this.host.clientHeight) - 8);
    return { width, height };
  }

  private fit(): void {
    if (this.plot) this.plot.setSize(this.size());
  }

  // A finger pressed or dragged across the plot points as a mouse would; the arrow keys step a
  // bin at a time when the chart has the focus.
  private listenToTouchAndKeys(): void {
    const touch = (event: PointerEvent) => {
      if (event.pointerType === 'mouse' || !this.plot) return;
      const over = this.plot.over.getBoundingClientRect();
      const left = event.clientX - over.left;
      if (left < 0 || left > over.width) return;
      this.plot.setCursor({ left, top: event.clientY - over.top });
    };
    this.host.addEventListener('pointerdown', touch);
    this.host.addEventListener('pointermove', touch);
    this.host.addEventListener('keydown', (event) => {
      const plot = this.plot;
      if (!plot || (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight')) return;
      event.preventDefault();
      const count = plot.data[0].length;
      const step = event.key === 'ArrowLeft' ? -1 : 1;
      const bin = Math.min(count - 1, Math.max(0, (this.bin ?? Math.floor(count / 3)) + step));
      plot.setCursor({ left: plot.valToPos(plot.data[0][bin], 'x'), top: plot.over.clientHeight / 2 });
    });
  }
}

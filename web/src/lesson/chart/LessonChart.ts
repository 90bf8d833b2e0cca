// The lesson's spectrum charts on a canvas, drawn as the desktop draws them: the axes, the light
// red stepped outline of a freshly computed spectrum, the light cyan bars filling one by one as it
// is integrated, and the summary's chart scaled to its own largest bin.
//
// What a chart is told to draw accumulates until clear(), outlines over earlier outlines and bars,
// and is kept so that it can be drawn again at another scale (setScale) or once a web font has
// loaded. Line widths keep their pixels when the lesson is shrunk, as the desktop's do, and grow
// with it when it is enlarged; everything else scales with the lesson. The canvas has one pixel
// per device pixel.
import {
  type AxesLook,
  BinCount,
  FirstDrawnBin,
  type PlacedText,
  drawBinOutline,
  drawChartFrame,
  drawSpectrumAxes,
  fillBinBar,
  layOutAxesTexts,
  scalesChart,
  stepAxesLook,
  summaryAxesLook,
} from './spectrumSteps';
import { BorderWidth, type ChartFont, Grid, Painter, type PaletteColour, TextSetter, defaultGreekFamily } from './surface';

export type ChartAxes = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'AirDose' | 'WaterDose';
export type Quantity = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'WaterDose';

// One bar every 5 ms: the 299 bars of a fill take about 1.5 s, as on the desktop.
export const kBarInterval = 5;

export interface FillPace {
  interval: number; // ms per bar; 0 fills at once
  now(): number;    // ms
}

export interface LessonChartOptions {
  width: number;  // CSS px of the chart control, border included, at lesson scale 1
  height: number;
  scale: number;  // the lesson's scale
  font: { family: string; pixelSize: number }; // the chart control's font, pixels at scale 1
  pace?: FillPace;
  greekFamily?: string; // the face of φ and ψ; Liberation Sans unless given
}

export interface LessonChart {
  readonly element: HTMLCanvasElement;
  clear(): void;
  drawAxes(axes: ChartAxes): void;
  // bins: 301 slots, slot 0 unused; bins 2 to 300 are drawn.
  drawOutline(quantity: Quantity, bins: Float64Array, plotMax: number): void;
  // Starts the fill and returns at once; `done` runs once, after the last bar, the outline and the
  // frame. A chart that is already filling goes on with its own fill and ignores the request.
  fill(quantity: Quantity, bins: Float64Array, plotMax: number, done: () => void): void;
  // Stops a fill where it stands, without its outline and without its `done`; the bars drawn stay.
  stopFill(): void;
  filling(): boolean;
  // Clears the chart, then the summary's axes of the quantity and, if plotMax (its largest bin)
  // scales a chart, all its bars at once under a thin light red outline.
  drawSummary(quantity: Quantity, bins: Float64Array, plotMax: number): void;
  // Draws what the chart holds again at the scale, for the screen's pixel ratio as it now stands
  // (a zoom of the page or a move to another screen changes it; the page refits on the resize).
  setScale(scale: number): void;
  // The texts drawn since the last clear, in order.
  drawnTexts(): string[];
  // The spectrum the chart shows, as drawn last, for saving as data.
  shownSpectrum(): { quantity: Quantity; bins: Float64Array } | null;
}

// What the chart holds, in the order drawn.
type Drawing =
  | { kind: 'axes'; name: string; look: AxesLook }
  | { kind: 'outline'; bins: Float64Array; plotMax: number; colour: PaletteColour; lineWidth: number }
  | { kind: 'bars'; bins: Float64Array; plotMax: number; upTo: number }; // bins 2 to upTo drawn

interface RunningFill {
  bars: Extract<Drawing, { kind: 'bars' }>;
  start: number;
  frame: number;
  quantity: Quantity;
  done: () => void;
}

const realPace: FillPace = { interval: kBarInterval, now: () => performance.now() };

class CanvasLessonChart implements LessonChart {
  readonly element: HTMLCanvasElement;
  private readonly context: CanvasRenderingContext2D;
  private readonly text: TextSetter;
  private readonly font: ChartFont;
  private readonly pace: FillPace;
  private readonly drawings: Drawing[] = [];
  // The axes' texts as fitted, by the look's name.
  private readonly layouts = new Map<string, PlacedText[]>();
  private painter!: Painter;
  private scale: number;
  private fillRun: RunningFill | null = null;
  private shown: { quantity: Quantity; bins: Float64Array } | null = null;

  constructor(private readonly options: LessonChartOptions) {
    this.element = document.createElement('canvas');
    const context = this.element.getContext('2d');
    if (!context) throw new Error('no 2D canvas context');
    this.context = context;
    this.font = { family: options.font.family, pixelSize: options.font.pixelSize, stretch: 100 };
    this.pace = options.pace ?? realPace;
    this.text = new TextSetter(context, options.greekFamily ?? defaultGreekFamily, () => {
      // The texts' fit depends on the font's widths.
      this.layouts.clear();
      this.redraw();
    });
    this.scale = options.scale;
    this.redraw();
  }

  clear(): void {
    this.stopFill();
    this.drawings.length = 0;
    this.shown = null;
    this.painter.blank();
  }

  drawAxes(axes: ChartAxes): void {
    this.add({ kind: 'axes', name: axes, look: stepAxesLook(axes) });
  }

  drawOutline(quantity: Quantity, bins: Float64Array, plotMax: number): void {
    const copy = bins.slice();
    this.shown = { quantity, bins: copy };
    this.add({ kind: 'outline', bins: copy, plotMax, colour: 'lightRed', lineWidth: 2 });
  }

  fill(quantity: Quantity, bins: Float64Array, plotMax: number, done: () => void): void {
    if (this.fillRun) return;
    const bars: RunningFill['bars'] = { kind: 'bars', bins: bins.slice(), plotMax, upTo: FirstDrawnBin - 1 };
    this.shown = { quantity, bins: bars.bins };
    this.drawings.push(bars);
    const run: RunningFill = { bars, start: this.pace.now(), frame: 0, quantity, done };
    this.fillRun = run;
    run.frame = requestAnimationFrame(() => this.fillStep(run));
  }

  stopFill(): void {
    if (!this.fillRun) return;
    cancelAnimationFrame(this.fillRun.frame);
    this.fillRun = null;
  }

  filling(): boolean {
    return this.fillRun !== null;
  }

  drawSummary(quantity: Quantity, bins: Float64Array, plotMax: number): void {
    this.clear();
    const copy = bins.slice();
    this.shown = { quantity, bins: copy };
    this.add({ kind: 'axes', name: `summary ${quantity}`, look: summaryAxesLook(quantity) });
    if (!scalesChart(plotMax)) return; // the axes and their frame alone
    this.add({ kind: 'bars', bins: copy, plotMax, upTo: BinCount });
    this.add({ kind: 'outline', bins: copy, plotMax, colour: 'lightRed', lineWidth: 1 });
  }

  setScale(scale: number): void {
    this.scale = scale;
    this.redraw();
  }

  drawnTexts(): string[] {
    return this.drawings.flatMap((drawing) => (drawing.kind === 'axes' ? this.axesTexts(drawing).map((t) => t.text) : []));
  }

  shownSpectrum(): { quantity: Quantity; bins: Float64Array } | null {
    return this.shown && { quantity: this.shown.quantity, bins: this.shown.bins.slice() };
  }

  // Bars fall due by time: after t ms, t / interval of them, drawn a frame's worth at a time.
  private fillStep(run: RunningFill): void {
    if (this.fillRun !== run) return;
    // A pace of 0 ms draws every bar at the first frame.
    const elapsed = this.pace.now() - run.start;
    const due = this.pace.interval > 0 ? Math.min(BinCount, FirstDrawnBin - 1 + Math.floor(elapsed / this.pace.interval)) : BinCount;
    const bars = run.bars;
    if (bars.upTo < due) {
      this.painter.lineWidth = 1;
      while (bars.upTo < due) {
        bars.upTo += 1;
        if (scalesChart(bars.plotMax)) fillBinBar(this.painter, bars.upTo, bars.bins[bars.upTo] ?? 0, bars.plotMax);
      }
    }
    if (bars.upTo < BinCount) {
      run.frame = requestAnimationFrame(() => this.fillStep(run));
      return;
    }
    this.fillRun = null;
    this.add({ kind: 'outline', bins: bars.bins, plotMax: bars.plotMax, colour: 'lightCyan', lineWidth: 1 });
    run.done();
  }

  private add(drawing: Drawing): void {
    this.drawings.push(drawing);
    this.paint(drawing);
  }

  private paint(drawing: Drawing): void {
    const painter = this.painter;
    switch (drawing.kind) {
      case 'axes':
        drawSpectrumAxes(painter, this.axesTexts(drawing));
        return;
      case 'outline':
        painter.lineWidth = drawing.lineWidth;
        if (scalesChart(drawing.plotMax)) drawBinOutline(painter, drawing.bins, drawing.plotMax, drawing.colour);
        drawChartFrame(painter);
        return;
      case 'bars':
        painter.lineWidth = 1;
        if (scalesChart(drawing.plotMax))
          for (let i = FirstDrawnBin; i <= drawing.upTo; ++i) fillBinBar(painter, i, drawing.bins[i] ?? 0, drawing.plotMax);
        return;
    }
  }

  private axesTexts({ name, look }: { name: string; look: AxesLook }): PlacedText[] {
    let texts = this.layouts.get(name);
    if (!texts) {
      const { width, height } = this.options;
      const fitGrid = new Grid(width - 2 * BorderWidth, height - 2 * BorderWidth, 1, 1);
      texts = layOutAxesTexts(look, this.font, fitGrid, this.text);
      this.layouts.set(name, texts);
    }
    return texts;
  }

  // Sizes the canvas for the scale and the screen's pixel ratio and draws everything held.
  private redraw(): void {
    const ratio = window.devicePixelRatio || 1;
    const canvas = this.element;
    const width = Math.max(1, Math.round(this.options.width * this.scale * ratio));
    const height = Math.max(1, Math.round(this.options.height * this.scale * ratio));
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.width = `${width / ratio}px`;
    canvas.style.height = `${height / ratio}px`;
    const lineRatio = ratio * Math.max(1, this.scale);
    const border = Math.max(1, Math.round(BorderWidth * lineRatio));
    const grid = new Grid(Math.max(0, width - 2 * border), Math.max(0, height - 2 * border), lineRatio, ratio * this.scale);
    this.painter = new Painter(this.context, grid, border, this.text);
    this.painter.blank();
    for (const drawing of this.drawings) this.paint(drawing);
  }
}

export function createLessonChart(options: LessonChartOptions): LessonChart {
  return new CanvasLessonChart(options);
}

// The lesson's flow in the page: it owns the windows, sends every press to the lesson model and
// carries out the steps the model answers with, in order — texts, reveals, focus, the charts'
// drawing and fills (the steps after a fill wait for its end), warnings (the steps after one wait
// until it is dismissed) and the moves between windows. The model decides; the flow draws.
import { LessonWindow, closeControl } from './windows';
import type { ChartMaker, FormInputs, WindowChart, WindowEvents } from './windows';
import type { Tables } from './tables';

export type ChartAxes = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'AirDose' | 'WaterDose';
export type Quantity = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'WaterDose';
export type MoveKind =
  | 'None' | 'GoOn' | 'PrepareAndGoOn' | 'OpenBeside' | 'ShowAgain' | 'HideAndShowAgain'
  | 'BackToOverview' | 'HideNote' | 'EndProgram';
export type StepAction =
  | 'Warn' | 'SetText' | 'ClearText' | 'Reveal' | 'Conceal' | 'Enable' | 'Disable' | 'Check'
  | 'Focus' | 'FocusEntry' | 'ClearChart' | 'DrawAxes' | 'DrawOutline' | 'Fill' | 'StopFill'
  | 'DrawSummary' | 'OfferBeamQuality' | 'Go';

export interface Move { kind: MoveKind; window: string | null; prepared: string | null; }
export interface LessonStep {
  action: StepAction;
  controls: string[];
  text: string;
  message: string | null;  // the warning's words, in Japanese
  axes: ChartAxes;
  quantity: Quantity;
  plotMax: number;
  flag: boolean;
  move: Move;
}

// The lesson model as the flow drives it.
export interface LessonSteps {
  load(window: string): LessonStep[];
  prepare(window: string): LessonStep[];
  press(window: string, control: string, inputs: FormInputs): LessonStep[];
  entryControl(window: string): string | null;
  wayThrough(window: string): string[];
  bins(quantity: Quantity): Float64Array;
  plotMax(): number; // what a fill scales its bars to
}

// A chart as the steps draw on it.
export interface StepChart extends WindowChart {
  clear(): void;
  drawAxes(axes: ChartAxes): void;
  drawOutline(quantity: Quantity, bins: Float64Array, plotMax: number): void;
  fill(quantity: Quantity, bins: Float64Array, plotMax: number, done: () => void): void;
  stopFill(): void;
  drawSummary(quantity: Quantity, bins: Float64Array, plotMax: number): void;
}

// What the flow shows beside the windows: the warning box, the chart menu, the closing screen.
export interface FlowShell {
  warn(text: string): Promise<void>;
  // A chart's context menu with the items of those texts.
  chartMenu(x: number, y: number, chart: HTMLElement, items: string[]): void;
  end(): void;
}

// The windows whose text boxes convert on Enter and empty on a click: the summary's.
const summaryWindow = 'Form8';
// The chart menu's item that the steps show or hide (OfferBeamQuality).
export const beamQualityItem = '線質を表示…';
export const firstWindow = 'Form14';
export const overviewWindow = 'Form1';

export class LessonFlow implements WindowEvents {
  private readonly windows = new Map<string, LessonWindow>();
  private readonly openers = new Map<string, string>(); // note → the window it opened beside
  private readonly beamQualityOffered = new Map<string, boolean>(); // "Form2/Picture3" → shown
  private front = 1;
  private ended = false;

  constructor(private readonly tables: Tables, private readonly model: LessonSteps,
    private readonly stage: HTMLElement, private readonly makeChart: ChartMaker,
    private readonly shell: FlowShell, private scale: number) {}

  start(): Promise<void> {
    return this.arrive(firstWindow);
  }

  window(name: string): LessonWindow | undefined { return this.windows.get(name); }
  shownWindows(): LessonWindow[] { return [...this.windows.values()].filter((w) => w.shown); }
  hasEnded(): boolean { return this.ended; }

  setScale(scale: number): void {
    this.scale = scale;
    for (const window of this.windows.values()) for (const chart of window.charts.values()) chart.setScale(scale);
  }

  // —— what the windows report ——

  press(window: LessonWindow, control: string): void {
    void this.run(window, this.model.press(window.name, control, window.inputs()));
  }

  enter(window: LessonWindow, control: string): void {
    if (window.name === summaryWindow) this.press(window, control);
  }

  boxClicked(window: LessonWindow, control: string): void {
    if (window.name === summaryWindow) window.setText(control, '');
  }

  // The close box: what it leads to, then the window is discarded with all its state; a fill
  // under way on it stops first, so that nothing runs on a window on its way out.
  close(window: LessonWindow): void {
    for (const chart of window.charts.values()) (chart as StepChart).stopFill();
    const reaction = this.model.press(window.name, closeControl, window.inputs());
    void this.run(window, reaction).then(() => this.discard(window));
  }

  // The items the desktop's window gave the chart's menu, the beam quality's as the steps left it.
  chartMenu(window: LessonWindow, chart: string, x: number, y: number): void {
    const menu = window.table.controls.find((control) => control.name === chart)?.menu ?? [];
    const offered = this.beamQualityOffered.get(`${window.name}/${chart}`);
    const items = menu
      .filter((item) => (item.text === beamQualityItem ? offered ?? item.visible : item.visible))
      .map((item) => item.text);
    this.shell.chartMenu(x, y, window.control(chart), items);
  }

  // —— the steps ——

  private async run(window: LessonWindow, steps: LessonStep[]): Promise<void> {
    for (const step of steps) {
      if (this.ended) return;
      switch (step.action) {
        case 'Warn':
          await this.shell.warn(step.message ?? step.text);
          break;
        case 'Fill': {
          const chart = this.chart(window, step);
          const bins = this.model.bins(step.quantity);
          const plotMax = this.model.plotMax();
          await new Promise<void>((done) => chart.fill(step.quantity, bins, plotMax, done));
          break;
        }
        case 'Go':
          await this.go(step.move, window);
          break;
        default:
          this.apply(window, step);
      }
    }
  }

  private apply(window: LessonWindow, step: LessonStep): void {
    const [first] = step.controls;
    switch (step.action) {
      case 'SetText': window.setText(first, step.text); break;
      case 'ClearText': for (const name of step.controls) window.setText(name, ''); break;
      case 'Reveal': for (const name of step.controls) window.setVisible(name, true); break;
      case 'Conceal': for (const name of step.controls) window.setVisible(name, false); break;
      case 'Enable': for (const name of step.controls) window.setEnabled(name, true); break;
      case 'Disable': for (const name of step.controls) window.setEnabled(name, false); break;
      case 'Check': window.check(first); break;
      case 'Focus': window.focus(first); break;
      case 'FocusEntry': this.focusEntry(window); break;
      case 'ClearChart': this.chart(window, step).clear(); break;
      case 'DrawAxes': this.chart(window, step).drawAxes(step.axes); break;
      case 'DrawOutline':
        this.chart(window, step).drawOutline(step.quantity, this.model.bins(step.quantity), step.plotMax);
        break;
      case 'StopFill': this.chart(window, step).stopFill(); break;
      case 'DrawSummary':
        this.chart(window, step).drawSummary(step.quantity, this.model.bins(step.quantity), step.plotMax);
        break;
      case 'OfferBeamQuality':
        this.beamQualityOffered.set(`${window.name}/${first}`, step.flag);
        break;
      default:
        break;
    }
  }

  private chart(window: LessonWindow, step: LessonStep): StepChart {
    const chart = window.charts.get(step.controls[0]);
    if (!chart) throw new Error(`${window.name} has no chart ${step.controls[0]}`);
    return chart as StepChart;
  }

  // —— the moves ——

  private async go(move: Move, from: LessonWindow): Promise<void> {
    switch (move.kind) {
      case 'GoOn':
        await this.arrive(required(move.window));
        from.hide();
        break;
      case 'PrepareAndGoOn': {
        const prepared = await this.ensure(required(move.prepared));
        await this.run(prepared, this.model.prepare(prepared.name));
        await this.arrive(required(move.window));
        from.hide();
        break;
      }
      case 'OpenBeside':
        await this.arrive(required(move.window));
        this.openers.set(required(move.window), from.name);
        break;
      case 'ShowAgain':
        await this.showAgain(required(move.window));
        from.hide();
        break;
      case 'HideAndShowAgain':
        from.hide();
        await this.showAgain(required(move.window));
        break;
      case 'BackToOverview':
        for (const name of this.tables.stepWindows) this.windows.get(name)?.hide();
        from.hide();
        await this.showAgain(overviewWindow);
        break;
      case 'HideNote':
        this.hideNote(from);
        break;
      case 'EndProgram':
        this.endProgram();
        break;
      case 'None':
        break;
    }
  }

  // Creates the window if need be (its load runs, the focus goes to its entry control).
  private async ensure(name: string): Promise<LessonWindow> {
    const existing = this.windows.get(name);
    if (existing) return existing;
    const table = this.tables.windows.get(name);
    if (!table) throw new Error(`the lesson has no window ${name}`);
    const window = new LessonWindow(table, this.scale, this.makeChart, this);
    this.windows.set(name, window);
    this.stage.append(window.element);
    await this.run(window, this.model.load(name));
    return window;
  }

  private present(window: LessonWindow): void {
    window.element.style.zIndex = String(++this.front);
    window.show();
  }

  // Going on: shown in front, the focus on the control used first there.
  private async arrive(name: string): Promise<void> {
    const window = await this.ensure(name);
    this.present(window);
    this.focusEntry(window);
  }

  // Back to a window as it was left, the focus where it was; created afresh if it was discarded.
  private async showAgain(name: string): Promise<void> {
    const created = !this.windows.has(name);
    const window = await this.ensure(name);
    this.present(window);
    if (created || !window.restoreFocus()) this.focusEntry(window);
  }

  private focusEntry(window: LessonWindow): void {
    const entry = this.model.entryControl(window.name);
    if (entry) window.focus(entry);
  }

  // The note goes; its opener, if it is still on the screen, takes the focus on its way on.
  private hideNote(note: LessonWindow): void {
    note.hide();
    const opener = this.windows.get(this.openers.get(note.name) ?? '');
    if (!opener || !opener.shown) return;
    opener.element.style.zIndex = String(++this.front);
    const reached = opener.reached(this.model.wayThrough(opener.name));
    if (reached) opener.focus(reached);
    else this.focusEntry(opener);
  }

  private discard(window: LessonWindow): void {
    if (this.windows.get(window.name) !== window) return; // gone with the end of the lesson
    window.element.remove();
    this.windows.delete(window.name);
    for (const key of [...this.beamQualityOffered.keys()])
      if (key.startsWith(`${window.name}/`)) this.beamQualityOffered.delete(key);
    // A note closed by its close box gives the focus back as its own button does.
    if (this.openers.has(window.name)) this.hideNote(window);
    this.openers.delete(window.name);
  }

  private endProgram(): void {
    this.ended = true;
    for (const window of this.windows.values()) {
      for (const chart of window.charts.values()) (chart as StepChart).stopFill();
      window.element.remove();
    }
    this.windows.clear();
    this.stage.replaceChildren();
    this.shell.end();
  }
}

function required(name: string | null): string {
  if (!name) throw new Error('a move without its window');
  return name;
}

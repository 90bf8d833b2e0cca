// The lesson's behaviour as the page drives it: the same model as the desktop's windows
// (lesson/LessonModel.h), compiled into the core's WebAssembly module (wasm/LessonBindings.cpp).
// A press returns the steps the page performs in order on the controls named as in the windows'
// tables; a 'Fill' step defers the steps after it until its last bar is drawn, a 'Warn' step
// until its box is dismissed; a 'Go' step carries the route's move.
import { fetchCoreParts, instantiateCore } from '../core/api';
import type { Conditions, CoreDataFiles, CoreMessage, CoreModuleFactory, LoadableModule } from '../core/api';

export type StepAction =
  | 'Warn' | 'SetText' | 'ClearText' | 'Reveal' | 'Conceal' | 'Enable' | 'Disable' | 'Check'
  | 'Focus' | 'FocusEntry' | 'ClearChart' | 'DrawAxes' | 'DrawOutline' | 'Fill' | 'StopFill'
  | 'DrawSummary' | 'OfferBeamQuality' | 'Go';
export type ChartAxes = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'AirDose' | 'WaterDose';
export type SpectrumQuantity = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'WaterDose';
export type MoveKind =
  | 'None' | 'GoOn' | 'PrepareAndGoOn' | 'OpenBeside' | 'ShowAgain' | 'HideAndShowAgain'
  | 'BackToOverview' | 'HideNote' | 'EndProgram';

// How a window is reached or left (lesson/LessonRoute.h says what each kind does).
export interface LessonMove {
  kind: MoveKind;
  window: string | null;   // the window reached ('Form14' for BackToOverview)
  prepared: string | null; // PrepareAndGoOn: the window prepared before `window` shows
}

export interface LessonStep {
  action: StepAction;
  controls: string[];       // the controls acted on, by their tables' names
  text: string;             // SetText
  message?: CoreMessage;    // Warn
  axes: ChartAxes;          // DrawAxes
  quantity: SpectrumQuantity; // DrawOutline, Fill, DrawSummary
  plotMax: number;          // DrawOutline, DrawSummary: the value at the chart's top
  flag: boolean;            // OfferBeamQuality: shown or hidden
  move?: LessonMove;        // Go
}

// What the student has typed and chosen on the window pressed.
export interface FormInputs {
  texts?: Record<string, string>; // every text box's text by its name
  checked?: string[];             // the option buttons chosen
}

export interface LessonModel {
  // When the page creates a window (first time, or after its close box discarded it).
  load(window: string): LessonStep[];
  // What a PrepareAndGoOn move prepares on its `prepared` window before the window shown.
  prepare(window: string): LessonStep[];
  // A button, an option button, Enter in a summary box, or the close box (closeBox).
  press(window: string, control: string, inputs?: FormInputs): LessonStep[];
  // Focused on creation and on every arrival going on; null for a window the lesson lacks.
  entryControl(window: string): string | null;
  // The buttons of the window's work in order: after a note, the furthest shown and enabled
  // takes the focus (the entry control when there is none).
  wayThrough(window: string): string[];
  // The quantity's bins: slot i holds bin i (E = 0.5·i keV), slot 0 unused; 301 slots.
  bins(quantity: SpectrumQuantity): Float64Array;
  // What a fill scales each bar to as it is drawn.
  plotMax(): number;
  // The conditions of the spectrum computed last (corrections made), null before the first.
  lastConditions(): Conditions | null;
  // The control name of a window's close box.
  readonly closeBox: string;
}

// The module as wasm/CoreBindings.cpp and wasm/LessonBindings.cpp make it.
interface LessonModule extends LoadableModule {
  Lesson: new () => {
    load(window: string): LessonStep[];
    prepare(window: string): LessonStep[];
    press(window: string, control: string, inputs: FormInputs): LessonStep[];
    bins(quantity: string): Float64Array;
    plotMax(): number;
    lastConditions(): Conditions | null;
  };
  lessonEntryControl(window: string): string | null;
  lessonWayThrough(window: string): string[];
  lessonCloseBox: string;
}

const quantities: readonly SpectrumQuantity[] = ['PhotonFluence', 'EnergyFluence', 'AirKerma', 'WaterDose'];

function checkInputs(inputs: FormInputs): FormInputs {
  for (const [name, text] of Object.entries(inputs.texts ?? {}))
    if (typeof text !== 'string') throw new TypeError(`the text of ${name} is not a string`);
  for (const name of inputs.checked ?? [])
    if (typeof name !== 'string') throw new TypeError(`a checked option is not a name: ${String(name)}`);
  return inputs;
}

// A lesson over an instantiated module, whose core reads the data files given first: a damaged
// or missing coefficient table rejects with the core's message, never a lesson.
export async function createLesson(factory: CoreModuleFactory, files: CoreDataFiles,
  wasmBinary?: ArrayBuffer | Uint8Array): Promise<LessonModel> {
  const m = await instantiateCore<LessonModule>(factory, files, wasmBinary);

  const lesson = new m.Lesson();
  return {
    load: (window) => lesson.load(window),
    prepare: (window) => lesson.prepare(window),
    press: (window, control, inputs = {}) => lesson.press(window, control, checkInputs(inputs)),
    entryControl: (window) => m.lessonEntryControl(window),
    wayThrough: (window) => m.lessonWayThrough(window),
    bins: (quantity) => {
      if (!quantities.includes(quantity)) throw new RangeError(`no quantity ${String(quantity)}`);
      return lesson.bins(quantity);
    },
    plotMax: () => lesson.plotMax(),
    lastConditions: () => lesson.lastConditions(),
    closeBox: m.lessonCloseBox,
  };
}

// Loads the module and the site's data files from the site whose root is baseUrl (by default
// the page's folder), and starts a lesson.
export async function loadLesson(baseUrl?: string): Promise<LessonModel> {
  const { factory, files } = await fetchCoreParts(baseUrl);
  return createLesson(factory, files);
}

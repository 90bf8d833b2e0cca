// The boundary between the beam core (compiled to WebAssembly from core/) and the pages.
// Pages import only from this module. Field names of figures and totals are kivora-calc's JSON keys,
// so a beam reads the same in the browser as in the calculator's output.
export type Waveform = 1 | 2 | 3; // 1 constant potential, 2 three-phase 12-pulse, 3 single-phase
export type Language = 'ja' | 'en';

export interface Conditions {
  kv: number;       // tube voltage, kV
  angle: number;    // target angle, degrees
  inherent: number; // inherent filtration, mm Al
  al: number;       // added aluminium, mm
  cu: number;       // added copper, mm
  waveform: Waveform;
}

// A warning, refusal or message from the core: a stable code (the enum's name, e.g.
// "MaxVoltage"), the numbers and texts it needs (a data file's name and path, the line), and its
// wording in both languages from the core's catalogue (the page only picks one; it never words a
// code itself).
export interface CoreMessage {
  code: string;
  values: number[];
  texts: string[];
  ja: string;
  en: string;
  field?: 'kv' | 'angle' | 'inherent' | 'al' | 'cu'; // the condition a correction/refusal concerns
}

export interface Figures {
  MeanEnergy: number; HVL1: number; HVL2: number; HomogeneityCoefficient: number; EffectiveEnergy: number;
}
export interface Totals {
  TotalFluence: number; TotalEnergyFluence: number; TotalAirKerma: number; Exposure: number; TotalWaterDose: number;
}

export interface Beam {
  computed: Conditions;          // after the corrections (what the number boxes should show)
  corrections: CoreMessage[];    // in order, each with its field
  refusal: CoreMessage | null;   // nothing computed; then arrays empty and figures/totals null
  energy: Float64Array;          // 300 bin energies, keV (0.5 … 150)
  fluence: Float64Array;         // φ(E) per 0.5-keV bin, 300 values
  energyFluence: Float64Array;   // ψ(E)
  airKerma: Float64Array;        // k(E)
  waterDose: Float64Array;       // d_water(E)
  figures: Figures | null;
  totals: Totals | null;
  airKermaPerMas: number;  // for output ratios between beams (RelativeOutput)
}

export interface ReferenceQualityRow { name: string; kv: number; hvl1: number; homogeneity: number; }
export interface QualityMatch {
  quality: ReferenceQualityRow;
  aluminium: number | null;      // mm Al found, null when not reached
  beam: Beam;
  message: CoreMessage | null;   // why not matched
}
export interface MeasurementTexts {
  hvl1: string; hvl2: string; airKerma: string; unit: 'Gy' | 'uGyPerMas'; mas: string; distance: string;
}
export interface MeasurementFit {
  rejection: CoreMessage | null;
  aluminium: number | null; beam: Beam | null;
  measuredHVL1: number | null; measuredHVL2: number | null; measuredHomogeneity: number | null;
  hvl2Difference: number | null; homogeneityDifference: number | null;
  airKerma: number | null; totals: string[] | null; // the five totals' texts
  // With an air kerma per mAs: the fitted beam's reading, to calibrate the tube from.
  reading: TubeReading | null;
}

// One reading of a tube's output: the beam measured (as computed), its air kerma per mAs
// (µGy/mAs) and the distance from the focus it was measured at (cm).
export interface TubeReading { conditions: Conditions; output: number; distance: number; }

// The typical tube that absolute outputs are given for until a reading ties the model to a tube:
// its constant (µGy/mAs at 1 m per unit of airKermaPerMas) and the survey's output at the beam
// it is fitted at.
export interface TypicalTube { constant: number; kv: number; output: number; }
// The tube the output figures are given for: the typical one (no reading) or one calibrated from a
// reading by the core's CalibrateTube, its constant holding for every beam of that tube. A
// reading the core cannot calibrate from (a beam it refuses, an output or distance not a finite
// number above 0) is refused: then the typical tube stands in.
export interface Tube { constant: number; reading: TubeReading | null; refused: boolean; }

// One exposure of a beam: its mAs, the distance from the focus (cm) the air kerma is given at,
// and the radiograph whose entrance surface air kerma is given: the focus–skin distance (cm) and
// the side (cm) of the square field at the skin; and the examination, if any, whose reference
// level the entrance dose is set against (a ReferenceExam's short name; empty for none).
export interface DoseSetting { mas: number; distance: number; focusSkinDistance: number; field: number; exam?: string; }
// An examination that has a diagnostic reference level (Japan, 2020): its short name as
// kivora-calc's --exam takes it ("lumbar-ap"), and its names.
export interface ReferenceExam { exam: string; japanese: string; english: string; }
// Where an entrance surface air kerma lies against the reference level of an examination: the
// level that applies at the beam's tube voltage (mGy, as kivora-calc's "Level_mGy"), the ESAK over
// it ("Ratio"), whether strictly above it ("Above"), and the voltages the level is set for (from
// lowestVoltage, 0 for any, to below voltageBelow, null for any). Or why there is none (an
// examination the table does not name, or none at the beam's voltage): then those are null. The
// names are the examination's whenever the table has it.
export type ReferenceComparison = {
  exam: string;
  japanese: string | null;
  english: string | null;
} & ({
  refusal: null;
  level_mGy: number;
  ratio: number;
  above: boolean;
  lowestVoltage: number;
  voltageBelow: number | null;
} | {
  refusal: CoreMessage;
  level_mGy: null;
  ratio: null;
  above: null;
  lowestVoltage: null;
  voltageBelow: null;
});
// The air kerma, exposure and dose to water at the distance, under kivora-calc's JSON keys (its
// "output").
export interface BeamDose { AirKerma_Gy: number; Exposure_C_per_kg: number; WaterDose_Gy: number; }
// The entrance surface air kerma, under kivora-calc's keys (its "entrance"); or why there is none
// (the beam's refusal, an mAs or focus–skin distance not above 0, a beam or field the backscatter
// table does not reach), and then the figures are null.
export interface EntranceDose {
  refusal: CoreMessage | null;
  IncidentAirKerma_mGy: number | null;
  BackscatterFactor: number | null; // of a water phantom
  EntranceSurfaceAirKerma_mGy: number | null;
  reference?: ReferenceComparison; // with an examination set and an entrance dose, only
}
// What the tube gives a beam for one exposure; output is null for a beam not computed or an mAs or
// distance not above 0. tubeSource is kivora-calc's TubeSource: "typical" also when the reading
// named was refused.
export interface Dose { output: BeamDose | null; entrance: EntranceDose; tubeSource: 'typical' | 'reading'; }

// Transmissions behind aluminium, in order of thickness.
export interface TransmissionPoints {
  aluminium: Float64Array;    // mm Al
  transmission: Float64Array; // air kerma behind it over that with none
}
// A beam's attenuation curve over 0–20 mm Al, passing through HVL1 and HVL1 + HVL2; empty for a
// beam not computed (then hvl1 and hvl2 are 0).
export interface AttenuationCurve extends TransmissionPoints { hvl1: number; hvl2: number; }
// One row of readings as typed: the aluminium (mm) and the reading behind it, in any unit.
export interface TransmissionRow { aluminium: string; reading: string; }
export interface ReadingsEvaluation extends TransmissionPoints {
  rejection: CoreMessage | null;     // why they give no HVL1; then points empty, hvl1 null
  hvl1: number | null;               // mm Al, read off the log curve
  addedAluminium: number | null;     // the added aluminium the model needs for it
  matchMessage: CoreMessage | null;  // why no added aluminium reaches it
}

export interface Core {
  computeBeam(c: Conditions): Beam;
  relativeOutput(beam: Beam, reference: Beam): number;
  waveformCurve(w: Waveform, samples: number): Float64Array;
  qualities(): ReferenceQualityRow[];                         // RQR2..RQR10
  matchQuality(number: number, tube: Conditions): QualityMatch;
  fitMeasurement(tube: Conditions, measured: MeasurementTexts): MeasurementFit;
  formatScientific(x: number): string;                        // "0.000E+00" as the program writes totals
  formatFigure?(x: number, decimals: number): string;         // if the core has one
  // A condition's text as the desktop's number boxes read it: the number it wholly is (full-width
  // digits too), or null for anything else.
  readNumber(text: string): number | null;
  typicalTube(): TypicalTube | null;
  // Each of these three takes the tube as its reading; none (null or left out) is the typical tube.
  // The tube of a reading; null without a typical tube.
  tube(reading?: TubeReading | null): Tube | null;
  // The beam's air kerma per mAs at 1 m of the tube, µGy/mAs; 0 for a beam not computed.
  outputPerMas(beam: Beam, reading?: TubeReading | null): number;
  // The tube's dose for the beam (computed again from its conditions); null without a typical
  // tube.
  dose(beam: Beam, setting: DoseSetting, reading?: TubeReading | null): Dose | null;
  referenceExams(): ReferenceExam[]; // in the table's order
  attenuation(c: Conditions): AttenuationCurve;
  // The readings against the tube's beam (its added aluminium unused); blank rows are skipped,
  // rows counted from 1 in the order given.
  evaluateReadings(tube: Conditions, rows: TransmissionRow[]): ReadingsEvaluation;
}

export class CoreLoadError extends Error {
  constructor(public readonly detail: CoreMessage | string) {
    super(typeof detail === 'string' ? detail : detail.en);
    this.name = 'CoreLoadError';
  }
}

// Where the core's files lie in the site, relative to its root.
export const coreFiles = {
  module: 'core/kivora-core.mjs',
  coefficients: 'data/Mus2018.dat',
  qualities: 'data/rqr-qualities.tsv',
} as const;

// What every use of the module needs of it: its file system and the core's data readers.
export interface LoadableModule {
  FS: { mkdir(path: string): void; writeFile(path: string, data: Uint8Array): void };
  loadData(coefficients: string, qualities: string): CoreMessage | null;
}

// The WebAssembly module as its generated loader makes it (wasm/CoreBindings.cpp).
interface CoreModule extends LoadableModule {
  computeBeam(c: Conditions): Beam;
  relativeOutput(airKermaPerMas: number, referenceAirKermaPerMas: number): number;
  waveformCurve(w: Waveform, samples: number): Float64Array;
  qualities(): ReferenceQualityRow[];
  matchQuality(number: number, tube: Conditions): QualityMatch | null;
  fitMeasurement(tube: Conditions, measured: MeasurementTexts): MeasurementFit;
  formatScientific(x: number): string;
  readWholeNumber(text: string): number | null;
  typicalTube(): TypicalTube | null;
  tube(reading: TubeReading | null): Tube | null;
  outputPerMas(airKermaPerMas: number, reading: TubeReading | null): number;
  dose(c: Conditions, setting: DoseSetting, reading: TubeReading | null): Dose | null;
  referenceExams(): ReferenceExam[];
  attenuation(c: Conditions): AttenuationCurve;
  evaluateReadings(tube: Conditions, rows: TransmissionRow[]): ReadingsEvaluation;
}
export type CoreModuleFactory = (options?: { wasmBinary?: ArrayBuffer | Uint8Array }) => Promise<unknown>;

// The data files' bytes as the site serves them; null for one that could not be fetched, which
// the core's reader then reports as missing.
export interface CoreDataFiles {
  coefficients: Uint8Array | null;
  qualities: Uint8Array | null;
}

const conditionFields = ['kv', 'angle', 'inherent', 'al', 'cu'] as const;

// The core reads numbers as they are; a missing or non-numeric one is the caller's fault, never a
// value the desktop could have read from a text box.
function checkConditions(c: Conditions): Conditions {
  for (const field of conditionFields)
    if (typeof c[field] !== 'number' || Number.isNaN(c[field]))
      throw new RangeError(`condition ${field} is not a number: ${String(c[field])}`);
  checkWaveform(c.waveform);
  return c;
}

const doseFields = ['mas', 'distance', 'focusSkinDistance', 'field'] as const;

// Any number goes to the core, which says what it refuses; what is no number is the caller's.
function checkDoseSetting(setting: DoseSetting): DoseSetting {
  for (const field of doseFields)
    if (typeof setting[field] !== 'number' || Number.isNaN(setting[field]))
      throw new RangeError(`${field} is not a number: ${String(setting[field])}`);
  if (setting.exam !== undefined && typeof setting.exam !== 'string')
    throw new TypeError(`exam is not a text: ${String(setting.exam)}`);
  return setting;
}

// Any number goes to the core, which refuses a reading it cannot calibrate from; what is no
// reading at all is the caller's.
function checkReading(reading: TubeReading | null | undefined): TubeReading | null {
  if (reading === null || reading === undefined) return null;
  if (typeof reading !== 'object' || typeof reading.conditions !== 'object' || reading.conditions === null)
    throw new TypeError('a reading holds the conditions of its beam');
  checkConditions(reading.conditions);
  for (const field of ['output', 'distance'] as const)
    if (typeof reading[field] !== 'number' || Number.isNaN(reading[field]))
      throw new RangeError(`reading ${field} is not a number: ${String(reading[field])}`);
  return reading;
}

function checkWaveform(w: Waveform): void {
  if (w !== 1 && w !== 2 && w !== 3) throw new RangeError(`waveform ${String(w)} is not 1, 2 or 3`);
}

// Instantiates the module and has the core's own readers read the data files given; a damaged
// or missing file rejects with the core's message, never a module.
export async function instantiateCore<M extends LoadableModule>(factory: CoreModuleFactory,
  files: CoreDataFiles, wasmBinary?: ArrayBuffer | Uint8Array): Promise<M> {
  const m = (await factory(wasmBinary ? { wasmBinary } : {})) as M;
  m.FS.mkdir('/data');
  const coefficientsPath = '/' + coreFiles.coefficients;
  const qualitiesPath = '/' + coreFiles.qualities;
  if (files.coefficients) m.FS.writeFile(coefficientsPath, files.coefficients);
  if (files.qualities) m.FS.writeFile(qualitiesPath, files.qualities);
  const failure = m.loadData(coefficientsPath, qualitiesPath);
  if (failure) throw new CoreLoadError(failure);
  return m;
}

// The Core over an instantiated module whose data files are read: the checks of the arguments
// here, everything else in the core.
export async function createCore(factory: CoreModuleFactory, files: CoreDataFiles,
  wasmBinary?: ArrayBuffer | Uint8Array): Promise<Core> {
  const m = await instantiateCore<CoreModule>(factory, files, wasmBinary);

  const qualities = m.qualities();
  const exams = m.referenceExams();
  return {
    computeBeam: (c) => m.computeBeam(checkConditions(c)),
    relativeOutput: (beam, reference) =>
      m.relativeOutput(beam.airKermaPerMas, reference.airKermaPerMas),
    waveformCurve: (w, samples) => {
      checkWaveform(w);
      if (!Number.isInteger(samples) || samples < 0) throw new RangeError(`samples ${samples} is not a count`);
      return m.waveformCurve(w, samples);
    },
    qualities: () => qualities.map((row) => ({ ...row })),
    matchQuality: (number, tube) => {
      const match = m.matchQuality(number, checkConditions(tube));
      if (!match) throw new RangeError(`there is no standard quality RQR${number}`);
      return match;
    },
    fitMeasurement: (tube, measured) => m.fitMeasurement(checkConditions(tube), measured),
    formatScientific: (x) => m.formatScientific(x),
    readNumber: (text) => m.readWholeNumber(text),
    typicalTube: () => {
      const tube = m.typicalTube();
      return tube ? { ...tube } : null;
    },
    tube: (reading) => m.tube(checkReading(reading)),
    outputPerMas: (beam, reading) => m.outputPerMas(beam.airKermaPerMas, checkReading(reading)),
    dose: (beam, setting, reading) =>
      m.dose(checkConditions(beam.computed), checkDoseSetting(setting), checkReading(reading)),
    referenceExams: () => exams.map((row) => ({ ...row })),
    attenuation: (c) => m.attenuation(checkConditions(c)),
    evaluateReadings: (tube, rows) => {
      for (const row of rows)
        if (typeof row.aluminium !== 'string' || typeof row.reading !== 'string')
          throw new TypeError('a row of readings holds two texts');
      return m.evaluateReadings(checkConditions(tube), rows.map((r) => ({ aluminium: r.aluminium.trim(), reading: r.reading.trim() })));
    },
  };
}

async function fetchBytes(url: URL): Promise<Uint8Array | null> {
  try {
    const response = await fetch(url);
    return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
  } catch {
    return null;
  }
}

// The module's factory and the data files, fetched together from the site whose root is baseUrl
// (by default the folder of the page or worker). A file that cannot be fetched is null: the
// core's own reader then says what is missing.
export async function fetchCoreParts(baseUrl?: string):
  Promise<{ factory: CoreModuleFactory; files: CoreDataFiles }> {
  const base = new URL(baseUrl ?? './', location.href); // a page's or a worker's address
  const moduleUrl = new URL(coreFiles.module, base).href;
  const [factory, coefficients, qualities] = await Promise.all([
    import(/* webpackIgnore: true */ moduleUrl).then(
      (loaded: { default: CoreModuleFactory }) => loaded.default,
      (error: unknown) => {
        throw new CoreLoadError(`cannot load ${moduleUrl}: ${String(error)}`);
      }),
    fetchBytes(new URL(coreFiles.coefficients, base)),
    fetchBytes(new URL(coreFiles.qualities, base)),
  ]);
  return { factory, files: { coefficients, qualities } };
}

// Loads the module and the site's data files; a damaged or missing file rejects with the core's
// message, never a Core.
export async function loadCore(baseUrl?: string): Promise<Core> {
  const { factory, files } = await fetchCoreParts(baseUrl);
  return createCore(factory, files);
}

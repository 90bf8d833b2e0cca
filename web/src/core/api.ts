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
// "MaxVoltage"), the numbers it needs, and its wording in both languages from the core's
// catalogue (the page only picks one; it never words a code itself).
export interface CoreMessage {
  code: string;
  values: number[];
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
  unnormalisedAirKerma: number;  // for output ratios between beams (RelativeOutput)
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
}

// Loads the module and the site's data files (Mus2018.dat, rqr-qualities.tsv, fetched from the
// site); a damaged or missing file rejects with a CoreMessage-bearing error, never a Core.
export class CoreLoadError extends Error {
  constructor(public readonly detail: CoreMessage | string) {
    super(typeof detail === 'string' ? detail : detail.en);
    this.name = 'CoreLoadError';
  }
}

// Placeholder until the loader lands: the signature is final.
export async function loadCore(_baseUrl?: string): Promise<Core> {
  throw new CoreLoadError('the WebAssembly core is not built yet');
}

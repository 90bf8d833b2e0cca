// The live beam's dose to the patient, as the desktop explorer's "出力と線量" tab gives it: the
// tube's air kerma (the typical tube's, or that of the user's own calibrated from a reading), exposure and dose to water for an mAs at a distance from the focus,
// and the entrance surface air kerma of a radiograph at a focus–skin distance and field side,
// set against the diagnostic reference level of the examination chosen, if any. Every number is
// the core's; the panel computes nothing while it is hidden. Each figure keeps its unrounded
// number in data-value, under the calculator's JSON key in data-quantity.
import type { Beam, Core, CoreMessage, DoseSetting, Language, ReferenceComparison, TubeReading } from '../core/api';
import type { Cell, FigureFormat } from './figures';
import { shortest, worded } from './names';
import { text, type TextKey } from './texts';

type Box = Exclude<keyof DoseSetting, 'exam'>;

interface Entry {
  key: Box;
  id: string;
  initial: number;
  low: number;
  high: number;
  range: TextKey; // what the box takes, said when it holds anything else
  // The field's range is the backscatter table's: any number of it goes to the core, which
  // refuses one outside with its own words.
  judgedByCore: boolean;
}

// The desktop's boxes: from the least a generator sets to the most a radiograph takes; from a
// tube port's reach to across a large room.
const entries: readonly Entry[] = [
  { key: 'mas', id: 'dose-mas', initial: 10, low: 0.1, high: 1000, range: 'masRange', judgedByCore: false },
  { key: 'distance', id: 'dose-distance', initial: 100, low: 10, high: 1000, range: 'doseDistanceRange', judgedByCore: false },
  { key: 'focusSkinDistance', id: 'dose-fsd', initial: 100, low: 10, high: 1000, range: 'focusSkinDistanceRange', judgedByCore: false },
  { key: 'field', id: 'dose-field', initial: 25, low: 5, high: 35, range: 'fieldSideRange', judgedByCore: true },
];

// What each line is computed from.
const outputNeeds: readonly Box[] = ['mas', 'distance'];
const entranceNeeds: readonly Box[] = ['mas', 'focusSkinDistance', 'field'];

interface Figure {
  quantity: string;
  cell: Cell;
}

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

// The examination as the reference line names it, with the voltages its level is set for when
// it is set for some only: "腰椎正面", "Chest PA (below 100 kV)", as the desktop writes it.
function examName(lang: Language, reference: ReferenceComparison): string {
  const name = (lang === 'ja' ? reference.japanese : reference.english) ?? reference.exam;
  const voltages = reference.refusal ? '' : [
    reference.lowestVoltage > 0 ? text(lang, 'referenceFrom', shortest(reference.lowestVoltage)) : '',
    reference.voltageBelow !== null ? text(lang, 'referenceUnder', shortest(reference.voltageBelow)) : '',
  ].join('');
  return name + voltages;
}

export class DosePanel {
  private beam: Beam | null = null;
  private tube: TubeReading | null = null;
  private lang: Language = 'ja';
  private stale = true;
  private readonly shownLines = new Map<HTMLElement, string>();
  private readonly exam = byId<HTMLSelectElement>('dose-exam');
  private examsLanguage: Language | null = null;

  constructor(private readonly core: Core, private readonly format: FigureFormat,
    private readonly outputLine: HTMLElement, private readonly entranceLine: HTMLElement,
    private readonly referenceLine: HTMLElement, private readonly panel: HTMLElement) {
    for (const entry of entries) {
      const box = byId<HTMLInputElement>(entry.id);
      box.value = shortest(entry.initial);
      box.addEventListener('input', () => this.redraw());
    }
    this.exam.addEventListener('change', () => this.redraw());
  }

  // `tube`: the reading the tube is calibrated from; null for the typical tube.
  show(beam: Beam, lang: Language, tube: TubeReading | null): void {
    this.beam = beam;
    this.tube = tube;
    this.lang = lang;
    if (this.examsLanguage !== lang) this.nameExams(lang);
    this.stale = true;
    if (!this.panel.hidden) this.redraw();
  }

  // Called when the panel's tab is chosen.
  shown(): void {
    if (this.stale) this.redraw();
  }

  // The examinations by their names in the language, the one chosen kept.
  private nameExams(lang: Language): void {
    const chosen = this.exam.value;
    this.exam.replaceChildren(new Option(text(lang, 'none'), ''), ...this.core.referenceExams().map((row) =>
      new Option(lang === 'ja' ? row.japanese : row.english, row.exam)));
    this.exam.value = chosen;
    this.examsLanguage = lang;
  }

  // The boxes as the core reads them. A box that holds no number in its range is marked and named
  // by what it takes; its first value stands in for it, so that the line that does not need it
  // still has its figures.
  private read(): { setting: DoseSetting; refused: Map<Box, string> } {
    const setting: DoseSetting = { mas: 0, distance: 0, focusSkinDistance: 0, field: 0, exam: this.exam.value };
    const refused = new Map<Box, string>();
    for (const entry of entries) {
      const box = byId<HTMLInputElement>(entry.id);
      const value = this.core.readNumber(box.value.trim());
      const taken = value !== null && (entry.judgedByCore || (value >= entry.low && value <= entry.high));
      setting[entry.key] = taken ? value : entry.initial;
      if (!taken) refused.set(entry.key, text(this.lang, entry.range, shortest(entry.low), shortest(entry.high)));
      if (box.getAttribute('aria-invalid') !== String(!taken)) box.setAttribute('aria-invalid', String(!taken));
    }
    return { setting, refused };
  }

  private redraw(): void {
    if (!this.beam) return;
    this.stale = false;
    const { setting, refused } = this.read();
    const lang = this.lang;
    const firstRefused = (needs: readonly Box[]) =>
      needs.map((key) => refused.get(key)).find((said) => said !== undefined);
    // Computed whole even when a box is refused: the line that needs it says why instead.
    const dose = this.core.dose(this.beam, setting, this.tube);

    const outputRefused = firstRefused(outputNeeds);
    const output = dose?.output ?? null;
    if (outputRefused) this.say(this.outputLine, outputRefused);
    else this.fill(this.outputLine, text(lang, 'doseLine'), [
      { quantity: 'AirKerma_Gy', cell: this.format.scientific(output?.AirKerma_Gy) },
      { quantity: 'Exposure_C_per_kg', cell: this.format.scientific(output?.Exposure_C_per_kg) },
      { quantity: 'WaterDose_Gy', cell: this.format.scientific(output?.WaterDose_Gy) },
    ]);

    const entranceRefused = firstRefused(entranceNeeds);
    const entrance = dose?.entrance ?? null;
    if (entranceRefused) this.say(this.entranceLine, text(lang, 'entranceRefused', entranceRefused));
    else if (entrance?.refusal) this.say(this.entranceLine, text(lang, 'entranceRefused', worded(lang, entrance.refusal)), entrance.refusal);
    else this.fill(this.entranceLine, text(lang, 'entranceLine'), [
      { quantity: 'EntranceSurfaceAirKerma_mGy', cell: this.format.significant(entrance?.EntranceSurfaceAirKerma_mGy) },
      { quantity: 'IncidentAirKerma_mGy', cell: this.format.significant(entrance?.IncidentAirKerma_mGy) },
      { quantity: 'BackscatterFactor', cell: this.format.fixed(entrance?.BackscatterFactor, 3) },
    ]);

    // Set against a level only when the entrance line shows a dose: with a box refused, the
    // core's comparison is of the stand-in value.
    const reference = entranceRefused ? undefined : entrance?.reference;
    this.referenceLine.hidden = !reference;
    if (reference) this.compare(reference);
  }

  // The reference line: the level, and the entrance dose as a multiple of it; or why the
  // examination has no level for this beam, in the core's words.
  private compare(reference: ReferenceComparison): void {
    const lang = this.lang;
    const line = this.referenceLine;
    const name = examName(lang, reference);
    if (reference.refusal) {
      delete line.dataset.above;
      this.say(line, text(lang, 'referenceRefused', name, worded(lang, reference.refusal)), reference.refusal);
      return;
    }
    line.dataset.above = String(reference.above);
    this.fill(line, text(lang, 'referenceLine', '%1', '%2', name, text(lang, reference.above ? 'referenceAbove' : 'referenceBelow')), [
      // As the source writes it: 0.4, 2.5, 3.
      { quantity: 'Level_mGy', cell: { text: shortest(reference.level_mGy), value: reference.level_mGy } },
      { quantity: 'Ratio', cell: this.format.significant(reference.ratio, 2) },
    ]);
  }

  // A line of figures: the template's %1, %2 … each a figure of its own. A figure the core gave
  // none of (a beam not computed) is a dash; the status above says why.
  private fill(line: HTMLElement, template: string, figures: Figure[]): void {
    if (!this.changed(line, JSON.stringify([template, figures]))) return;
    line.classList.remove('warning');
    delete line.dataset.code;
    line.replaceChildren(...template.split(/(%\d)/).map((part) => {
      const placeholder = /^%(\d)$/.exec(part);
      if (!placeholder) return document.createTextNode(part);
      const figure = figures[Number(placeholder[1]) - 1];
      const span = document.createElement('span');
      span.id = `dose-${figure.quantity}`;
      span.dataset.quantity = figure.quantity;
      if (figure.cell.value !== null) span.dataset.value = String(figure.cell.value);
      span.textContent = figure.cell.text;
      return span;
    }));
  }

  // Why a line has no figures: the core's refusal (its code kept in data-code), or what a box takes.
  private say(line: HTMLElement, said: string, refusal?: CoreMessage): void {
    if (!this.changed(line, JSON.stringify([said, refusal?.code]))) return;
    line.classList.add('warning');
    if (refusal) line.dataset.code = refusal.code;
    else delete line.dataset.code;
    line.textContent = said;
  }

  private changed(line: HTMLElement, content: string): boolean {
    if (this.shownLines.get(line) === content) return false;
    this.shownLines.set(line, content);
    return true;
  }
}

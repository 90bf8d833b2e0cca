// The beam explorer in the browser: one page state, read from the address, drawn, and written
// back to the address on each thing the user sets. Every number comes from the core.
import './explorer.css';
import { CoreLoadError, loadCore, type Beam, type Conditions, type Core, type CoreMessage, type Language, type MeasurementTexts, type QualityMatch, type Waveform } from '../core/api';
import { AttenuationPanel } from './attenuation';
import { figuresTsv, FigureFormat, beamColumn, differenceColumn, figureKeys, renderFigures, type FigureColumn } from './figures';
import { download, spectraCsv } from './csv';
import { DosePanel } from './dose';
import { MeasurementForm } from './measurement';
import { beamName, shortest, waveformName, worded } from './names';
import {
  conditionFields, maximumPins, quantities, queryFromState, stateFromQuery, waveforms,
  type ConditionField, type PageState, type Quantity,
} from './pageState';
import { qualityNumber, showComparison, showQualityTable } from './qualities';
import { SpectrumChart } from './spectrumChart';
import { preferredLanguage, text, type TextKey } from './texts';
import { TubeChoice } from './tube';
import { WaveformChart } from './waveformChart';

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

// A drag writes only what changed: each write of the page invalidates its style and layout.
function setValue(control: HTMLInputElement | HTMLSelectElement, value: string): void {
  if (control.value !== value) control.value = value;
}
function setText(element: HTMLElement, content: string): void {
  if (element.textContent !== content) element.textContent = content;
}

// The sliders span what a teaching beam needs; the boxes take any number, so that a value out
// of range can be typed and then corrected by the core with its warning.
// A box shows its value to the decimals of the desktop's boxes (an aluminium found by a fit
// has more); the beam keeps the value whole.
const sliders: Record<ConditionField, { min: number; max: number; step: number; decimals: number; unit: string }> = {
  kv: { min: 30, max: 150, step: 1, decimals: 1, unit: 'kV' },
  angle: { min: 1, max: 90, step: 1, decimals: 1, unit: '°' },
  inherent: { min: 1, max: 10, step: 0.1, decimals: 2, unit: 'mm Al' },
  al: { min: 0, max: 20, step: 0.1, decimals: 2, unit: 'mm Al' },
  cu: { min: 0, max: 2, step: 0.01, decimals: 2, unit: 'mm Cu' },
};

// The live beam in light red; the pins in colours that stand apart from it and from each other.
const liveColour = '#ff0000';
const pinColours = ['#000080', '#008000', '#800080'];
const normalisedTotals = new Set<string>(['TotalEnergyFluence', 'TotalAirKerma', 'Exposure', 'TotalWaterDose']);
const tabs = [['waveform-tab', 'waveform-panel'], ['quality-tab', 'quality-panel'], ['attenuation-tab', 'attenuation-panel'],
  ['dose-tab', 'dose-panel']] as const;
type Tab = (typeof tabs)[number][0];
const symbols: Record<Quantity, string> = { fluence: 'φ(E)', energyFluence: 'ψ(E)', airKerma: 'k(E)', waterDose: 'd_water(E)' };

interface Said {
  prefix: string;
  message: CoreMessage;
}

class Explorer {
  private state: PageState;
  private live!: Beam;
  private solved: QualityMatch | null = null;
  private liveLabel: TextKey | null = null; // "Measured" after a fit, until the beam is changed
  private pinBeams: Beam[] = [];
  private said: Said[] = [];
  private framePending = false;
  private readonly format: FigureFormat;
  private readonly chart: SpectrumChart;
  private readonly waveformChart: WaveformChart;
  private readonly measurement: MeasurementForm;
  private readonly attenuation: AttenuationPanel;
  private readonly dose: DosePanel;
  private readonly tube: TubeChoice;
  // What the waveform, the comparison and the pins were last drawn for: a drag redraws none of them.
  private shownWaveform = 0;
  private shownComparison = '';
  private shownPins = '';
  private pinColumns: FigureColumn[] = [];
  private qualityTsv = '';

  constructor(private readonly core: Core) {
    this.format = new FigureFormat(core);
    this.tube = new TubeChoice(core);
    this.state = stateFromQuery(location.search, preferredLanguage(navigator.languages));
    this.chart = new SpectrumChart(byId('spectrum-chart'), () => this.showReadout());
    this.waveformChart = new WaveformChart(byId('waveform-chart'));
    this.measurement = new MeasurementForm(core, (tube, texts) => this.fit(tube, texts), () => this.live.computed);
    this.attenuation = new AttenuationPanel(core, this.format, byId('attenuation-chart'), byId('transmission-readings'),
      byId('readings-result'), byId('attenuation-panel'));
    this.dose = new DosePanel(core, this.format, byId('dose-output'), byId('dose-entrance'),
      byId('dose-reference'), byId('dose-panel'));
    this.buildControls();
    this.recomputePins();
    byId('explorer').hidden = false; // first, so that the charts are made at their size
    this.applyLanguage();
    if (this.solved) this.showTab('quality-tab');
    history.replaceState(null, '', queryFromState(this.state));
    window.addEventListener('popstate', () => {
      this.state = stateFromQuery(location.search, this.state.lang);
      this.liveLabel = null;
      this.recomputePins();
      this.applyLanguage();
    });
  }

  private buildControls(): void {
    const grid = byId('conditions');
    for (const field of conditionFields) {
      const range = sliders[field];
      const label = document.createElement('label');
      label.htmlFor = `${field}-box`;
      label.id = `${field}-label`;
      label.dataset.text = field;
      const slider = document.createElement('input');
      Object.assign(slider, { type: 'range', id: `${field}-slider`, min: String(range.min), max: String(range.max), step: String(range.step) });
      slider.setAttribute('aria-labelledby', label.id);
      const box = document.createElement('input');
      Object.assign(box, { type: 'text', id: `${field}-box`, inputMode: 'decimal', autocomplete: 'off' });
      const unit = document.createElement('span');
      unit.className = 'unit';
      unit.textContent = range.unit;
      unit.setAttribute('aria-hidden', 'true');
      const boxed = document.createElement('span');
      boxed.className = 'box';
      boxed.append(box, unit);
      grid.append(label, slider, boxed);
      // Dragging redraws at the screen's pace; letting go is what the history keeps.
      slider.addEventListener('input', () => this.edit(field, Number(slider.value)));
      slider.addEventListener('change', () => this.commit());
      box.addEventListener('change', () => {
        // Read by the core, as the desktop's boxes read a number (full-width digits too).
        const value = this.core.readNumber(box.value);
        if (value !== null) this.edit(field, value);
        else this.showConditions(); // not a number: the box shows the beam's value again
        this.commit();
      });
    }
    byId<HTMLSelectElement>('waveform').addEventListener('change', (event) => {
      this.state.conditions = { ...this.live.computed, waveform: Number((event.target as HTMLSelectElement).value) as Waveform };
      this.forgetSolved();
      this.commit();
    });
    byId<HTMLSelectElement>('quality').addEventListener('change', (event) => this.chooseQuality(Number((event.target as HTMLSelectElement).value)));
    byId('quality-table-button').addEventListener('click', () => this.openQualityTable());
    byId('close-quality-dialog').addEventListener('click', () => byId<HTMLDialogElement>('quality-dialog').close());
    byId('copy-quality-table').addEventListener('click', () => void this.copy(this.qualityTsv));
    byId<HTMLSelectElement>('quantity').addEventListener('change', (event) => {
      this.state.quantity = (event.target as HTMLSelectElement).value as Quantity;
      this.commit();
    });
    byId<HTMLInputElement>('log-scale').addEventListener('change', (event) => {
      this.state.scale = (event.target as HTMLInputElement).checked ? 'log' : 'linear';
      this.commit();
    });
    byId<HTMLSelectElement>('lang').addEventListener('change', (event) => {
      this.state.lang = (event.target as HTMLSelectElement).value as Language;
      this.applyLanguage();
      this.push();
    });
    byId('pin-button').addEventListener('click', () => this.pin());
    byId('copy-figures').addEventListener('click', () => void this.copy(this.figuresText()));
    byId('save-csv').addEventListener('click', () => {
      if (!this.live.refusal) download('spectra.csv', new Blob([spectraCsv(this.live)], { type: 'text/csv' }));
    });
    byId('save-png').addEventListener('click', async () => {
      const png = await this.chart.png();
      if (png) download(`${this.state.quantity}.png`, png);
    });
    byId('measurement-button').addEventListener('click', () => this.measurement.open());
    byId('reset-tube').addEventListener('click', () => {
      this.tube.reset();
      this.showTube();
      this.render();
    });
    for (const [tab] of tabs) byId(tab).addEventListener('click', () => this.showTab(tab));
    this.showTab('waveform-tab');
  }

  private showTab(chosen: Tab): void {
    for (const [tab, panel] of tabs) {
      byId(tab).setAttribute('aria-selected', String(tab === chosen));
      byId(panel).hidden = tab !== chosen;
    }
    // The curves are computed only while their panel is shown.
    if (chosen === 'attenuation-tab') this.attenuation.shown();
    if (chosen === 'dose-tab') this.dose.shown();
  }

  // Every text of the page in the language chosen, then the page drawn again in it.
  private applyLanguage(): void {
    const lang = this.state.lang;
    const t = (key: TextKey, ...args: string[]) => text(lang, key, ...args);
    document.documentElement.lang = lang;
    document.title = t('title');
    for (const element of document.querySelectorAll<HTMLElement>('[data-text]')) element.textContent = t(element.dataset.text as TextKey);
    for (const element of document.querySelectorAll<HTMLInputElement>('[data-placeholder]')) element.placeholder = t(element.dataset.placeholder as TextKey);
    for (const element of document.querySelectorAll<HTMLElement>('[data-label]')) element.setAttribute('aria-label', t(element.dataset.label as TextKey));
    for (const element of document.querySelectorAll<HTMLElement>('[data-title]')) element.title = t(element.dataset.title as TextKey);
    byId<HTMLSelectElement>('lang').value = lang;
    for (const id of ['waveform', 'measured-waveform']) {
      const select = byId<HTMLSelectElement>(id);
      const chosen = select.value;
      select.replaceChildren(...waveforms.map((w) => new Option(waveformName(lang, w), String(w))));
      select.value = chosen || '1';
    }
    byId<HTMLSelectElement>('quantity').replaceChildren(...quantities.map((q) => new Option(t(q), q)));
    const qualities = this.core.qualities();
    byId<HTMLSelectElement>('quality').replaceChildren(new Option(t('none'), '0'),
      ...qualities.map((q) => new Option(`${q.name} (${q.kv} kV)`, String(qualityNumber(q)))));
    byId<HTMLSelectElement>('quality').disabled = qualities.length === 0;
    byId<HTMLButtonElement>('quality-table-button').disabled = qualities.length === 0;
    this.showTube();
    this.shownWaveform = 0;
    this.shownComparison = '';
    this.render();
    if (byId<HTMLDialogElement>('quality-dialog').open) this.openQualityTable();
    this.measurement.render(lang, this.format);
  }

  // The address keeps a value as it was set, out of range or not, so that the link and the
  // history show its warning again; the next change starts from the beam as the core took it.
  private edit(field: ConditionField, value: number): void {
    if (!this.framePending) this.state.conditions = { ...this.live.computed };
    this.state.conditions[field] = value;
    this.forgetSolved();
    // However many changes come before the next frame, one computation of the latest values.
    if (this.framePending) return;
    this.framePending = true;
    requestAnimationFrame(() => {
      if (this.framePending) this.render();
    });
  }

  private forgetSolved(): void {
    this.state.quality = null;
    this.liveLabel = null;
  }

  // What was set enters the history.
  private commit(): void {
    this.render();
    this.push();
  }

  private push(): void {
    const query = queryFromState(this.state);
    if (query !== location.search) history.pushState(null, '', query);
  }

  private render(): void {
    this.framePending = false;
    const lang = this.state.lang;
    this.said = [];
    this.solved = null;
    if (this.state.quality !== null) {
      const match = this.core.matchQuality(this.state.quality, this.state.conditions);
      if (match.message) this.state.quality = null;
      else this.solved = match;
    }
    this.live = this.solved ? this.solved.beam : this.core.computeBeam(this.state.conditions);
    for (const correction of this.live.corrections) this.said.push({ prefix: '', message: correction });
    if (this.live.refusal) this.said.push({ prefix: '', message: this.live.refusal });
    this.showConditions();
    this.showStatus();
    if (this.shownWaveform !== this.live.computed.waveform) {
      this.shownWaveform = this.live.computed.waveform;
      this.waveformChart.show(this.core.waveformCurve(this.live.computed.waveform, 360),
        { voltage: text(lang, 'waveformVoltage'), phase: text(lang, 'phaseAxis'), ratio: text(lang, 'voltageAxis') });
    }
    this.showPins();
    this.showSpectra();
    this.showFigures();
    this.showAttenuation();
    this.dose.show(this.live, lang, this.tube.reading);
    const comparison = JSON.stringify([lang, this.state.quality, this.solved?.aluminium]);
    if (comparison !== this.shownComparison) {
      this.shownComparison = comparison;
      showComparison(byId('quality-comparison'), lang, this.format, this.solved);
    }
    setValue(byId<HTMLSelectElement>('quality'), String(this.solved ? this.state.quality : 0));
    setValue(byId<HTMLSelectElement>('quantity'), this.state.quantity);
    const log = byId<HTMLInputElement>('log-scale');
    if (log.checked !== (this.state.scale === 'log')) log.checked = this.state.scale === 'log';
    const pin = byId<HTMLButtonElement>('pin-button');
    if (pin.disabled !== (this.state.pins.length >= maximumPins || this.live.refusal !== null)) pin.disabled = !pin.disabled;
    const csv = byId<HTMLButtonElement>('save-csv');
    if (csv.disabled !== (this.live.refusal !== null)) csv.disabled = !csv.disabled;
  }

  // The boxes and sliders show the beam as computed: a corrected value goes back into its box.
  private showConditions(): void {
    const computed = this.live.computed;
    for (const field of conditionFields) {
      const value = computed[field];
      setValue(byId<HTMLInputElement>(`${field}-box`), shortest(Number(value.toFixed(sliders[field].decimals))));
      setValue(byId<HTMLInputElement>(`${field}-slider`), String(value));
    }
    setValue(byId<HTMLSelectElement>('waveform'), String(computed.waveform));
  }

  private showStatus(): void {
    setText(byId('status'), this.said.map((s) => s.prefix + worded(this.state.lang, s.message)).join(' / '));
  }

  private pinName(index: number): string {
    const label = this.state.pins[index].label;
    const shown = label === 'measured' ? text(this.state.lang, 'measured') : label;
    return (shown ? shown + ' ' : '') + beamName(this.state.lang, this.pinBeams[index].computed);
  }

  private liveName(): string {
    const label = this.solved ? this.solved.quality.name : this.liveLabel ? text(this.state.lang, this.liveLabel) : null;
    return (label ? label + ' ' : '') + beamName(this.state.lang, this.live.computed);
  }

  private showSpectra(): void {
    const lang = this.state.lang;
    const key = this.state.quantity;
    const curves = [];
    if (!this.live.refusal) curves.push({ title: text(lang, 'live'), colour: liveColour, values: this.live[key] });
    this.pinBeams.forEach((beam, p) => {
      if (!beam.refusal) curves.push({ title: text(lang, 'pinN', String(p + 1)), colour: pinColours[p], values: beam[key] });
    });
    const energy = [this.live, ...this.pinBeams].find((b) => !b.refusal)?.energy ?? new Float64Array();
    this.chart.show({ energy, curves, logarithmic: this.state.scale === 'log', axisTitle: text(lang, 'energyAxis') });
    const label = `${text(lang, key)}: ${curves.map((c) => c.title).join(', ')}`;
    if (byId('spectrum-chart').getAttribute('aria-label') !== label) byId('spectrum-chart').setAttribute('aria-label', label);
    this.showReadout();
  }

  // The value under the pointer, finger or keyboard's cursor, for each beam drawn.
  private showReadout(): void {
    const bin = this.chart.pointedBin();
    const beams = [{ title: text(this.state.lang, 'live'), beam: this.live },
      ...this.pinBeams.map((beam, p) => ({ title: text(this.state.lang, 'pinN', String(p + 1)), beam }))]
      .filter((b) => !b.beam.refusal);
    if (bin === null || beams.length === 0) {
      setText(byId('readout'), '');
      return;
    }
    const key = this.state.quantity;
    const energy = beams[0].beam.energy[bin];
    const values = beams.map((b) => (beams.length > 1 ? `${b.title} ` : '') + this.core.formatScientific(b.beam[key][bin]));
    setText(byId('readout'), `E = ${energy.toFixed(1)} keV   ${symbols[key]} = ${values.join('   ')}`);
  }

  private showAttenuation(): void {
    const lang = this.state.lang;
    this.attenuation.show([
      { title: text(lang, 'live'), colour: liveColour, conditions: this.live.computed, refused: this.live.refusal !== null },
      ...this.pinBeams.map((beam, p) => ({ title: text(lang, 'pinN', String(p + 1)), colour: pinColours[p], conditions: beam.computed, refused: beam.refusal !== null })),
    ], lang);
  }

  private figureColumns(): FigureColumn[] {
    const lang = this.state.lang;
    const reference = this.pinBeams[0] ?? null;
    const columns: FigureColumn[] = [{ id: 'live', title: text(lang, 'live'), tooltip: this.liveName(), colour: liveColour,
      cells: beamColumn(this.format, this.core, this.live, reference, this.tube.reading) }];
    columns.push(...this.pinColumns);
    this.pinBeams.forEach((beam, p) => columns.push({ id: `live-pin${p + 1}`, title: text(lang, 'liveMinusPinN', String(p + 1)),
      tooltip: '', colour: '', cells: differenceColumn(this.format, this.core, this.live, beam, this.pinBeams[0]!) }));
    return columns;
  }

  // The live and pinned beams' totals are of spectra normalised to 10⁸ photons/cm²; the captions
  // say so, as the desktop explorer's do.
  private captions(): string[] {
    const perFluence = text(this.state.lang, 'perReferenceFluence');
    return figureKeys.map((key) => text(this.state.lang, key) +
      (normalisedTotals.has(key) ? perFluence : ''));
  }

  private showFigures(): void {
    renderFigures(byId('figures'), this.captions(), this.figureColumns());
  }

  private figuresText(): string {
    return figuresTsv(this.captions(), this.figureColumns());
  }

  private showPins(): void {
    const lang = this.state.lang;
    const shown = JSON.stringify([lang, this.state.pins, this.tube.reading]);
    if (shown === this.shownPins) return;
    this.shownPins = shown;
    // The pins' own columns change only with the pins and the tube: computed once here, not on
    // every frame.
    const reference = this.pinBeams[0] ?? null;
    this.pinColumns = this.pinBeams.map((beam, p) => ({ id: `pin${p + 1}`, title: text(lang, 'pinN', String(p + 1)),
      tooltip: this.pinName(p), colour: pinColours[p], cells: beamColumn(this.format, this.core, beam, reference, this.tube.reading) }));
    const list = byId('pins');
    list.replaceChildren(...this.pinBeams.map((_, p) => {
      const item = document.createElement('li');
      item.id = `pin-${p + 1}`;
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = pinColours[p];
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = `${text(lang, 'pinN', String(p + 1))}: ${this.pinName(p)}`;
      const unpin = document.createElement('button');
      unpin.type = 'button';
      unpin.id = `unpin-${p + 1}`;
      unpin.textContent = text(lang, 'unpin');
      unpin.setAttribute('aria-label', `${text(lang, 'unpin')}: ${text(lang, 'pinN', String(p + 1))}`);
      unpin.addEventListener('click', () => this.unpin(p));
      item.append(swatch, name, unpin);
      return item;
    }));
  }

  private recomputePins(): void {
    this.pinBeams = this.state.pins.map((pin) => this.core.computeBeam(pin.conditions));
    this.state.pins = this.pinBeams.map((beam, p) => ({ conditions: { ...beam.computed }, label: this.state.pins[p].label }));
  }

  private pin(): void {
    if (this.state.pins.length >= maximumPins || this.live.refusal) return;
    // A pin keeps what the beam was found as: its standard quality, or the measurement.
    const label = this.solved ? this.solved.quality.name : this.liveLabel ? 'measured' : null;
    this.state.pins.push({ conditions: { ...this.live.computed }, label });
    this.recomputePins();
    this.render();
    this.push();
  }

  private unpin(index: number): void {
    this.state.pins.splice(index, 1);
    this.recomputePins();
    this.render();
    this.push();
    // The focus stays in the list, or on the button that pins, rather than falling to the page.
    (byId<HTMLButtonElement>(`unpin-${Math.min(index + 1, this.state.pins.length)}`) ?? byId('pin-button')).focus();
  }

  private chooseQuality(number: number): void {
    if (number === 0) {
      this.forgetSolved();
      this.commit();
      return;
    }
    const match = this.core.matchQuality(number, this.state.conditions);
    if (match.message) {
      // The choice goes back to the beam's own; the quality says why it was not reached.
      byId<HTMLSelectElement>('quality').value = String(this.state.quality ?? 0);
      this.said = [{ prefix: `${match.quality.name}: `, message: match.message }];
      this.showStatus();
      return;
    }
    this.state.quality = number;
    this.liveLabel = null;
    this.state.conditions = { ...match.beam.computed };
    this.commit();
    this.showTab('quality-tab');
  }

  private openQualityTable(): void {
    const dialog = byId<HTMLDialogElement>('quality-dialog');
    this.qualityTsv = showQualityTable(byId('quality-table'), byId('quality-dialog-tube'), this.state.lang, this.core, this.format, this.live.computed);
    if (!dialog.open) dialog.showModal();
  }

  // The tube the outputs are given for, named under the figures and on the output tab; only a
  // calibrated one can be reset.
  private showTube(): void {
    const line = this.tube.line(this.state.lang, this.format);
    setText(byId('tube-note'), line);
    setText(byId('tube-line'), line);
    byId<HTMLButtonElement>('reset-tube').disabled = this.tube.reading === null;
  }

  private fit(tube: Conditions, texts: MeasurementTexts): void {
    const fit = this.core.fitMeasurement(tube, texts);
    this.measurement.show(fit, this.state.lang, this.format);
    if (fit.rejection || !fit.beam) return;
    // A kerma per mAs is a reading of the tube's output: from it on, the outputs are this tube's.
    if (fit.reading) {
      this.tube.calibrate(fit.reading);
      this.showTube();
    }
    this.forgetSolved();
    this.liveLabel = 'measured';
    this.state.conditions = { ...fit.beam.computed };
    this.commit();
  }

  private async copy(content: string): Promise<void> {
    try {
      await navigator.clipboard.writeText(content);
    } catch {
      // A browser that refuses the clipboard still lets the text be taken from the page.
      const area = document.createElement('textarea');
      area.value = content;
      document.body.appendChild(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    }
  }
}

async function start(): Promise<void> {
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => undefined);
  const lang = stateFromQuery(location.search, preferredLanguage(navigator.languages)).lang;
  try {
    new Explorer(await loadCore(new URL('./', location.href).href));
  } catch (error) {
    // The page says why it has no numbers rather than staying blank.
    const detail = error instanceof CoreLoadError ? error.detail : String(error);
    document.documentElement.lang = lang;
    byId('page-title').textContent = text(lang, 'title');
    byId('load-error').textContent = `${text(lang, 'loadFailed')}: ${typeof detail === 'string' ? detail : detail[lang]}`;
  }
}

void start();

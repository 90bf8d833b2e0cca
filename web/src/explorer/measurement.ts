// The fit to a measured beam: the form as the desktop's, the figures measured, modelled and their
// differences. The core reads the typed texts and refuses what it cannot use.
import type { Conditions, Core, Language, MeasurementFit, MeasurementTexts, Waveform } from '../core/api';
import { dash, type Cell, type FigureFormat } from './figures';
import { text, type TextKey } from './texts';

const byId = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

export class MeasurementForm {
  readonly dialog = byId<HTMLDialogElement>('measurement-dialog');
  private readonly kv = byId<HTMLInputElement>('measured-kv');
  private readonly waveform = byId<HTMLSelectElement>('measured-waveform');
  private readonly unit = byId<HTMLSelectElement>('kerma-unit');
  private readonly message = byId<HTMLElement>('measurement-message');
  private readonly table = byId<HTMLTableElement>('measurement-figures');
  private last: MeasurementFit | null = null;

  constructor(private readonly core: Core, private readonly onFit: (tube: Conditions, texts: MeasurementTexts) => void,
    private readonly tubeNow: () => Conditions) {
    this.unit.addEventListener('change', () => this.showUnit());
    byId<HTMLFormElement>('measurement-form').addEventListener('submit', (event) => {
      event.preventDefault();
      this.fit();
    });
    byId('close-measurement-dialog').addEventListener('click', () => this.dialog.close());
    this.showUnit();
  }

  // Opened afresh, the form starts from the live beam; open, it keeps what was typed.
  open(): void {
    if (!this.dialog.open) {
      const tube = this.tubeNow();
      this.kv.value = String(tube.kv);
      this.waveform.value = String(tube.waveform);
      this.dialog.showModal();
    }
  }

  private showUnit(): void {
    // mAs and the distance belong to a kerma per mAs alone.
    const perMas = this.unit.value === 'uGyPerMas';
    byId<HTMLInputElement>('measured-mas').disabled = !perMas;
    byId<HTMLInputElement>('measured-distance').disabled = !perMas;
  }

  private fit(): void {
    const value = (id: string) => byId<HTMLInputElement>(id).value;
    const perMas = this.unit.value === 'uGyPerMas';
    const tube = { ...this.tubeNow() };
    // A voltage that is no number leaves the explorer's; one out of range the core corrects.
    tube.kv = this.core.readNumber(this.kv.value) ?? tube.kv;
    tube.waveform = Number(this.waveform.value) as Waveform;
    this.onFit(tube, {
      hvl1: value('measured-hvl1'), hvl2: value('measured-hvl2'), airKerma: value('measured-air-kerma'),
      unit: perMas ? 'uGyPerMas' : 'Gy', mas: perMas ? value('measured-mas') : '', distance: perMas ? value('measured-distance') : '',
    });
  }

  show(fit: MeasurementFit, lang: Language, format: FigureFormat): void {
    this.last = fit;
    this.render(lang, format);
  }

  render(lang: Language, format: FigureFormat): void {
    const t = (key: TextKey) => text(lang, key);
    const fit = this.last;
    this.message.textContent = fit?.rejection ? fit.rejection[lang] : '';
    const none: Cell = { text: dash, value: null };
    const captions = [t('aluminium'), t('HVL1'), t('HVL2'), t('HomogeneityCoefficient'), t('TotalFluence'),
      t('TotalEnergyFluence'), t('TotalAirKerma'), t('Exposure'), t('TotalWaterDose')];
    const shown = fit && !fit.rejection ? fit : null;
    const f = shown?.beam?.figures;
    const measured: Cell[] = [none, format.fixed(shown?.measuredHVL1, 3), format.fixed(shown?.measuredHVL2, 3), format.fixed(shown?.measuredHomogeneity, 2)];
    const model: Cell[] = [format.plain(shown?.aluminium, 3), format.fixed(f?.HVL1, 3), format.fixed(f?.HVL2, 3), format.fixed(f?.HomogeneityCoefficient, 2)];
    const difference: Cell[] = [none, format.difference(f?.HVL1, shown?.measuredHVL1, 3), format.difference(f?.HVL2, shown?.measuredHVL2, 3),
      format.difference(f?.HomogeneityCoefficient, shown?.measuredHomogeneity, 2)];
    for (let k = 0; k < 5; ++k) {
      const kerma = k === 2;
      measured.push(kerma && shown?.airKerma != null ? { text: this.core.formatScientific(shown.airKerma), value: shown.airKerma } : none);
      const scaled = shown?.totals?.[k] ?? '';
      model.push(scaled === '' ? none : { text: scaled, value: null });
      difference.push(none);
    }
    this.table.replaceChildren();
    const head = this.table.createTHead().insertRow();
    for (const title of ['', t('measured'), t('model'), t('modelMinusMeasured')])
      head.appendChild(document.createElement('th')).textContent = title;
    const body = this.table.createTBody();
    captions.forEach((caption, r) => {
      const row = body.insertRow();
      const th = row.appendChild(document.createElement('th'));
      th.scope = 'row';
      th.textContent = caption;
      for (const cell of [measured[r], model[r], difference[r]]) {
        const td = row.insertCell();
        td.textContent = cell.text;
        if (cell.value !== null) td.dataset.value = String(cell.value);
      }
    });
  }
}

// The beam quality of the spectrum computed last, in a window of its own beside the lesson's: the
// conditions it was computed at and the figures the core measures of it, as the desktop writes
// them. It follows every spectrum computed while it is open; its close box hides it.
import type { Conditions, Core, Figures } from '../core/api';

const dash = '—';
const waveformNames = { 1: '定電圧', 2: '三相12', 3: '単相全波' } as const;

interface Row { name: string; caption: string; unit: string; }
const conditionRows: Row[] = [
  { name: 'Waveform', caption: '整流方式', unit: '' },
  { name: 'TubeVoltage', caption: 'Ｘ線管電圧', unit: 'kV' },
  { name: 'TargetAngle', caption: 'ターゲット角度', unit: 'degree' },
  { name: 'InherentFiltration', caption: '固有ろ過（Al当量）', unit: 'mmAl eq.' },
  { name: 'AddedAluminium', caption: 'アルミ付加フィルタ', unit: 'mm' },
  { name: 'AddedCopper', caption: '銅付加フィルタ', unit: 'mm' },
];
const qualityRows: Row[] = [
  { name: 'MeanEnergy', caption: '平均エネルギー', unit: 'keV' },
  { name: 'HVL1', caption: '第1半価層', unit: 'mmAl' },
  { name: 'HVL2', caption: '第2半価層', unit: 'mmAl' },
  { name: 'Homogeneity', caption: '均等度（第1半価層／第2半価層）', unit: '' },
  { name: 'EffectiveEnergy', caption: '実効エネルギー', unit: 'keV' },
];
const computedNote = '最後に計算したスペクトルの線質です\n（スペクトルの画面で計算するたびに更新されます）';
const nothingComputedNote = 'まだスペクトルが計算されていません\nスペクトルの画面で「計算する」を押して下さい';

// A figure with its decimals, or the dash where the beam has none.
function fixed(value: number, decimals: number): string {
  return value > 0 && Number.isFinite(value) ? value.toFixed(decimals) : dash;
}

// The texts of every row by its name; a condition is written as the shortest text that reads
// back to it, as the desktop writes it.
export function beamQualityTexts(c: Conditions, figures: Figures): Record<string, string> {
  return {
    Waveform: waveformNames[c.waveform],
    TubeVoltage: String(c.kv + 0),
    TargetAngle: String(c.angle + 0),
    InherentFiltration: String(c.inherent + 0),
    AddedAluminium: String(c.al + 0),
    AddedCopper: String(c.cu + 0),
    MeanEnergy: fixed(figures.MeanEnergy, 1),
    HVL1: fixed(figures.HVL1, 3),
    HVL2: fixed(figures.HVL2, 3),
    Homogeneity: fixed(figures.HomogeneityCoefficient, 2),
    EffectiveEnergy: fixed(figures.EffectiveEnergy, 1),
  };
}

export class BeamQualityView {
  readonly element: HTMLElement;
  private readonly note: HTMLElement;
  private readonly values = new Map<string, HTMLElement>();

  constructor(private readonly core: () => Promise<Core>, private readonly conditions: () => Conditions | null,
    openExplorer: () => void) {
    this.element = document.createElement('section');
    this.element.className = 'beam-quality';
    this.element.dataset.window = 'BeamQuality';
    this.element.setAttribute('role', 'dialog');
    this.element.hidden = true;
    const bar = document.createElement('header');
    bar.className = 'title-bar';
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = 'Kivora - 線質';
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close-box';
    close.dataset.control = 'close';
    close.setAttribute('aria-label', '閉じる');
    close.textContent = '×';
    close.addEventListener('click', () => { this.element.hidden = true; });
    bar.append(caption, close);
    const body = document.createElement('div');
    body.className = 'client';
    this.note = document.createElement('p');
    this.note.className = 'note';
    body.append(this.note);
    for (const [heading, rows] of [['照射条件', conditionRows], ['線質', qualityRows]] as const) {
      const title = document.createElement('h2');
      title.textContent = heading;
      const table = document.createElement('table');
      for (const row of rows) {
        const line = table.insertRow();
        line.insertCell().textContent = row.caption;
        const value = line.insertCell();
        value.className = row.name === 'Waveform' ? 'value name' : 'value';
        value.dataset.control = row.name;
        value.textContent = dash;
        line.insertCell().textContent = row.unit;
        this.values.set(row.name, value);
      }
      body.append(title, table);
    }
    const explorer = document.createElement('button');
    explorer.type = 'button';
    explorer.dataset.control = 'OpenExplorer';
    explorer.textContent = 'エクスプローラで開く…';
    explorer.addEventListener('click', openExplorer);
    body.append(explorer);
    this.element.append(bar, body);
  }

  get shown(): boolean { return !this.element.hidden; }

  async show(): Promise<void> {
    this.element.hidden = false;
    await this.refresh();
  }

  async refresh(): Promise<void> {
    const conditions = this.conditions();
    const beam = conditions ? (await this.core()).computeBeam(conditions) : null;
    if (!conditions || !beam || !beam.figures) {
      this.note.textContent = beam?.refusal ? beam.refusal.ja : nothingComputedNote;
      for (const value of this.values.values()) value.textContent = dash;
      return;
    }
    this.note.textContent = computedNote;
    const texts = beamQualityTexts(beam.computed, beam.figures);
    for (const [name, value] of this.values) value.textContent = texts[name] ?? dash;
  }
}

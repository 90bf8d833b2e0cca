// The standard qualities RQR2–RQR10: the comparison of the live beam with the one it was matched
// to, and the table of all nine for the tube as set.
import type { Conditions, Core, Language, QualityMatch, ReferenceQualityRow } from '../core/api';
import { dash, type Cell, type FigureFormat } from './figures';
import { shortest, worded } from './names';
import { text, type TextKey } from './texts';

// The n of RQRn, by which the core finds a quality.
export function qualityNumber(row: ReferenceQualityRow): number {
  return Number(row.name.replace(/^\D+/, ''));
}

function fillTable(table: HTMLTableElement, head: string[], rows: (Cell | string)[][], rowHeads: boolean): void {
  table.replaceChildren();
  const headRow = table.createTHead().insertRow();
  for (const title of head) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = title;
    headRow.appendChild(th);
  }
  const body = table.createTBody();
  for (const cells of rows) {
    const row = body.insertRow();
    cells.forEach((cell, c) => {
      const element = c === 0 && rowHeads ? row.appendChild(document.createElement('th')) : row.insertCell();
      if (typeof cell === 'string') {
        element.textContent = cell;
      } else {
        element.textContent = cell.text;
        if (cell.value !== null) element.dataset.value = String(cell.value);
      }
    });
    // A quality the tube cannot reach: its message spans the model's columns.
    const last = row.cells[row.cells.length - 1];
    if (row.cells.length < head.length) last.colSpan = head.length - row.cells.length + 1;
  }
}

// The comparison panel: the standard's figure, the model's and their difference.
export function showComparison(table: HTMLTableElement, lang: Language, format: FigureFormat, solved: QualityMatch | null): void {
  const t = (key: TextKey, ...args: string[]) => text(lang, key, ...args);
  const head = ['', solved ? t('standardOf', solved.quality.name) : t('standard'), t('model'), t('modelMinusStandard')];
  const none: Cell = { text: dash, value: null };
  if (!solved) {
    fillTable(table, head, [t('HVL1'), t('HVL2'), t('homogeneity'), t('aluminium')].map((h) => [h, none, none, none]), true);
    return;
  }
  const figures = solved.beam.figures;
  fillTable(table, head, [
    [t('HVL1'), format.fixed(solved.quality.hvl1, 3), format.fixed(figures?.HVL1, 3), format.difference(figures?.HVL1, solved.quality.hvl1, 3)],
    [t('HVL2'), none, format.fixed(figures?.HVL2, 3), none],
    [t('homogeneity'), format.fixed(solved.quality.homogeneity, 2), format.fixed(figures?.HomogeneityCoefficient, 2),
      format.difference(figures?.HomogeneityCoefficient, solved.quality.homogeneity, 2)],
    [t('aluminium'), none, format.plain(solved.aluminium, 3), none],
  ], true);
}

// The table of nine, each matched anew for the tube as set; returned as tab-separated text too.
export function showQualityTable(table: HTMLTableElement, caption: HTMLElement, lang: Language, core: Core,
  format: FigureFormat, tube: Conditions): string {
  const t = (key: TextKey, ...args: string[]) => text(lang, key, ...args);
  caption.textContent = t('qualityTableTube', shortest(tube.angle), shortest(tube.inherent), shortest(tube.cu));
  const head = ['qName', 'qKv', 'qStandardHvl1', 'qStandardH', 'qAluminium', 'qModelHvl1', 'qModelHvl2', 'qModelH',
    'qHvl1Difference', 'qHDifference'].map((key) => t(key as TextKey));
  const rows = core.qualities().map((quality) => {
    const match = core.matchQuality(qualityNumber(quality), tube);
    const cells: (Cell | string)[] = [quality.name, shortest(quality.kv), format.fixed(quality.hvl1, 3), format.fixed(quality.homogeneity, 2)];
    if (match.message) return [...cells, worded(lang, match.message)];
    const f = match.beam.figures;
    return [...cells, format.plain(match.aluminium, 3), format.fixed(f?.HVL1, 3), format.fixed(f?.HVL2, 3),
      format.fixed(f?.HomogeneityCoefficient, 2), format.difference(f?.HVL1, quality.hvl1, 3),
      format.difference(f?.HomogeneityCoefficient, quality.homogeneity, 2)];
  });
  fillTable(table, head, rows, true);
  const textOf = (cell: Cell | string) => (typeof cell === 'string' ? cell : cell.text);
  return [head, ...rows.map((r) => r.map(textOf))].map((r) => r.join('\t')).join('\n') + '\n';
}

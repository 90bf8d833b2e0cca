// The live beam's spectra as the calculator writes them: one row per bin after a header naming
// the columns with their units, each number the shortest text that reads back to the same double.
import type { Beam } from '../core/api';

export const spectrumColumns = [
  'Energy_keV', 'Fluence_photons_per_cm2', 'EnergyFluence_keV_per_cm2', 'AirKerma_Gy', 'WaterDose_Gy',
] as const;

export function spectraCsv(beam: Beam): string {
  const columns = [beam.energy, beam.fluence, beam.energyFluence, beam.airKerma, beam.waterDose];
  const lines = [spectrumColumns.join(',')];
  for (let bin = 0; bin < beam.energy.length; ++bin) lines.push(columns.map((c) => String(c[bin])).join(','));
  return lines.join('\n') + '\n';
}

export function download(name: string, content: Blob): void {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(content);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
}

// The tube voltage over one period of the mains, as a fraction of its peak: the core's curve,
// drawn over 0–360° of phase.
import uPlot from 'uplot';

export class WaveformChart {
  private plot: uPlot | null = null;

  constructor(private readonly host: HTMLElement) {
    new ResizeObserver(() => this.plot?.setSize(this.size())).observe(host);
  }

  show(curve: Float64Array, titles: { voltage: string; phase: string; ratio: string }): void {
    // The period closes where it began.
    const phases = Array.from({ length: curve.length + 1 }, (_, k) => (360 * k) / curve.length);
    const voltages = [...Array.from(curve), curve[0]];
    this.plot?.destroy();
    this.plot = new uPlot(
      {
        ...this.size(),
        legend: { show: false },
        cursor: { show: false },
        scales: { x: { time: false, range: [0, 360] }, y: { range: [0, 1.05] } },
        axes: [
          { label: titles.phase, stroke: '#222', grid: { stroke: '#e4e4e4' }, splits: () => [0, 90, 180, 270, 360] },
          { label: titles.ratio, stroke: '#222', grid: { stroke: '#e4e4e4' }, size: 40 },
        ],
        series: [{}, { label: titles.voltage, stroke: '#000080', width: 2, points: { show: false } }],
      },
      [phases, voltages],
      this.host,
    );
  }

  private size(): { width: number; height: number } {
    return { width: Math.max(200, Math.floor(this.host.clientWidth)), height: Math.max(120, Math.floor(this.host.clientHeight) - 8) };
  }
}

// The lesson page: the windows from the tables, the lesson model in WebAssembly deciding what each
// press does, the charts drawing what it says, all at one scale fitted to the viewport.
import './lesson.css';
import { loadCore } from '../core/api';
import type { Conditions, Core } from '../core/api';
import { queryFromState, stateFromQuery } from '../explorer/pageState';
import { BeamQualityView } from './beamQuality';
import { createLessonChart } from './chart/LessonChart';
import { largestOf, lessonScale, wantsLandscape } from './fit';
import { LessonFlow } from './flow';
import { lessonSteps, loadLessonSteps } from './lessonSteps';
import { decodeAhead } from './pictures';
import { PageShell } from './shell';
import { loadTables } from './tables';
import type { WindowTable } from './tables';
import { fontFamilies, outerSize } from './windows';
import type { ChartMaker } from './windows';

function viewport(): { w: number; h: number } {
  return { w: document.documentElement.clientWidth, h: document.documentElement.clientHeight };
}

// The explorer opened on the beam of the spectrum computed last (its defaults when there is none).
function explorerLink(conditions: Conditions | null): string {
  if (!conditions) return 'explorer.html';
  const state = stateFromQuery('', 'ja');
  return 'explorer.html' + queryFromState({ ...state, conditions });
}

// Once the first window is up, what the later ones need is fetched and decoded while the student
// reads: every font face and every picture, so that a change of window only lays out and paints.
function warmUp(tables: Map<string, WindowTable>): void {
  const later = (work: () => void): void => {
    if ('requestIdleCallback' in window) requestIdleCallback(work);
    else setTimeout(work, 200);
  };
  later(() => {
    document.fonts.forEach((face) => void face.load().catch(() => undefined));
    const pictures: string[] = [];
    for (const table of tables.values())
      for (const control of table.controls) if (control.picture) pictures.push(control.picture);
    decodeAhead(pictures);
  });
}

function showFailure(root: HTMLElement, error: unknown): void {
  const box = document.createElement('div');
  box.className = 'load-failure';
  box.setAttribute('role', 'alert');
  const detail = error instanceof Error ? error.message : String(error);
  box.textContent = `教材を読み込めませんでした。${detail}`;
  root.replaceChildren(box);
}

async function main(): Promise<void> {
  const root = document.getElementById('lesson') as HTMLElement;
  const stage = document.getElementById('stage') as HTMLElement;
  const base = new URL('./', location.href);
  const [tables, model] = await Promise.all([loadTables(base), loadLessonSteps(base)]);

  const largest = largestOf([...tables.windows.values()].map(outerSize));
  let scale = lessonScale(viewport(), largest);
  const layOut = (): void => {
    const room = viewport();
    document.body.classList.toggle('wants-landscape', wantsLandscape(room, largest));
    // The stage covers the viewport, or the largest window where that is larger: a phone pans.
    const w = Math.max(room.w, Math.ceil(largest.w * scale + 16));
    const h = Math.max(room.h, Math.ceil(largest.h * scale + 16));
    root.style.width = `${w}px`;
    root.style.height = `${h}px`;
    Object.assign(stage.style, { width: `${w / scale}px`, height: `${h / scale}px`, transform: `scale(${scale})` });
  };
  layOut();

  let core: Promise<Core> | null = null;
  const coreOnce = (): Promise<Core> => (core ??= loadCore(base.href));
  const steps = lessonSteps(model);
  const openExplorer = (): void => {
    window.open(explorerLink(steps.lastConditions()), '_blank', 'noopener');
  };
  const beamQuality = new BeamQualityView(coreOnce, () => steps.lastConditions(), openExplorer);
  stage.append(beamQuality.element);
  const shell = new PageShell(root, {
    beamQuality: () => {
      beamQuality.element.style.zIndex = '100000';
      void beamQuality.show();
    },
    explorer: openExplorer,
    startAgain: () => location.reload(),
  });
  const makeChart: ChartMaker = (control, at) =>
    createLessonChart({
      width: control.px.w,
      height: control.px.h,
      scale: at,
      font: { family: fontFamilies(control.resolvedFont), pixelSize: control.resolvedFont.pixelSize },
    });
  const flow = new LessonFlow(tables, steps, stage, makeChart, shell, scale);
  // The beam quality window follows every spectrum computed while it is open.
  steps.afterPress = () => {
    if (beamQuality.shown) void beamQuality.refresh();
  };
  addEventListener('resize', () => {
    const next = lessonScale(viewport(), largest);
    if (next !== scale) flow.setScale((scale = next));
    layOut();
  });
  await flow.start();
  // Ready once the first window's fonts have come: until then its texts are not drawn.
  await document.fonts.ready;
  document.body.dataset.ready = 'true';
  warmUp(tables.windows);
  // For tests and the benchmark: the flow, to read which windows are on the screen.
  (window as unknown as { lesson: LessonFlow }).lesson = flow;
}

main().catch((error: unknown) => {
  console.error(error);
  showFailure(document.getElementById('lesson') ?? document.body, error);
});

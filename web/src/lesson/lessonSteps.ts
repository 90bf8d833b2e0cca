// The lesson model (model.ts, the WebAssembly boundary) as the flow drives it: its steps in the
// flow's shapes, and a hook that runs after every press.
import type { Conditions } from '../core/api';
import { loadLesson } from './model';
import type { LessonModel, LessonStep as ModelStep } from './model';
import type { LessonStep, LessonSteps } from './flow';
import type { FormInputs } from './windows';

export type { LessonModel };

export function loadLessonSteps(base: URL): Promise<LessonModel> {
  return loadLesson(base.href);
}

export interface PageLesson extends LessonSteps {
  lastConditions(): Conditions | null;
  afterPress: () => void;
}

const noMove = { kind: 'None', window: null, prepared: null } as const;

function pageStep(step: ModelStep): LessonStep {
  return { ...step, message: step.message?.ja ?? null, move: step.move ?? noMove };
}

function modelInputs(inputs: FormInputs): { texts: Record<string, string>; checked: string[] } {
  return { texts: Object.fromEntries(inputs.texts), checked: inputs.checked };
}

export function lessonSteps(model: LessonModel): PageLesson {
  const lesson: PageLesson = {
    load: (window) => model.load(window).map(pageStep),
    prepare: (window) => model.prepare(window).map(pageStep),
    press: (window, control, inputs) => {
      const steps = model.press(window, control, modelInputs(inputs)).map(pageStep);
      queueMicrotask(() => lesson.afterPress());
      return steps;
    },
    entryControl: (window) => model.entryControl(window),
    wayThrough: (window) => model.wayThrough(window),
    bins: (quantity) => model.bins(quantity),
    plotMax: () => model.plotMax(),
    lastConditions: () => model.lastConditions(),
    afterPress: () => undefined,
  };
  return lesson;
}

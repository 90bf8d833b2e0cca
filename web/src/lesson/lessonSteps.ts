// The lesson model (model.ts, the WebAssembly boundary) as the flow drives it: its steps in the
// flow's shapes, and a hook that runs after every press.
import type { Conditions } from '../core/api';
import { loadLesson } from './model';
import type { LessonModel } from './model';
import type { LessonStep, LessonSteps } from './flow';

export type { LessonModel };

export function loadLessonSteps(base: URL): Promise<LessonModel> {
  return loadLesson(base.href);
}

export interface PageLesson extends LessonSteps {
  lastConditions(): Conditions | null;
  afterPress: () => void;
}

export function lessonSteps(model: LessonModel): PageLesson {
  const lesson: PageLesson = {
    load: (window) => model.load(window) as LessonStep[],
    prepare: (window) => model.prepare(window) as LessonStep[],
    press: (window, control, inputs) => {
      const steps = model.press(window, control, inputs) as LessonStep[];
      queueMicrotask(() => lesson.afterPress());
      return steps;
    },
    entryControl: (window) => model.entryControl(window),
    wayThrough: (window) => model.wayThrough(window),
    bins: (quantity) => model.bins(quantity),
    lastConditions: () => model.lastConditions(),
    afterPress: () => undefined,
  };
  return lesson;
}

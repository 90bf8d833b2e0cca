// One scale for the whole lesson, chosen from the viewport as the desktop fits its windows to the
// screen: the largest window, with a margin around it, fits whole; never above 1, and never below
// the scale at which the smallest texts stay readable (a phone then pans).
export interface Size { w: number; h: number; }

export const leastScale = 0.75; // 9-point texts (12 px) at 9 px
export const margin: Size = { w: 16, h: 16 };

export function lessonScale(viewport: Size, largest: Size): number {
  const fit = Math.min((viewport.w - margin.w) / largest.w, (viewport.h - margin.h) / largest.h);
  return Math.min(1, Math.max(leastScale, Math.floor(fit * 1000) / 1000));
}

// A phone held upright cannot show a window at a readable scale: the page asks for landscape.
export function wantsLandscape(viewport: Size, largest: Size): boolean {
  return viewport.h > viewport.w && viewport.w < largest.w * leastScale;
}

export function largestOf(sizes: Iterable<Size>): Size {
  let w = 0;
  let h = 0;
  for (const size of sizes) {
    w = Math.max(w, size.w);
    h = Math.max(h, size.h);
  }
  return { w, h };
}

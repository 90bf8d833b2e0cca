// A chart's drawing surface on a canvas: a fixed user coordinate system of 6000 × 2500 units
// (origin at the top left, y downwards) spanning the inside of a 2-pixel sunken border, with the
// desktop chart's pixel rules, so that the same drawing covers the same pixels:
//
// A user point lies in the device pixel that holds it (x·width/6000, y·height/2500, rounded
// down). A stroke of width w through pixel n covers pixels n to n + w − 1 across it and runs from
// the pixel of one end to that of the other inclusive, so strokes and boxes that share a
// coordinate share their pixels and neighbouring boxes meet without a gap.

export const UserWidth = 6000;
export const UserHeight = 2500;
// The sunken border around the inside, in pixels at lesson scale 1.
export const BorderWidth = 2;

// The four colours of the standard 16-colour palette that the charts use.
export type PaletteColour = 'black' | 'grey' | 'lightCyan' | 'lightRed';
const paletteRgb: Record<PaletteColour, string> = {
  black: '#000000',
  grey: '#808080',
  lightCyan: '#00ffff',
  lightRed: '#ff0000',
};

// The sunken border's shades as the desktop's window style draws them.
const borderShades = {
  outerTopLeft: '#9f9f9f',
  outerBottomRight: '#ffffff',
  innerTopLeft: '#767676',
  innerBottomRight: '#cacaca',
};

// The Greek letters are set in a face of their own: the Japanese faces draw ψ as a closed loop
// hardly to be told from φ at chart sizes, and the charts show both side by side.
export const defaultGreekFamily = 'Liberation Sans';

export interface ChartFont {
  family: string;
  pixelSize: number; // at lesson scale 1
  stretch: number;   // percent of the normal width; below 100 the text is condensed
}

export interface UserPoint { x: number; y: number }

// Pixels from left to right and top to bottom inclusive.
export interface PixelBox { left: number; top: number; right: number; bottom: number }

// An area in (fractional) device pixels: [x1, x2) × [y1, y2).
export interface Area { x1: number; y1: number; x2: number; y2: number }

export function overlaps(a: Area, b: Area): boolean {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

export function areaOf(box: PixelBox): Area {
  return { x1: box.left, y1: box.top, x2: box.right + 1, y2: box.bottom + 1 };
}

// Text may start far outside the inside and still reach into it, so its position is pinned much
// farther out than that of shapes.
const textReach = 1 << 20;

// Rounds down after pinning into [low, high]; NaN lands on low.
function pinnedFloor(value: number, low: number, high: number): number {
  if (!(value > low)) return low;
  if (value > high) return high;
  return Math.floor(value);
}

function cssFamily(family: string): string {
  return /[,"']/.test(family) ? family : `"${family}"`;
}

function isGreek(c: string): boolean {
  return /\p{Script=Greek}/u.test(c);
}

// The text in runs: its Greek letters in the Greek face, the rest in the text's own.
export function greekRuns(text: string): { text: string; greek: boolean }[] {
  const runs: { text: string; greek: boolean }[] = [];
  for (const c of text) {
    const greek = isGreek(c);
    const last = runs[runs.length - 1];
    if (last && last.greek === greek) last.text += c;
    else runs.push({ text: c, greek });
  }
  return runs;
}

// The device pixels of a chart's inside and how lengths given in pixels at lesson scale 1 become
// device pixels: `lineRatio` for line widths, `textRatio` for font sizes.
export class Grid {
  constructor(
    readonly width: number,
    readonly height: number,
    readonly lineRatio: number,
    readonly textRatio: number,
  ) {}

  devicePoint(user: UserPoint): UserPoint {
    return { x: (user.x * this.width) / UserWidth, y: (user.y * this.height) / UserHeight };
  }

  pixelOf(device: UserPoint, margin: number): UserPoint {
    return {
      x: pinnedFloor(device.x, -margin, this.width + margin),
      y: pinnedFloor(device.y, -margin, this.height + margin),
    };
  }

  deviceLineWidth(lineWidth: number): number {
    return Math.max(1, Math.round(lineWidth * this.lineRatio));
  }

  // What a box filled from `from` to `to` at `lineWidth` covers.
  filledPixels(from: UserPoint, to: UserPoint, lineWidth: number): PixelBox {
    const width = this.deviceLineWidth(lineWidth);
    const margin = width + 2;
    return span(this.pixelOf(this.devicePoint(from), margin), this.pixelOf(this.devicePoint(to), margin), width);
  }

  // The top-left corner of the line of a text drawn at `at`.
  textOrigin(at: UserPoint): UserPoint {
    return this.pixelOf(this.devicePoint(at), textReach);
  }

  userX(deviceX: number): number {
    return (deviceX / this.width) * UserWidth;
  }

  userY(deviceY: number): number {
    return (deviceY / this.height) * UserHeight;
  }
}

// The pixels from p to q inclusive, widened right and down by a pen of `width`.
function span(p: UserPoint, q: UserPoint, width: number): PixelBox {
  return {
    left: Math.min(p.x, q.x),
    top: Math.min(p.y, q.y),
    right: Math.max(p.x, q.x) + width - 1,
    bottom: Math.max(p.y, q.y) + width - 1,
  };
}

// Cuts the segment a–b to the area (Liang–Barsky), so that the canvas only ever sees coordinates
// near the inside while the visible part keeps its slope; null when none of it lies there.
function clipSegment(a: UserPoint, b: UserPoint, area: Area): [UserPoint, UserPoint] | null {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  let enter = 0;
  let leave = 1;
  const keep = (p: number, q: number): boolean => {
    if (p === 0) return q >= 0;
    const t = q / p;
    if (p < 0) enter = Math.max(enter, t);
    else leave = Math.min(leave, t);
    return enter <= leave;
  };
  if (!(keep(-dx, a.x - area.x1) && keep(dx, area.x2 - a.x) && keep(-dy, a.y - area.y1) && keep(dy, area.y2 - a.y)))
    return null;
  return [
    { x: a.x + enter * dx, y: a.y + enter * dy },
    { x: a.x + leave * dx, y: a.y + leave * dy },
  ];
}

export function fontString(font: ChartFont, family: string, ratio: number): string {
  return `${font.pixelSize * ratio}px ${cssFamily(family)}`;
}

// Whether every face of the page has loaded (the page loads them all once its first window is
// up): then no text needs asking about, which costs a style update each time. A face once loaded
// stays so.
let everyFaceLoaded = false;
function allLoaded(fonts: FontFaceSet): boolean {
  if (!everyFaceLoaded) {
    everyFaceLoaded = true;
    fonts.forEach((face) => { if (face.status !== 'loaded') everyFaceLoaded = false; });
  }
  return everyFaceLoaded;
}

// Measures and draws text with the canvas's own text engine; the same context serves the
// drawing grid and the grid the texts are fitted on.
export class TextSetter {
  private readonly loading = new Set<string>();

  constructor(
    private readonly context: CanvasRenderingContext2D,
    private readonly greekFamily: string,
    // Called once a web font that a text needed has loaded: what was drawn in its stand-in is
    // drawn again.
    private readonly onFontLoaded: () => void,
  ) {}

  // The font's ascent in device pixels at `ratio`.
  ascent(font: ChartFont, ratio: number): number {
    this.context.font = fontString(font, font.family, ratio);
    return this.context.measureText('x').fontBoundingBoxAscent;
  }

  // Where the ink of the text drawn at `at` lies, in device pixels of the grid.
  ink(grid: Grid, at: UserPoint, text: string, font: ChartFont): Area | null {
    const origin = grid.textOrigin(at);
    const baseline = origin.y + this.ascent(font, grid.textRatio);
    let ink: Area | null = null;
    let pen = origin.x;
    const squeeze = font.stretch / 100;
    for (const run of greekRuns(text)) {
      this.context.font = fontString(font, run.greek ? this.greekFamily : font.family, grid.textRatio);
      const m = this.context.measureText(run.text);
      const runInk: Area = {
        x1: pen - m.actualBoundingBoxLeft * squeeze,
        x2: pen + m.actualBoundingBoxRight * squeeze,
        y1: baseline - m.actualBoundingBoxAscent,
        y2: baseline + m.actualBoundingBoxDescent,
      };
      ink = ink
        ? { x1: Math.min(ink.x1, runInk.x1), y1: Math.min(ink.y1, runInk.y1), x2: Math.max(ink.x2, runInk.x2), y2: Math.max(ink.y2, runInk.y2) }
        : runInk;
      pen += m.width * squeeze;
    }
    return ink;
  }

  // Black text whose line has its top-left corner at `at`, run after run on the baseline of the
  // text's own font.
  draw(grid: Grid, at: UserPoint, text: string, font: ChartFont): void {
    const context = this.context;
    const origin = grid.textOrigin(at);
    const baseline = origin.y + this.ascent(font, grid.textRatio);
    const squeeze = font.stretch / 100;
    context.save();
    context.fillStyle = '#000000';
    context.textBaseline = 'alphabetic';
    context.textAlign = 'left';
    context.translate(origin.x, baseline);
    context.scale(squeeze, 1);
    let pen = 0;
    for (const run of greekRuns(text)) {
      const family = run.greek ? this.greekFamily : font.family;
      this.whenLoaded(fontString(font, family, 1), run.text);
      context.font = fontString(font, family, grid.textRatio);
      context.fillText(run.text, pen, 0);
      pen += context.measureText(run.text).width;
    }
    context.restore();
  }

  private whenLoaded(font: string, text: string): void {
    const fonts = typeof document === 'undefined' ? undefined : document.fonts;
    if (!fonts || this.loading.has(font) || allLoaded(fonts) || fonts.check(font, text)) return;
    this.loading.add(font);
    fonts.load(font, text).then(
      () => this.onFontLoaded(),
      () => undefined, // the stand-in stays
    );
  }
}

// Draws on the inside of the chart in device pixels, after the desktop's rules; the inside lies
// `offset` device pixels in from the canvas's corner, and nothing drawn on it reaches the border.
export class Painter {
  lineWidth = 1;
  private current: UserPoint = { x: 0, y: 0 };
  private clip: [UserPoint, UserPoint] | null = null;

  constructor(
    private readonly context: CanvasRenderingContext2D,
    readonly grid: Grid,
    private readonly offset: number,
    readonly text: TextSetter,
  ) {}

  // Cuts later points, lines and fills to the pixels that a box filled over (x1, y1)–(x2, y2)
  // at each one's own line width would cover; text is never cut.
  setClip(x1: number, y1: number, x2: number, y2: number): void {
    this.clip = [{ x: x1, y: y1 }, { x: x2, y: y2 }];
  }

  clearClip(): void {
    this.clip = null;
  }

  drawLine(x1: number, y1: number, x2: number, y2: number, colour: PaletteColour): void {
    this.current = { x: x2, y: y2 };
    this.stroke({ x: x1, y: y1 }, this.current, colour);
  }

  drawBox(x1: number, y1: number, x2: number, y2: number, colour: PaletteColour): void {
    this.stroke({ x: x1, y: y1 }, { x: x2, y: y1 }, colour);
    this.stroke({ x: x2, y: y1 }, { x: x2, y: y2 }, colour);
    this.stroke({ x: x2, y: y2 }, { x: x1, y: y2 }, colour);
    this.stroke({ x: x1, y: y2 }, { x: x1, y: y1 }, colour);
  }

  fillBox(x1: number, y1: number, x2: number, y2: number, colour: PaletteColour): void {
    if ([x1, y1, x2, y2].some(Number.isNaN)) return;
    this.paint((context) => {
      const box = this.grid.filledPixels({ x: x1, y: y1 }, { x: x2, y: y2 }, this.lineWidth);
      context.fillStyle = paletteRgb[colour];
      context.fillRect(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
    });
  }

  plotPoint(x: number, y: number, colour: PaletteColour): void {
    this.current = { x, y };
    this.stroke(this.current, this.current, colour);
  }

  lineTo(x: number, y: number, colour: PaletteColour): void {
    const from = this.current;
    this.current = { x, y };
    this.stroke(from, this.current, colour);
  }

  drawText(x: number, y: number, text: string, font: ChartFont): void {
    if (Number.isNaN(x) || Number.isNaN(y)) return;
    this.context.save();
    this.clipToInside();
    this.context.translate(this.offset, this.offset);
    this.text.draw(this.grid, { x, y }, text, font);
    this.context.restore();
  }

  private stroke(from: UserPoint, to: UserPoint, colour: PaletteColour): void {
    if ([from.x, from.y, to.x, to.y].some(Number.isNaN)) return;
    const grid = this.grid;
    const width = grid.deviceLineWidth(this.lineWidth);
    const margin = width + 2;
    const far = 1e12;
    const pin = (p: UserPoint): UserPoint => ({
      x: Math.min(far, Math.max(-far, p.x)),
      y: Math.min(far, Math.max(-far, p.y)),
    });
    const reach: Area = { x1: -margin, y1: -margin, x2: grid.width + margin, y2: grid.height + margin };
    const cut = clipSegment(pin(grid.devicePoint(from)), pin(grid.devicePoint(to)), reach);
    if (!cut) return;
    const p = grid.pixelOf(cut[0], margin);
    const q = grid.pixelOf(cut[1], margin);
    this.paint((context) => {
      context.fillStyle = paletteRgb[colour];
      if (p.x === q.x || p.y === q.y) {
        const box = span(p, q, width);
        context.fillRect(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
        return;
      }
      // Through the middle of the pen's width, so that the square caps reach from p to q as a
      // filled stroke would.
      context.strokeStyle = paletteRgb[colour];
      context.lineWidth = width;
      context.lineCap = 'square';
      context.beginPath();
      context.moveTo(p.x + width / 2, p.y + width / 2);
      context.lineTo(q.x + width / 2, q.y + width / 2);
      context.stroke();
    });
  }

  private paint(draw: (context: CanvasRenderingContext2D) => void): void {
    const context = this.context;
    context.save();
    this.clipToInside();
    context.translate(this.offset, this.offset);
    if (this.clip) {
      const box = this.grid.filledPixels(this.clip[0], this.clip[1], this.lineWidth);
      context.beginPath();
      context.rect(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
      context.clip();
    }
    draw(context);
    context.restore();
  }

  private clipToInside(): void {
    this.context.beginPath();
    this.context.rect(this.offset, this.offset, this.grid.width, this.grid.height);
    this.context.clip();
  }

  // White inside, and the sunken border around it.
  blank(): void {
    const context = this.context;
    const outer = context.canvas;
    const w = outer.width;
    const h = outer.height;
    const ring = Math.max(1, Math.round(this.offset / 2));
    const inner = this.offset - ring;
    context.save();
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, w, h);
    const frame = (at: number, thick: number, topLeft: string, bottomRight: string): void => {
      if (thick <= 0) return;
      context.fillStyle = topLeft;
      context.fillRect(at, at, w - 2 * at - thick, thick);
      context.fillRect(at, at, thick, h - 2 * at - thick);
      context.fillStyle = bottomRight;
      context.fillRect(at, h - at - thick, w - 2 * at, thick);
      context.fillRect(w - at - thick, at, thick, h - 2 * at);
    };
    frame(0, ring, borderShades.outerTopLeft, borderShades.outerBottomRight);
    frame(ring, inner, borderShades.innerTopLeft, borderShades.innerBottomRight);
    context.restore();
  }
}

// The steps that draw every spectrum chart: the empty axes, the stepped outline of a 300-bin
// array, its bars and the frame.
//
// Chart geometry in user units: the frame is the box (1000, 100)–(5500, 2100); photon energy
// E keV lies at x = 1000 + 30·E, so bin i spans 1000 + 15·(i − 1) + 7.5 to 1000 + 15·i + 7.5;
// a bin value v lies at y = 2100 − 2000·v / plotMax. Bin 1 is never drawn. A plotMax of 0 or one
// that is not finite leaves the chart without curve or bars. Bars and outline are cut at the
// frame's top side and base line, however far beyond them their heights lie.
import {
  type Area,
  type ChartFont,
  Grid,
  Painter,
  type PaletteColour,
  type TextSetter,
  areaOf,
  overlaps,
} from './surface';

export const BinCount = 300;
// The first bin that the charts draw; bin 1 (0.5 keV) never is.
export const FirstDrawnBin = 2;

const FrameLeft = 1000;
const FrameTop = 100;
const FrameRight = 5500;
const BaseLine = 2100;
const FrameWidth = 2;
// Distance from the base line to the top side, where plotMax lies.
const ValueSpan = 2000;
// A height beyond ±FarOff is pinned there: far enough outside the chart that the cut risers
// keep their course where they are visible.
const FarOff = 1e6;

// Coordinates pass through single precision, as the drawing operations take them.
const f32 = Math.fround;
const binLeft = (i: number): number => f32(1000 + 15 * (i - 1) + 7.5);
const binRight = (i: number): number => f32(1000 + 15 * i + 7.5);

export function binCentreX(i: number): number {
  return 1000 + 15 * i;
}

export function valueY(value: number, plotMax: number): number {
  const y = BaseLine - (value * ValueSpan) / plotMax;
  if (Number.isNaN(y)) return BaseLine; // a bin that is not a number has no height
  return f32(Math.min(FarOff, Math.max(-FarOff, y)));
}

export function scalesChart(plotMax: number): boolean {
  return plotMax !== 0 && Number.isFinite(plotMax);
}

// Bars and outline end at the right edge of the last bin, 7.5 units beyond the frame's right side.
function clipToFrame(painter: Painter): void {
  painter.setClip(FrameLeft, FrameTop, binRight(BinCount), BaseLine);
}

// The light cyan bar of bin i from the base line to the height of `value`, cut at the frame.
export function fillBinBar(painter: Painter, i: number, value: number, plotMax: number): void {
  clipToFrame(painter);
  painter.fillBox(binLeft(i), BaseLine, binRight(i), valueY(value, plotMax), 'lightCyan');
  painter.clearClip();
}

// From the frame's lower left corner across a flat step over each of bins 2 to 300; the first
// segment is slanted, up to the left edge of bin 2.
export function drawBinOutline(painter: Painter, values: Float64Array, plotMax: number, colour: PaletteColour): void {
  clipToFrame(painter);
  painter.plotPoint(FrameLeft, BaseLine, 'black');
  for (let i = FirstDrawnBin; i <= BinCount; ++i) {
    const y = valueY(values[i] ?? 0, plotMax);
    painter.lineTo(binLeft(i), y, colour);
    painter.lineTo(binRight(i), y, colour);
  }
  painter.clearClip();
}

export function drawChartFrame(painter: Painter): void {
  painter.lineWidth = FrameWidth;
  painter.drawBox(FrameLeft, FrameTop, FrameRight, BaseLine, 'black');
}

// One line of the y-axis caption, with its top-left corner at (x, y).
export interface AxisCaption { text: string; x: number; y: number }

// The last line of a y-axis caption when it is a symbol with a subscript, "d_water(E)": the
// letter at (x, y), the subscript in its own size on a lower line just after the letter's ink,
// and the rest on the letter's line just after the subscript's ink.
export interface SubscriptedCaption {
  letter: string;
  subscript: string;
  rest: string;
  x: number;
  y: number;
  subscriptY: number;
  subscriptPixels: number; // at lesson scale 1
}

export interface AxesLook { captions: AxisCaption[]; symbol?: SubscriptedCaption }

// A text as the axes draw it, in the font it was fitted to.
export interface PlacedText extends AxisCaption { font: ChartFont }

// Pixels that a text's ink keeps from the frame's lines and the chart's edges: across, where the
// font's width decides it, enough to show the gap; up and down, where the places decide it, at
// least one.
const RoomAcross = 3;
const RoomUpDown = 1;
// How far a text may be condensed (percent of its width) before it is made smaller instead.
const MostCondensed = 15;
const SmallestPixels = 6;
// Pixels between a subscript's ink and the ink on either side of it, and how far (in ems of the
// line) its baseline lies at least below the line's.
const SubscriptGap = 1.5;
const SubscriptDrop = 0.2;

// Fits the texts of the axes on a grid at lesson scale 1, so that the chart shows the same fit
// at every scale and pixel ratio.
class AxesFitter {
  constructor(
    private readonly grid: Grid,
    private readonly text: TextSetter,
  ) {}

  ink(caption: AxisCaption, font: ChartFont): Area | null {
    return this.text.ink(this.grid, caption, caption.text, font);
  }

  // Whether a text of the axes, which all stand outside the frame, keeps its room from the
  // frame, the chart's edges and the ink of another text.
  private keepsClear(ink: Area, other: Area | null): boolean {
    const around: Area = { x1: ink.x1 - RoomAcross, y1: ink.y1 - RoomUpDown, x2: ink.x2 + RoomAcross, y2: ink.y2 + RoomUpDown };
    const frame = areaOf(this.grid.filledPixels({ x: FrameLeft, y: FrameTop }, { x: FrameRight, y: BaseLine }, FrameWidth));
    const inside = around.x1 >= 0 && around.y1 >= 0 && around.x2 <= this.grid.width && around.y2 <= this.grid.height;
    return inside && !overlaps(around, frame) && !(other && overlaps(around, other));
  }

  private fits(texts: AxisCaption[], font: ChartFont, other: Area | null): boolean {
    const inks: Area[] = [];
    for (const placed of texts) {
      const ink = placed.text ? this.ink(placed, font) : null;
      if (!ink) continue;
      if (!this.keepsClear(ink, other)) return false;
      const around = { ...ink, y1: ink.y1 - RoomUpDown, y2: ink.y2 + RoomUpDown };
      if (inks.some((before) => overlaps(around, before))) return false;
      inks.push(ink);
    }
    return true;
  }

  // The stand-in fonts are wider than those the texts' places were laid out for. A text that
  // keeps its room keeps its font; otherwise it is condensed, a percent at a time down to
  // MostCondensed, and then made a pixel smaller at a time, until it keeps its room. One that no
  // font would fit keeps its own.
  fitted(texts: AxisCaption[], font: ChartFont, other: Area | null = null): ChartFont {
    if (this.fits(texts, font, other)) return font;
    const tried = { ...font };
    for (let stretch = font.stretch - 1; stretch >= font.stretch - MostCondensed; --stretch) {
      tried.stretch = stretch;
      if (this.fits(texts, tried, other)) return { ...tried };
    }
    for (let pixels = font.pixelSize - 1; pixels >= SmallestPixels; --pixels) {
      tried.pixelSize = pixels;
      if (this.fits(texts, tried, other)) return { ...tried };
    }
    return font;
  }
}

// Everything the axes write, fitted, in the order it is drawn: tick labels, axis title, the
// captions, and the subscript last. Worked out once per chart look and font, on the grid of the
// chart at lesson scale 1.
export function layOutAxesTexts(look: AxesLook, font: ChartFont, fitGrid: Grid, text: TextSetter): PlacedText[] {
  const fitter = new AxesFitter(fitGrid, text);
  const captions = [...look.captions];
  let subscript: PlacedText | null = null;
  if (look.symbol) {
    // Placed by the ink of what comes before it, in the lines' font as fitted: the subscript a
    // gap after the symbol's letter, the rest a gap after the subscript.
    const symbol = look.symbol;
    const lines = [...captions, { text: symbol.letter, x: symbol.x, y: symbol.y }];
    const lineFont = fitter.fitted(lines, font);
    const small = { ...lineFont, pixelSize: symbol.subscriptPixels };
    const letterInk = fitter.ink({ text: symbol.letter, x: symbol.x, y: symbol.y }, lineFont);
    const subscriptX = fitGrid.userX((letterInk?.x2 ?? fitGrid.devicePoint(symbol).x) + SubscriptGap);
    // Its baseline at least a fifth of the letter's size below the letter's.
    const drop = text.ascent(lineFont, 1) + SubscriptDrop * lineFont.pixelSize - text.ascent(small, 1);
    const subscriptY = Math.max(symbol.subscriptY, symbol.y + fitGrid.userY(drop));
    subscript = { text: symbol.subscript, x: f32(subscriptX), y: f32(subscriptY), font: small };
    const subscriptInk = fitter.ink(subscript, small);
    const restX = fitGrid.userX((subscriptInk?.x2 ?? fitGrid.devicePoint(subscript).x) + SubscriptGap);
    captions.push({ text: symbol.letter, x: symbol.x, y: symbol.y }, { text: symbol.rest, x: f32(restX), y: symbol.y });
  }
  // On a short chart the tick labels reach down into the axis title below them: they are fitted
  // clear of it, all four alike.
  const title: AxisCaption = { text: 'Photon energy (E) in keV', x: 3000, y: 2250 };
  const titleFont = fitter.fitted([title], font);
  const ticks: AxisCaption[] = [
    { text: '0', x: 1000, y: 2120 },
    { text: '50', x: 2450, y: 2120 },
    { text: '100', x: 3900, y: 2120 },
    { text: '150', x: 5400, y: 2120 },
  ];
  const tickFont = fitter.fitted(ticks, font, fitter.ink(title, titleFont));
  // The lines are fitted together, so that none is condensed or made smaller than the others.
  const linesFont = fitter.fitted(captions, font);
  const placed: PlacedText[] = [
    ...ticks.map((tick) => ({ ...tick, font: tickFont })),
    { ...title, font: titleFont },
    ...captions.map((caption) => ({ ...caption, font: linesFont })),
  ];
  if (subscript) placed.push(subscript);
  return placed;
}

// Grid, tick labels, axis title, the captions and the frame.
export function drawSpectrumAxes(painter: Painter, texts: PlacedText[]): void {
  painter.lineWidth = 1;
  for (let x = 1300; x <= 5200; x += 300) painter.drawLine(x, FrameTop, x, BaseLine, 'grey'); // every 10 keV
  for (let y = 300; y <= 1900; y += 200) painter.drawLine(FrameLeft, y, FrameRight, y, 'grey'); // every tenth of plotMax
  for (const placed of texts) painter.drawText(placed.x, placed.y, placed.text, placed.font);
  drawChartFrame(painter);
}

// The axes of each chart, by what it shows; the summary's differ from the steps' in the air kerma
// symbol's line and the water dose symbol's letter.
export type AxesName = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'AirDose' | 'WaterDose';
export type SummaryQuantity = 'PhotonFluence' | 'EnergyFluence' | 'AirKerma' | 'WaterDose';

// The subscript "water" is 10 pt, 13 pixels at 96 dpi.
const SubscriptPixels = 13;

function fluenceCaptions(kind: string, symbol: string): AxisCaption[] {
  return [
    { text: 'Relative', x: 200, y: 300 },
    { text: kind, x: 230, y: 500 },
    { text: 'Fluence', x: 230, y: 700 },
    { text: symbol, x: 250, y: 900 },
  ];
}

function waterDoseLook(letter: string): AxesLook {
  return {
    captions: [
      { text: 'Relative', x: 200, y: 300 },
      { text: 'Water', x: 230, y: 475 },
      { text: 'Dose', x: 230, y: 650 },
    ],
    symbol: { letter, subscript: 'water', rest: '(E)', x: 120, y: 850, subscriptY: 900, subscriptPixels: SubscriptPixels },
  };
}

function airKermaLook(symbolY: number): AxesLook {
  return {
    captions: [
      { text: 'Relative', x: 200, y: 300 },
      { text: 'Air', x: 230, y: 475 },
      { text: 'Kerma', x: 230, y: 650 },
      { text: 'k(E)', x: 250, y: symbolY },
    ],
  };
}

export function stepAxesLook(axes: AxesName): AxesLook {
  switch (axes) {
    case 'PhotonFluence':
      return { captions: fluenceCaptions('Photon', 'φ(E)') };
    case 'EnergyFluence':
      return { captions: fluenceCaptions('Energy', 'ψ(E)') };
    case 'AirKerma':
      return airKermaLook(850);
    case 'AirDose':
      return {
        captions: [
          { text: 'Relative', x: 200, y: 300 },
          { text: 'Air', x: 230, y: 475 },
          { text: 'Dose', x: 230, y: 650 },
          { text: 'dair(E)', x: 200, y: 850 },
        ],
      };
    case 'WaterDose':
      return waterDoseLook('d');
  }
}

export function summaryAxesLook(quantity: SummaryQuantity): AxesLook {
  switch (quantity) {
    case 'PhotonFluence':
    case 'EnergyFluence':
      return stepAxesLook(quantity);
    case 'AirKerma':
      return airKermaLook(900);
    case 'WaterDose':
      return waterDoseLook('D');
  }
}

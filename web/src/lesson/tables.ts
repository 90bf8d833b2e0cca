// The lesson's windows as the desktop builds them from its control tables, read from the file
// that tools/lesson_tables writes at build time (lesson/tables.json): every row of every table,
// with the pixel geometry and fonts the desktop measured at layout scale 1.
export type Rgb = [number, number, number];
export type ControlKind =
  | 'Label' | 'TextBox' | 'CommandButton' | 'OptionButton' | 'OptionFrame'
  | 'Shape' | 'Line' | 'PictureArea' | 'Image' | 'Chart';

export interface PixelRect { x: number; y: number; w: number; h: number; }

export interface ResolvedFont {
  family: string;      // as the tables name it
  families: string[];  // it, then the families that stand in for it, in the order they are tried
  resolved: string;
  pixelSize: number;
  bold: boolean;
  italic: boolean;
}

// Where a label whose text makes room for what is laid over it draws the pieces of its text.
export interface TextLayout {
  pieces: { from: number; left: number }[];
  baseline: number;
  contents: PixelRect;
  width: number;
}

export interface ControlTable {
  kind: ControlKind;
  name: string;
  container: string | null;
  text: string;
  colour: Rgb | null;
  background: Rgb | null;
  opaque: boolean;
  border: boolean;
  align: 'left' | 'centre' | 'right';
  shape: 'rectangle' | 'roundedRectangle' | 'circle';
  lineWidth: number;
  visible: boolean;
  enabled: boolean;
  selected: boolean;
  sendToBack: boolean;
  tooltip: string;
  picture: string;
  twips: { left: number; top: number; width: number; height: number; toX: number; toY: number };
  px: PixelRect;                // in its container
  resolvedFont: ResolvedFont;
  ends?: { x1: number; y1: number; x2: number; y2: number };
  textLayout?: TextLayout;
  menu?: { text: string; visible: boolean }[]; // a chart's context menu, as the window made it
  contents?: PixelRect;
}

export interface WindowTable {
  name: string;
  role: string;
  caption: string;
  client: { w: number; h: number };
  frame: 'fixed' | 'none';
  outline: PixelRect | null;
  background: Rgb;
  font: ResolvedFont;
  tabOrder: string[];
  controls: ControlTable[];
}

export interface LessonTables {
  windows: WindowTable[];
  stepWindows: string[]; // the windows that going back to the overview hides, in that order
}

export interface Tables {
  windows: Map<string, WindowTable>;
  stepWindows: string[];
}

export const tablesFile = 'lesson/tables.json';

export async function loadTables(base: URL): Promise<Tables> {
  const response = await fetch(new URL(tablesFile, base));
  if (!response.ok) throw new Error(`cannot load ${tablesFile}: HTTP ${response.status}`);
  const tables = (await response.json()) as LessonTables;
  return { windows: new Map(tables.windows.map((w) => [w.name, w])), stepWindows: tables.stepWindows };
}

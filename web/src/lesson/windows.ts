// One lesson window as an element, built from its table as the desktop builds it: every control
// placed at the pixel geometry the desktop measured, with the table's texts, colours and fonts.
// The window draws and reports; what a press does is the flow's (flow.ts).
import { pictureElement } from './pictures';
import type { ControlTable, ResolvedFont, Rgb, TextLayout, WindowTable } from './tables';

// The chart drawing as the window needs it (lesson/chart/ gives it).
export interface WindowChart {
  readonly element: HTMLElement;
  setScale(scale: number): void;
}
export type ChartMaker = (control: ControlTable, scale: number) => WindowChart;

// What a window reports to the flow.
export interface WindowEvents {
  press(window: LessonWindow, control: string): void;
  enter(window: LessonWindow, control: string): void;      // Enter in a text box
  boxClicked(window: LessonWindow, control: string): void; // a click into a text box
  close(window: LessonWindow): void;
  chartMenu(window: LessonWindow, chart: string, x: number, y: number): void;
}

// What the student has typed and chosen on a window.
export interface FormInputs {
  texts: [string, string][];
  checked: string[];
}

// The desktop's frame around the client area: 3-pixel borders and a 24-pixel title bar.
export const frameBorder = 3;
export const titleBarHeight = 24;

export const closeControl = 'close';

// A window's outer size, with the frame where it has one.
export function outerSize(table: WindowTable): { w: number; h: number } {
  const { w, h } = table.client;
  return table.frame === 'fixed' ? { w: w + 2 * frameBorder, h: h + titleBarHeight + 2 * frameBorder } : { w, h };
}

function css(rgb: Rgb): string {
  return `rgb(${rgb[0]}, ${rgb[1]}, ${rgb[2]})`;
}

function quoted(family: string): string {
  return `"${family.replace(/"/g, '')}"`;
}

// The stand-ins the desktop set the text in, in its order; the family the tables name goes last,
// since a system that has it may give it other widths than the layout was measured with.
export function fontFamilies(font: ResolvedFont): string {
  const standIns = font.families.slice(1);
  return [...standIns, font.family].map(quoted).join(', ') + ', sans-serif';
}

function applyFont(element: HTMLElement, font: ResolvedFont): void {
  element.style.fontFamily = fontFamilies(font);
  element.style.fontSize = `${font.pixelSize}px`;
  element.style.fontWeight = font.bold ? 'bold' : 'normal';
  element.style.fontStyle = font.italic ? 'italic' : 'normal';
}

function place(element: HTMLElement, control: ControlTable): void {
  const { x, y, w, h } = control.px;
  Object.assign(element.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
}

const justify = { left: 'flex-start', centre: 'center', right: 'flex-end' } as const;

// The pieces of a label's text, each starting where the desktop drew it: a piece is as wide as
// the distance to the next, so the text after a run of blanks starts where the overlay left room.
function writePieces(text: HTMLElement, label: string, layout: TextLayout): void {
  text.replaceChildren();
  const { pieces } = layout;
  text.style.paddingLeft = `${pieces[0].left}px`;
  pieces.forEach((piece, i) => {
    const span = document.createElement('span');
    span.className = 'piece';
    const next = pieces[i + 1];
    span.textContent = label.slice(piece.from, next ? next.from : undefined);
    span.style.width = `${(next ? next.left : layout.width) - piece.left}px`;
    text.append(span);
  });
}

// Keys of the Tab order the window keeps itself, as the desktop keeps focus within a window.
function isFocusable(element: HTMLElement): boolean {
  return !element.closest('[hidden]') && !(element as HTMLButtonElement).disabled;
}

export class LessonWindow {
  readonly element: HTMLElement;
  readonly client: HTMLElement;
  private readonly controls = new Map<string, HTMLElement>();
  private readonly focusables = new Map<string, HTMLElement>();
  private readonly layouts = new Map<string, { text: string; layout: TextLayout }>();
  // The texts of labels not yet set on their baselines (they had not been on the screen yet).
  private readonly baselines = new Map<HTMLElement, number>();
  readonly charts = new Map<string, WindowChart>();
  private lastFocused: string | null = null;

  constructor(readonly table: WindowTable, scale: number, makeChart: ChartMaker,
    private readonly events: WindowEvents) {
    this.element = document.createElement('section');
    this.element.className = 'lesson-window';
    this.element.dataset.window = table.name;
    this.element.dataset.role = table.role;
    this.element.setAttribute('role', 'dialog');
    this.element.setAttribute('aria-label', table.caption.trim() || table.name);
    this.element.hidden = true;
    if (table.frame === 'fixed') this.element.append(this.titleBar());
    else this.element.classList.add('frameless');

    this.client = document.createElement('div');
    this.client.className = 'client';
    this.client.style.width = `${table.client.w}px`;
    this.client.style.height = `${table.client.h}px`;
    this.client.style.background = css(table.background);
    applyFont(this.client, table.font);
    this.element.append(this.client);
    if (table.outline) {
      const outline = document.createElement('div');
      outline.className = 'outline';
      const { x, y, w, h } = table.outline;
      Object.assign(outline.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
      this.client.append(outline);
    }
    for (const control of table.controls) this.build(control, scale, makeChart);

    this.element.addEventListener('keydown', (event) => this.onKey(event));
    this.element.addEventListener('focusin', (event) => {
      const name = (event.target as HTMLElement).closest<HTMLElement>('[data-control]')?.dataset.control;
      if (name && this.focusables.has(name)) this.lastFocused = name;
    });
  }

  get name(): string { return this.table.name; }
  get shown(): boolean { return !this.element.hidden; }

  show(): void {
    this.element.hidden = false;
    this.alignBaselines();
  }

  private alignBaselines(): void {
    if (this.baselines.size > 0 && !this.element.hidden) void document.fonts.ready.then(() => this.setBaselines());
  }

  // Each label's text on the baseline the desktop drew it on. The browser centres a line by the
  // heights of the fonts it draws it with, which are not quite the desktop's: small exponents and
  // subscripts would stand a pixel or three off. Measured once the window is laid out with its
  // fonts; all reads first, then all moves.
  private setBaselines(): void {
    const shown = [...this.baselines].filter(([text]) => text.getClientRects().length > 0);
    const probes = shown.map(([text, baseline]) => {
      this.baselines.delete(text);
      const probe = document.createElement('span');
      probe.className = 'baseline-probe';
      text.append(probe);
      return { text, baseline, probe };
    });
    const moves = probes.map(({ text, baseline, probe }) => {
      const label = text.parentElement as HTMLElement;
      const at = probe.getBoundingClientRect().top - label.getBoundingClientRect().top;
      return { text, probe, shift: baseline - at / this.scaleOf(label) };
    });
    for (const { text, probe, shift } of moves) {
      probe.remove();
      if (Math.abs(shift) >= 0.5) text.style.transform = `translateY(${Math.round(shift)}px)`;
    }
  }

  // The lesson's scale as the label is drawn (its height on the screen over its own).
  private scaleOf(label: HTMLElement): number {
    return label.offsetHeight > 0 ? label.getBoundingClientRect().height / label.offsetHeight : 1;
  }
  hide(): void { this.element.hidden = true; }

  control(name: string): HTMLElement {
    const control = this.controls.get(name);
    if (!control) throw new Error(`${this.name} has no control ${name}`);
    return control;
  }

  setText(name: string, text: string): void {
    const control = this.control(name);
    const box = this.focusables.get(name);
    if (box instanceof HTMLInputElement && box.type === 'text') {
      box.value = text;
      return;
    }
    const target = control.querySelector<HTMLElement>('.text') ?? control;
    const laid = this.layouts.get(name);
    if (laid && laid.text === text) writePieces(target, text, laid.layout);
    else {
      target.style.paddingLeft = '';
      target.textContent = text;
    }
  }

  setVisible(name: string, visible: boolean): void {
    this.control(name).hidden = !visible;
    if (visible) this.alignBaselines();
  }

  setEnabled(name: string, enabled: boolean): void {
    const control = this.control(name);
    control.classList.toggle('disabled', !enabled);
    const focusable = this.focusables.get(name);
    if (focusable) (focusable as HTMLButtonElement).disabled = !enabled;
  }

  check(name: string): void {
    const option = this.focusables.get(name);
    if (option instanceof HTMLInputElement) option.checked = true;
  }

  focus(name: string): void {
    const target = this.focusables.get(name);
    if (target && isFocusable(target)) target.focus();
  }

  // Back to the control that had the focus when the window was left, as a window shown again
  // keeps it.
  restoreFocus(): boolean {
    if (this.lastFocused === null) return false;
    const target = this.focusables.get(this.lastFocused);
    if (!target || !isFocusable(target)) return false;
    target.focus();
    return true;
  }

  // The furthest of `way` that is on the screen and enabled, else nothing.
  reached(way: readonly string[]): string | null {
    for (let i = way.length - 1; i >= 0; --i) {
      const target = this.focusables.get(way[i]);
      if (target && isFocusable(target)) return way[i];
    }
    return null;
  }

  inputs(): FormInputs {
    const texts: [string, string][] = [];
    const checked: string[] = [];
    for (const [name, element] of this.focusables) {
      if (!(element instanceof HTMLInputElement)) continue;
      if (element.type === 'text') texts.push([name, element.value]);
      else if (element.checked) checked.push(name);
    }
    return { texts, checked };
  }

  private titleBar(): HTMLElement {
    const bar = document.createElement('header');
    bar.className = 'title-bar';
    const icon = document.createElement('img');
    icon.src = 'icon.svg';
    icon.alt = '';
    icon.className = 'icon';
    bar.append(icon);
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = this.table.caption;
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close-box';
    close.dataset.control = closeControl;
    close.tabIndex = -1;
    close.setAttribute('aria-label', '閉じる');
    close.textContent = '×';
    close.addEventListener('click', () => this.events.close(this));
    bar.append(caption, close);
    return bar;
  }

  private build(control: ControlTable, scale: number, makeChart: ChartMaker): void {
    const element = this.make(control, scale, makeChart);
    element.dataset.control = control.name;
    element.classList.add('control', `kind-${control.kind}`);
    if (control.kind !== 'Line') place(element, control);
    // A label without a width of its own is as wide as whatever text it is given.
    if (control.kind === 'Label' && control.twips.width === 0) element.style.width = 'auto';
    applyFont(element, control.resolvedFont);
    if (control.tooltip) element.title = control.tooltip;
    element.hidden = !control.visible;
    const parent = control.container ? this.control(control.container) : this.client;
    const inner = parent.querySelector<HTMLElement>(':scope > .inside') ?? parent;
    if (control.sendToBack) inner.prepend(element);
    else inner.append(element);
    this.controls.set(control.name, element);
    if (!control.enabled) this.setEnabled(control.name, false);
  }

  private make(control: ControlTable, scale: number, makeChart: ChartMaker): HTMLElement {
    switch (control.kind) {
      case 'Label': return this.label(control);
      case 'TextBox': return this.textBox(control);
      case 'CommandButton': return this.button(control);
      case 'OptionButton': return this.option(control);
      case 'OptionFrame': return this.frame(control);
      case 'Shape': return this.shape(control);
      case 'Line': return this.line(control);
      case 'PictureArea':
      case 'Image': return this.picture(control);
      case 'Chart': return this.chart(control, scale, makeChart);
    }
  }

  private label(control: ControlTable): HTMLElement {
    const label = document.createElement('div');
    label.style.justifyContent = justify[control.align];
    label.style.textAlign = control.align === 'centre' ? 'center' : control.align;
    label.style.color = css(control.colour ?? [0, 0, 0]);
    if (control.background) label.style.background = css(control.background);
    else if (control.opaque) label.style.background = css(this.table.background);
    if (control.border) label.classList.add('bordered');
    const text = document.createElement('span');
    text.className = 'text';
    label.append(text);
    if (control.textLayout && control.text) this.baselines.set(text, control.textLayout.baseline);
    if (control.textLayout && control.textLayout.pieces.length > 1) {
      this.layouts.set(control.name, { text: control.text, layout: control.textLayout });
      writePieces(text, control.text, control.textLayout);
    } else text.textContent = control.text;
    return label;
  }

  private textBox(control: ControlTable): HTMLElement {
    const box = document.createElement('input');
    box.type = 'text';
    box.value = control.text;
    box.style.textAlign = control.align === 'centre' ? 'center' : control.align;
    if (control.colour) box.style.color = css(control.colour);
    box.setAttribute('aria-label', control.name);
    box.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        this.events.enter(this, control.name);
      }
    });
    box.addEventListener('click', () => this.events.boxClicked(this, control.name));
    this.focusables.set(control.name, box);
    return box;
  }

  private button(control: ControlTable): HTMLElement {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = control.text;
    button.addEventListener('click', () => this.events.press(this, control.name));
    this.focusables.set(control.name, button);
    return button;
  }

  private option(control: ControlTable): HTMLElement {
    const label = document.createElement('label');
    const radio = document.createElement('input');
    radio.type = 'radio';
    radio.name = `${this.name}/${control.container ?? ''}`;
    radio.checked = control.selected;
    radio.addEventListener('click', () => this.events.press(this, control.name));
    const text = document.createElement('span');
    text.textContent = control.text;
    if (control.colour) label.style.color = css(control.colour);
    label.append(radio, text);
    this.focusables.set(control.name, radio);
    return label;
  }

  private frame(control: ControlTable): HTMLElement {
    const frame = document.createElement('div');
    const caption = document.createElement('span');
    caption.className = 'frame-caption';
    caption.textContent = control.text;
    if (control.colour) caption.style.color = css(control.colour);
    if (control.background) frame.style.background = css(control.background);
    const inside = document.createElement('div');
    inside.className = 'inside';
    frame.append(caption, inside);
    return frame;
  }

  private shape(control: ControlTable): HTMLElement {
    const shape = document.createElement('div');
    shape.style.border = `${control.lineWidth}px solid ${css(control.colour ?? [0, 0, 0])}`;
    if (control.background) shape.style.background = css(control.background);
    if (control.shape === 'circle') shape.style.borderRadius = '50%';
    else if (control.shape === 'roundedRectangle')
      shape.style.borderRadius = `${Math.round(Math.min(control.px.w, control.px.h) / 6)}px`;
    return shape;
  }

  private line(control: ControlTable): HTMLElement {
    const svgNs = 'http://www.w3.org/2000/svg';
    const holder = document.createElement('div');
    holder.className = 'line';
    const svg = document.createElementNS(svgNs, 'svg');
    const line = document.createElementNS(svgNs, 'line');
    const ends = control.ends ?? { x1: 0, y1: 0, x2: 0, y2: 0 };
    for (const [key, value] of Object.entries(ends)) line.setAttribute(key, String(value + 0.5));
    line.setAttribute('stroke', css(control.colour ?? [0, 0, 0]));
    line.setAttribute('stroke-width', String(control.lineWidth));
    svg.append(line);
    holder.append(svg);
    return holder;
  }

  private picture(control: ControlTable): HTMLElement {
    const area = document.createElement('div');
    if (control.border) area.classList.add('bordered');
    if (control.background) area.style.background = css(control.background);
    if (control.picture) {
      const image = pictureElement(control.picture);
      image.alt = '';
      image.draggable = false;
      const inside = control.contents ?? { x: 0, y: 0, w: control.px.w, h: control.px.h };
      Object.assign(image.style, {
        left: `${inside.x}px`, top: `${inside.y}px`, width: `${inside.w}px`, height: `${inside.h}px`,
      });
      area.append(image);
    }
    const inside = document.createElement('div');
    inside.className = 'inside';
    area.append(inside);
    return area;
  }

  private chart(control: ControlTable, scale: number, makeChart: ChartMaker): HTMLElement {
    const holder = document.createElement('div');
    const chart = makeChart(control, scale);
    holder.append(chart.element);
    holder.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      this.events.chartMenu(this, control.name, event.clientX, event.clientY);
    });
    this.charts.set(control.name, chart);
    return holder;
  }

  // Tab and Shift+Tab go round the window's controls in the desktop's order, skipping what is
  // hidden or disabled; the focus never leaves the window.
  private onKey(event: KeyboardEvent): void {
    // A held Enter or Space presses a button once, as on the desktop: repeated, it would walk the
    // student through one window after another.
    if (event.repeat && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      return;
    }
    if (event.key !== 'Tab') return;
    event.preventDefault();
    const order = this.table.tabOrder
      .map((name) => this.focusables.get(name))
      .filter((element): element is HTMLElement => element !== undefined && isFocusable(element));
    if (order.length === 0) return;
    const at = order.indexOf(document.activeElement as HTMLElement);
    const step = event.shiftKey ? -1 : 1;
    const next = at < 0 ? (event.shiftKey ? order.length - 1 : 0) : (at + step + order.length) % order.length;
    order[next].focus();
  }
}

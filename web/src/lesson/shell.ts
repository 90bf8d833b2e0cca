// What the page shows around the lesson's windows: the modal warning box, a chart's context
// menu, and the closing screen once the lesson is ended.
import type { FlowShell } from './flow';

export interface ShellActions {
  beamQuality(): void;
  explorer(): void;
  startAgain(): void;
}

const appName = 'Kivora-3';

// The chart as a picture on the clipboard, where the browser lets the page write one.
async function copyImage(canvas: HTMLCanvasElement): Promise<void> {
  try {
    const blob = await new Promise<Blob | null>((done) => canvas.toBlob(done, 'image/png'));
    if (blob) await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
  } catch {
    // No clipboard for this page (an address that is not secure, or a refusal): nothing copied.
  }
}

function saveImage(canvas: HTMLCanvasElement, name: string): void {
  const link = document.createElement('a');
  link.href = canvas.toDataURL('image/png');
  link.download = `${name}.png`;
  link.click();
}

export class PageShell implements FlowShell {
  private menu: HTMLElement | null = null;

  constructor(private readonly root: HTMLElement, private readonly actions: ShellActions) {
    document.addEventListener('pointerdown', (event) => {
      if (this.menu && !this.menu.contains(event.target as Node)) this.closeMenu();
    });
    document.addEventListener('keydown', (event) => {
      if (this.menu && event.key === 'Escape') this.closeMenu();
    });
  }

  // A modal box with the warning and an OK button, which has the focus; Enter, Space or Escape
  // dismiss it as OK does. The focus goes back where it was.
  warn(text: string): Promise<void> {
    const before = document.activeElement as HTMLElement | null;
    const veil = document.createElement('div');
    veil.className = 'modal-veil';
    const box = document.createElement('div');
    box.className = 'warning-box';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.dataset.window = 'warning';
    const title = document.createElement('header');
    title.className = 'title-bar';
    title.textContent = appName;
    const body = document.createElement('div');
    body.className = 'warning-body';
    const icon = document.createElement('span');
    icon.className = 'warning-icon';
    icon.textContent = '!';
    const message = document.createElement('p');
    message.className = 'warning-text';
    message.textContent = text;
    body.append(icon, message);
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.dataset.control = 'OK';
    box.append(title, body, ok);
    veil.append(box);
    this.root.append(veil);
    ok.focus();
    return new Promise((resolve) => {
      const dismiss = (): void => {
        veil.remove();
        before?.focus();
        resolve();
      };
      ok.addEventListener('click', dismiss);
      box.addEventListener('keydown', (event) => {
        if (event.key === 'Tab') event.preventDefault();
        if (event.key !== 'Enter' && event.key !== ' ' && event.key !== 'Escape') return;
        event.preventDefault();
        // The key's release must not reach the control the focus goes back to: Space would
        // press that button again.
        document.addEventListener('keyup', (up) => { up.preventDefault(); up.stopPropagation(); },
          { capture: true, once: true });
        dismiss();
      });
    });
  }

  // The items by their texts, as the desktop's chart menus word them; a text the page cannot
  // act on is left out.
  chartMenu(x: number, y: number, chart: HTMLElement, items: string[]): void {
    this.closeMenu();
    const canvas = chart.querySelector('canvas');
    const acts: Record<string, [string, () => void]> = {
      '画像をコピー': ['copy', () => { if (canvas) void copyImage(canvas); }],
      '画像を保存…': ['save', () => { if (canvas) saveImage(canvas, chart.dataset.control ?? 'chart'); }],
      'エクスプローラで開く…': ['explorer', this.actions.explorer],
      '線質を表示…': ['beamQuality', this.actions.beamQuality],
    };
    const menu = document.createElement('div');
    menu.className = 'chart-menu';
    menu.setAttribute('role', 'menu');
    for (const text of items) {
      const known = acts[text];
      if (!known) continue;
      const [name, act] = known;
      const button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('role', 'menuitem');
      button.dataset.item = name;
      button.textContent = text;
      button.addEventListener('click', () => {
        this.closeMenu();
        act();
      });
      menu.append(button);
    }
    menu.style.left = `${x}px`;
    menu.style.top = `${y}px`;
    this.root.append(menu);
    this.menu = menu;
    (menu.firstElementChild as HTMLElement | null)?.focus();
  }

  // Where the lesson ends: the page stays, offering to start again.
  end(): void {
    this.closeMenu();
    const screen = document.createElement('div');
    screen.className = 'closing-screen';
    screen.dataset.window = 'end';
    const text = document.createElement('p');
    text.textContent = 'プログラムを終了しました。';
    const again = document.createElement('button');
    again.type = 'button';
    again.dataset.control = 'startAgain';
    again.textContent = 'もう一度はじめから';
    again.addEventListener('click', this.actions.startAgain);
    const home = document.createElement('a');
    home.href = 'index.html';
    home.textContent = 'トップページへ';
    screen.append(text, again, home);
    this.root.append(screen);
    again.focus();
  }

  private closeMenu(): void {
    this.menu?.remove();
    this.menu = null;
  }
}

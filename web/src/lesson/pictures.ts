// The windows' pictures, decoded ahead while the student reads and handed to the windows as they
// are made. An element keeps the SVG it has parsed; a new element with the same address loads and
// parses it again, since the browser does not share it between them: that was most of the time a
// change to the overview, with its seventeen pictures, took.
const decoded = new Map<string, HTMLImageElement[]>();

function address(picture: string): string {
  return `lesson/assets/${picture}`;
}

function fresh(picture: string): HTMLImageElement {
  const image = new Image();
  image.src = address(picture);
  return image;
}

// Decodes as many elements of each picture as the windows show of it.
export function decodeAhead(pictures: string[]): void {
  for (const picture of pictures) {
    const image = fresh(picture);
    void image.decode().catch(() => undefined); // a picture that fails shows as the browser shows it
    const ready = decoded.get(picture) ?? [];
    ready.push(image);
    decoded.set(picture, ready);
  }
}

// An element of the picture: one decoded ahead while any is left, else a new one (a window made
// again after its close box).
export function pictureElement(picture: string): HTMLImageElement {
  return decoded.get(picture)?.pop() ?? fresh(picture);
}

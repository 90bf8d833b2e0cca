#!/usr/bin/python3
"""Writes the stored pictures of assets/ and the resource list assets/kivora.qrc.

Run from anywhere, on a machine with Debian's matplotlib and numpy:

    apt-get install python3-matplotlib python3-numpy
    /usr/bin/python3 tools/make_pictures.py

Only developers run this; the build compiles the committed SVG files. Reruns with the
same matplotlib give identical files. assets/icon.svg is hand-made and left alone.

The program renders every picture with QSvgRenderer stretched to its control's
rectangle, and Qt's renderer keeps no aspect ratio. So each viewBox has the pixel size
of the rectangle the picture fills (15 twips = 1 pixel), and width/height are given in
plain pixels. Qt implements SVG Tiny 1.2, which has no clip-path: nothing drawn here
may rely on clipping, so every chart's limits contain its data.

Formulas and symbols are typeset with matplotlib's mathtext (STIX fonts, shipped with
matplotlib) and written as glyph outlines, so the program needs no fonts for them.
The coefficient charts are drawn from data/Mus2018.dat, the table the program reads.
"""

import math
import re
from pathlib import Path as FilePath

import matplotlib

matplotlib.use("svg")

import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.font_manager import FontProperties  # noqa: E402
from matplotlib.path import Path  # noqa: E402
from matplotlib.textpath import TextPath  # noqa: E402
from matplotlib.ticker import FixedLocator, LogLocator, NullFormatter  # noqa: E402
from matplotlib.transforms import Affine2D, Bbox  # noqa: E402

ROOT = FilePath(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
TABLE = ROOT / "data" / "Mus2018.dat"

STIX_REGULAR = FontProperties(
    fname=FilePath(matplotlib.get_data_path()) / "fonts" / "ttf" / "STIXGeneral.ttf")

# Mathematical italic capitals: mathtext sets plain capital Greek upright, but Φ and Ψ
# are quantity symbols and stand in italic like every other one.
PHI = "\U0001D6F7"
PSI = "\U0001D6F9"
MU_TR = r"\mu_{\rm tr}"
MU_EN = r"\mu_{\rm en}"

plt.rcParams.update({
    "mathtext.fontset": "stix",
    "svg.fonttype": "path",
    "svg.hashsalt": "kivora",
})

written = []


def write_svg(name, text):
    (ASSETS / name).write_text(text, encoding="utf-8")
    written.append(name)


def svg_document(width, height, body, aspect=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"{aspect}>\n{body}</svg>\n')


def number(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def path_data(path):
    """SVG path data of a matplotlib path (lines, quadratic and cubic curves)."""
    letters = {Path.MOVETO: "M", Path.LINETO: "L", Path.CURVE3: "Q", Path.CURVE4: "C"}
    parts = []
    for vertices, code in path.iter_segments(simplify=False, curves=True):
        if code == Path.CLOSEPOLY:
            parts.append("Z")
        else:
            parts.append(letters[code] + " ".join(number(v) for v in vertices))
    return "".join(parts)


def polygon_data(points):
    return "M" + "L".join(f"{number(x)} {number(y)}" for x, y in points) + "Z"


# ----------------------------------------------------------------------------------
# Arrows and the small picture

def inset_polygon(points, distance):
    """The polygon whose edges run `distance` inside those of a clockwise polygon (in y-down
    coordinates), with mitred corners: the light face of an arrow inside its dark rim."""
    count = len(points)
    lines = []
    for i in range(count):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % count]
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        lines.append(((x0 + nx * distance, y0 + ny * distance), (x1 - x0, y1 - y0)))
    corners = []
    for i in range(count):
        (px, py), (dx, dy) = lines[i - 1]
        (qx, qy), (ex, ey) = lines[i]
        t = ((qx - px) * ey - (qy - py) * ex) / (dx * ey - dy * ex)
        corners.append((px + t * dx, py + t * dy))
    return corners


def down_arrow(width, height, shaft, head_length, margin=0.5):
    """Clockwise outline (y down) of a block arrow pointing down that fills a width × height
    box up to `margin`: a shaft `shaft` wide and a head as wide as the box."""
    mid = width / 2
    neck = height - margin - head_length
    return [(mid - shaft / 2, margin), (mid + shaft / 2, margin), (mid + shaft / 2, neck),
            (width - margin, neck), (mid, height - margin), (margin, neck),
            (mid - shaft / 2, neck)]


def turned(points, width, height, direction):
    """The down arrow of a width × height box as it is, or turned a quarter to point left or
    right into a height × width box; a turn keeps the outline clockwise."""
    if direction == "right":
        return [(y, width - x) for x, y in points]
    if direction == "left":
        return [(height - y, x) for x, y in points]
    return points


def block_arrow(points, rim, face, rim_width):
    """A dark rim and a lighter face, both filled: a stretched stroke would thicken unevenly."""
    return (f'  <path d="{polygon_data(points)}" fill="{rim}"/>\n'
            f'  <path d="{polygon_data(inset_polygon(points, rim_width))}" fill="{face}"/>\n')


def grey_arrows():
    # Drawn for typical rectangles, 32 × 64 px down and 96 × 32 px across; the overview
    # stretches each to its own rectangle.
    shapes = {"down": (down_arrow(32, 64, shaft=15, head_length=24), 32, 64)}
    across = down_arrow(32, 96, shaft=15, head_length=30)
    for direction in ("left", "right"):
        shapes[direction] = (turned(across, 32, 96, direction), 96, 32)
    for direction, (points, width, height) in shapes.items():
        body = block_arrow(points, "#4a4a4a", "#909090", 1.4)
        write_svg(f"arrow-grey-{direction}.svg",
                  svg_document(width, height, body, ' preserveAspectRatio="none"'))


def purple_arrows():
    down = down_arrow(32, 32, shaft=8, head_length=13, margin=3)
    for direction in ("down", "right"):
        points = turned(down, 32, 32, direction)
        body = (f'  <path d="{polygon_data(points)}" fill="#9b30d9" stroke="#4b0f73" '
                f'stroke-width="1.5" stroke-linejoin="round"/>\n')
        write_svg(f"arrow-purple-{direction}.svg", svg_document(32, 32, body))


def step_arrows():
    # Lit from the top left, like a classic toolbar icon. arrow-left is also stretched to
    # about twice its width, hence the filled rim.
    gradient = ('  <defs><linearGradient id="face" x1="0" y1="0" x2="1" y2="1">'
                '<stop offset="0" stop-color="#9ad8ff"/>'
                '<stop offset="1" stop-color="#1565c0"/></linearGradient></defs>\n')
    down = down_arrow(32, 32, shaft=14, head_length=14, margin=1)
    for direction in ("down", "left", "right"):
        points = turned(down, 32, 32, direction)
        body = gradient + block_arrow(points, "#0b2f66", "url(#face)", 1.6)
        write_svg(f"arrow-{direction}.svg",
                  svg_document(32, 32, body, ' preserveAspectRatio="none"'))


def small_picture():
    """A cheerful atom: three orbits with their electrons round a red nucleus."""
    body = '  <rect width="32" height="32" fill="#ffffff"/>\n'
    electrons = ""
    for angle, phase in ((0, 35), (60, 160), (120, 280)):
        body += (f'  <ellipse cx="16" cy="16" rx="14" ry="5.2" fill="none" stroke="#2456b8" '
                 f'stroke-width="1.3" transform="rotate({angle} 16 16)"/>\n')
        t, a = math.radians(phase), math.radians(angle)
        ex, ey = 14 * math.cos(t), 5.2 * math.sin(t)
        x = 16 + ex * math.cos(a) - ey * math.sin(a)
        y = 16 + ex * math.sin(a) + ey * math.cos(a)
        electrons += (f'  <circle cx="{number(x)}" cy="{number(y)}" r="2" fill="#ffc21a" '
                      'stroke="#b36b00" stroke-width="0.7"/>\n')
    body += ('  <circle cx="16" cy="16" r="4" fill="#e8412c" stroke="#8c1d10" '
             'stroke-width="0.8"/>\n'
             '  <circle cx="14.8" cy="14.8" r="1.2" fill="#ffb3a3"/>\n')
    write_svg("small-picture.svg", svg_document(32, 32, body + electrons))


# ----------------------------------------------------------------------------------
# Typesetting of formulas and symbols

class Row:
    """Pieces of mathtext laid side by side on one baseline, at a nominal size; placed by
    their ink, so that the picture can be fitted to its rectangle afterwards."""

    def __init__(self, size=20.0):
        self.size = size
        self.paths = []
        self.right = 0.0

    def _place(self, path, left, baseline=0.0):
        ink = path.get_extents()
        placed = path.transformed(Affine2D().translate(left - ink.x0, baseline))
        self.paths.append(placed)
        self.right = max(self.right, placed.get_extents().x1)
        return placed.get_extents()

    def math(self, tex, gap=0.0):
        """Appends mathtext `tex` with `gap` ems of space before its ink."""
        path = TextPath((0, 0), f"${tex}$", size=self.size)
        start = self.right + gap * self.size if self.paths else 0.0
        return self._place(path, start)

    def integral(self, lower, upper, gap=0.25):
        """A display-size integral sign with its limits beside it, centred on the math axis
        (the middle of '=')."""
        axis = TextPath((0, 0), "$=$", size=self.size).get_extents()
        axis = (axis.y0 + axis.y1) / 2
        sign = TextPath((0, 0), "\u222b", size=self.size * 1.55, prop=STIX_REGULAR)
        ink = sign.get_extents()
        sign_box = self._place(sign, self.right + gap * self.size,
                               axis - (ink.y0 + ink.y1) / 2)
        small = self.size * 0.7
        top = TextPath((0, 0), f"${upper}$", size=small)
        top_ink = top.get_extents()
        self._place(top, sign_box.x1 - 0.02 * self.size,
                    sign_box.y1 - top_ink.y1 + 0.05 * self.size)
        bottom = TextPath((0, 0), f"${lower}$", size=small)
        bottom_ink = bottom.get_extents()
        self._place(bottom, sign_box.x0 + 0.45 * sign_box.width,
                    sign_box.y0 - bottom_ink.y0 - 0.02 * self.size)

    def ink(self):
        return Bbox.union([p.get_extents() for p in self.paths])


def picture_of(row, width, height, scale, left, baseline, background=None, backdrop=None):
    """The row drawn at `scale` pixels per nominal unit, its ink starting at x = `left`
    and its baseline at y = `baseline` (pixels from the top), on a `background` colour that
    fills the whole picture, or the box that `backdrop` gives for the ink's box (both in
    pixels). Returns the SVG text and the transform from the row's units to the picture's
    pixels."""
    flip = Affine2D().scale(scale, -scale).translate(left - row.ink().x0 * scale, baseline)
    ink = Bbox.union([p.get_extents(flip) for p in row.paths])
    assert ink.x0 >= 0 and ink.y0 >= 0 and ink.x1 <= width and ink.y1 <= height, \
        f"ink {ink.bounds} outside {width} × {height}"
    body = ""
    if background and backdrop:
        box = backdrop(ink)
        assert box.x0 >= 0 and box.y0 >= 0 and box.x1 <= width and box.y1 <= height, box
        body += (f'  <rect x="{number(box.x0)}" y="{number(box.y0)}" width="{number(box.width)}" '
                 f'height="{number(box.height)}" fill="{background}"/>\n')
    elif background:
        body += f'  <rect width="{width}" height="{height}" fill="{background}"/>\n'
    data = "".join(path_data(p.transformed(flip)) for p in row.paths)
    body += f'  <path d="{data}" fill="#000000"/>\n'
    return svg_document(width, height, body), flip


def fitted(row, width, height, margin, font_px=None, background=None):
    """The row centred in the rectangle, as large as fits inside `margin` pixels; with a
    font of at most `font_px` pixels where given, so that pictures seen side by side match."""
    ink = row.ink()
    scale = min((width - 2 * margin) / ink.width, (height - 2 * margin) / ink.height,
                font_px / row.size if font_px else math.inf)
    left = (width - ink.width * scale) / 2
    baseline = (height + ink.height * scale) / 2 + ink.y0 * scale
    svg, _ = picture_of(row, width, height, scale, left, baseline, background)
    return svg


def integral_formula(name, width, height, quantity, integrand):
    row = Row()
    row.math(f"{quantity} =")
    row.integral("0", r"E_{\rm max}")
    row.math(rf"{integrand}\cdot{{\rm d}}E", gap=0.12)
    write_svg(name, fitted(row, width, height, margin=4, font_px=19, background="#ffffff"))


def formulas():
    integral_formula("formula-fluence.svg", 182, 49, PHI, r"\varphi(E)")
    integral_formula("formula-energy-fluence.svg", 191, 64, PSI, r"\psi(E)")
    integral_formula("formula-air-kerma.svg", 184, 55, r"K_{\rm a}", "k(E)")
    integral_formula("formula-water-dose.svg", 233, 53, r"D_{\rm water}", r"d_{\rm water}(E)")

    row = Row()
    row.math(r"\psi(E) = \varphi(E) \times E")
    write_svg("formula-energy-fluence-spectrum.svg",
              fitted(row, 176, 47, margin=4, font_px=19, background="#ffffff"))

    # The step-3 introduction underlines the factor with a red line from x = 72 to 176 px
    # at y = 40 px, 2 px wide: the factor's ink spans that line and ends just above it.
    # That leaves the formula low in its 370 × 45 px picture, so the white box is only the
    # band round the formula and the line, as far above them as the picture's bottom lies
    # below, and a little wider; the picture shows nothing else.
    row = Row()
    row.math("k(E) =")
    factor = row.math(r"1.602 \times 10^{-13}", gap=0.3)
    row.math(rf"\times\ \psi(E) \times ({MU_TR}/\rho)_{{{{\rm air}},E}}", gap=0.22)
    scale = (175.5 - 72.5) / factor.width
    left = 72.5 - (factor.x0 - row.ink().x0) * scale

    def formula_box(ink):
        content = Bbox.union([ink, Bbox([[72, 40], [176, 42]])])
        room = 45 - content.y1
        return Bbox([[math.floor(content.x0 - 3 * room), math.floor(content.y0 - room)],
                     [math.ceil(content.x1 + 3 * room), 45]])

    svg, to_pixels = picture_of(row, 370, 45, scale, left, baseline=38.0, background="#ffffff",
                                backdrop=formula_box)
    underlined = factor.transformed(to_pixels)
    assert 71 < underlined.xmin < underlined.xmax < 177 and underlined.ymax < 39, underlined
    write_svg("formula-air-kerma-spectrum.svg", svg)

    row = Row()
    row.math(rf"d_{{\rm water}}(E) = d_{{\rm air}}(E) \times "
             rf"\dfrac{{({MU_EN}/\rho)_{{{{\rm water}},E}}}}{{({MU_EN}/\rho)_{{{{\rm air}},E}}}}")
    # Shown at the top left of a slightly larger box: no margin is needed beyond a few pixels.
    write_svg("formula-water-dose-spectrum.svg",
              fitted(row, 418, 109, margin=5, font_px=28, background="#ffffff"))


SYMBOLS = [
    ("symbol-fluence.svg", 80, 32, rf"{PHI}\ [{{\rm cm}}^{{-2}}]"),
    ("symbol-energy-fluence.svg", 113, 32, rf"{PSI}\ [{{\rm keV/cm}}^2]"),
    ("symbol-radiative-kerma.svg", 95, 29, r"K_{\rm a,rad}\ [{\rm Gy}]"),
    ("symbol-air-kerma.svg", 73, 30, r"K_{\rm a}\ [{\rm Gy}]"),
    ("symbol-collision-kerma.svg", 95, 31, r"K_{\rm a,col}\ [{\rm Gy}]"),
    ("symbol-exposure.svg", 80, 32, r"X\ [{\rm C/kg}]"),
    ("symbol-air-dose.svg", 86, 29, r"D_{\rm air}\ [{\rm Gy}]"),
    ("symbol-water-dose.svg", 101, 29, r"D_{\rm water}\ [{\rm Gy}]"),
    ("symbol-mu-tr.svg", 119, 30, rf"{MU_TR}/\rho\ [{{\rm cm}}^2{{\rm /g}}]"),
    ("symbol-mu-en.svg", 119, 30, rf"{MU_EN}/\rho\ [{{\rm cm}}^2{{\rm /g}}]"),
    ("symbol-w-air.svg", 86, 33, r"(\overline{W}_{\rm air}\,/\,e)"),
]


def symbols():
    for name, width, height, tex in SYMBOLS:
        row = Row()
        row.math(tex)
        write_svg(name, fitted(row, width, height, margin=3, font_px=17))
    # The coefficient ratio stands alone beside the arrow to the water dose, with no symbol
    # to match: it fills its rectangle.
    row = Row()
    row.math(rf"\dfrac{{({MU_EN}/\rho)_{{\rm water}}}}{{({MU_EN}/\rho)_{{\rm air}}}}")
    write_svg("symbol-mu-en-ratio.svg", fitted(row, 102, 69, margin=2))


# ----------------------------------------------------------------------------------
# Coefficient charts

CURVE = "#0000e0"
ENERGY_TITLE = "Photon energy (E), keV"

# Text sizes of the coefficient charts on the steps, in their pixels: as large as the tick
# labels and titles of the windows' own charts (12 px), so that they read alike at 1 and stay
# readable when the window is shown at 2.
STEP_TICK_SIZE = 12
STEP_TITLE_SIZE = 12
STEP_SCALE = 1.4
# The coefficient note shows three charts side by side: water, air and their ratio. Their texts
# are 8 and 8.5 px of the 233 × 217 px ratio chart as the note showed it at 377 × 361 px.
NOTE_SCALE = 361 / 217
NOTE_TICK_SIZE = 8 * NOTE_SCALE
NOTE_TITLE_SIZE = 8.5 * NOTE_SCALE
# The plot area of the note's charts of water and air, 329 × 361 px: room left of it for the
# two lines of the axis title and the tick labels, and below it for those of the energy axis.
NOTE_CHART_BOX = (84, 48, 318, 330)


def chart_style(scale=1.0, tick_size=8.5, text_size=9):
    """Matplotlib settings of a coefficient chart: texts of the sizes given, in pixels of the
    picture, and lines and tick marks `scale` times their width and length at 1."""
    return {
        "mathtext.fontset": "dejavusans",
        "font.size": text_size,
        "axes.linewidth": 0.8 * scale,
        "axes.edgecolor": "#000000",
        "xtick.labelsize": tick_size,
        "ytick.labelsize": tick_size,
        "xtick.major.size": 3 * scale,
        "ytick.major.size": 3 * scale,
        "xtick.minor.size": 1.5 * scale,
        "ytick.minor.size": 1.5 * scale,
        "xtick.major.width": 0.8 * scale,
        "ytick.major.width": 0.8 * scale,
        "xtick.minor.width": 0.6 * scale,
        "ytick.minor.width": 0.6 * scale,
        "xtick.major.pad": 3.5 * scale,
        "ytick.major.pad": 3.5 * scale,
        "legend.fontsize": text_size,
    }


def read_table():
    table = np.loadtxt(TABLE, delimiter=",")
    assert table.shape == (300, 7), f"{TABLE} holds {table.shape}, not 300 × 7"
    return table


def save_chart(figure, name):
    """Writes the figure with pixel width/height, so that QSvgRenderer's default size is the
    picture's size in pixels rather than points converted at 90 dpi. Every text must lie inside
    the picture, since the program shows no more of it."""
    figure.draw_without_rendering()
    picture = figure.bbox
    texts = list(figure.texts)
    for axes in figure.axes:
        if axes.get_legend():
            texts += axes.get_legend().get_texts()
        for axis in (axes.xaxis, axes.yaxis):
            texts.append(axis.label)
            # Only the ticks within the limits are drawn.
            low, high = sorted(axis.get_view_interval())
            texts += [tick.label1 for tick in axis.get_major_ticks() + axis.get_minor_ticks()
                      if low * (1 - 1e-9) <= tick.get_loc() <= high * (1 + 1e-9)]
    for text in texts:
        if text.get_visible() and text.get_text():
            ink = text.get_window_extent()
            assert picture.containsx(ink.x0) and picture.containsx(ink.x1) and \
                picture.containsy(ink.y0) and picture.containsy(ink.y1), \
                f"{name}: {text.get_text()!r} at {ink.bounds} outside {picture.bounds}"
    target = ASSETS / name
    figure.savefig(target, format="svg", metadata={"Date": None}, facecolor="#ffffff")
    plt.close(figure)
    text = target.read_text(encoding="utf-8")
    text = re.sub(r'(<svg[^>]*?) width="([\d.]+)pt" height="([\d.]+)pt"',
                  r'\1 width="\2" height="\3"', text, count=1)
    assert "<image" not in text
    target.write_text(text, encoding="utf-8")
    written.append(name)


def chart_axes(width, height, box):
    """A figure of width × height pixels (SVG units are points at 72 dpi) and its plot area,
    `box` = (left, bottom, right, top) in pixels from the bottom left."""
    figure = plt.figure(figsize=(width / 72, height / 72))
    left, bottom, right, top = box
    axes = figure.add_axes([left / width, bottom / height,
                            (right - left) / width, (top - bottom) / height])
    return figure, axes


def log_chart(name, width, height, energies, values, y_title, legend, box, scale=1.0,
              tick_size=8.5, text_size=9):
    """A log-log coefficient chart, 1 keV to 200 keV against 10⁻² to 10⁴ cm²/g, with texts
    of the sizes given and lines `scale` times as wide as at 1."""
    assert values.min() > 1e-2 and values.max() < 1e4 and energies.min() >= 1
    with plt.rc_context(chart_style(scale, tick_size, text_size)):
        figure, axes = chart_axes(width, height, box)
        axes.set_xscale("log")
        axes.set_yscale("log")
        axes.set_xlim(1, 200)
        axes.set_ylim(1e-2, 1e4)
        axes.xaxis.set_major_locator(LogLocator(base=10, numticks=10))
        axes.yaxis.set_major_locator(LogLocator(base=10, numticks=10))
        for axis in (axes.xaxis, axes.yaxis):
            axis.set_minor_locator(LogLocator(base=10, subs=np.arange(2, 10), numticks=10))
            axis.set_minor_formatter(NullFormatter())
        axes.grid(True, which="major", color="#9a9a9a", linewidth=0.6 * scale)
        axes.grid(True, which="minor", color="#dcdcdc", linewidth=0.4 * scale)
        axes.set_axisbelow(True)
        axes.plot(energies, values, color=CURVE, linewidth=1.4 * scale, solid_capstyle="butt",
                  label=legend)
        axes.set_xlabel(ENERGY_TITLE, labelpad=2 * scale)
        axes.set_ylabel(y_title, labelpad=3 * scale, linespacing=1.1)
        left, _, _, top = box
        figure.text(left / width, (top + 5 * scale) / height, r"cm$^2$/g", ha="right",
                    va="bottom")
        axes.legend(loc="upper right", frameon=True, fancybox=False, edgecolor="#000000",
                    framealpha=1, handlelength=1.8, borderpad=0.4).get_frame().set_linewidth(
                        scale)
        save_chart(figure, name)


def ratio_chart(name, width, height, energies, ratio, box, scale, tick_size, title_size,
                energy_step):
    """The water/air ratio of the mass energy-absorption coefficients, 0.9 to 1.2 over 0 to
    150 keV, energies labelled every `energy_step` keV with a grid line between, with texts of
    the sizes given and lines `scale` times as wide as at 1."""
    assert ratio.min() > 0.9 and ratio.max() < 1.2 and energies.max() <= 150
    with plt.rc_context(chart_style(scale, tick_size, title_size)):
        figure, axes = chart_axes(width, height, box)
        axes.set_xlim(0, 150)
        axes.set_ylim(0.9, 1.2)
        axes.xaxis.set_major_locator(FixedLocator(np.arange(0, 151, energy_step)))
        axes.xaxis.set_minor_locator(FixedLocator(np.arange(energy_step / 2, 151, energy_step)))
        axes.yaxis.set_major_locator(FixedLocator([0.9, 1.0, 1.1, 1.2]))
        axes.yaxis.set_minor_locator(FixedLocator([0.95, 1.05, 1.15]))
        axes.yaxis.set_major_formatter(lambda value, _: f"{value:.1f}")
        axes.grid(True, which="both", color="#b4b4b4", linewidth=0.5 * scale)
        axes.set_axisbelow(True)
        axes.tick_params(which="both", length=0, labelsize=tick_size, pad=3 * scale)
        axes.plot(energies, ratio, color=CURVE, linewidth=1.4 * scale, solid_capstyle="butt")
        axes.set_xlabel(ENERGY_TITLE, fontsize=title_size, labelpad=2 * scale)
        axes.set_ylabel(r"Ratio of Water/Air $\mu_{\mathrm{en}}/\rho$", fontsize=title_size,
                        labelpad=4 * scale)
        save_chart(figure, name)


def charts():
    table = read_table()
    energy = table[:, 0]
    mu_tr_air, mu_en_air, mu_en_water = table[:, 4], table[:, 5], table[:, 6]
    # Below 1 keV the coefficients leave the chart's range; the charts start at 1 keV.
    shown = energy >= 1.0
    log_chart("chart-mu-tr-air.svg", 345, 265, energy[shown], mu_tr_air[shown],
              "Mass energy transfer\ncoefficient", r"$(\mu_{\mathrm{tr}}/\rho)_{\mathrm{Air}}$",
              box=(84, 46, 335, 237), scale=STEP_SCALE, tick_size=STEP_TICK_SIZE,
              text_size=STEP_TITLE_SIZE)
    note_sizes = dict(scale=NOTE_SCALE, tick_size=NOTE_TICK_SIZE, text_size=NOTE_TITLE_SIZE)
    log_chart("chart-mu-en-water.svg", 329, 361, energy[shown], mu_en_water[shown],
              "Mass energy-absorption\ncoefficient", r"$(\mu_{\mathrm{en}}/\rho)_{\mathrm{Water}}$",
              box=NOTE_CHART_BOX, **note_sizes)
    log_chart("chart-mu-en-air.svg", 329, 361, energy[shown], mu_en_air[shown],
              "Mass energy-absorption\ncoefficient", r"$(\mu_{\mathrm{en}}/\rho)_{\mathrm{Air}}$",
              box=NOTE_CHART_BOX, **note_sizes)
    # Around the K edge of the argon in air (3.2 keV) the ratio jumps; the chart begins at
    # 5 keV, where it has settled.
    settled = energy >= 5.0
    ratio = mu_en_water[settled] / mu_en_air[settled]
    ratio_chart("chart-mu-en-ratio.svg", 233, 217, energy[settled], ratio, box=(52, 46, 218, 208),
                scale=STEP_SCALE, tick_size=STEP_TICK_SIZE, title_size=STEP_TITLE_SIZE,
                energy_step=50)
    # The note's, at the size it is shown there: the layout it had as the step's chart
    # stretched to 377 × 361 px, with texts as large as those of its neighbours.
    across, up = 377 / 233, NOTE_SCALE
    ratio_chart("chart-mu-en-ratio-note.svg", 377, 361, energy[settled], ratio,
                box=(38 * across, 30 * up, 226 * across, 208 * up), scale=NOTE_SCALE,
                tick_size=NOTE_TICK_SIZE, title_size=NOTE_TITLE_SIZE, energy_step=20)


def resource_list():
    """Lists the written pictures in the resource file, after the entries it already
    holds that this script does not make (the window icon)."""
    qrc = ASSETS / "kivora.qrc"
    kept = [name for name in re.findall(r"<file>([^<]+)</file>", qrc.read_text(encoding="utf-8"))
            if name not in written]
    files = "".join(f"    <file>{name}</file>\n" for name in kept + sorted(written))
    qrc.write_text('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/kivora">\n'
                   f"{files}  </qresource>\n</RCC>\n", encoding="utf-8")


if __name__ == "__main__":
    grey_arrows()
    purple_arrows()
    step_arrows()
    small_picture()
    formulas()
    symbols()
    charts()
    resource_list()
    for name in sorted(written):
        print(f"{(ASSETS / name).stat().st_size:7d}  assets/{name}")

#!/usr/bin/python3
"""Makes the lesson page's fonts: the free fonts the desktop sets its windows in (the families
that tables.json says stand in for each font the windows name), cut to the characters the lesson
shows and saved as WOFF2, with a fonts.css that declares them and each font package's copyright
file beside them.

    tools/make_web_fonts.py build-web/site/lesson/tables.json build-web/site/lesson/fonts

The characters: every text of the tables, the string literals of the lesson model and of the
core's message catalogue (the texts the lesson writes and warns with), printable ASCII and the
digits, signs and letters that numbers are written with. Needs Debian's python3-fonttools and
python3-brotli, and fontconfig's fc-match to find the files.
"""

import json
import pathlib
import re
import shutil
import subprocess
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Sources whose string literals the lesson shows besides the tables' texts.
TEXT_SOURCES = ["core/MessageCatalogue.cpp", "lesson/*.cpp", "lesson/*.h", "web/src/lesson/*.ts"]
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "０１２３４５６７８９．，－＋×÷—－％（）「」・…→←↑↓"


def families_in(node, found):
    if isinstance(node, dict):
        if "families" in node and "pixelSize" in node:
            bold = bool(node.get("bold"))
            for family in node["families"]:
                found.add((family, bold))
        for value in node.values():
            families_in(value, found)
    elif isinstance(node, list):
        for value in node:
            families_in(value, found)


def texts_in(node, out):
    if isinstance(node, str):
        out.append(node)
    elif isinstance(node, dict):
        for value in node.values():
            texts_in(value, out)
    elif isinstance(node, list):
        for value in node:
            texts_in(value, out)


def source_texts():
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"|\'((?:[^\'\\\n]|\\.)*)\'')
    texts = []
    for pattern in TEXT_SOURCES:
        for path in sorted(ROOT.glob(pattern)):
            for match in literal.finditer(path.read_text(encoding="utf-8")):
                texts.append(match.group(1) or match.group(2) or "")
    return texts


def font_file(family, bold):
    """The file fontconfig gives for the family, or None when it gives another family."""
    pattern = f"{family}:weight=bold" if bold else family
    out = subprocess.run(["fc-match", "-f", "%{family[0]}\t%{file}\t%{index}", pattern],
                         capture_output=True, text=True, check=True).stdout
    name, path, index = out.split("\t")
    if name.casefold() != family.casefold():
        return None
    return pathlib.Path(path), int(index or 0)


def package_of(path):
    out = subprocess.run(["dpkg-query", "-S", str(path)], capture_output=True, text=True)
    return out.stdout.split(":")[0] if out.returncode == 0 else None


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops, by name
    if len(sys.argv) != 3:
        sys.exit("usage: make_web_fonts.py TABLES.json OUTDIR")
    tables = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)

    found = set()
    families_in(tables, found)
    # The plain face of every family too: a bold control may show its text unbolded elsewhere.
    found |= {(family, False) for family, _ in found}
    texts = []
    texts_in(tables, texts)
    characters = set("".join(texts + source_texts()) + EXTRA) - {"\n", "\t"}
    unicodes = sorted(ord(c) for c in characters)

    faces = []
    packages = set()
    for family, bold in sorted(found):
        located = font_file(family, bold)
        # A family without a bold face of its own: the browser thickens the plain one, as Qt does.
        if not located or (bold and located == font_file(family, False)):
            continue
        path, index = located
        font = TTFont(path, fontNumber=index, lazy=False)
        options = subset.Options()
        options.flavor = "woff2"
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        file = re.sub(r"[^A-Za-z0-9]+", "-", family).strip("-") + ("-Bold" if bold else "") + ".woff2"
        font.flavor = "woff2"
        font.save(out / file)
        faces.append((family, bold, file))
        package = package_of(path)
        if package:
            packages.add(package)

    css = ["/* The lesson's fonts, cut from Debian's font packages (licences: *.copyright). */"]
    for family, bold, file in faces:
        css.append(f'@font-face {{ font-family: "{family}"; src: url("{file}") format("woff2"); '
                   f'font-weight: {"bold" if bold else "normal"}; font-display: block; }}')
    (out / "fonts.css").write_text("\n".join(css) + "\n", encoding="utf-8")
    for package in sorted(packages):
        shutil.copyfile(f"/usr/share/doc/{package}/copyright", out / f"{package}.copyright")


if __name__ == "__main__":
    main()

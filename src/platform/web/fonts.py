#!/usr/bin/env python3
"""The page's fonts: DejaVu Sans and DejaVu Sans Bold cut down to the
characters the game's texts can hold, so a phone downloads a few tens of
kilobytes instead of a megabyte and a half.

The characters are every printable ASCII one (numbers and names are put
together at run time) and every character of every string in the game's
sources, escapes decoded. Writes chars.txt (what was kept) and the two
fonts into OUT.

    fonts.py SRC_DIR FONT_DIR OUT
"""
import pathlib
import re
import subprocess
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r'\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]{1,2}|[0-7]{1,3}|.)')
SIMPLE = {"n": 10, "t": 9, "r": 13, "0": 0, "a": 7, "b": 8, "f": 12, "v": 11}


def decode(body):
    """The UTF-8 bytes a C++ narrow string literal holds, as text."""
    out = bytearray()
    at = 0
    for m in ESCAPE.finditer(body):
        out += body[at:m.start()].encode("utf-8")
        e = m.group(1)
        if e[0] in "uU":
            out += chr(int(e[1:], 16)).encode("utf-8")
        elif e[0] == "x":
            out.append(int(e[1:], 16))
        elif e[0] in "01234567" and e not in SIMPLE:
            out.append(int(e, 8) & 0xFF)
        elif e in SIMPLE:
            out.append(SIMPLE[e])
        else:
            out += e.encode("utf-8")
        at = m.end()
    out += body[at:].encode("utf-8")
    return out.decode("utf-8", errors="ignore")


def characters(src):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted(pathlib.Path(src).rglob("*")):
        if path.suffix not in (".cpp", ".hpp"):
            continue
        for m in LITERAL.finditer(path.read_text(encoding="utf-8")):
            chars.update(c for c in decode(m.group(1)) if c.isprintable() or c == "\u00a0")
    return "".join(sorted(chars))


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: fonts.py SRC_DIR FONT_DIR OUT")
    src, fonts, out = (pathlib.Path(a) for a in sys.argv[1:])
    out.mkdir(parents=True, exist_ok=True)
    text = out / "chars.txt"
    text.write_text(characters(src), encoding="utf-8")
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        subprocess.run(["pyftsubset", str(fonts / name), f"--text-file={text}",
                        f"--output-file={out / name}", "--drop-tables+=FFTM"], check=True)


if __name__ == "__main__":
    main()

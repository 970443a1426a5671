#!/usr/bin/env python3
"""The README's glossary of the game's names, made from the headers.

Every header of the game's folders opens with a comment that says what it is
in the game; the glossary is the first sentence of each, beside the header's
name and path. `scripts/glossary.py` writes it into README.md between its two
marker lines; `scripts/glossary.py --check` changes nothing and fails when
the README's glossary is not the one the headers make (the tests run it).
"""
import difflib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The game's folders: the base every subsystem may include, then the
# subsystems in their order.
FOLDERS = ["base", "colony", "persistence", "ants", "food", "enemies", "expedition", "frontend",
           "goals"]
BEGIN = "<!-- glossary: made by scripts/glossary.py from the headers; do not edit by hand -->"
END = "<!-- end of glossary -->"


def first_sentence(header: pathlib.Path) -> str:
    comment = []
    for line in header.read_text(encoding="utf-8").splitlines():
        if not line.startswith("//"):
            break
        text = line[2:].strip()
        if not text:  # a blank comment line ends the first paragraph
            break
        comment.append(text)
    if not comment:
        raise SystemExit(f"{header.relative_to(ROOT)}: no comment at the top says what it is")
    words = " ".join(comment)
    # A sentence ends at a full stop that is followed by a blank (not "e.g."
    # within a word, not a file name such as counts.hpp).
    end = re.search(r"(?<!\be\.g)\.(\s|$)", words)
    return words[: end.start() + 1] if end else words


def glossary() -> str:
    rows = ["| Name | In the game | File |", "|---|---|---|"]
    for folder in FOLDERS:
        for header in sorted((ROOT / "src" / folder).glob("*.hpp"), key=lambda p: p.name.lower()):
            role = first_sentence(header).replace("|", "\\|")
            path = header.relative_to(ROOT).as_posix()
            rows.append(f"| `{header.stem}` | {role} | [{path}]({path}) |")
    return "\n".join(rows)


def main() -> int:
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        print("usage: scripts/glossary.py [--check]", file=sys.stderr)
        return 2
    readme = ROOT / "README.md"
    text = readme.read_text(encoding="utf-8")
    if text.count(BEGIN) != 1 or text.count(END) != 1 or text.index(BEGIN) > text.index(END):
        print(f"README.md: the glossary's marker lines are missing:\n{BEGIN}\n{END}", file=sys.stderr)
        return 1
    head, rest = text.split(BEGIN)
    _, tail = rest.split(END)
    made = f"{head}{BEGIN}\n{glossary()}\n{END}{tail}"
    if made == text:
        return 0
    if check:
        print("README.md: the glossary is not the one the headers make; run scripts/glossary.py",
              file=sys.stderr)
        sys.stderr.writelines(difflib.unified_diff(
            text.splitlines(True), made.splitlines(True), "README.md", "made from the headers"))
        return 1
    readme.write_text(made, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())

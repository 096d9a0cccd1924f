#!/usr/bin/env python3
"""documented_facts.py SOURCE: what the README and docs/architecture.md say
of the tree is what the tree has.

- Folders: the README's layout table lists every top-level folder there
  is and none that is not, and either no sub-folder of qt/ or all of them;
  the floors (tests/layering/layers.txt) name every folder of C++ sources;
  the architecture's tables name every folder of the floors and every
  sub-folder of qt/, and no other.
- Floors: what the architecture's table of qt/ says each sub-folder may
  use is what layers.txt lets it include.
- Fuzz targets: the README's fuzzing section lists one item per target
  (tests/fuzz/NAME_target.cpp), counts them in words, and ./dev.sh fuzz
  runs each of them.
Prints each difference; exit 1 when there is one.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def compare(what, said, there):
    for name in sorted(there - said):
        fail(f"{what} leaves out {name}")
    for name in sorted(said - there):
        fail(f"{what} names {name}, which is not there")


def section(text, heading):
    """The lines of the markdown section under HEADING, up to the next."""
    lines = text.splitlines()
    start = lines.index(heading) + 1
    end = next((i for i in range(start, len(lines)) if re.match(r"#{1,%d} " % heading.count("#"), lines[i])), len(lines))
    return lines[start:end]


def table_rows(lines):
    """Each row of the tables in LINES as its cells, headings and rules left out."""
    rows = [[c.strip() for c in line.strip().strip("|").split("|")] for line in lines if line.startswith("|")]
    return [r for r in rows if not re.fullmatch(r"-+", r[0]) and r[0] not in ("folder", "floor", "what")]


def folders(cell):
    """The folders a cell names: `name/` in backticks."""
    return {m.rstrip("/") for m in re.findall(r"`([a-z0-9_./]+/)`", cell)}


ignored = re.compile(r"^(\.|build|obj-)")
top = {p.name for p in root.iterdir() if p.is_dir() and not ignored.match(p.name)}
qt = {"qt/" + p.name for p in (root / "qt").iterdir() if p.is_dir()}

readme = (root / "README.md").read_text()
layout = {name for row in table_rows(section(readme, "## Layout")) for name in folders(row[0])}
compare("README's layout table", {n for n in layout if "/" not in n}, top)
listed_qt = {n for n in layout if n.startswith("qt/")}
if listed_qt:
    compare("README's layout table of qt/", listed_qt, qt)

layers = {}
for line in (root / "tests/layering/layers.txt").read_text().splitlines():
    if line.startswith("#") or ":" not in line:
        continue
    name, uses = line.split(":", 1)
    layers[name.strip()] = set(uses.split())


def has_code(folder):
    return any(p.suffix in (".cpp", ".h") for p in (root / folder).rglob("*"))


# The hosts whose floors are their sub-folders: qt/ (a library each) and
# web/ (its C++ in web/host/, beside the page and its tests).
split = {"qt", "web"}
sub = qt | {"web/" + p.name for p in (root / "web").iterdir() if p.is_dir()}
code = {n for n in top - split if has_code(n)} | {n for n in sub if has_code(n)}
compare("tests/layering/layers.txt", set(layers) - {"generated"}, code)

architecture = (root / "docs/architecture.md").read_text()
floors = table_rows(section(architecture, "## The floors"))
floor_rows = [r for r in floors if re.fullmatch(r"[0-9]+", r[0])]
qt_rows = [r for r in floors if not re.fullmatch(r"[0-9]+", r[0])]
named = {n for r in floor_rows for n in folders(r[1])}
compare("docs/architecture.md's table of floors", named - {"qt"}, set(layers) - {"generated"} - qt)
compare("docs/architecture.md's table of qt/", {n for r in qt_rows for n in folders(r[0])}, qt)


def below(name):
    """NAME and every folder it may include, through each of them."""
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n not in seen:
            seen.add(n)
            todo += [u for u in layers.get(n, ()) if u != "*"]
    return seen


for row in qt_rows:
    (name,) = folders(row[0])
    cell = row[-1]
    said = set()
    if "every `qt/` folder" in cell:
        said |= qt - {name}
    for n in folders(cell):
        said |= below(n) if re.search(r"`%s/` and below" % re.escape(n), cell) else {n}
    if "nothing of the project" in cell:
        said = set()
    said.discard("qt")
    compare(f"docs/architecture.md's row of {name}/ (what it may use)", said, layers.get(name, set()) - {"generated"})

targets = {p.name[: -len("_target.cpp")] for p in (root / "tests/fuzz").glob("*_target.cpp")}
fuzzing = "\n".join(section(readme, "## Fuzzing"))
compare("README's fuzzing section", set(re.findall(r"^- `fuzz_([a-z_]+)`", fuzzing, re.M)), targets)
words = ["no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]
count = words[len(targets)] if len(targets) < len(words) else str(len(targets))
for said in re.findall(r"\b([A-Za-z]+|[0-9]+) libFuzzer targets", fuzzing) + re.findall(r"\bAll ([a-z]+) start", fuzzing):
    if said.lower() != count:
        fail(f"README's fuzzing section says '{said}' targets; there are {count}")
loop = re.search(r"for target in ([a-z_ ]+); do", (root / "dev.sh").read_text())
compare("./dev.sh fuzz", set(loop.group(1).split()) if loop else set(), targets)

if not failures:
    print(f"README and docs/architecture.md agree with the tree: {len(top)} folders, {len(qt)} of qt/, "
          f"{len(targets)} fuzz targets")
sys.exit(1 if failures else 0)

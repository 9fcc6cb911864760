#!/usr/bin/env python3
"""Checks the tables of src/README.md against the source tree, so that they cannot go stale.

Usage: check_readme.py <src folder> [<package folder> ...]

Each finding is printed on a line of its own and the exit status is 1:
  - a top folder of the sources that the layer table or the `layers` block does not name, or a
    layer either names that is no folder (packages count by their folder names);
  - a sub-folder of a domain or of an assistant part that the sub-folder table does not list,
    or a row of that table whose folder is gone;
  - a part of the `domains` or `assistant` blocks that is no folder, or an assistant part that
    the `assistant` block leaves out;
  - a file that "Adding a domain" names and that does not exist, or a registry it leaves out:
    a list of `app/` that joins every domain's part (`app/all_*.cpp`) or the page definitions.
"""

import pathlib
import re
import sys

SPLIT_FLOORS = ("domains", "assistant")
TICKED = re.compile(r"`([^`]+)`")
# The registries a domain joins, as globs under the source folder and under the program's.
SOURCE_REGISTRIES = ("app/all_*.cpp",)
PROGRAM_REGISTRIES = ("ui/src/navigation/pageDefinitions.*",)


def block(readme, name):
    match = re.search(r"```" + name + r"\n(.*?)```", readme, re.DOTALL)
    if not match:
        return {}
    return {words[0]: words[1:] for words in map(str.split, match.group(1).splitlines()) if words}


def section(readme, title):
    match = re.search(r"^## " + re.escape(title) + r"\n(.*?)(?=^## |\Z)", readme, re.M | re.S)
    return match.group(1) if match else ""


def table_rows(text, header):
    """The first cells of the table whose header row starts with `header`."""
    rows, inside = [], False
    for line in text.splitlines():
        if line.startswith("| " + header + " |"):
            inside = True
        elif inside and line.startswith("|---"):
            continue
        elif inside and line.startswith("|"):
            rows.append(line.split("|")[1])
        elif inside:
            break
    return rows


def layer_findings(src, packages, readme):
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    package_layers = {p.name.replace("-", "_"): p for p in packages}
    named = set()
    for cell in table_rows(readme, "layer"):
        for ticked in TICKED.findall(cell):
            name = ticked.rstrip("/").split("/")[-1] if ticked.startswith("packages/") else ticked
            named.add(name.split("/")[0].replace("-", "_"))
    findings = [f"layer table: `{f}/` is not named" for f in sorted(folders - named)]
    findings += [f"layer table: `{n}` is no folder" for n in sorted(named - folders - set(package_layers))]
    layers = set(block(readme, "layers"))
    findings += [f"layers block: `{f}` is not named" for f in sorted(folders - layers)]
    findings += [f"layers block: `{n}` is no folder" for n in sorted(layers - folders - set(package_layers))]
    return findings


def sub_folders(src):
    for floor in SPLIT_FLOORS:
        for part in sorted((src / floor).glob("*/")):
            for sub in sorted(part.rglob("*")):
                if sub.is_dir():
                    yield sub.relative_to(src).as_posix()


def listed_path(cell):
    """A row of the sub-folder table as a path under the source folder."""
    ticked = TICKED.findall(cell)
    if not ticked:
        return None
    path = ticked[0].rstrip("/")
    return path if path.split("/")[0] in SPLIT_FLOORS else "domains/" + path


def sub_folder_findings(src, readme):
    listed = {listed_path(cell) for cell in table_rows(readme, "folder")} - {None}
    present = set(sub_folders(src))
    findings = [f"sub-folder table: `{f}/` is not listed" for f in sorted(present - listed)]
    findings += [f"sub-folder table: `{f}/` is gone" for f in sorted(listed - present)]
    return findings


def part_findings(src, readme):
    findings = []
    domains = {p.name for p in (src / "domains").glob("*/")}
    parts = {p.name for p in (src / "assistant").glob("*/")}
    for own, wanted in block(readme, "domains").items():
        for name in [own, *wanted]:
            if name != "*" and name not in domains:
                findings.append(f"domains block: `{name}` is no domain")
    assistant = block(readme, "assistant")
    for own, wanted in assistant.items():
        for name in [own, *wanted]:
            if name not in domains and name not in parts:
                findings.append(f"assistant block: `{name}` is no part and no domain")
    findings += [f"assistant block: `{p}` is not named" for p in sorted(parts - set(assistant))]
    return list(dict.fromkeys(findings))


def registries(src):
    desktop = src.parent
    found = [p.relative_to(src) for glob in SOURCE_REGISTRIES for p in src.glob(glob)]
    found += [p.relative_to(desktop) for glob in PROGRAM_REGISTRIES for p in desktop.glob(glob)]
    return {p.as_posix() for p in found}


def recipe_findings(src, readme):
    findings = []
    desktop = src.parent
    named = set(TICKED.findall(section(readme, "Adding a domain")))
    for ticked in named:
        if "<" in ticked or "/" not in ticked or " " in ticked:
            continue
        if not ((src / ticked).exists() or (desktop / ticked).exists()):
            findings.append(f"adding a domain: `{ticked}` does not exist")
    findings += [f"adding a domain: the registry `{r}` is not named" for r in registries(src) - named]
    return sorted(set(findings))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    src = pathlib.Path(argv[1])
    packages = [pathlib.Path(p) for p in argv[2:]]
    readme = (src / "README.md").read_text(encoding="utf-8")
    findings = (layer_findings(src, packages, readme) + sub_folder_findings(src, readme) +
                part_findings(src, readme) + recipe_findings(src, readme))
    for finding in findings:
        print(finding)
    print(f"{len(findings)} finding(s) against the README")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

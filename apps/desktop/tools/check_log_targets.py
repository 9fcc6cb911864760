#!/usr/bin/env python3
"""Fails when a log target does not name the place it is written from (src/README.md, "Log
targets").

Usage: check_log_targets.py <src folder> [<src folder> ...]

A target is "mirevast::" and the path of a folder or a file below the source folder, its names
joined by "::": a domain and a part of the assistant without "domains" or "assistant" before
them, as their namespaces have it (mirevast::banking, mirevast::chat::context), and a file by
its name without the suffix (mirevast::shell::serve_mode). It names the file it is written in
or a folder that file lies in.

The targets of a file are its texts of that form and the targets of its logging calls
(logging::info(target, …) and the other levels, logging::log_event(level, target, …)): a text,
a constant of the file or of a header it includes, or a parameter of the file's through which a
caller hands on its own. Every source file under the folders is read with its comments removed,
but for their tests/.
A target that breaks the rule is printed, one per line,
  <file>:<line>: log target "<target>": <what is wrong>
and the exit status is 1.
"""

import pathlib
import re
import sys

from check_facilities import SOURCE_SUFFIXES, source_texts, without_comments

PREFIX = "mirevast::"
# The floors whose folders a target names without the floor, as their namespaces do.
SPLIT_FLOORS = ("domains", "assistant")

TARGET_TEXT = re.compile(r'"(mirevast::[a-z0-9_]+(?:::[a-z0-9_]+)*)"')
LEVEL_CALL = re.compile(r"\blogging::(?:trace|debug|info|warn|error)\s*\(\s*")
EVENT_CALL = re.compile(r"\blogging::log_event\s*\(\s*[^,()]+,\s*")
TEXT_ARGUMENT = re.compile(r'"((?:\\.|[^"\\\n])*)"')
NAME_ARGUMENT = re.compile(r"([A-Za-z_]\w*)\s*[,)]")


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def constant_text(text, name):
    """The text a constant of the file holds, with its offset; None when the file has none."""
    found = re.search(r"\b" + re.escape(name) + r'\s*(?:=\s*|\{\s*)"((?:\\.|[^"\\\n])*)"', text)
    return (found.group(1), found.start(1)) if found else None


INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def included_constant(root, text, name):
    """The text of a constant that a header the file includes, itself or through others, holds."""
    waiting, seen = INCLUDE.findall(text), set()
    while waiting:
        include = waiting.pop(0)
        header = root / include
        if include in seen or not header.is_file():
            continue
        seen.add(include)
        header_text = without_comments(header.read_text(encoding="utf-8", errors="replace"))
        constant = constant_text(header_text, name)
        if constant is not None:
            return constant[0]
        waiting.extend(INCLUDE.findall(header_text))
    return None


def is_parameter(text, name):
    return re.search(r"std::string_view\s+" + re.escape(name) + r"\s*[,)]", text) is not None


def call_targets(root, text):
    """(target or None, offset, why) for each logging call: the target it names, or why none."""
    found = []
    for call in list(LEVEL_CALL.finditer(text)) + list(EVENT_CALL.finditer(text)):
        at = call.end()
        if text.startswith('"', at):
            argument = TEXT_ARGUMENT.match(text, at)
            found.append((argument.group(1), at + 1, None))
            continue
        argument = NAME_ARGUMENT.match(text, at)
        if argument is None:
            found.append((None, at, "the call's target is neither a text nor a name"))
            continue
        name = argument.group(1)
        constant = constant_text(text, name)
        shared = None if constant is not None else included_constant(root, text, name)
        if constant is not None:
            found.append((constant[0], constant[1], None))
        elif shared is not None:
            found.append((shared, at, None))
        elif not is_parameter(text, name):
            found.append((None, at, f"`{name}` is no constant or parameter of this file or its headers"))
    return found


def file_targets(root, text):
    """(target or None, offset, why): the file's target texts and what its calls name."""
    found = {(m.group(1), m.start(1), None) for m in TARGET_TEXT.finditer(text)}
    found.update(call_targets(root, text))
    return sorted(found, key=lambda item: item[1])


def top_folders(root, name):
    folders = [root / name] + [root / floor / name for floor in SPLIT_FLOORS]
    return [folder for folder in folders if folder.is_dir()]


def named_places(root, names):
    """The folders and the file stems (paths without suffix) that the names can stand for."""
    places = []
    for top in top_folders(root, names[0]):
        folder = top
        for name in names[1:-1]:
            folder = folder / name
        if len(names) == 1:
            places.append(folder)
            continue
        last = folder / names[-1]
        if last.is_dir():
            places.append(last)
        if any(last.with_name(last.name + suffix).is_file() for suffix in SOURCE_SUFFIXES):
            places.append(last)
    return places


def written_from(root, path, place):
    relative = place.relative_to(root).as_posix()
    stem = path.rsplit(".", 1)[0]
    return stem == relative or path.startswith(relative + "/")


def target_fault(root, path, target):
    """What is wrong with a target written from `path`, or None."""
    if not target.startswith(PREFIX):
        return "is not mirevast:: and a place"
    names = target[len(PREFIX):].split("::")
    if not all(re.fullmatch(r"[a-z0-9_]+", name) for name in names):
        return "is not mirevast:: and a place"
    places = named_places(root, names)
    if not places:
        return "names no file or folder"
    if not any(written_from(root, path, place) for place in places):
        return "names a place this file is not in"
    return None


def findings(root):
    found = []
    for path, text in source_texts(root):
        for target, offset, why in file_targets(root, text):
            fault = why if target is None else target_fault(root, path, target)
            if fault is not None:
                shown = f'log target "{target}"' if target is not None else "log target"
                found.append(f"{root.name}/{path}:{line_of(text, offset)}: {shown}: {fault}")
    return found


def main(folders):
    found = []
    for folder in folders:
        found.extend(findings(pathlib.Path(folder)))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} log target(s) not naming their place")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))

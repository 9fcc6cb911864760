#!/usr/bin/env python3
"""Checks the include direction of the sources against the tables of src/README.md.

Usage: check_layering.py <src folder> [<package folder> ...]

Every `#include "…"` of a file under the source folder or a package is resolved to a layer;
an edge that the README's `layers` and `domains` blocks do not allow is printed, one per line,
  <file>: includes "<path>" (<from> -> <to>)
and the exit status is 1. An include that resolves to no known place is reported the same way.
Files at the top of the source folder (the process entry) are not checked.

Inside a domain only its command edge (`*_commands.*`) reaches the command layer: any other
domain file that includes a `commands/` header is reported as (domain code -> commands), unless
the README's `arguments` block names it as an argument reader and the header as an argument
helper. An argument reader is included by command edges (and its own source) alone; any other
includer is reported as (-> argument reader). Likewise only a domain's tool edge (`*_tools.*`)
reaches the tool frame, `tools/` (domain code -> tools).

A domain's edges are its own: a file under `domains/` or `assistant/` that includes another
part's `*_commands.hpp` or `*_tools.hpp` is reported as (-> another domain's edge). The error
edges (`*_error_commands.hpp`, `*_error_tools.hpp`: the user's text for an error a domain
returns) are open to the domains that may include the domain.

The runtime layer holds what several layers share: a `runtime/` file that one domain alone
includes (its own source aside) is one domain's state and is reported as
  runtime/<file>: only <domain> includes it (runtime -> one domain)
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".inc", ".in"}


def read_block(readme, name, required=True):
    match = re.search(r"```" + name + r"\n(.*?)```", readme, re.DOTALL)
    if not match and not required:
        return {}
    if not match:
        sys.exit(f"README.md has no ```{name} block")
    rules = {}
    for line in match.group(1).splitlines():
        words = line.split()
        if words:
            rules[words[0]] = set(words[1:])
    return rules


# Floors whose folders are parts of their own: a domain, or the chat and the agent above them.
SPLIT_FLOORS = ("domains", "assistant")


def general(layer):
    return layer.split("/", 1)[0]


class Rules:
    def __init__(self, readme):
        self.layers = read_block(readme, "layers")
        self.domains = read_block(readme, "domains")
        self.assistant = read_block(readme, "assistant", required=False)
        arguments = read_block(readme, "arguments")
        self.argument_helpers = arguments.get("helpers", set())
        self.argument_readers = arguments.get("readers", set())

    def layer_of(self, path):
        """The layer of a path under the source folder ("db", "domains/chat"), or None."""
        parts = path.split("/")
        if len(parts) < 2 or (parts[0] in SPLIT_FLOORS and len(parts) < 3):
            return None
        layer = "/".join(parts[:2]) if parts[0] in SPLIT_FLOORS else parts[0]
        return layer if general(layer) in self.layers else None

    def allows(self, source, target):
        if source == target:
            return True
        if source.startswith("domains/") and target.startswith("domains/"):
            own, wanted = source.split("/", 1)[1], target.split("/", 1)[1]
            return wanted in self.domains.get(own, set()) | self.domains.get("*", set())
        if source.startswith("assistant/") and general(target) in SPLIT_FLOORS:
            # A part of the assistant names every other part and every domain it uses.
            own, wanted = source.split("/", 1)[1], target.split("/", 1)[1]
            return wanted in self.assistant.get(own, set())
        return general(target) in self.layers.get(general(source), set())


def sources(root):
    for file in sorted(root.rglob("*")):
        if file.is_file() and file.suffix in SOURCE_SUFFIXES:
            yield file


def includes(file):
    return INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace"))


def stem(path):
    return path.rsplit(".", 1)[0]


def is_command_edge(path):
    return stem(path).endswith("_commands")


def is_tool_edge(path):
    return stem(path).endswith("_tools")


def is_error_edge(path):
    return stem(path).endswith(("_error_commands", "_error_tools"))


def part_of(path):
    """The domain or assistant part a path lies in ("domains/chat"), or None."""
    parts = path.split("/")
    return "/".join(parts[:2]) if parts[0] in SPLIT_FLOORS and len(parts) > 2 else None


def edge_problem(rules, source, relative, include):
    """What the edge rules say against an include, or None."""
    own, target = part_of(relative), part_of(include)
    if (own and target and own != target and (is_command_edge(include) or is_tool_edge(include))
            and not is_error_edge(include)):
        return "-> another domain's edge"
    if general(source) == "domains" and include.startswith("tools/") and not is_tool_edge(relative):
        return "domain code -> tools"
    if is_command_edge(relative):
        return None
    if general(source) in SPLIT_FLOORS and include.startswith("commands/"):
        reader = stem(relative) in rules.argument_readers
        if not (reader and include in rules.argument_helpers):
            return "domain code -> commands"
    if stem(include) in rules.argument_readers and stem(include) != stem(relative):
        return "-> argument reader"
    return None


def lone_domain_runtime_files(includers):
    """The runtime files whose includers, their own source aside, are all in one domain."""
    problems = []
    for include, layers in sorted(includers.items()):
        (layer,) = layers if len(layers) == 1 else (None,)
        if layer is not None and general(layer) in SPLIT_FLOORS:
            problems.append(f"{include}: only {layer} includes it (runtime -> one domain)")
    return problems


def check_src(src, rules):
    problems = []
    runtime_includers = {}
    for file in sources(src):
        relative = file.relative_to(src).as_posix()
        source = rules.layer_of(relative)
        if source is None:
            continue
        for include in includes(file):
            if include.startswith("runtime/") and stem(include) != stem(relative):
                runtime_includers.setdefault(include, set()).add(source)
            target = rules.layer_of(include)
            if target is None or not rules.allows(source, target):
                problems.append(f'{relative}: includes "{include}" ({source} -> {target})')
            elif problem := edge_problem(rules, source, relative, include):
                problems.append(f'{relative}: includes "{include}" ({problem})')
    return problems + lone_domain_runtime_files(runtime_includers)


def check_package(package, rules):
    """A package is one layer, named like its folder; its own headers sit under include/<name>/
    or beside its sources."""
    name = package.name.replace("-", "_")
    problems = []
    for file in sources(package):
        relative = f"{package.name}/{file.relative_to(package).as_posix()}"
        if "/tests/" in f"/{relative}":
            continue
        for include in includes(file):
            own = (include.startswith(name + "/") or (package / "src" / include).exists()
                   or (file.parent / include).exists())
            target = name if own else rules.layer_of(include)
            if target is None or not rules.allows(name, target):
                problems.append(f'{relative}: includes "{include}" ({name} -> {target})')
    return problems


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    src = pathlib.Path(argv[1])
    rules = Rules((src / "README.md").read_text(encoding="utf-8"))
    problems = check_src(src, rules)
    for package in argv[2:]:
        problems += check_package(pathlib.Path(package), rules)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} include(s) against the layering")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Checks scripts/test's rule of which failed tests get a second run against the tests CTest
knows: every window and browser test must fall under it, each of its other names must still name
a test, and the ordinary suites must not fall under it. A test renamed without the rule would
otherwise lose its second run, or a rule too wide would hide real failures, silently.

    check_second_run.py SCRIPTS_TEST BUILD_DIR"""

import re
import subprocess
import sys

# Names that must always get the second run, and a few that never may.
ALWAYS = re.compile(r"^(ui_e2e\.|DesktopWindow)")
NEVER = ["ui_unit", "ui_typecheck", "layering", "ServeModeTest.AnyOther", "ui_e2e"]


def alternatives(pattern):
    """The rule's top-level alternatives: a|b(c|d) is a and b(c|d)."""
    parts, depth, start = [], 0, 0
    for at, character in enumerate(pattern):
        depth += {"(": 1, ")": -1}.get(character, 0)
        if character == "|" and depth == 0:
            parts.append(pattern[start:at])
            start = at + 1
    return parts + [pattern[start:]]


def main():
    script, build = sys.argv[1], sys.argv[2]
    match = re.search(r"^starved='([^']+)'$", open(script).read(), re.M)
    if not match:
        sys.exit(f"{script}: no starved='…' rule")
    # LastTestsFailed.log lines are "<number>:<name>", which the script matches the rule against.
    rule = re.compile(rf"^[0-9]+:({match.group(1)})")
    listing = subprocess.run(["ctest", "--test-dir", build, "-N"], check=True, capture_output=True,
                             text=True).stdout
    names = re.findall(r"^\s*Test\s+#\d+: (\S+)$", listing, re.M)
    if not names:
        sys.exit(f"{build}: CTest lists no test")
    starved = {name for name in names if rule.match(f"1:{name}")}
    faults = [f"{name}: a window or browser test without a second run"
              for name in names if ALWAYS.match(name) and name not in starved]
    faults += [f"{name}: gets a second run" for name in NEVER if rule.match(f"1:{name}")]
    for alternative in alternatives(match.group(1)):
        if not any(re.match(rf"^({alternative})", name) for name in names):
            faults.append(f"{alternative}: names no test")
    if not any(ALWAYS.match(name) for name in names):
        faults.append("no window or browser test listed")
    for fault in faults:
        print(fault)
    print(f"{len(starved)} of {len(names)} tests get a second run; {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

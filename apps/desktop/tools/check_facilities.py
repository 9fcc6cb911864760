#!/usr/bin/env python3
"""Fails when a known bypass of a facility's one implementation comes back (src/README.md,
"One implementation per facility").

Usage: check_facilities.py <src folder> [<package folder> ...]

Every source file under the folders is read with its comments removed; a place that matches a
rule outside the files the rule allows is printed, one per line,
  <file>:<line>: <rule>: <what to use instead>
and the exit status is 1. Paths are relative to the folder given, so the packages' files are
checked by the same rules as the program's; their tests/ are not checked. A place that only
looks like a bypass is named in EXEMPT with the reason.
"""

import pathlib
import re
import sys

SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".inc"}

# (rule, pattern, files or folders where it belongs, what to use instead)
RULES = [
    ("http client", r"\bcurl_easy_init\s*\(", ["net/"],
     "requests go through net::HttpClient"),
    ("outside json", r"\b(?:Json|OrderedJson|ordered_json|json)::(?:parse|sax_parse|accept)\s*\(",
     ["base/"], "JSON is read by base::parse_json (or base/json_spans.hpp without building it)"),
    ("path guard", r"\bweakly_canonical\s*\(|\blies_in\s*\(|\bfs::canonical\s*\(",
     ["base/path_inside.cpp"], "containment is judged by base::path_inside"),
    ("money", r"/\s*100\b[^;{}]*%\s*100\b|\{:\.2f\}", ["base/money_text.cpp"],
     "amounts are written by base/money_text.hpp"),
    ("utc writer", r"T\{:02\}:\{:02\}:\{:02\}|%Y-%m-%dT%H:%M:%S", ["base/rfc3339_time.cpp"],
     "UTC texts are written by base::format_utc or base::utc_instant_text"),
    ("from_result", r"\bfrom_result\s*\(\s*std::expected<", [],
     "a domain's from_result is made with base::result_in"),
    ("trim", r"find_(?:first|last)_not_of\(\s*\"(?: |\\[trnfv])+\"", ["base/"],
     "texts are trimmed by base/unicode_space.hpp"),
    ("hosted request", r"\"apikey\"", ["cloud/hosted_request.cpp"],
     "hosted calls are built by cloud/hosted_request.hpp"),
    ("tls trust", r"\bCURLOPT_CA(?:INFO|PATH)\b|\.ca_file\s*=", ["net/transfer.cpp"],
     "a test authority is trusted through net::trust_extra_ca_file"),
    ("german words", r"\bsb_stemmer_new\s*\(|\bHunspell\b|\bfold_umlauts\s*\(|\bnormalize_for_match\s*\(",
     ["base/german_stem.cpp", "base/german_words.cpp"],
     "a user's words meet stored text by base/german_forms.hpp"),
]

# (rule, file, why it is no bypass)
EXEMPT = [
    ("trim", "domains/coding/safe_fixes.cpp", "keeps a code line's indentation, trims nothing"),
    ("money write bracket", "domains/brain/brain_tools.cpp",
     "its tool keyed by the operation writes a node of the knowledge graph, no money"),
]

# A tool keyed by its operation is a money write of the agent: the arm its table names runs the
# write in the bracket that opens, then settles or refuses, its write intent.
KEYED_ENTRY = re.compile(r"\bconstexpr\s+ToolSpec\s+(\w+)\s*=\s*keyed_by_operation\s*\(")
TABLE_ROW = r"\{{\s*{entry}\s*,\s*\{{[^{{}}]*\.arm\s*=\s*(\w+)"
ARM_DEFINITION = r"\bArmResult\s+{arm}\s*\([^)]*\)\s*\{{"
BRACKET = re.compile(r"\brun_agent_money_write\s*\(")

# A header that carries a credential, written as a {name, value} pair. Set as a plain header, it
# would bypass the secret destination rule; it is fine where the statement makes it a
# net::SecretHeader (or puts it into a request's secret_headers).
CREDENTIAL_HEADER = re.compile(
    r'\{\s*"(?i:authorization|proxy-authorization|cookie|apikey|[a-z0-9-]*-(?:key|token|secret))"'
    r'\s*,')
SECRET_CONTEXT = re.compile(r"\bSecretHeader\b|\bsecret_headers\b")
STATEMENT_START = re.compile(r";|[{}][ \t]*\n")

# A file that sends requests and sleeps is retrying by hand: net::RetryPolicy does that.
SENDS = re.compile(r"\.send\s*\(")
SLEEPS = re.compile(r"\bsleep_for\s*\(")

COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.DOTALL)


def without_comments(text):
    """The text with its comments blanked (line breaks kept), its strings as they are."""
    def blank(match):
        piece = match.group(0)
        if piece.startswith('"'):
            return piece
        return re.sub(r"[^\n]", " ", piece)
    return COMMENT.sub(blank, text)


def belongs(path, places):
    return any(path == place or (place.endswith("/") and path.startswith(place))
               for place in places)


def plain_credential_headers(text):
    """The offsets of credential headers whose statement does not make them secret headers."""
    found = []
    for match in CREDENTIAL_HEADER.finditer(text):
        starts = [m.end() for m in STATEMENT_START.finditer(text, 0, match.start())]
        statement = text[starts[-1] if starts else 0:match.start()]
        if not SECRET_CONTEXT.search(statement):
            found.append(match.start())
    return found


def body_at(text, start):
    """The text from the brace before `start` to the brace that closes it."""
    depth = 0
    for offset in range(start - 1, len(text)):
        depth += {"{": 1, "}": -1}.get(text[offset], 0)
        if depth == 0:
            return text[start:offset]
    return text[start:]


def unbracketed_money_writes(text):
    """The offsets of the arms of keyed tools whose body writes outside the bracket, and of the
    keyed tools whose arm is not defined beside them, so that their body cannot be read."""
    found = []
    for entry in KEYED_ENTRY.finditer(text):
        row = re.search(TABLE_ROW.format(entry=entry.group(1)), text)
        definition = row and re.search(ARM_DEFINITION.format(arm=row.group(1)), text)
        if not definition:
            found.append(entry.start())
        elif not BRACKET.search(body_at(text, definition.end())):
            found.append(definition.start())
    return found


def source_texts(root):
    """(path below root, text without comments) of every source file but for those in tests/."""
    for file in sorted(root.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        path = file.relative_to(root).as_posix()
        if not path.startswith("tests/"):
            yield path, without_comments(file.read_text(encoding="utf-8", errors="replace"))


def bypasses(root):
    found = []  # (path, line, text)
    for path, text in source_texts(root):
        for rule, pattern, places, instead in RULES:
            if belongs(path, places) or any(e[0] == rule and e[1] == path for e in EXEMPT):
                continue
            for match in re.finditer(pattern, text):
                line = text.count("\n", 0, match.start()) + 1
                found.append((path, line, f"{root.name}/{path}:{line}: {rule}: {instead}"))
        if not belongs(path, ["net/"]):
            for offset in plain_credential_headers(text):
                line = text.count("\n", 0, offset) + 1
                found.append((path, line, f"{root.name}/{path}:{line}: credential header: a key "
                              "or token travels as a net::SecretHeader"))
        if not any(e[0] == "money write bracket" and e[1] == path for e in EXEMPT):
            for offset in unbracketed_money_writes(text):
                line = text.count("\n", 0, offset) + 1
                found.append((path, line, f"{root.name}/{path}:{line}: money write bracket: the "
                              "arm of a tool keyed by its operation, defined beside the tool, runs "
                              "its write in write_intents::run_agent_money_write"))
        sleep = SLEEPS.search(text)
        if sleep and SENDS.search(text) and not belongs(path, ["net/"]):
            line = text.count("\n", 0, sleep.start()) + 1
            found.append((path, line, f"{root.name}/{path}:{line}: retry loop: requests are tried "
                          "again by net::RetryPolicy"))
    return [text for _, _, text in sorted(found)]


def main(folders):
    found = []
    for folder in folders:
        found.extend(bypasses(pathlib.Path(folder)))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} bypass(es) of a facility")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))

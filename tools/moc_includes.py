#!/usr/bin/env python3
"""Keeps every moc output in the source of its class.

AUTOMOC compiles the moc output of each header with Q_OBJECT, Q_GADGET or
Q_NAMESPACE in a translation unit of its own per target (mocs_compilation.cpp,
with the target's whole precompiled header), unless a source of the target
includes it as "moc_<header>.cpp". Included at the end of the class's own
source, it is compiled inside that source's unity batch, where the class's
header has been read already, and the target's moc unit stays empty (the
build compiles it without the precompiled header).

The source that hosts moc_X.cpp is X.cpp beside X.h; for a header without a
source of its own, the first source beside it that includes it.

Usage: moc_includes.py <source root> [--check] [<folder> ...]
       moc_includes.py <source root> --self-test <fixture folder>
Without folders: src, tests, tools and bench (test fixtures left out).
Without --check the missing includes are appended to their sources. With
--check nothing is written: one line per header whose moc output no source
includes, per header without a source to host it and per include of a moc
output whose header holds nothing for moc; exit status 1 when there is any.
The self-test passes when the check reports exactly the fixture's lines
marked "// reported".
"""

import os
import re
import sys

DEFAULT_FOLDERS = ["src", "tests", "tools", "bench"]
SKIPPED_FOLDERS = {"fixtures"}
MOC_MACRO = re.compile(r"\bQ_(?:OBJECT|GADGET|NAMESPACE)(?:_EXPORT)?\b")
MOC_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"moc_([A-Za-z0-9_]+)\.cpp"', re.M)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+[<"]([^>"]+)[>"]', re.M)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def without_comments(text):
    """The text with its comments blanked, line breaks kept."""
    return COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def folders_of(root, folders):
    """Every folder below the given ones with its .h and .cpp files."""
    for top in folders:
        for d, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs[:] = sorted(s for s in subdirs if s not in SKIPPED_FOLDERS)
            yield d, sorted(f for f in files if f.endswith((".h", ".cpp")))


def plan(root, folders):
    """(findings, additions): findings as (path, line, text), additions as
    (source path, moc output name) for the includes that are missing."""
    findings, additions = [], []
    for d, files in folders_of(root, folders):
        sources = {f: read(os.path.join(d, f)) for f in files if f.endswith(".cpp")}
        headers = {}
        for f in files:
            if f.endswith(".h"):
                text = without_comments(read(os.path.join(d, f)))
                m = MOC_MACRO.search(text)
                headers[f[:-2]] = line_of(text, m.start()) if m else None
        included = {}  # moc output name -> source that includes it
        for name, text in sources.items():
            code = without_comments(text)
            for m in MOC_INCLUDE.finditer(code):
                base = m.group(1)
                included.setdefault(base, name)
                if headers.get(base) is None:
                    findings.append((os.path.join(d, name), line_of(code, m.start()),
                                     f"includes moc_{base}.cpp, but {base}.h beside it holds nothing for moc"))
        for base, line in sorted(headers.items()):
            if line is None or base in included:
                continue
            host = base + ".cpp" if base + ".cpp" in sources else next(
                (name for name, text in sources.items()
                 if any(os.path.basename(inc) == base + ".h" for inc in INCLUDE.findall(text))), None)
            header = os.path.join(d, base + ".h")
            if host is None:
                findings.append((header, line, f"no source beside {base}.h includes it to host moc_{base}.cpp"))
                continue
            findings.append((header, line, f"{host} does not include moc_{base}.cpp"))
            additions.append((os.path.join(d, host), base))
    return findings, additions


def relative(root, path):
    return os.path.relpath(path, root).replace(os.sep, "/")


def self_test(root, fixture):
    findings, _ = plan(root, [fixture])
    expected = set()
    for d, files in folders_of(root, [fixture]):
        for f in files:
            for no, line in enumerate(read(os.path.join(d, f)).splitlines(), 1):
                if "// reported" in line:
                    expected.add((relative(root, os.path.join(d, f)), no))
    actual = {(relative(root, path), line) for path, line, _ in findings}
    for path, line, text in sorted(findings):
        key = (relative(root, path), line)
        print(f"{key[0]}:{line}: {text}" + ("" if key in expected else "   <- not expected"))
    for path, line in sorted(expected - actual):
        print(f"{path}:{line}: marked as reported, but the check missed it")
    ok = actual == expected
    print(f"self-test: {len(actual & expected)} of {len(expected)} marked lines reported, "
          f"{len(actual - expected)} reported unmarked: {'passed' if ok else 'FAILED'}")
    return 0 if ok else 1


def main(argv):
    args = argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__)
        return 2
    root = args.pop(0)
    if args[:1] == ["--self-test"] and len(args) == 2:
        return self_test(root, args[1])
    check = args[:1] == ["--check"]
    if check:
        args.pop(0)
    findings, additions = plan(root, args or DEFAULT_FOLDERS)
    if check:
        for path, line, text in findings:
            print(f"{relative(root, path)}:{line}: {text}")
        if findings:
            print("Run tools/moc_includes.py <source root> to add the missing includes "
                  "(docs/DEVELOPING.md, build cost).")
        return 1 if findings else 0
    hosts = {}
    for path, base in additions:
        hosts.setdefault(path, []).append(f'#include "moc_{base}.cpp"\n')
    for path, lines in hosts.items():
        text = read(path)
        with open(path, "a", encoding="utf-8") as f:
            f.write(("" if text.endswith("\n") else "\n") + "\n" + "".join(lines))
        print(f"{relative(root, path)}: {' '.join(line.strip() for line in lines)}")
    left = [f for f in findings if "does not include" not in f[2]]
    for path, line, text in left:
        print(f"{relative(root, path)}:{line}: {text}")
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

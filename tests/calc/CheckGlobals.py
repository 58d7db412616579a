#!/usr/bin/env python3
"""Checks the program-wide variables of the calculation and its readers.

Every non-constant variable of static storage (namespace scope, static class
member, function-local static) in the scanned sources must be named either in
the calculation context's list (ZAPRA_CALC_CONTEXT_VARIABLES of
src/calc/uCalcContext.h), whose members travel with a TCalcContext, or in the
short list of variables that are the same for every support of a run
(ProgramWideVariables.txt beside this script). The catalogue readers keep no
state in function-local statics at all: their cursors and memos live in the
row buffers they fill, their tables in the catalogue's tables of the run.

Usage: CheckGlobals.py <source root> [<path relative to the root> ...]
       CheckGlobals.py <source root> --self-test <fixture folder>
Without paths the calculation's own folders are scanned. Exit status 0 when
everything is listed, 1 with one line per finding otherwise. The self-test
passes when the check reports exactly the fixture's lines marked
"// reported".
"""

import os
import re
import sys

DEFAULT_PATHS = ["src/calc", "src/data/store", "src/data/catalogue", "src/common/diafeld.h", "src/common/diafeld.cpp"]
# Files in a folder named catalogue are readers: no function-local statics,
# but for the home of the tables of the run.
READER_EXEMPT = {"uCatalogueTable.cpp"}
CONTEXT_HEADER = "src/calc/uCalcContext.h"
PROGRAM_WIDE_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ProgramWideVariables.txt")

TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|\S")
SPECIFIER_NOISE = {"inline", "extern", "static", "thread_local", "constinit", "mutable", "volatile", "[[", "]]"}
FUNCTION_TRAILERS = {")", "const", "noexcept", "override", "final", "mutable", "&", "&&"}


def strip_code(text):
    """The text with comments, literals and preprocessor lines blanked (line
    breaks kept, so line numbers stay)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # a preprocessor line, with its continuations
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        if c == "R" and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if m:
                close = ")" + m.group(1) + '"'
                end = text.find(close, i)
                end = n if end < 0 else end + len(close)
                out.append('""' + "\n" * text.count("\n", i, end))
                i = end
                continue
        if c in "\"'":
            # digit separators (1'000) are not literals
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                k = i
                while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "_."):
                    k -= 1
                if text[k].isdigit():
                    out.append(c)
                    i += 1
                    continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append('""')
            i = j + 1
            continue
        out.append(c)
        line_start = c == "\n" or (line_start and c in " \t")
        i += 1
    return "".join(out)


def tokens(text):
    for line_no, line in enumerate(text.split("\n"), 1):
        for m in TOKEN.finditer(line):
            yield m.group(0), line_no


def top_level(stmt):
    """The statement's tokens outside (), [], <> and {} groups."""
    depth = 0
    for tok in stmt:
        if tok in "([<":
            depth += 1
        elif tok in ")]>":
            depth = max(0, depth - 1)
        elif depth == 0:
            yield tok


def drop_macro_prefix(stmt):
    """Leading macro uses without a semicolon (Q_OBJECT, Q_DECLARE_...(...))
    and access labels."""
    while stmt:
        if stmt[0] in ("public", "private", "protected") and len(stmt) > 1 and stmt[1] == ":":
            stmt = stmt[2:]
        elif re.fullmatch(r"Q_[A-Z_]+|ZAPRA_[A-Z_]+", stmt[0]):
            if len(stmt) > 1 and stmt[1] == "(":
                depth, k = 0, 1
                for k in range(1, len(stmt)):
                    depth += {"(": 1, ")": -1}.get(stmt[k], 0)
                    if depth == 0:
                        break
                stmt = stmt[k + 1:]
            else:
                stmt = stmt[1:]
        else:
            break
    return stmt


def declared_variable(stmt, in_class):
    """(name, constant) when the statement declares a variable of static
    storage, else None. `stmt` ends before ';' with brace initializers as
    '{}'."""
    stmt = drop_macro_prefix(stmt)
    if stmt and stmt[0] == "template":
        return None  # templates: none among the scanned variables
    if not stmt or stmt[0] in ("using", "typedef", "namespace", "friend", "static_assert", "return", "enum",
                               "operator", "Q_SLOTS", "signals"):
        return None
    # split off the initializer
    depth, cut = 0, len(stmt)
    for k, tok in enumerate(stmt):
        if tok in "([<":
            depth += 1
        elif tok in ")]>":
            depth = max(0, depth - 1)
        elif depth == 0 and tok in ("=", "{}"):
            cut = k
            break
    head = stmt[:cut]
    if any(t == "(" for t in top_level_with_parens(head)) or "operator" in head:
        return None  # a function
    top = list(top_level(head))
    if not top:
        return None
    if top[0] in ("struct", "class", "union") and (len(top) <= 2 or "{}" not in stmt):
        return None  # a type (or its forward declaration)
    if in_class and "static" not in top:
        return None  # a member of each object
    # the declarator's name: the last identifier, array bounds dropped
    while top and top[-1] == "]":
        top.pop()
    names = [t for t in top if re.fullmatch(r"[A-Za-z_]\w*", t)]
    if not names or len(names) < 2 and "auto" not in top:
        return None
    name = names[-1]
    k = len(top) - 1 - top[::-1].index(name)
    while k >= 2 and top[k - 1] == "::":
        name = top[k - 2] + "::" + name
        k -= 2
    before = top[:k]
    if "*" in before:
        # a pointer is constant when it is itself const (T *const p)
        constant = "const" in before[len(before) - before[::-1].index("*"):]
    else:
        # constants, and references (which cannot be seated again)
        constant = "constexpr" in before or "const" in before or "&" in before or "&&" in before
    return name, constant


def top_level_with_parens(stmt):
    """Tokens outside <> groups, parentheses kept."""
    depth = 0
    for tok in stmt:
        if tok == "<":
            depth += 1
        elif tok == ">":
            depth = max(0, depth - 1)
        elif depth == 0:
            yield tok


def scan(path):
    """Every variable of static storage in one file: (name, constant,
    function-local, line)."""
    with open(path, encoding="utf-8") as f:
        text = strip_code(f.read())
    found = []
    scopes = []  # (kind, function name, the enclosing statement so far)
    stmt, stmt_line = [], 0

    def kind():
        return scopes[-1][0] if scopes else "namespace"

    def function_name(s):
        top = list(top_level_with_parens(s))
        ids = [t for t in top[: top.index("(")] if re.fullmatch(r"[A-Za-z_~]\w*", t)] if "(" in top else []
        return ids[-1] if ids else (scopes[-1][1] if scopes and scopes[-1][0] == "function" else "?")

    def class_name(top):
        k = next(i for i, t in enumerate(top) if t in ("struct", "class", "union"))
        return top[k + 1] if k + 1 < len(top) and re.fullmatch(r"[A-Za-z_]\w*", top[k + 1]) else ""

    for tok, line in tokens(text):
        if not stmt:
            stmt_line = line
        scope = kind()
        if tok == "{":
            s = drop_macro_prefix(stmt)
            top = list(top_level(s))
            parens = "(" in list(top_level_with_parens(s))
            if scope in ("init", "skip"):
                scopes.append(("skip", "", None))
            elif scope == "function":
                if s and s[0] in ("static", "thread_local"):
                    scopes.append(("init", "", None))
                elif any(t in ("struct", "class", "union") for t in top[:4]) and not parens and "=" not in top:
                    scopes.append(("class", class_name(top), stmt))
                    stmt = []
                else:
                    scopes.append(("function", function_name(s), None))
                    stmt = []
            elif "namespace" in top[:2] or (top[:1] == ["extern"] and len(top) == 2):
                scopes.append(("namespace", "", None))
                stmt = []
            elif top and top[0] == "enum":
                scopes.append(("skip", "", None))
            elif "=" in top:
                scopes.append(("init", "", None))
            elif any(t in ("struct", "class", "union") for t in top[:4]) and not parens:
                scopes.append(("class", class_name(top), stmt))
                stmt = []
            elif not s or parens or (top and top[-1] in FUNCTION_TRAILERS):
                scopes.append(("function", function_name(s), None))
                stmt = []
            else:
                scopes.append(("init", "", None))
            continue
        if tok == "}":
            closed = scopes.pop() if scopes else ("namespace", "", None)
            if closed[0] in ("init", "skip"):
                if kind() not in ("init", "skip"):
                    stmt.append("{}")
            elif closed[0] == "class":
                # `struct X {...};` ends with ';', `static struct {...} name;` goes on
                stmt = closed[2] + ["{class}"]
            else:
                stmt = []
            continue
        if scope in ("init", "skip"):
            continue
        if tok == ";":
            s = stmt
            if "{class}" in s:
                # a declarator after a class body: the body stands for its type
                k = s.index("{class}")
                after = s[k + 1:]
                s = [t for t in s[:k] if t not in ("struct", "class", "union")] + ["T"] + after if after else []
            if scope == "function":
                if s and s[0] in ("static", "thread_local"):
                    v = declared_variable(s, in_class=False)
                    if v:
                        found.append((scopes[-1][1] + "::" + v[0], v[1], True, stmt_line))
            elif s:
                v = declared_variable(s, in_class=scope == "class")
                if v:
                    owner = scopes[-1][1] + "::" if scope == "class" and scopes[-1][1] else ""
                    found.append((owner + v[0], v[1], False, stmt_line))
            stmt = []
            continue
        stmt.append(tok)
    return found


def context_names(root):
    with open(os.path.join(root, CONTEXT_HEADER), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"#define ZAPRA_CALC_CONTEXT_VARIABLES\(X\)(.*?)\n(?!.*\\\s*$)", text, re.S)
    body = text[m.start():]
    body = body[: body.find("\n\n")]
    return set(re.findall(r"\bX\(\s*(\w+)\s*,", body))


def program_wide_names():
    names = set()
    with open(PROGRAM_WIDE_LIST, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                names.add(line.split()[0])
    return names


def findings(root, paths, in_context, program_wide):
    """(problems as (path, line, text), names seen)."""
    problems, seen = [], set()
    for p in paths:
        full = os.path.join(root, p)
        files = [full] if os.path.isfile(full) else [
            os.path.join(d, f) for d, _, fs in os.walk(full) for f in sorted(fs) if f.endswith((".h", ".cpp"))]
        for path in sorted(files):
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            reader = "/catalogue/" in "/" + rel and os.path.basename(rel) not in READER_EXEMPT
            for name, constant, local, line in scan(path):
                if constant:
                    continue
                seen.add(name)
                if local and reader:
                    problems.append((rel, line, f"the catalogue reader keeps state in the function-local static {name}"))
                elif name not in in_context and name not in program_wide:
                    problems.append((rel, line, f"{name} is on neither list"))
    return problems, seen


def self_test(root, fixture, in_context, program_wide):
    """The check over the fixture reports exactly the lines marked
    `// reported`."""
    problems, _ = findings(root, [fixture], in_context, program_wide)
    expected = set()
    for d, _, fs in os.walk(os.path.join(root, fixture)):
        for f in fs:
            if f.endswith((".h", ".cpp")):
                path = os.path.join(d, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8") as text:
                    for no, line in enumerate(text, 1):
                        if "// reported" in line:
                            expected.add((rel, no))
    actual = {(rel, line) for rel, line, _ in problems}
    for rel, line, text in sorted(problems):
        print(f"{rel}:{line}: {text}" + ("" if (rel, line) in expected else "   <- not expected"))
    for rel, line in sorted(expected - actual):
        print(f"{rel}:{line}: marked as reported, but the check missed it")
    ok = actual == expected
    print(f"self-test: {len(actual & expected)} of {len(expected)} marked lines reported, "
          f"{len(actual - expected)} reported unmarked: {'passed' if ok else 'FAILED'}")
    return 0 if ok else 1


def main(argv):
    args = argv[1:]
    if not args:
        print(__doc__)
        return 2
    root = args.pop(0)
    in_context = context_names(root)
    program_wide = program_wide_names()
    if args[:1] == ["--self-test"]:
        return self_test(root, args[1], in_context, program_wide)
    paths = args or DEFAULT_PATHS
    problems, seen = findings(root, paths, in_context, program_wide)
    lines = [f"{rel}:{line}: {text}" for rel, line, text in problems]
    if not args:
        lines += [f"{CONTEXT_HEADER}: {name} is listed but no such variable was found"
                  for name in sorted((in_context | program_wide) - seen)]
    for line in lines:
        print(line)
    if problems:
        print(f"A variable that one calculation writes, or whose value its result depends on, goes into "
              f"ZAPRA_CALC_CONTEXT_VARIABLES ({CONTEXT_HEADER}); one that is the same for every support of a run "
              f"into tests/calc/ProgramWideVariables.txt. A catalogue reader keeps its cursor or memo in the row "
              f"buffer it fills and its table layout in ReaderLayout.")
    print(f"{len(seen)} program-wide variables checked, {len(lines)} problems")
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

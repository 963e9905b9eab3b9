#!/usr/bin/env python3
"""Lists the risky neighbours of a unity build (see TARVO_UNITY in CMakeLists.txt).

Reads the batches CMake wrote into a configured build folder and names, per
batch, each file-local helper (in an anonymous namespace, or static) whose
name a neighbour in the same batch also defines or uses. Such a pair may fail
to compile, or a call may bind to the neighbour's function without a word.
Move one of the two files into TARVO_UNITY_ALONE, or rename the helper.

The reading is by text, not by the compiler: it reports more than is wrong
(a member or a local of the same name counts too), never less for helpers
written at the start of a line, as the house style has them.

    python3 tools/unity_names.py build           # the program's own batches
    python3 tools/unity_names.py --tests build   # the tests' too (they list
                                                 # many a harmless local)
Exits 1 when anything is listed.
"""
import collections
import glob
import os
import re
import sys

# Names every file may declare alike without harm (namespace aliases).
HARMLESS = {"fs"}


def code_only(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def local_names(path):
    """Names given at the start of a line inside an anonymous namespace, or static."""
    names = set()
    depth = 0
    local_depth = None  # the depth inside the anonymous namespace
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = code_only(raw.rstrip("\n"))
            before = depth
            depth += line.count("{") - line.count("}")
            if local_depth is not None and depth < local_depth:
                local_depth = None
            if re.match(r"^namespace\s*\{", line):
                local_depth = before + 1
                continue
            local = local_depth is not None and before == local_depth
            if not (local or line.startswith("static ") or line.startswith("#define")):
                continue
            if not line or line[0] in " \t}#" and not line.startswith("#define"):
                continue
            patterns = (
                r"^(?:static\s+|inline\s+|constexpr\s+|const\s+|\[\[\w+\]\]\s+)*(?:[\w:<>,\*&]+\s+)+[\*&]?(\w+)\s*\(",
                r"^(?:struct|class|enum class|enum|union)\s+(\w+)",
                r"^using\s+(\w+)\s*=",
                r"^(?:static\s+|inline\s+|constexpr\s+|const\s+|thread_local\s+)*[\w:<>,]+\s+[\*&]?(\w+)\s*(?:=|\{|\[|;)",
                r"^#define\s+(\w+)",
            )
            for pattern in patterns:
                m = re.match(pattern, line)
                if m and m.group(1) not in ("return", "namespace", "operator", "main", "TEST", "TEST_F", "TEST_P"):
                    names.add(m.group(1))
    return names - HARMLESS


def words(path):
    """Names used unqualified (not after ::, . or ->)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return set(re.findall(r"(?<!::)(?<!\.)(?<!->)\b([A-Za-z_]\w*)\b", code_only(f.read())))


def main():
    args = sys.argv[1:]
    tests = "--tests" in args
    args = [a for a in args if a != "--tests"]
    build = args[0] if args else "build"
    # CMake leaves the batches of an earlier configuration behind: only those
    # the build names count.
    with open(os.path.join(build, "build.ninja"), encoding="utf-8", errors="replace") as f:
        named = set(re.findall(r"(\S*/Unity/unity_\w+\.cxx)\.o\b", f.read()))
    named = {os.path.basename(n) for n in named}
    batches = sorted(b for b in glob.glob(os.path.join(build, "**", "Unity", "unity_*.cxx"), recursive=True)
                     if os.path.basename(b) in named and (tests or "/tests/" not in b))
    if not batches:
        print(f"no unity batches under {build}: configure it with TARVO_UNITY on", file=sys.stderr)
        return 2
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = False
    for batch in batches:
        with open(batch) as f:
            files = re.findall(r'#include "([^"]+)"', f.read())
        defined = {f: local_names(f) for f in files}
        used = {f: words(f) for f in files}
        hits = collections.defaultdict(set)
        for f in files:
            for name in defined[f]:
                for other in files:
                    if other != f and name in used[other]:
                        hits[(name, os.path.relpath(f, root))].add(os.path.relpath(other, root))
        for (name, f), others in sorted(hits.items()):
            found = True
            print(f"{os.path.basename(batch)}: {name} of {f} is met in {', '.join(sorted(others))}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

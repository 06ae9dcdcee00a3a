#!/usr/bin/env python3
"""The include order of the library's folders.

Usage: include_order.py SOURCE_DIR [FILE...]

Reads the layers and the named exceptions from SOURCE_DIR/CONTRIBUTING.md
(its fenced blocks "layers" and "exceptions"), then every #include of the
library's sources (every top folder of the tree but tests/, bench/, fuzz/,
examples/, data/, scripts/, cmake/, docs/ and build trees), or only of the FILEs given. Each include that names
a file of the tree is an arrow from the including file's module to the
included file's module. It fails (status 1, one FAIL line per arrow) on an
arrow that runs up the order or between two peers of one layer, unless its
pair of modules is a named exception; on a file whose module is in no layer;
on an include that names no file of the tree; and on an exception that no
arrow uses any more (the work it waited for has landed: delete its line).

A file's module is its top folder (core/a.cpp and include/core/a.h are both
"core"); under platform/ and tools/ it is the folder one level down, or the
header's name (platform/kernel/files.cpp, include/platform/kernel.h and
include/platform/kernel/lexer.h are all "platform/kernel"); include/query/ is
"query".
"""
import os
import re
import sys

EXTENSIONS = ('.c', '.cpp', '.h', '.hpp')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
SKIPPED = {'tests', 'bench', 'fuzz', 'build', 'examples', 'data', 'scripts', 'cmake', 'docs'}


def module_of(path):
    parts = path.split('/')
    if parts[0] == 'include':
        parts = parts[1:]
    if len(parts) >= 2 and parts[0] in ('platform', 'tools'):
        return parts[0] + '/' + parts[1].split('.')[0]
    return parts[0]


def fenced(text, name):
    m = re.search(r'^```' + name + r'[ \t]*\n(.*?)^```', text, re.M | re.S)
    if not m:
        raise SystemExit('FAIL: CONTRIBUTING.md has no ```%s block' % name)
    return [line.strip() for line in m.group(1).splitlines() if line.strip() and not line.strip().startswith('#')]


def read_rules(src):
    with open(os.path.join(src, 'CONTRIBUTING.md'), encoding='utf-8') as f:
        text = f.read()
    level = {}
    for depth, line in enumerate(fenced(text, 'layers')):
        for name in (n.strip() for n in line.split(',')):
            if name in level:
                raise SystemExit('FAIL: CONTRIBUTING.md places %s twice' % name)
            level[name] = depth  # 0 is the top
    exceptions = {}
    for line in fenced(text, 'exceptions'):
        m = re.match(r'(\S+)\s*->\s*(\S+)\s*:\s*(\S.*)$', line)
        if not m:
            raise SystemExit('FAIL: CONTRIBUTING.md: an exception is "from -> to: why": %s' % line)
        for name in m.group(1, 2):
            if name not in level:
                raise SystemExit('FAIL: CONTRIBUTING.md: the exception %s names %s, which is in no layer' % (line, name))
        exceptions[(m.group(1), m.group(2))] = m.group(3)
    return level, exceptions


def library_files(src):
    tops = [t for t in os.listdir(src) if os.path.isdir(os.path.join(src, t)) and not t.startswith('.')]
    for top in sorted(set(tops) - SKIPPED):
        for d, dirs, files in os.walk(os.path.join(src, top)):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(d, f), src)


def resolve(src, including, name):
    """The tree path of an include, or None when it names no file of the tree."""
    for base in ('include', '', os.path.dirname(including)):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(src, candidate)):
            return candidate
    return None


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    src = argv[1]
    level, exceptions = read_rules(src)
    files = [os.path.relpath(os.path.abspath(f), os.path.abspath(src)) for f in argv[2:]] or list(library_files(src))
    failures = []
    arrows = 0
    excepted = 0
    used = set()
    for path in files:
        mine = module_of(path)
        if mine not in level:
            failures.append('%s: its module %s is in no layer of CONTRIBUTING.md' % (path, mine))
            continue
        with open(os.path.join(src, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            name = m.group(1)
            line = text.count('\n', 0, m.start()) + 1
            target = resolve(src, path, name)
            if target is None:
                # System and Qt headers come in angle brackets; a quoted name
                # that is no file of the tree cannot be judged.
                if text[m.end() - 1] == '"':
                    failures.append('%s:%d: "%s" names no file of the tree' % (path, line, name))
                continue
            theirs = module_of(target)
            if theirs == mine:
                continue
            arrows += 1
            if theirs not in level:
                failures.append('%s:%d: %s is in module %s, which is in no layer' % (path, line, name, theirs))
            elif level[theirs] < level[mine] or level[theirs] == level[mine]:
                if (mine, theirs) in exceptions:
                    used.add((mine, theirs))
                    excepted += 1
                    continue
                how = 'up the order' if level[theirs] < level[mine] else 'between peers'
                failures.append('%s:%d: %s -> %s runs %s (#include "%s")' % (path, line, mine, theirs, how, name))
    if not argv[2:]:
        for pair in sorted(set(exceptions) - used):
            failures.append('the exception %s -> %s is used by no include: delete it from CONTRIBUTING.md' % pair)
    for f in failures:
        print('FAIL: ' + f)
    print('include order: %d files, %d arrows between modules, %d by named exceptions, %d failures'
          % (len(files), arrows, excepted, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

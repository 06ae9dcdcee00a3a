#!/usr/bin/env python3
"""Writes the #include graph of an installed header tree as a graph table.

    include_graph.py OUTPUT NAME TITLE

NAME picks one of the trees below (headers this machine's packages install;
nothing here is made by this project):
    cxx     the C++ standard library's headers (/usr/include/c++/N and its
            target folder)
    libc    the C library's and the kernel's user headers (/usr/include,
            its sys, bits, linux, asm-generic, net... folders and the target
            folder's sys, bits, gnu and asm)
Every file of the tree is a node; an include (quoted or angled) that names a
file of the tree, searched for in the tree's include folders after the
including file's own folder for quoted ones, is a link. Columns: node1 (the
including file's key), name (its path), type (0), node2 (the included file's
key, 0 for a file that includes none of the tree).
"""
import glob
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def tree(name):
    if name == "cxx":
        versions = sorted(glob.glob("/usr/include/c++/*"), key=lambda p: [int(x) if x.isdigit() else 0 for x in os.path.basename(p).split(".")])
        if not versions:
            sys.exit("include_graph: no /usr/include/c++/N")
        v = versions[-1]
        target = glob.glob("/usr/include/*-linux-gnu/c++/" + os.path.basename(v))
        roots = [v] + target
        return roots, roots
    if name == "libc":
        base = "/usr/include"
        target = (glob.glob("/usr/include/*-linux-gnu") or [base])[0]
        sub = ["sys", "bits", "linux", "asm-generic", "net", "netinet", "netpacket", "arpa", "rpc", "scsi",
               "protocols", "mtd", "misc", "sound"]
        roots = [os.path.join(base, s) for s in sub] + [os.path.join(target, s) for s in ("sys", "bits", "gnu", "asm")]
        files = [f for f in glob.glob(base + "/*.h") if os.path.isfile(f)]
        return [base, target], (roots, files)
    sys.exit("include_graph: unknown tree " + name)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out, name, title = sys.argv[1:]
    search, parts = tree(name)
    files = []
    if name == "cxx":
        for root in parts:
            for d, _, fs in os.walk(root):
                files += [os.path.join(d, f) for f in fs]
    else:
        roots, top = parts
        files = list(top)
        for root in roots:
            for d, _, fs in os.walk(root):
                files += [os.path.join(d, f) for f in fs if f.endswith(".h")]
    files = sorted(set(os.path.realpath(f) for f in files if os.path.isfile(f)))
    key = {f: i + 1 for i, f in enumerate(files)}
    common = os.path.commonpath([os.path.realpath(s) for s in search])
    rows = []
    for f in files:
        targets = []
        try:
            with open(f, errors="replace") as h:
                lines = h.readlines()
        except OSError:
            lines = []
        for line in lines:
            m = INCLUDE.match(line)
            if not m:
                continue
            inc = m.group(2).strip()
            places = ([os.path.dirname(f)] if m.group(1) == '"' else []) + search
            for p in places:
                c = os.path.realpath(os.path.join(p, inc))
                if c in key:
                    if c != f and c not in targets:
                        targets.append(c)
                    break
        name_of = os.path.relpath(f, common)
        if not targets:
            rows.append("%d\t%s\t0\t0" % (key[f], name_of))
        for t in targets:
            rows.append("%d\t%s\t0\t%d" % (key[f], name_of, key[t]))
    with open(out, "w") as h:
        h.write("#@TITLE\t%s\nnode1:integer\tname\ttype:integer\tnode2:integer\n" % title)
        h.write("\n".join(rows) + "\n")
    links = sum(1 for r in rows if not r.endswith("\t0"))
    print("include_graph: %d files, %d links in %s" % (len(files), links, out))


if __name__ == "__main__":
    main()

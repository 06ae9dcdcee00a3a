#!/bin/sh
# The look of the views on the screen: the option QUERY_COLOR_SCHEME picks the
# light or the dark palette (the desktop's without it), a bad value is the
# desktop's too, and a window pictured at device pixel ratio 2 has twice the
# pixels each way. The pictures are --snapshot's PNG files; a small reader
# below gives their size and the colour of a pixel of the result view's index.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
# png.py FILE X Y: "WIDTH HEIGHT R G B" of the pixel at X, Y (8-bit RGB or RGBA).
cat >"$T/png.py" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, chunks, idat = 8, {}, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IDAT": idat += body
    else: chunks[kind] = body
    pos += 12 + n
w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert depth == 8 and colour in (2, 6), (depth, colour)
bpp = 3 if colour == 2 else 4
raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
x, y = int(sys.argv[2]), int(sys.argv[3])
print(w, h, *rows[y][x * bpp:x * bpp + 3])
PY
run() { # name env... : snapshot of a one-line run into $T/NAME
    name=$1; shift
    mkdir -p "$T/$name"
    env "$@" QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/$name" -e 'print(1);' >"$T/out" 2>"$T/err"
    if [ $? != 0 ] || [ ! -f "$T/$name/cqlView.png" ]; then echo "FAIL $name: no snapshot"; cat "$T/err"; fail=1; fi
}
# The index's background, inside its frame near the top left corner.
light() { # name scale: 1 when the pixel is light, 0 when dark
    set -- $(python3 "$T/png.py" "$T/$1/cqlView.png" $((12 * $2)) $((40 * $2)))
    echo $(( ($3 + $4 + $5) / 3 > 128 ))
}
size() { python3 "$T/png.py" "$T/$1/cqlView.png" 0 0 | cut -d' ' -f1,2; }

run desktop -u QUERY_COLOR_SCHEME
run light QUERY_COLOR_SCHEME=light
run dark QUERY_COLOR_SCHEME=Dark
if grep -q "QUERY_COLOR_SCHEME" "$T/err"; then echo "FAIL dark: a warning for a good value"; cat "$T/err"; fail=1; fi
run bad QUERY_COLOR_SCHEME=purple
# A value that is neither light nor dark is a warning; the desktop's look stays.
if ! grep -q 'warning: the option QUERY_COLOR_SCHEME has the bad value "purple"' "$T/err"; then
    echo "FAIL bad: no warning for the bad value"; cat "$T/err"; fail=1
fi
run twice QUERY_COLOR_SCHEME=dark QT_SCALE_FACTOR=2
for c in "desktop 1 1" "light 1 1" "dark 1 0" "bad 1 1" "twice 2 0"; do
    set -- $c
    [ -f "$T/$1/cqlView.png" ] || continue
    got=$(light "$1" "$2")
    if [ "$got" != "$3" ]; then echo "FAIL $1: the index's background is $( [ "$got" = 1 ] && echo light || echo dark)"; fail=1; fi
done
# The option also comes as --option, which wins over the environment.
mkdir -p "$T/opt"
QT_QPA_PLATFORM=offscreen QUERY_COLOR_SCHEME=light "$CQL" --interactive --snapshot "$T/opt" \
    --option QUERY_COLOR_SCHEME=dark -e 'print(1);' >"$T/out" 2>"$T/err"
if [ "$(light opt 1)" != 0 ]; then echo "FAIL option: --option QUERY_COLOR_SCHEME=dark is not dark"; fail=1; fi
set -- $(size dark)
w=$1 h=$2
set -- $(size twice)
if [ "$1" != $((2 * w)) ] || [ "$2" != $((2 * h)) ]; then
    echo "FAIL twice: ${1}x$2 at ratio 2, ${w}x$h at 1"; fail=1
fi
[ $fail = 0 ] && echo "view_look: all passed"
exit $fail

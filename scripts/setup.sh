#!/bin/sh
# Installs the Debian packages the build and the tests need, when they are missing.
# Safe to run again: it only asks apt for what is not installed yet.
set -e
PKGS="cmake g++ make pkg-config python3 libgtest-dev libsqlite3-dev libpq-dev ghostscript python-matplotlib-data qt6-base-dev qt6-svg-dev fonts-dejavu-core"
if [ -n "$QUERY_EXTRA_PACKAGES" ]; then PKGS="$PKGS $QUERY_EXTRA_PACKAGES"; fi
# The PDF report tests read their files back with pdfinfo and pdftotext.
PKGS="$PKGS poppler-utils"
# The install test renders the manual page with man -l (man-db, groff-base).
PKGS="$PKGS man-db groff-base"
missing=""
for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "setup: installing$missing" >&2
    SUDO=""
    if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq || true
    $SUDO apt-get install -y -qq --no-install-recommends $missing >&2
fi

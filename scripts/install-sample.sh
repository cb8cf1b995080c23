#!/usr/bin/env bash
# Stands in for the installer on a machine that has never run Qtx: makes the program folders and,
# when there is no station file yet, puts the sample distribution's one in place, so today's net
# control of the sample roster is a member. Never touches existing data.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="${HOME}/Corvalen Net"
mkdir -p "$program/System" "$program/Version 5" "$program/Sessions"
if [ ! -e "$program/Version 5/qtx.dat" ]; then
    cp "$here/resources/distribution/updates/qtx.dat" "$program/Version 5/qtx.dat"
    echo "Installed the sample station file in $program/Version 5/"
fi

#!/bin/sh
# help2man's view of a program: runs it by its bare name (so its usage lines name it as a
# user types it) in English, and shapes its usage heading the way help2man reads a
# SYNOPSIS: "Usage:" with a capital, further forms of the command as "or:" lines.
#   help-for-man.sh <folder of the program> <program> --help|--version
folder=$1 program=$2
shift 2
PATH="$folder:$PATH" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen "$program" "$@" 2>/dev/null |
    awk -v program="$program" '
        /^usage:/ { sub(/^usage:/, "Usage:"); print; synopsis = 1; next }
        synopsis && $1 == program { sub(/^ +/, "  or: "); print; next }
        { synopsis = 0; print }'

#!/bin/sh
# clang-tidy over every source file of src/, as many at a time as the machine
# has cores, with the build's compile commands.
#   clang-tidy.sh CLANG_TIDY BUILD_FOLDER FILE...
set -eu
tidy=$1
build=$2
shift 2
printf '%s\n' "$@" | xargs -P "$(nproc)" -n 1 "$tidy" -p "$build" --quiet

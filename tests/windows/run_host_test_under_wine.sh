#!/usr/bin/env bash
# Runs the Windows host's own tests (a GoogleTest program) under Wine, on a
# virtual display and in a Wine prefix of their own.
#
# Usage: run_host_test_under_wine.sh TEST_EXE WINE_SH PREFIX
test_exe=$1
wine_sh=$2
prefix=$3
source "$(dirname "$0")/wine_session.sh"

start_display
start_wine
"$wine64" "$test_exe" || fail "the host's tests failed"

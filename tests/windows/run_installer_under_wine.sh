#!/usr/bin/env bash
# The Windows installer under Wine: it installs without a question (/S) in
# Program Files, with its entry in the Start menu and in the list of
# installed programs; the installed program starts, from its folder and its
# fonts, and ends with status 0; the uninstaller, without a question too,
# takes away every file and entry that the installer made, and nothing else.
#
# Usage: run_installer_under_wine.sh INSTALLER WINE_SH PREFIX
installer=$1
wine_sh=$2
prefix=$3
source "$(dirname "$0")/wine_session.sh"

readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quantaro'
# The prefix's files, but for the users' temporary folders, where NSIS's
# uninstaller runs from a copy of itself that it leaves for Windows to
# delete at its next start.
files_of_prefix() { (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -print | sort); }
installed() { [[ -f "$folder/uninstall.exe" ]]; }
uninstalled() { [[ ! -e "$folder" ]]; }
registered() { "$wine64" reg query "$uninstall_key" /v "$1" >"$work/reg.out" 2>&1; }

start_display
start_openbox
start_wine
folder="$WINEPREFIX/drive_c/Program Files/Quantaro"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quantaro.lnk"
files_of_prefix >"$work/before.txt"

"$wine64" "$installer" /S >"$work/installer.log" 2>&1 || fail "the installer failed"
wait_until 30 "the program installed" installed
for file in quantaro.exe LICENSE.txt fonts/LiberationSans-Regular.ttf fonts/LiberationSans-Bold.ttf fonts/LICENSE.txt; do
  [[ -s "$folder/$file" ]] || fail "the installer left out $file"
done
[[ -f "$shortcut" ]] || fail "no entry in the Start menu"
registered UninstallString || fail "no entry in the list of installed programs"
grep -q '1.0.0.1' <(registered DisplayVersion && cat "$work/reg.out") || fail "the entry has no version"

# The installed program, as the Start menu starts it.
xdotool mousemove 0 0
start_windows_program installed 'C:\Program Files\Quantaro\quantaro.exe'
main=$(window_named Quantaro) || fail "the installed program shows no window"
wait_until 10 "keyboard focus on the converter" focus_is "$main"
xdotool key alt+x
expect_clean_exit

"$wine64" "$folder/uninstall.exe" /S >"$work/uninstaller.log" 2>&1 || fail "the uninstaller failed"
# It runs on from a copy of itself, so that it can take itself away.
wait_until 30 "the program's folder gone" uninstalled
[[ ! -e "$shortcut" ]] || fail "the entry in the Start menu is left"
! registered UninstallString || fail "the entry in the list of installed programs is left"
files_of_prefix >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >"$work/left.out" || fail "the uninstaller left files behind or took others"

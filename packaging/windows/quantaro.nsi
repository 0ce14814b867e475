; The installer of Quantaro for Windows, made by NSIS (makensis) from the
; Windows build, which hands it the files as defines:
;   VERSION        the program's version, four numbers
;   PROGRAM        quantaro.exe
;   FONTS          the folder of the fonts that the program ships
;   LICENCE        the program's licence
;   FONTS_LICENCE  the fonts' licence
;   OUTFILE        the installer to write
; It installs for every user of the machine, in Program Files, with an
; entry in the Start menu and an uninstaller that Settings and the Control
; Panel list. `/S` installs and uninstalls without a question.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

Name "Quantaro"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quantaro"
BrandingText "Quantaro ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Quantaro"
VIAddVersionKey /LANG=1033 "FileDescription" "Quantaro setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 Pellwick"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quantaro"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Every file that the installer puts in the program's folder, which the
; uninstaller takes away again: the one list of them.
!macro ProgramFiles Put
  !insertmacro ${Put} "" "quantaro.exe" "${PROGRAM}"
  !insertmacro ${Put} "" "LICENSE.txt" "${LICENCE}"
  !insertmacro ${Put} "fonts" "LiberationSans-Regular.ttf" "${FONTS}\LiberationSans-Regular.ttf"
  !insertmacro ${Put} "fonts" "LiberationSans-Bold.ttf" "${FONTS}\LiberationSans-Bold.ttf"
  !insertmacro ${Put} "fonts" "LICENSE.txt" "${FONTS_LICENCE}"
!macroend
!macro Install Folder Name Source
  SetOutPath "$INSTDIR\${Folder}"
  File "/oname=${Name}" "${Source}"
!macroend
!macro Remove Folder Name Source
  Delete "$INSTDIR\${Folder}\${Name}"
!macroend

Section
  SetShellVarContext all
  !insertmacro ProgramFiles Install
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quantaro.lnk" "$INSTDIR\quantaro.exe" "" "$INSTDIR\quantaro.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quantaro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Pellwick"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quantaro.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Quantaro.lnk"
  !insertmacro ProgramFiles Remove
  Delete "$INSTDIR\uninstall.exe"
  ; Only empty folders go: anything the user put there stays.
  RMDir "$INSTDIR\fonts"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

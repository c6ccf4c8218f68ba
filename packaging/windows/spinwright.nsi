; The Windows installer (scripts/package-windows makes it with makensis): a per-user install, without
; administrator rights, into %LOCALAPPDATA%\Programs\Spinwright, with a Start-menu entry and an
; uninstaller that "Apps & features" lists. /S installs and uninstalls silently.
;
; scripts/package-windows defines:
;   VERSION   the program's version (1.1)
;   STAGE     the folder holding the program's files as they are installed
;   ICON      the program's icon (.ico), which spinwright.exe holds too
;   SIZE_KB   the installed files' size in KiB, for "Apps & features"
;   OUTFILE   the installer to write
;   MARKER    the file that tells the program it is an installed copy (settings/Settings.h)
; and puts beside STAGE the two lists of its files: files.nsh (install) and unfiles.nsh (remove).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Spinwright"
!define PUBLISHER "The Spinwright developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Spinwright"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Spinwright"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT licence"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\spinwright.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\docs\guide.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the user's guide"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Spinwright"
  SetOverwrite on
  !include "files.nsh"

  ; The marker tells the program it is an installed copy: its settings file and rank picture go
  ; to the per-user folder, where uninstalling leaves them.
  FileOpen $0 "$INSTDIR\${MARKER}" w
  FileWrite $0 "This copy of Spinwright was installed by its setup program. It keeps its settings$\r$\n"
  FileWrite $0 "(Corvell.ini) and rank picture (rank.bmp) in %APPDATA%\Spinwright, which$\r$\n"
  FileWrite $0 "uninstalling leaves in place.$\r$\n"
  FileClose $0

  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Spinwright.lnk" "$INSTDIR\spinwright.exe" "" \
                 "$INSTDIR\spinwright.exe" 0 SW_SHOWNORMAL "" "${NAME}: hints and play for the slot game"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\spinwright.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Only what the installer put there goes: a folder the user chose that holds other files keeps them.
Section "Uninstall"
  Delete "$SMPROGRAMS\Spinwright.lnk"
  !include "unfiles.nsh"
  Delete "$INSTDIR\${MARKER}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

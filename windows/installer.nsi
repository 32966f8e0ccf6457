; SPDX-FileCopyrightText: 2026 The Zarno developers
; SPDX-License-Identifier: GPL-3.0-or-later

; Zarno's setup program for 64-bit Windows: zarno.exe and the licences into Program Files\Zarno
; for every user of the machine, a Start-menu shortcut, and an uninstaller registered with
; Windows that removes exactly what was installed. In German, as the program is.
;
; The build (CMake) runs it as
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DDESCRIPTION=… -DURL=… -DFILES=<folder>
;            -DICON=<.ico> -DOUTFILE=<setup.exe> installer.nsi
; where FILES is laid out as Program Files\Zarno will be (see ZARNO_FILES below).

Unicode true
Target amd64-unicode
ManifestDPIAware true
; Per-machine: Program Files and the all-users Start menu are the administrators'.
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh

!define PUBLISHER "The Zarno developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarno"
!define SHORTCUT "$SMPROGRAMS\Zarno.lnk"

Name "Zarno"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zarno"
; Installed again (a new version, say), it goes where the first install went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Zarno ${VERSION}"

; Every file installed, once: the install section writes them, the uninstaller deletes these
; and nothing else, so that a folder the user chose keeps what else it holds.
!macro ZARNO_FILES ACTION
    !insertmacro ${ACTION} "" "zarno.exe"
    !insertmacro ${ACTION} "" "Lizenz.txt"
    !insertmacro ${ACTION} "Lizenzen\" "Qt.txt"
    !insertmacro ${ACTION} "Lizenzen\" "LGPL-3.0.txt"
    !insertmacro ${ACTION} "Lizenzen\" "MinGW-w64.txt"
    !insertmacro ${ACTION} "Lizenzen\" "GCC.txt"
    !insertmacro ${ACTION} "Lizenzen\" "Liberation-Sans.txt"
!macroend
!macro INSTALL_FILE SUBDIR NAME
    SetOutPath "$INSTDIR\${SUBDIR}"
    File "${FILES}\${SUBDIR}${NAME}"
!macroend
!macro REMOVE_FILE SUBDIR NAME
    Delete "$INSTDIR\${SUBDIR}${NAME}"
!macroend

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The GPL grants; there is nothing to accept.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Zarno ist freie Software: Sie dürfen es unter diesen Bedingungen weitergeben und verändern. Sie müssen ihnen nicht zustimmen, um Zarno zu benutzen."
!insertmacro MUI_PAGE_LICENSE "${FILES}\Lizenz.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductName" "Zarno"
VIAddVersionKey /LANG=${LANG_GERMAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_GERMAN} "FileDescription" "Zarno ${VERSION} – Installation"
VIAddVersionKey /LANG=${LANG_GERMAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_GERMAN} "LegalCopyright" "Copyright 2026 ${PUBLISHER}. GPL-3.0-or-later."

; Without administrator rights the files and keys above cannot be written: say so and stop,
; with the status Windows gives for "elevation required".
!macro REQUIRE_ADMIN
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        MessageBox MB_ICONSTOP|MB_OK "Zarno wird für alle Benutzer dieses Computers eingerichtet. Dazu sind Administratorrechte nötig." /SD IDOK
        SetErrorLevel 740
        Quit
    ${EndIf}
!macroend

Function .onInit
    !insertmacro REQUIRE_ADMIN
FunctionEnd

Function un.onInit
    !insertmacro REQUIRE_ADMIN
FunctionEnd

Section "Zarno" SectionZarno
    SectionIn RO
    !insertmacro ZARNO_FILES INSTALL_FILE
    WriteUninstaller "$INSTDIR\uninstall.exe"

    SetOutPath "$INSTDIR" ; the shortcut's working folder
    CreateShortcut "${SHORTCUT}" "$INSTDIR\zarno.exe" "" "$INSTDIR\zarno.exe" 0 \
        SW_SHOWNORMAL "" "${DESCRIPTION}"

    ; What "Installed apps" shows and how it removes Zarno.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zarno"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${URL}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zarno.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SectionZarno} $0 ; in KiB, as EstimatedSize is
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "${SHORTCUT}"
    !insertmacro ZARNO_FILES REMOVE_FILE
    RMDir "$INSTDIR\Lizenzen"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR" ; only if empty: a folder the user chose keeps what else it holds
    ; This runs from a copy in the temporary folder, which Windows deletes at its next start.
    ; NSIS asks for the folder first and the copy then, so the folder is asked for again.
    ${If} $EXEDIR != $INSTDIR
        RMDir /REBOOTOK "$EXEDIR"
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

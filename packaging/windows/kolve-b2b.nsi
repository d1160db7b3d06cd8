; The Kolve B2B setup program. By default it installs the launcher's application folder for the
; current user, without administrator rights, into %LOCALAPPDATA%\Programs\Kolve B2B (a folder its
; user can write, so that the launcher keeps vqr.ini and CustomCache beside itself and reads
; portal.ini there), with a Start-menu entry, an optional desktop shortcut and an uninstall entry
; under HKCU. With /ALLUSERS it installs for every user of the machine instead: it asks for
; administrator rights, installs into Program Files, and puts the uninstall entry under HKLM and
; the shortcuts into the all-users Start menu and desktop; the launcher then keeps each user's
; data in their own folder. Installing again keeps portal.ini, vqr.ini and CustomCache; the
; uninstaller keeps them unless asked (its check box, or /PURGE when silent), and never touches
; the users' own data folders. Setup looks for the Microsoft Edge WebView2 Runtime the portal
; window needs: without one, an interactive setup says so on its first page, with a button to
; Microsoft's download page; every setup records what it found in the uninstall entry's
; WebView2Runtime value ("found" or "missing").
;
; Made by scripts/package-windows:
;   makensis -DVERSION=3.0.0.1 -DAPP_DIR=<application folder> -DOUT_FILE=<setup.exe>
;            [-DWITH_WEBVIEW2_LOADER] [-DWITH_SETTINGS] [-DSIGN] kolve-b2b.nsi
; With SIGN the uninstaller is signed by sign-programs (beside this script) before it is packed
; into setup; its certificate comes from the environment (see sign-programs).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef VERSION | APP_DIR | OUT_FILE
    !error "VERSION, APP_DIR and OUT_FILE must be defined (see scripts/package-windows)"
!endif

!define PRODUCT "Kolve B2B"
!define PUBLISHER "Kolve Otomotiv"
!define SHORTCUT "Kolve B2B v3"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kolve B2B"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the installed version is (for every user: see .onInit).
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include nsDialogs.nsh
; makensis works in the script's folder.
!include "webview2-runtime.nsh"

!ifdef SIGN
    ; makensis runs the command in this script's folder, with the uninstaller's file for %1,
    ; and stops when it fails.
    !uninstfinalize './sign-programs "%1"' = 0
!endif

!define MUI_ICON "${APP_DIR}\kolve-b2b.ico"
!define MUI_UNICON "${APP_DIR}\kolve-b2b.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

; The folder of the per-user installation, when there is one.
Var PerUserFolder

; Shown only when the WebView2 Runtime is missing.
Page custom RuntimePage
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "$(PurgeTop)"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for systems in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Turkish"
!include "texts.nsh"

; A running program's file cannot be opened for writing: that is how setup tells that the
; launcher (or kolve-link) is running from $INSTDIR. Sets $R0 to 1 when one of them is.
!macro PROGRAMS_RUNNING_CHECK un
Function ${un}ProgramsRunning
    StrCpy $R0 0
    ${ForEach} $R1 0 1 + 1
        ${If} $R1 == 0
            StrCpy $R2 "$INSTDIR\kolve-b2b.exe"
        ${Else}
            StrCpy $R2 "$INSTDIR\kolve-link.exe"
        ${EndIf}
        ${If} ${FileExists} $R2
            ClearErrors
            FileOpen $R3 $R2 a
            ${If} ${Errors}
                StrCpy $R0 1
            ${Else}
                FileClose $R3
            ${EndIf}
        ${EndIf}
    ${Next}
FunctionEnd

; Ends setup or the uninstaller, exit code 2, while a program of $INSTDIR is running.
Function ${un}RefuseWhileRunning
    Call ${un}ProgramsRunning
    ${If} $R0 == 1
        MessageBox MB_ICONSTOP|MB_OK "$(Running)" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro PROGRAMS_RUNNING_CHECK ""
!insertmacro PROGRAMS_RUNNING_CHECK "un."

; Says that the portal window needs the WebView2 Runtime when it is missing, with a button to
; Microsoft's download page; the user goes on with Next. The runtime is looked for as the
; launcher in the folder setup would now install into will look for it.
Function RuntimePage
    Call FindWebView2Runtime
    ${If} $WebView2Runtime == found
        Abort
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "$(RuntimeTitle)" "$(RuntimeSubtitle)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 0 100% 72u "$(RuntimeText)"
    Pop $0
    ${NSD_CreateButton} 0 80u 50% 16u "$(RuntimeDownload)"
    Pop $0
    ${NSD_OnClick} $0 OpenRuntimeDownload
    nsDialogs::Show
FunctionEnd

Function OpenRuntimeDownload
    Pop $0
    ExecShell "open" "${WEBVIEW2_DOWNLOAD}"
FunctionEnd

; /ALLUSERS: the installation for every user of the machine. Without administrator rights,
; setup starts itself again asking for them (Windows' elevation prompt) and leaves the work to
; that copy; a silent setup cannot ask, and ends with exit code 740 (elevation required).
Function AllUsersMode
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
        ${GetParameters} $1
        ClearErrors
        ${GetOptions} $1 "/ELEVATED" $2
        ${If} ${Silent}
        ${OrIfNot} ${Errors}
            MessageBox MB_ICONSTOP|MB_OK "$(AdminNeeded)" /SD IDOK
            SetErrorLevel 740
            Quit
        ${EndIf}
        ExecShell "runas" "$EXEPATH" "/ELEVATED $1"
        Quit
    ${EndIf}
    ; $INSTDIR is still the per-user one unless /D= named a folder: then the installed
    ; version's folder, else Program Files.
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${OrIf} $INSTDIR == $PerUserFolder
        ReadRegStr $INSTDIR HKLM "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${EndIf}
    ${EndIf}
    SetShellVarContext all
FunctionEnd

; A silent setup checks its folder at once; an interactive one when the folder is chosen.
Function .onInit
    ReadRegStr $PerUserFolder HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ALLUSERS" $1
    ${IfNot} ${Errors}
        Call AllUsersMode
    ${EndIf}
    ${If} ${Silent}
        Call RefuseWhileRunning
    ${EndIf}
FunctionEnd

; The folder chosen on the directory page: the user is asked to close the launcher first and
; may then go on from the same page.
Function DirectoryLeave
    Call ProgramsRunning
    ${If} $R0 == 1
        MessageBox MB_ICONSTOP|MB_OK "$(Running)"
        Abort
    ${EndIf}
FunctionEnd

Section "-Program" SecProgram
    SetOutPath "$INSTDIR"
    File "${APP_DIR}\kolve-b2b.exe"
    File "${APP_DIR}\kolve-link.exe"
    File "${APP_DIR}\Rijndael.dll"
    File "${APP_DIR}\banner.bmp"
    File "${APP_DIR}\banner@2x.bmp"
    File "${APP_DIR}\kolve-b2b.ico"
    File "${APP_DIR}\portal.ini.example"
    ; The administrative templates of the launcher's policies, for the administrator to copy
    ; into the domain's or the PC's PolicyDefinitions folder.
    SetOutPath "$INSTDIR\policies"
    File "${APP_DIR}\policies\kolve-b2b.admx"
    SetOutPath "$INSTDIR\policies\en-US"
    File "${APP_DIR}\policies\en-US\kolve-b2b.adml"
    SetOutPath "$INSTDIR\policies\tr-TR"
    File "${APP_DIR}\policies\tr-TR\kolve-b2b.adml"
    SetOutPath "$INSTDIR"
!ifdef WITH_WEBVIEW2_LOADER
    File "${APP_DIR}\WebView2Loader.dll"
!endif
!ifdef WITH_SETTINGS
    ; The user's own settings are never replaced.
    ${IfNot} ${FileExists} "$INSTDIR\portal.ini"
        File "${APP_DIR}\portal.ini"
    ${EndIf}
!endif
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${SHORTCUT}.lnk" "$INSTDIR\kolve-b2b.exe" "" \
        "$INSTDIR\kolve-b2b.ico" 0 SW_SHOWNORMAL "" "$(ShortcutComment)"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${SHORTCUT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kolve-b2b.ico"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ; The size of the program's files, in KiB.
    SectionGetSize ${SecProgram} $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
    ; What a deployment tool reads after a silent setup: whether the launcher in this folder
    ; will find a WebView2 Runtime.
    Call FindWebView2Runtime
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "WebView2Runtime" $WebView2Runtime
SectionEnd

Section "$(DesktopShortcut)" SecDesktop
    CreateShortCut "$DESKTOP\${SHORTCUT}.lnk" "$INSTDIR\kolve-b2b.exe" "" \
        "$INSTDIR\kolve-b2b.ico" 0 SW_SHOWNORMAL "" "$(ShortcutComment)"
SectionEnd

; What setup added, by name; a file the user added stays, and so does the folder then.
Section "-un.Program"
    Delete "$INSTDIR\kolve-b2b.exe"
    Delete "$INSTDIR\kolve-link.exe"
    Delete "$INSTDIR\Rijndael.dll"
    Delete "$INSTDIR\banner.bmp"
    Delete "$INSTDIR\banner@2x.bmp"
    Delete "$INSTDIR\kolve-b2b.ico"
    Delete "$INSTDIR\portal.ini.example"
    Delete "$INSTDIR\policies\en-US\kolve-b2b.adml"
    Delete "$INSTDIR\policies\tr-TR\kolve-b2b.adml"
    Delete "$INSTDIR\policies\kolve-b2b.admx"
    RMDir "$INSTDIR\policies\en-US"
    RMDir "$INSTDIR\policies\tr-TR"
    RMDir "$INSTDIR\policies"
    Delete "$INSTDIR\WebView2Loader.dll"
    Delete "$INSTDIR\uninstall.exe"
    Delete "$SMPROGRAMS\${SHORTCUT}.lnk"
    Delete "$DESKTOP\${SHORTCUT}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; The user's files: the settings, the remembered sign-in (with what interrupted saves of it
; left beside it), the browser profile and the support log.
Section /o "un.$(PurgeUserFiles)" SecPurge
    Delete "$INSTDIR\portal.ini"
    Delete "$INSTDIR\vqr.ini"
    Delete "$INSTDIR\.vqr.ini.*"
    RMDir /r "$INSTDIR\CustomCache"
    Delete "$INSTDIR\kolve-b2b.log"
    Delete "$INSTDIR\kolve-b2b.log.1"
SectionEnd

Section "-un.Folder"
    RMDir "$INSTDIR"
SectionEnd

Function un.onInit
    ; The folder of the installation for every user is the one its HKLM entry names.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        ; Removing it needs administrator rights: without them it stops before it removes
        ; anything, exit code 740 (elevation required).
        UserInfo::GetAccountType
        Pop $1
        ${If} $1 != "Admin"
            MessageBox MB_ICONSTOP|MB_OK "$(AdminNeededToRemove)" /SD IDOK
            SetErrorLevel 740
            Quit
        ${EndIf}
        SetShellVarContext all
    ${EndIf}
    Call un.RefuseWhileRunning
    ; /PURGE ticks the box that removes the user's files, for a silent uninstall.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/PURGE" $1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SecPurge}
    ${EndIf}
FunctionEnd

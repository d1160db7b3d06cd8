; The setup program's look for the Microsoft Edge WebView2 Runtime, from the same facts the
; launcher's loader uses (platform/webview2/RuntimeLocation.cpp), so that setup and the
; launcher agree on whether the portal window will have its browser:
;   - a runtime folder named by the BrowserExecutableFolder policy (HKLM, then HKCU; the value
;     named kolve-b2b.exe, then "*") or by the WEBVIEW2_BROWSER_EXECUTABLE_FOLDER variable (a
;     relative folder is taken from the program's folder) replaces the search: the runtime is
;     usable when that folder holds the client library;
;   - otherwise the Evergreen runtime's client key in HKLM (the 32-bit and the 64-bit registry
;     view) and in HKCU: a "pv" of four numbers, not the 0.0.0.0 an uninstall leaves, whose
;     version folder (under "location", by default the Microsoft\EdgeWebView\Application
;     folder of %ProgramFiles(x86)% or %LOCALAPPDATA%) holds the client library.
; FindWebView2Runtime sets $WebView2Runtime to "found" or "missing".

!define WEBVIEW2_CLIENT_KEY "SOFTWARE\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
!define WEBVIEW2_POLICY_KEY "SOFTWARE\Policies\Microsoft\Edge\WebView2\BrowserExecutableFolder"
!define WEBVIEW2_VARIABLE "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"
!define WEBVIEW2_CLIENT_LIBRARY "EBWebView\x64\EmbeddedBrowserWebView.dll"
; Microsoft's download page, the address the launcher's own message names (and the page's
; texts, in texts.nsh).
!define WEBVIEW2_DOWNLOAD "https://developer.microsoft.com/microsoft-edge/webview2/"

Var WebView2Runtime

; $R0: a "pv" value. Leaves 1 in $R0 when it is a version the loader takes: four numbers of one
; to nine digits joined by dots, not all of them zero; else 0.
Function WebView2IsVersion
    Push $R1 ; the character's index
    Push $R2 ; the character
    Push $R3 ; digits of the current number
    Push $R4 ; dots so far
    Push $R5 ; 1 once a digit other than 0 is seen
    Push $R6 ; the length
    Push $R7 ; 1 while the text is a version
    Push $R8
    StrLen $R6 $R0
    StrCpy $R1 0
    StrCpy $R3 0
    StrCpy $R4 0
    StrCpy $R5 0
    StrCpy $R7 1
    ${DoWhile} $R1 < $R6
        StrCpy $R2 $R0 1 $R1
        ${If} $R2 == "."
            ${If} $R3 == 0
                StrCpy $R7 0
            ${EndIf}
            IntOp $R4 $R4 + 1
            StrCpy $R3 0
        ${Else}
            ; A single character is a digit when it reads back as itself as a number.
            IntOp $R2 $R2 + 0
            StrCpy $R8 $R0 1 $R1
            ${If} $R2 != $R8
                StrCpy $R7 0
            ${ElseIf} $R2 != 0
                StrCpy $R5 1
            ${EndIf}
            IntOp $R3 $R3 + 1
            ${If} $R3 > 9
                StrCpy $R7 0
            ${EndIf}
        ${EndIf}
        ${If} $R7 == 0
            ${ExitDo}
        ${EndIf}
        IntOp $R1 $R1 + 1
    ${Loop}
    ${If} $R7 == 1
    ${AndIf} $R4 == 3
    ${AndIf} $R3 > 0
    ${AndIf} $R5 == 1
        StrCpy $R0 1
    ${Else}
        StrCpy $R0 0
    ${EndIf}
    Pop $R8
    Pop $R7
    Pop $R6
    Pop $R5
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
FunctionEnd

; $R0: a "pv" value, $R1: the "location" value, $R2: the default location. Sets
; $WebView2Runtime to "found" when they name a usable installation.
Function WebView2CheckInstallation
    Push $R0
    Call WebView2IsVersion
    ${If} $R0 == 1
        Pop $R0
        ${If} $R1 == ""
            StrCpy $R1 $R2
        ${EndIf}
        ${If} ${FileExists} "$R1\$R0\${WEBVIEW2_CLIENT_LIBRARY}"
            StrCpy $WebView2Runtime found
        ${EndIf}
    ${Else}
        Pop $R0
    ${EndIf}
FunctionEnd

; The policy's value `name` under `root` into $R1, unless an earlier one was found.
!macro WEBVIEW2_POLICY root name
    ${If} $R1 == ""
        ReadRegStr $R1 ${root} "${WEBVIEW2_POLICY_KEY}" "${name}"
    ${EndIf}
!macroend

; The client key's values under `root` in the registry view selected, checked with `default`
; as the default location.
!macro WEBVIEW2_INSTALLATION root default
    ${If} $WebView2Runtime != found
        ReadRegStr $R0 ${root} "${WEBVIEW2_CLIENT_KEY}" "pv"
        ReadRegStr $R1 ${root} "${WEBVIEW2_CLIENT_KEY}" "location"
        ; A REG_EXPAND_SZ comes back unexpanded.
        ExpandEnvStrings $R1 $R1
        StrCpy $R2 "${default}\Microsoft\EdgeWebView\Application"
        Call WebView2CheckInstallation
    ${EndIf}
!macroend

; Looks for the runtime as the launcher installed in $INSTDIR will; see the top of this file.
Function FindWebView2Runtime
    Push $R0
    Push $R1
    Push $R2
    Push $R3
    StrCpy $WebView2Runtime missing

    ; The policy and the variable are read in the registry's native view, as the launcher, a
    ; 64-bit program like setup, reads them.
    StrCpy $R1 ""
    !insertmacro WEBVIEW2_POLICY HKLM "kolve-b2b.exe"
    !insertmacro WEBVIEW2_POLICY HKLM "*"
    !insertmacro WEBVIEW2_POLICY HKCU "kolve-b2b.exe"
    !insertmacro WEBVIEW2_POLICY HKCU "*"
    ${If} $R1 == ""
        ReadEnvStr $R1 ${WEBVIEW2_VARIABLE}
    ${EndIf}
    ExpandEnvStrings $R1 $R1

    ${If} $R1 != ""
        ; "C:\..." and "\\server\..." are absolute; any other folder is the program's folder's.
        StrCpy $R2 $R1 1 1
        StrCpy $R3 $R1 2
        ${If} $R2 != ":"
        ${AndIf} $R3 != "\\"
            StrCpy $R1 "$INSTDIR\$R1"
        ${EndIf}
        ${If} ${FileExists} "$R1\${WEBVIEW2_CLIENT_LIBRARY}"
            StrCpy $WebView2Runtime found
        ${EndIf}
    ${Else}
        ReadEnvStr $R3 "ProgramFiles(x86)"
        SetRegView 32
        !insertmacro WEBVIEW2_INSTALLATION HKLM $R3
        SetRegView 64
        !insertmacro WEBVIEW2_INSTALLATION HKLM $R3
        SetRegView default
        ReadEnvStr $R3 "LOCALAPPDATA"
        !insertmacro WEBVIEW2_INSTALLATION HKCU $R3
    ${EndIf}

    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
FunctionEnd

; The setup program's look for the Microsoft Edge WebView2 Runtime, by the rules and from the
; facts the launcher's own search reads (platform/webview2/RuntimeFacts.h, which says the rules
; at its top; platform/webview2/RuntimeLocation.cpp), so that setup and the launcher agree on
; whether the portal window will have its browser:
;   - the WEBVIEW2_BROWSER_EXECUTABLE_FOLDER variable, taken as it is, else the
;     BrowserExecutableFolder policy (HKLM, then HKCU; the value named kolve-b2b.exe, then "*";
;     a REG_EXPAND_SZ expanded, a REG_SZ not) names a runtime folder (a relative one is the
;     program's folder's) that replaces the search: the runtime is usable when that folder holds
;     the client library and is not the Edge browser's own;
;   - otherwise each channel, stable first, then Beta, Dev and Canary: the EBWebView value
;     (never expanded) of its ClientState key, per machine in the 32-bit registry view, then per user,
;     names a version folder, usable when it is a full path, named by a version no older than the
;     minimum, not the Edge browser's own folder, and holds the client library.
; FindWebView2Runtime sets $WebView2Runtime to "found" or "missing".

!define WEBVIEW2_FACTS "${__FILEDIR__}\..\..\platform\webview2\RuntimeFacts.h"
; A fact of RuntimeFacts.h, its C++ escapes undone, as the define `symbol`.
!macro WEBVIEW2_FACT name symbol
    !searchparse /file "${WEBVIEW2_FACTS}" `${name}[] = L"` WEBVIEW2_RAW `"`
    !searchreplace ${symbol} "${WEBVIEW2_RAW}" "\\" "\"
    !undef WEBVIEW2_RAW
!macroend
!insertmacro WEBVIEW2_FACT kOverrideVariable WEBVIEW2_VARIABLE
!insertmacro WEBVIEW2_FACT kPolicyKey WEBVIEW2_POLICY_KEY
!insertmacro WEBVIEW2_FACT kClientStateKey WEBVIEW2_CLIENT_STATE_KEY
!insertmacro WEBVIEW2_FACT kVersionFolderValue WEBVIEW2_VERSION_FOLDER_VALUE
!insertmacro WEBVIEW2_FACT kStableChannel WEBVIEW2_STABLE
!insertmacro WEBVIEW2_FACT kBetaChannel WEBVIEW2_BETA
!insertmacro WEBVIEW2_FACT kDevChannel WEBVIEW2_DEV
!insertmacro WEBVIEW2_FACT kCanaryChannel WEBVIEW2_CANARY
!insertmacro WEBVIEW2_FACT kMinimumVersion WEBVIEW2_MINIMUM
!insertmacro WEBVIEW2_FACT kEdgeBrowserFolder WEBVIEW2_EDGE_BROWSER_FOLDER
!insertmacro WEBVIEW2_FACT kClientLibraryFolder WEBVIEW2_CLIENT_LIBRARY_FOLDER
!insertmacro WEBVIEW2_FACT kClientLibraryName WEBVIEW2_CLIENT_LIBRARY_NAME
!define WEBVIEW2_CLIENT_LIBRARY "${WEBVIEW2_CLIENT_LIBRARY_FOLDER}\x64\${WEBVIEW2_CLIENT_LIBRARY_NAME}"
!searchparse "${WEBVIEW2_MINIMUM}" "" WEBVIEW2_MINIMUM_1 "." WEBVIEW2_MINIMUM_2 "." WEBVIEW2_MINIMUM_3 "." WEBVIEW2_MINIMUM_4
; Microsoft's download page, the address the launcher's own message names (and the page's
; texts, in texts.nsh).
!define WEBVIEW2_DOWNLOAD "https://developer.microsoft.com/microsoft-edge/webview2/"
!define /math WEBVIEW2_VALUE_BYTES ${NSIS_MAX_STRLEN} * 2

Var WebView2Runtime

; A text value of the registry. $R4: the root key's handle (0x80000002 HKLM, 0x80000001 HKCU),
; $R5: the key, $R6: the value's name, $R7: 1 to read the 32-bit view, $R8: 1 to expand a
; REG_EXPAND_SZ (else it is taken as it is). Leaves the text in $R0; empty when the key or
; value is missing or of another type.
Function WebView2ReadText
    Push $0
    Push $1
    Push $2
    Push $3
    StrCpy $R0 ""
    ; KEY_QUERY_VALUE, with KEY_WOW64_32KEY for the 32-bit view.
    StrCpy $2 0x1
    ${If} $R7 == 1
        StrCpy $2 0x201
    ${EndIf}
    System::Call 'advapi32::RegOpenKeyExW(p $R4, w "$R5", i 0, i $2, *p .r1) i .r0'
    ${If} $0 == 0
        System::Call 'advapi32::RegQueryValueExW(p r1, w "$R6", p 0, *i .r2, w .r3, \
            *i ${WEBVIEW2_VALUE_BYTES}) i .r0'
        System::Call 'advapi32::RegCloseKey(p r1)'
        ${If} $0 == 0
            ${If} $2 == 1 ; REG_SZ
                StrCpy $R0 $3
            ${ElseIf} $2 == 2 ; REG_EXPAND_SZ
                StrCpy $R0 $3
                ${If} $R8 == 1
                    ExpandEnvStrings $R0 $3
                ${EndIf}
            ${EndIf}
        ${EndIf}
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

; $R0: a folder. Leaves 1 in $R0 when it lies under the Edge browser's own folder, else 0.
Function WebView2IsEdgeBrowserFolder
    Push $R1
    Push $R2
    Push $R3
    StrLen $R2 "${WEBVIEW2_EDGE_BROWSER_FOLDER}"
    StrCpy $R0 "$R0\"
    StrCpy $R1 0
    ${Do}
        StrCpy $R3 $R0 $R2 $R1
        ; StrCmp compares without regard to letter case.
        ${If} $R3 == "${WEBVIEW2_EDGE_BROWSER_FOLDER}"
            StrCpy $R0 1
            ${ExitDo}
        ${ElseIf} $R3 == ""
            StrCpy $R0 0
            ${ExitDo}
        ${EndIf}
        IntOp $R1 $R1 + 1
    ${Loop}
    Pop $R3
    Pop $R2
    Pop $R1
FunctionEnd

; The minimum version's number `index` (1 to 4) into `out`.
!macro WEBVIEW2_MINIMUM_PART index out
    ${Select} ${index}
    ${Case} 1
        StrCpy ${out} ${WEBVIEW2_MINIMUM_1}
    ${Case} 2
        StrCpy ${out} ${WEBVIEW2_MINIMUM_2}
    ${Case} 3
        StrCpy ${out} ${WEBVIEW2_MINIMUM_3}
    ${CaseElse}
        StrCpy ${out} ${WEBVIEW2_MINIMUM_4}
    ${EndSelect}
!macroend

; $R0: a version folder's name. Leaves 1 in $R0 when it is a version (four numbers of one to
; nine digits joined by dots) no older than the minimum; else 0.
Function WebView2IsUsableVersion
    Push $R1 ; the character's index
    Push $R2 ; the character
    Push $R3 ; digits of the current number
    Push $R4 ; the number's index
    Push $R5 ; the current number
    Push $R6 ; the length
    Push $R7 ; 1 while the text is a version; 2 once it is known to be new enough
    Push $R8
    StrLen $R6 $R0
    StrCpy $R1 0
    StrCpy $R3 0
    StrCpy $R4 1
    StrCpy $R5 0
    StrCpy $R7 1
    ${DoWhile} $R1 <= $R6
        StrCpy $R2 $R0 1 $R1
        ${If} $R2 == "."
        ${OrIf} $R2 == ""
            ; A number ends: compared with the minimum's, as long as the earlier ones were equal.
            ${If} $R3 == 0
            ${OrIf} $R4 > 4
                StrCpy $R7 0
            ${ElseIf} $R7 == 1
                !insertmacro WEBVIEW2_MINIMUM_PART $R4 $R8
                ${If} $R5 > $R8
                    StrCpy $R7 2
                ${ElseIf} $R5 < $R8
                    StrCpy $R7 0
                ${EndIf}
            ${EndIf}
            IntOp $R4 $R4 + 1
            StrCpy $R3 0
            StrCpy $R5 0
        ${Else}
            ; A single character is a digit when it reads back as itself as a number.
            IntOp $R8 $R2 + 0
            ${If} $R8 != $R2
                StrCpy $R7 0
            ${EndIf}
            IntOp $R5 $R5 * 10
            IntOp $R5 $R5 + $R8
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
    ${If} $R7 != 0
    ${AndIf} $R4 == 5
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

; $R0: a version folder a channel's ClientState key names. Sets $WebView2Runtime to "found"
; when it is usable.
Function WebView2CheckVersionFolder
    Push $R1
    Push $R2
    StrCpy $R1 $R0
    ; A full path: "C:\..." or "\\...".
    StrCpy $R2 $R1 2
    ${If} $R2 == "\\"
    ${OrIf} $R2 == "//"
        StrCpy $R2 full
    ${Else}
        StrCpy $R2 $R1 2 1
        ${If} $R2 == ":\"
        ${OrIf} $R2 == ":/"
            StrCpy $R2 full
        ${EndIf}
    ${EndIf}
    ${If} $R2 == full
        ${GetFileName} $R1 $R0
        Call WebView2IsUsableVersion
        ${If} $R0 == 1
            StrCpy $R0 $R1
            Call WebView2IsEdgeBrowserFolder
            ${If} $R0 == 0
            ${AndIf} ${FileExists} "$R1\${WEBVIEW2_CLIENT_LIBRARY}"
                StrCpy $WebView2Runtime found
            ${EndIf}
        ${EndIf}
    ${EndIf}
    Pop $R2
    Pop $R1
FunctionEnd

; The policy's value `name` under `root` into $R0, unless an earlier one was found.
!macro WEBVIEW2_POLICY root name
    ${If} $R0 == ""
        StrCpy $R4 ${root}
        StrCpy $R5 "${WEBVIEW2_POLICY_KEY}"
        StrCpy $R6 "${name}"
        StrCpy $R7 0
        StrCpy $R8 1
        Call WebView2ReadText
    ${EndIf}
!macroend

; One channel's version folder per machine, then per user, unless one was found already.
!macro WEBVIEW2_CHANNEL channel
    ${If} $WebView2Runtime != found
        StrCpy $R4 0x80000002
        StrCpy $R5 "${WEBVIEW2_CLIENT_STATE_KEY}${channel}"
        StrCpy $R6 "${WEBVIEW2_VERSION_FOLDER_VALUE}"
        StrCpy $R7 1
        StrCpy $R8 0
        Call WebView2ReadText
        ${If} $R0 != ""
            Call WebView2CheckVersionFolder
        ${EndIf}
    ${EndIf}
    ${If} $WebView2Runtime != found
        StrCpy $R4 0x80000001
        StrCpy $R7 0
        Call WebView2ReadText
        ${If} $R0 != ""
            Call WebView2CheckVersionFolder
        ${EndIf}
    ${EndIf}
!macroend

; Looks for the runtime as the launcher installed in $INSTDIR will; see the top of this file.
Function FindWebView2Runtime
    Push $R0
    Push $R1
    Push $R2
    Push $R3
    Push $R4
    Push $R5
    Push $R6
    Push $R7
    Push $R8
    StrCpy $WebView2Runtime missing

    ReadEnvStr $R0 ${WEBVIEW2_VARIABLE}
    !insertmacro WEBVIEW2_POLICY 0x80000002 "kolve-b2b.exe"
    !insertmacro WEBVIEW2_POLICY 0x80000002 "*"
    !insertmacro WEBVIEW2_POLICY 0x80000001 "kolve-b2b.exe"
    !insertmacro WEBVIEW2_POLICY 0x80000001 "*"

    ${If} $R0 != ""
        ; "C:\...", "\\server\..." and "\\?\..." are full paths; any other folder is the
        ; program's folder's.
        StrCpy $R2 $R0 2 1
        StrCpy $R3 $R0 2
        ${If} $R2 != ":\"
        ${AndIf} $R2 != ":/"
        ${AndIf} $R3 != "\\"
        ${AndIf} $R3 != "//"
            StrCpy $R0 "$INSTDIR\$R0"
        ${EndIf}
        StrCpy $R1 $R0
        Call WebView2IsEdgeBrowserFolder
        ${If} $R0 == 0
        ${AndIf} ${FileExists} "$R1\${WEBVIEW2_CLIENT_LIBRARY}"
            StrCpy $WebView2Runtime found
        ${EndIf}
    ${Else}
        !insertmacro WEBVIEW2_CHANNEL "${WEBVIEW2_STABLE}"
        !insertmacro WEBVIEW2_CHANNEL "${WEBVIEW2_BETA}"
        !insertmacro WEBVIEW2_CHANNEL "${WEBVIEW2_DEV}"
        !insertmacro WEBVIEW2_CHANNEL "${WEBVIEW2_CANARY}"
    ${EndIf}

    Pop $R8
    Pop $R7
    Pop $R6
    Pop $R5
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
FunctionEnd

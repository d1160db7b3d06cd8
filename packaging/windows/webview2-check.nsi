; The MSI's look for the Microsoft Edge WebView2 Runtime: setup's own (webview2-runtime.nsh), in
; a program of its own that the MSI runs once its files are in place, so that both record the
; same finding the same way. It writes "found" or "missing" into the value WebView2Runtime of the
; MSI's uninstall entry, HKLM\...\Uninstall\{PRODUCT-CODE}, as setup does into its own entry,
; and ends with exit code 0 once written (2 otherwise).
;   webview2-check.exe /S /PRODUCT={PRODUCT-CODE} [/D=PROGRAM-FOLDER]
; The program folder, by default this program's own (the MSI installs it beside the launcher),
; is the one a relative BrowserExecutableFolder policy is taken from, as for the launcher.
;
; Made by packaging/windows/make-msi:
;   makensis -DVERSION=3.0.0.1 -DOUT_FILE=<webview2-check.exe> webview2-check.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; Run by the Windows Installer, with its rights: it asks for none of its own.
RequestExecutionLevel user
SilentInstall silent

!ifndef VERSION | OUT_FILE
    !error "VERSION and OUT_FILE must be defined (see packaging/windows/make-msi)"
!endif

!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"

Name "Kolve B2B WebView2"
OutFile "${OUT_FILE}"
InstallDir "$EXEDIR"
; A version of its own, which the Windows Installer compares when it replaces the file.
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "Kolve B2B"
VIAddVersionKey /LANG=0 "CompanyName" "Kolve Otomotiv"
VIAddVersionKey /LANG=0 "FileDescription" "Kolve B2B WebView2 Runtime check"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Kolve Otomotiv"

!include FileFunc.nsh
!include LogicLib.nsh
!include "webview2-runtime.nsh"

; Sets $R0 to 1 when $R1 is a product code, a GUID in braces ({XXXXXXXX-XXXX-XXXX-XXXX-
; XXXXXXXXXXXX}, upper-case hex digits as the Windows Installer writes them), else 0.
Function IsProductCode
    StrCpy $R0 0
    StrLen $0 $R1
    ${If} $0 != 38
        Return
    ${EndIf}
    ${ForEach} $1 0 37 + 1
        StrCpy $2 $R1 1 $1
        ${If} $1 == 0
            StrCmpS $2 "{" next 0
            Return
        ${ElseIf} $1 == 37
            StrCmpS $2 "}" next 0
            Return
        ${ElseIf} $1 == 9
        ${OrIf} $1 == 14
        ${OrIf} $1 == 19
        ${OrIf} $1 == 24
            StrCmpS $2 "-" next 0
            Return
        ${EndIf}
        ; Case-sensitive: one of the digits 0-9 and A-F.
        StrCpy $3 "0123456789ABCDEF"
        ${ForEach} $4 0 15 + 1
            StrCpy $5 $3 1 $4
            StrCmpS $2 $5 next 0
        ${Next}
        Return
        next:
    ${Next}
    StrCpy $R0 1
FunctionEnd

Section
    SetErrorLevel 2
    ${GetParameters} $R2
    ClearErrors
    ${GetOptions} $R2 "/PRODUCT=" $R1
    ${If} ${Errors}
        Abort
    ${EndIf}
    Call IsProductCode
    ${If} $R0 != 1
        Abort
    ${EndIf}
    Call FindWebView2Runtime
    ClearErrors
    WriteRegStr HKLM "${UNINSTALL_ROOT}\$R1" "WebView2Runtime" $WebView2Runtime
    ${IfNot} ${Errors}
        SetErrorLevel 0
    ${EndIf}
SectionEnd

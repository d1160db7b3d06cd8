#!/usr/bin/env bash
# The Linux and the Windows builds agree on one machine: kolve-link prints the same machine
# identity and, for the same settings, codes and password, the same sign-in link; and a vqr.ini
# written by one build's remembered sign-in is read by the other's.
#   cross-check.sh LINUX_BIN LINUX_TEST_BIN WINDOWS_BIN WINE_RUN
# Exits 77 (skipped) when the Linux build is missing.
set -euo pipefail
linux_bin=$1 linux_tests=$2 windows_bin=$3 wine_run=$4

if [ ! -x "$linux_bin/kolve-link" ] || [ ! -x "$linux_tests/remembered-helper" ]; then
    echo "no Linux build in $linux_bin: build the default preset first"
    exit 77
fi

source "$(dirname "$0")/checks.sh"

# Windows programs see this machine's root folder as drive Z:.
win_path() { printf 'Z:%s' "$1"; }
# Windows programs end their lines with CR LF.
no_cr() { tr -d '\r'; }

cat >"$work/portal.ini" <<'INI'
[portal]
Host=portal.example.com:8443
PayloadKey=Kx7Qm2Vb9Tz4Lp8Rw1Yc6Nd3Hf5Gj0Sa
PayloadIV=Ue4Io7Pa1Sd9Fg2H
SignaturePrefix=Ab3#d
SignatureSuffix=zQ
[remember]
PasswordKey=Kolve-cross1
INI

linux_link() { "$linux_bin/kolve-link" --settings "$work/portal.ini" "$@"; }
windows_link() {
    "$wine_run" "$windows_bin/kolve-link.exe" --settings "$(win_path "$work/portal.ini")" "$@" | no_cr
}

# The machine identity: fingerprint, then adapter address.
linux_machine=$(linux_link --machine)
windows_machine=$(windows_link --machine)
[ "$linux_machine" = "$windows_machine" ] ||
    fail "machine identity differs: Linux '$linux_machine', Windows '$windows_machine'"

# Links for a table of inputs: customer code, user code, password line.
while IFS='|' read -r customer user password; do
    linux=$(printf '%s\n' "$password" | linux_link --customer "$customer" --user "$user")
    windows=$(printf '%s\n' "$password" | windows_link --customer "$customer" --user "$user")
    [ -n "$linux" ] && [ "$linux" = "$windows" ] ||
        fail "link for '$customer' '$user' differs: Linux '$linux', Windows '$windows'"
done <<'TABLE'
ACME|ali|s3cret
Müşteri|Kullanıcı|Şifre-ğüİı
  padded  |	tab	| spaced password 
under_score|a_b|p_w
ÇĞİÖŞÜçğıöşü|x|ÇĞİÖŞÜ
C|U|x
TABLE

# An empty password is refused by both, as the sign-in dialog refuses it.
printf '\n' | linux_link --customer C --user U >/dev/null 2>&1 &&
    fail "the Linux build makes a link for an empty password"
printf '\n' | windows_link --customer C --user U >/dev/null 2>&1 &&
    fail "the Windows build makes a link for an empty password"

# vqr.ini across the builds: each build's remembered-helper beside its cipher library and the
# same portal.ini; one stores the sign-in, the other reads it.
mkdir -p "$work/linux" "$work/windows"
cp "$linux_tests/remembered-helper" "$linux_bin/librijndael.so" "$work/portal.ini" "$work/linux/"
cp "$windows_bin/remembered-helper.exe" "$windows_bin/Rijndael.dll" "$work/portal.ini" \
    "$work/windows/"

printf '%s\n' ' Şifre ğüİ 1 ' | "$work/linux/remembered-helper" remember 1 'Müşteri' 'ali'
cp "$work/linux/vqr.ini" "$work/windows/vqr.ini"
loaded=$("$wine_run" "$work/windows/remembered-helper.exe" load | no_cr)
[ "$loaded" = $'1\nMüşteri\nali\nŞifre ğüİ 1\n1' ] ||
    fail "the Windows build reads the Linux vqr.ini as '$loaded'"

rm "$work/windows/vqr.ini"
printf '%s\n' 'Gizli ŞİFRE' | "$wine_run" "$work/windows/remembered-helper.exe" remember 1 ACME veli
cp "$work/windows/vqr.ini" "$work/linux/vqr.ini"
loaded=$("$work/linux/remembered-helper" load)
[ "$loaded" = $'1\nACME\nveli\nGizli ŞİFRE\n1' ] ||
    fail "the Linux build reads the Windows vqr.ini as '$loaded'"

echo "$failures failed"
end_checks

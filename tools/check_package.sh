#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it: lintian, the desktop entry and
# AppStream metadata validators, the file list, then installs it on this machine, runs a password
# round trip with the installed command and starts the window from the desktop entry's command
# under Xvfb, and removes the package again. Needs root (apt-get). Ends with "N passed, N failed".
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
passed=0 failed=0
check() {  # name command...
    local name=$1; shift
    if "$@" >"$work/out" 2>&1; then
        passed=$((passed + 1)); echo "ok    $name"
    else
        failed=$((failed + 1)); echo "FAIL  $name"; sed 's/^/      /' "$work/out"
    fi
}
work="$(mktemp -d /tmp/orvane-package-check-XXXXXX)"
trap 'rm -rf "$work"' EXIT

deb="$("$here/tools/package.sh" | tail -n 1)" || { echo "FAIL  the package does not build"; echo "0 passed, 1 failed"; exit 1; }
echo "package: $deb"
app_id=example.orvane.EncryptorSuite

check "lintian reports no errors" lintian --allow-root --fail-on error --no-tag-display-limit "$deb"
lintian --allow-root "$deb" 2>/dev/null | sed 's/^/      lintian: /'
check "desktop-file-validate accepts the desktop entry" \
    desktop-file-validate "$here/packaging/orvane.desktop"
# "Open With" in a file manager hands the chosen file to the entry's command through %f.
entry_takes_a_file() {
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/applications/$app_id.desktop" |
        grep -qx 'Exec=orvane %f'
}
check "the desktop entry passes the file to open (%f)" entry_takes_a_file
check "appstreamcli accepts the metadata" \
    appstreamcli validate --no-net "$here/build-package/packaging/$app_id.metainfo.xml"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$work/contents"
expect_file() { grep -qx "$1" "$work/contents"; }
for path in /usr/bin/orvane /usr/lib/orvane/orvane /usr/lib/orvane/orvane_window \
    /usr/lib/orvane/icon.png \
    /usr/lib/orvane/assets/orvane_logo.png \
    /usr/lib/orvane/plugins/aes_plugin.so /usr/lib/orvane/plugins/chacha20_poly1305_plugin.so \
    /usr/lib/orvane/plugins/fernet_plugin.so /usr/lib/orvane/plugins/rsa_plugin.so \
    /usr/lib/orvane/plugins/blowfish_plugin.so \
    "/usr/share/applications/$app_id.desktop" /usr/share/icons/hicolor/scalable/apps/orvane.svg \
    /usr/share/icons/hicolor/256x256/apps/orvane.png "/usr/share/metainfo/$app_id.metainfo.xml" \
    /usr/share/man/man1/orvane.1.gz /usr/share/bash-completion/completions/orvane; do
    check "the package holds $path" expect_file "$path"
done
# The window's strength meter and the command line's warning need the estimator's library.
check "the package depends on libzxcvbn0" sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libzxcvbn0'"

check "the package installs" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
export XDG_DATA_HOME="$work/data"
mkdir -p "$work/trip/in/sub"
head -c 300000 /dev/urandom >"$work/trip/in/sub/data.bin"
echo "a line of text" >"$work/trip/in/note.txt"
round_trip() {
    cd "$work/trip" &&
        echo "correct horse" | orvane encrypt -i in -o vault -a AES -c Gzip --checksum --password - &&
        echo "correct horse" | orvane decrypt -i vault -o back --password - &&
        diff -r in back
}
check "a password round trip with the installed orvane" round_trip
check "man orvane shows the manual" sh -c 'man -P cat orvane 2>/dev/null | grep -q "EXIT STATUS"'
completes() {  # the words typed so far (the last one being completed), then the expected candidate
    local expected=$1; shift
    bash -c 'source /usr/share/bash-completion/bash_completion
        source /usr/share/bash-completion/completions/orvane
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _orvane; printf "%s\n" "${COMPREPLY[@]}"' completion "$@" | grep -Fqx -- "$expected"
}
check "tab completes the commands" completes encrypt orvane enc
check "tab completes the options" completes --delete-original orvane encrypt --del
check "tab completes the compression choices" completes Bzip2 orvane encrypt -c B
check "tab keeps No Compression one word" completes "No\\ Compression" orvane encrypt -c N
# Runs the desktop entry's command under Xvfb for 8 s as a file manager would, with the file
# given for %f (none: the code expands to nothing); its output lands in $work/window.log.
run_entry() {
    local command; command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
    command=${command//%f/${1:-}}
    cd "$work" && timeout -s TERM 8 xvfb-run -a $command >"$work/window.log" 2>&1
    local status=$?
    [ "$status" -eq 124 ] || { echo "the window ended early with status $status"; cat "$work/window.log"; return 1; }
}
window() {
    run_entry || return 1
    [ "$(grep -c 'INFO - Loaded plugin: ' "$work/window.log")" -eq 4 ] || { cat "$work/window.log"; return 1; }
}
opens_the_file() {
    local file="$work/trip/vault/note.txt.enc"
    run_entry "$file" || return 1
    grep -Fq "INFO - Opening $file on the Decrypt page." "$work/window.log" || { cat "$work/window.log"; return 1; }
}
check "the window starts from the desktop entry with the four plugins" window
check "the desktop entry opens an encrypted file on the Decrypt page" opens_the_file
check "the package is removed again" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq orvane

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

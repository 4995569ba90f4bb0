#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it: lintian, the desktop entry and
# AppStream metadata validators, the service menus and the encrypted file's type, the file list,
# then installs it on this machine, runs a password round trip with the installed command, starts
# the window from the desktop entry's command under Xvfb, follows a double-click on an .enc file
# through its type to the window, runs the service menus' actions, and removes the package again. Needs root (apt-get). Ends with "N passed, N failed".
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
# The file manager's actions are KDE service menus (Type=Service), which the validator knows only
# as far as to say that MimeType and Actions belong to applications; anything else it says counts.
service_menu_valid() {
    ! desktop-file-validate "$1" 2>&1 |
        grep -v 'but the type is "Service" while this key is only valid for type "Application"'
}
for menu in orvane-encrypt orvane-decrypt; do
    check "desktop-file-validate accepts the service menu $menu" \
        service_menu_valid "$here/packaging/$menu.desktop"
done
packaged() { dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ".$1"; }
# "Open With" and a double-click hand the chosen file to the entry's command through %f; the
# entry starts the window's program itself, with no hand-over from `orvane`.
entry_takes_a_file() {
    local entry; entry=$(packaged "/usr/share/applications/$app_id.desktop") || return 1
    grep -qx 'Exec=/usr/lib/orvane/orvane_window %f' <<<"$entry" &&
        grep -qx 'MimeType=application/x-orvane-encrypted;' <<<"$entry"
}
check "the desktop entry starts the window's program with the file (%f) for its type" \
    entry_takes_a_file
service_menu_actions() {
    packaged /usr/share/kio/servicemenus/orvane-encrypt.desktop |
        grep -qx 'Exec=/usr/lib/orvane/orvane_window --encrypt %f' &&
        packaged /usr/share/kio/servicemenus/orvane-encrypt.desktop | grep -qx 'Name=Encrypt with Orvane…' &&
        packaged /usr/share/kio/servicemenus/orvane-decrypt.desktop |
        grep -qx 'Exec=/usr/lib/orvane/orvane_window --decrypt %f' &&
        packaged /usr/share/kio/servicemenus/orvane-decrypt.desktop | grep -qx 'Name=Decrypt with Orvane…'
}
check "the service menus open the Encrypt and Decrypt pages" service_menu_actions
# The type's definition as the desktop reads it: well-formed, and compiled by update-mime-database
# into a type with its comment, icon and glob.
mime_type_compiles() {
    xmllint --noout "$here/packaging/orvane-mime.xml" || return 1
    mkdir -p "$work/mime/packages" && cp "$here/packaging/orvane-mime.xml" "$work/mime/packages/" &&
        XDG_DATA_HOME="$work" update-mime-database "$work/mime" 2>&1 | { ! grep .; } &&
        grep -q 'application/x-orvane-encrypted:\*\.enc' "$work/mime/globs2" &&
        grep -q '<comment>Encrypted file</comment>' "$work/mime/application/x-orvane-encrypted.xml" &&
        grep -qx 'application/x-orvane-encrypted:application-x-orvane-encrypted' "$work/mime/icons"
}
check "update-mime-database accepts the encrypted file's type" mime_type_compiles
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
    /usr/share/mime/packages/orvane.xml \
    /usr/share/icons/hicolor/scalable/mimetypes/application-x-orvane-encrypted.svg \
    /usr/share/kio/servicemenus/orvane-encrypt.desktop \
    /usr/share/kio/servicemenus/orvane-decrypt.desktop \
    /usr/share/man/man1/orvane.1.gz /usr/share/bash-completion/completions/orvane; do
    check "the package holds $path" expect_file "$path"
done
# The window's strength meter and the command line's warning need the estimator's library.
check "the package depends on libzxcvbn0" sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libzxcvbn0'"
# Qt's own texts follow the window's language; Japanese and Chinese need a CJK font.
check "the package depends on qt6-translations-l10n" \
    sh -c "dpkg-deb -f '$deb' Depends | grep -q 'qt6-translations-l10n'"
check "the package recommends fonts-noto-cjk" \
    sh -c "dpkg-deb -f '$deb' Recommends | grep -q 'fonts-noto-cjk'"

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
# Runs a desktop file's command under Xvfb for 8 s as a file manager would, with the file given
# for %f (none: the code expands to nothing); its output lands in $work/window.log. The command is
# the Exec line of the group named (the entry's own by default).
run_entry() {  # desktop-file [file] [group]
    local group=${3:-Desktop Entry} words=() word
    local command; command=$(awk -v g="[$group]" '/^\[/{inside = ($0 == g)} inside && /^Exec=/{
        sub(/^Exec=/, ""); print; exit}' "$1")
    for word in $command; do
        if [ "$word" = "%f" ]; then [ -n "${2:-}" ] && words+=("$2"); else words+=("$word"); fi
    done
    cd "$work" && timeout -s TERM 8 xvfb-run -a "${words[@]}" >"$work/window.log" 2>&1
    local status=$?
    [ "$status" -eq 124 ] || { echo "the window ended early with status $status"; cat "$work/window.log"; return 1; }
}
entry="/usr/share/applications/$app_id.desktop"
window() {
    run_entry "$entry" || return 1
    [ "$(grep -c 'INFO - Loaded plugin: ' "$work/window.log")" -eq 4 ] || { cat "$work/window.log"; return 1; }
}
opened_on() {  # path page
    grep -Fq "INFO - Opening $1 on the $2 page." "$work/window.log" || { cat "$work/window.log"; return 1; }
}
# The desktop's part of a double-click: the file's type by its name, the type's default
# application, and that application's command with the file.
encrypted="$work/trip/vault/note.txt.enc"
export XDG_CONFIG_HOME="$work/config"
type_of_encrypted() { [ "$(xdg-mime query filetype "$encrypted")" = application/x-orvane-encrypted ]; }
suite_is_default() {
    [ "$(xdg-mime query default application/x-orvane-encrypted)" = "$app_id.desktop" ]
}
double_click() {
    local type application
    type=$(xdg-mime query filetype "$encrypted") && application=$(xdg-mime query default "$type") &&
        run_entry "/usr/share/applications/$application" "$encrypted" &&
        opened_on "$encrypted" Decrypt
}
service_menu() {  # menu action path page
    run_entry "/usr/share/kio/servicemenus/$1.desktop" "$3" "Desktop Action $2" && opened_on "$3" "$4"
}
check "the window starts from the desktop entry with the four plugins" window
check "xdg-mime names the encrypted file's type for an .enc file" type_of_encrypted
check "the suite is the default application of the encrypted file's type" suite_is_default
check "a double-click on an .enc file opens it on the Decrypt page" double_click
check "Encrypt with Orvane… opens a folder on the Encrypt page" \
    service_menu orvane-encrypt encrypt "$work/trip/in" Encrypt
check "Decrypt with Orvane… opens an .enc file on the Decrypt page" \
    service_menu orvane-decrypt decrypt "$encrypted" Decrypt
check "the package is removed again" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq orvane

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need; a no-op when all are present.
set -euo pipefail
packages=(
    cmake g++ make pkg-config
    libssl-dev openssl zlib1g-dev libbz2-dev liblzma-dev
    nlohmann-json3-dev libzxcvbn-dev libargon2-dev libgtest-dev
    qt6-base-dev qt6-svg-dev libfontconfig-dev libgl-dev xvfb xauth
    qt6-l10n-tools qt6-translations-l10n fonts-noto-cjk
    gzip bzip2 xz-utils strace clang-format git
    python3 python3-cryptography python3-argon2 fuse3 python3-pyfuse3
)
# Building and checking the Debian package needs a few more (outside a desktop session xdg-mime
# reads a file's type by its name through `mimetype`, from libfile-mimeinfo-perl).
if [ "${1:-}" = "--packaging" ]; then
    packages+=(dpkg-dev fakeroot file lintian desktop-file-utils appstream bash-completion man-db
        shared-mime-info xdg-utils libfile-mimeinfo-perl libxml2-utils)
fi
# The screenshots in docs/ are taken under Xvfb with ImageMagick's `import`.
if [ "${1:-}" = "--docs" ]; then
    packages+=(imagemagick)
fi
# The fuzz targets (tools/fuzz.sh) build with clang and its libFuzzer runtime.
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq >&2
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config  # compiler and build
  qt6-base-dev                                   # Qt Widgets, PrintSupport and Test
  libsqlcipher-dev sqlcipher                     # the encrypted data file, and its shell for inspection
  libsodium-dev                                  # Argon2id password hashes
  libdeflate-dev                                 # compressing the pages of PDF files
  libpq-dev                                      # the PostgreSQL client library, for data on a server
  postgresql postgresql-contrib                  # a throw-away server for the tests (citext comes with it)
  fonts-arphic-uming                             # a Traditional Chinese Ming face for the Chinese captions
  fonts-dejavu-core                              # the Latin face of printed reports, so layouts measure alike everywhere
  poppler-utils                                  # pdftotext, for tests that read printed pages
  xvfb xauth                                     # a display for screenshots on headless machines
  desktop-file-utils appstream                   # desktop-file-validate and appstreamcli, to check the installed launcher and metainfo
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and nothing when
# they are all there already. As root it runs apt-get itself; otherwise it
# prints the command to run and exits 3 (it never calls sudo on its own).
# Usage: tools/install-deps.sh
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config ca-certificates ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libgmp-dev libcurl4-openssl-dev libcpp-httplib-dev libfmt-dev
  libpugixml-dev libcli11-dev libssl-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core xvfb xauth
)

missing=()
if command -v dpkg-query >/dev/null 2>&1; then
  # One query for all of them; a package dpkg has never heard of is missing too.
  installed="$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)"
  for p in "${packages[@]}"; do
    grep -qx "$p installed" <<<"$installed" || missing+=("$p")
  done
else
  echo "install-deps: no dpkg on this machine; install these packages by hand: ${packages[*]}" >&2
  exit 3
fi
[ "${#missing[@]}" -eq 0 ] && exit 0

command=(apt-get install -y -q --no-install-recommends "${missing[@]}")
if [ "$(id -u)" != 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root:  apt-get update && ${command[*]}" >&2
  exit 3
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
"${command[@]}"

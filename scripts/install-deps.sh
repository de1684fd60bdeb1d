#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the web build need.
# Run as root (CI and dev machines are root); otherwise prints the apt-get line to run.
set -euo pipefail
pkgs=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
      libgtest-dev libgmock-dev libbenchmark-dev
      libglfw3-dev libglm-dev libopenal-dev nlohmann-json3-dev libstb-dev
      libegl-dev libgles-dev libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0
      zlib1g-dev hyperfine
      xvfb xauth fonts-dejavu-core emscripten nodejs chromium)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]}" >&2
    echo "install them with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The browser test's node packages (npm registry; nothing to do once installed).
"$(dirname "$0")/../tests/web/install.sh"

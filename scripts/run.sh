#!/usr/bin/env bash
# Installs what is missing, builds every program and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCONF_BUILD_TESTS=OFF -DCONF_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/bin/ConfTavris "$@"

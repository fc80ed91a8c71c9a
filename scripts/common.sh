# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the set-up commands: the Debian packages the program needs, installed when
# missing, and the configure + build step.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Build and test dependencies (Debian 12 names). The translation is built with Qt's Linguist
# tools: qt6-tools-dev has their CMake package, qt6-l10n-tools lrelease and lupdate; the
# toolkit's own Russian, which the tests check, is in qt6-translations-l10n.
PACKAGES=(g++ make cmake pkg-config qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          libjpeg-dev libgif-dev libfftw3-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation2 fonts-dejavu-core xvfb xauth xdotool imagemagick openbox
          desktop-file-utils dpkg-dev file lintian shared-mime-info libxml2-utils appstream
          python3 python3-mpmath)

install_missing_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        # The status is captured first: the callers run under pipefail, where a "grep -q"
        # that stops reading early can fail the pipeline through SIGPIPE.
        local status
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "Please install the missing packages first, as root:" >&2
            echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq || true
    $sudo apt-get install -y -qq "${missing[@]}"
}

configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
    cmake --build "$BUILD_DIR" -j "$JOBS"
}

#!/usr/bin/env bash
# Installs the Debian packages that are missing: those the program needs to build and run,
# and with --tests also those of the tests (readers of the written files, fuzzing). What dpkg
# really has installed is checked, so a second run touches no package manager and prints
# nothing.
set -euo pipefail

with_tests=0
if [[ ${1:-} == --tests ]]; then
    with_tests=1
fi

# Real package names only: a virtual name is never reported as installed.
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
    libzip-dev libpng-dev nlohmann-json3-dev libfontconfig-dev
    fonts-dejavu-core fonts-liberation2
)
if ((with_tests)); then
    packages+=(
        libgtest-dev libgmock-dev googletest libbenchmark-dev
        python3 python3-ezdxf python3-docx poppler-utils
        locales xdg-utils libglib2.0-bin strace xvfb
        clang libclang-rt-14-dev
    )
fi

# One query for all of them; a package counts when its status is "ii" (installed).
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
    awk '$1 == "ii" { print $2 }' || true)
missing=()
for p in "${packages[@]}"; do
    if ! grep -qxF "$p" <<<"$installed"; then
        missing+=("$p")
    fi
done

# Node.js runs the IFC reader of the tests; a machine may already have it from elsewhere.
if ((with_tests)) && { ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; }; then
    missing+=(nodejs npm)
fi

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ((!with_tests)); then
    exit 0
fi

# A comma-decimal locale, so the tests can show that file numbers never follow the locale.
if ! locale -a 2>/dev/null | grep -qi '^hr_HR.utf8$'; then
    if [[ $(id -u) -eq 0 ]] && [[ -f /etc/locale.gen ]]; then
        sed -i 's/^# *hr_HR.UTF-8 UTF-8/hr_HR.UTF-8 UTF-8/' /etc/locale.gen
        grep -q '^hr_HR.UTF-8 UTF-8' /etc/locale.gen || echo 'hr_HR.UTF-8 UTF-8' >> /etc/locale.gen
        locale-gen >/dev/null
    fi
fi

# The npm readers of the tests (web-ifc), at the versions of their lock file.
readers=$(cd "$(dirname "$0")/../tests/readers" && pwd)
if [[ ! -d $readers/node_modules/web-ifc ]]; then
    (cd "$readers" && npm ci --no-audit --no-fund --silent)
fi

#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev qt6-svg-dev libqt6svg6-dev libgl-dev
    libzip-dev libpng-dev nlohmann-json3-dev
    fonts-dejavu-core fonts-liberation2
    python3 python3-ezdxf python3-docx poppler-utils
    locales
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# Node.js runs the IFC reader of the tests; a machine may already have it from elsewhere.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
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

# Shared by the set-up commands: install what is missing, configure, build.
# Sourced, not run.
set -euo pipefail

KESTROW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KESTROW_JOBS="${KESTROW_JOBS:-$(nproc)}"

# Installs the packages of a list file that are not installed yet.
kestrow_install_packages() {
    local list_file="$1" missing=() package
    while read -r package; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done < "$list_file"
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# kestrow_build BUILD_DIR [cmake options...]: configures (the options hold
# for an existing build folder too), then builds.
kestrow_build() {
    local build_dir="$1"; shift
    cmake -S "$KESTROW_ROOT" -B "$build_dir" -G Ninja "$@" >/dev/null
    cmake --build "$build_dir" -j "$KESTROW_JOBS"
}

# Fails, naming the files, when a tracked C++ file differs from what
# clang-format makes of it (.clang-format at the top of the checkout).
kestrow_check_format() {
    local unformatted
    unformatted=$(cd "$KESTROW_ROOT" && git ls-files -z '*.h' '*.cpp' \
        | xargs -0 clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
    if [[ -n "$unformatted" ]]; then
        echo "Not formatted (run clang-format -i on them):" >&2
        echo "$unformatted" >&2
        return 1
    fi
}

# Shared by run.sh, test.sh and package.sh: install what is missing, then configure and build. Each
# step says what it does in one line; its output goes to a log of its own in build/logs/, shown
# whole when the step fails.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${QUILLDAY_BUILD_DIR:-$top/build}"
jobs="${QUILLDAY_JOBS:-$(nproc)}"

# A build folder that an earlier run made as another user (root, say, to install the packages)
# cannot be written: that is said first, not shown as that run's old log.
check_build_folder() {
    [ "$(id -u)" -eq 0 ] && return 0
    local blocked="" folder=$build
    if [ -e "$build" ]; then
        blocked=$(find "$build" ! -user "$(id -u)" -print -quit 2>/dev/null || echo "$build")
    else
        while [ ! -e "$folder" ]; do folder=$(dirname "$folder"); done
        [ -w "$folder" ] || blocked=$folder
    fi
    [ -z "$blocked" ] && return 0
    echo "The build folder $build cannot be written as $(id -un): $blocked belongs to" \
        "$(stat -c %U "$blocked"). Remove it as that user (rm -rf '$build') or choose another" \
        "folder with QUILLDAY_BUILD_DIR=..., then run this again." >&2
    exit 1
}
check_build_folder

# step LOG TEXT COMMAND...: runs COMMAND with its output in build/logs/LOG.log.
step() {
    local log="$build/logs/$1.log" text=$2
    shift 2
    echo "$text"
    mkdir -p "$build/logs"
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "Failed: $text (the output above is in $log)" >&2
        exit 1
    fi
}

# need_packages PACKAGE...: every Debian package the command needs, in one list, so that what is
# missing is installed in one step, or named in one line for a user who may not install it.
need_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        # sudo asks for the password here, where the user sees the question.
        if ! command -v sudo >/dev/null || ! sudo -v; then
            echo "The Debian packages ${missing[*]} are missing: ask an administrator to run" \
                "'apt-get install ${missing[*]}', or run this as a user allowed to use sudo." >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    # sudo clears the environment, so the setting goes on apt-get's own command line.
    step packages "Installing the Debian packages ${missing[*]}" "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        sh -c 'apt-get update && apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "$@"' \
        apt "${missing[@]}"
}

build_packages=(g++ cmake make pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev fonts-dejavu-core)

configure_and_build() {
    step configure "Configuring in $build" cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    step build "Building ($jobs jobs at once)" cmake --build "$build" -j "$jobs"
}

#!/usr/bin/env bash
# The Debian package as a distribution would ship it, one step per run:
#   package   cpack -G DEB of this build (which refuses a build other than Release
#             unless told that a test packages its own build)
#   control   its dependencies carry versions (dpkg-shlibdeps), it recommends man-db and
#             bash-completion, runs ldconfig when installed and removed, and names the
#             print library's versions for packages built against it
#   files     its programs and libraries are stripped; kdsprint.pc gives plain paths
#   root      installed with dpkg into a clean root (a shell and ldconfig, nothing else):
#             ldconfig finds the print library, the tool prints the sample office from
#             there, and removing the package leaves nothing of it; needs root or a user
#             namespace for dpkg's chroot
#   clean     removes the package and the root
# The build comes from the environment: KDS_BUILD_DIR, KDS_SOURCE_DIR, KDS_WORK_DIR,
# KDS_VERSION, KDS_BUILD_TYPE. Exit status 77 means the step was skipped.
set -euo pipefail

work=$KDS_WORK_DIR
extracted=$work/extracted
root=$work/root
golden=$KDS_SOURCE_DIR/tests/golden/office.report.txt

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "skipped: $*"
    exit 77
}

# The package this build made.
package() {
    local found=("$work"/out/kdsprint_"$KDS_VERSION"_*.deb)
    [ -f "${found[0]}" ] || skip "no package was made"
    echo "${found[0]}"
}

case $1 in
package)
    for tool in cpack dpkg-deb dpkg-shlibdeps file; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    rm -rf "$work"
    mkdir -p "$work"
    if [ "$KDS_BUILD_TYPE" != Release ]; then
        if out=$(cpack -G DEB -B "$work/refused" --config "$KDS_BUILD_DIR/CPackConfig.cmake" 2>&1); then
            fail "cpack made a Debian package of a $KDS_BUILD_TYPE build"
        fi
        grep -q "made from a Release build" <<<"$out" || fail "cpack's refusal does not name the Release build: $out"
    fi
    cpack -G DEB -B "$work/out" --config "$KDS_BUILD_DIR/CPackConfig.cmake" -D KDS_PACKAGE_ANY_BUILD=ON >"$work/cpack.log" 2>&1 ||
        fail "cpack -G DEB failed: $(cat "$work/cpack.log")"
    package >/dev/null
    ;;
control)
    deb=$(package)
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libstdc++6 libgcc-s1; do
        grep -Eq "(^|, )${library//+/\\+} \(>= [0-9][^)]*\)" <<<"$depends" || fail "Depends names no version of $library: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Recommends)" = "man-db, bash-completion" ] ||
        fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)'"
    dpkg-deb -e "$deb" "$work/control"
    for script in postinst postrm; do
        grep -qx $'\tldconfig' "$work/control/$script" || fail "$script does not run ldconfig"
    done
    grep -qx "libkdsprint 0 kdsprint (>= $KDS_VERSION)" "$work/control/shlibs" || fail "shlibs is: $(cat "$work/control/shlibs")"
    ;;
files)
    deb=$(package)
    rm -rf "$extracted"
    dpkg-deb -x "$deb" "$extracted"
    for f in usr/bin/kdsprint usr/lib/libkdsprint.so."$KDS_VERSION" usr/lib/libaccsK7Q2.so usr/lib/libtext_all.so; do
        [ -f "$extracted/$f" ] || fail "$f is not in the package"
        if readelf -S "$extracted/$f" | grep -Eq '\.(debug_[a-z]+|symtab)\b'; then
            fail "$f is not stripped"
        fi
    done
    command -v pkg-config >/dev/null || skip "pkg-config is not installed"
    pc=$extracted/usr/lib/pkgconfig
    [ "$(PKG_CONFIG_LIBDIR=$pc pkg-config --variable=prefix kdsprint)" = /usr ] ||
        fail "kdsprint.pc names the prefix $(PKG_CONFIG_LIBDIR=$pc pkg-config --variable=prefix kdsprint)"
    [ "$(PKG_CONFIG_LIBDIR=$pc pkg-config --variable=includedir kdsprint)" = /usr/include ] ||
        fail "kdsprint.pc names the include folder $(PKG_CONFIG_LIBDIR=$pc pkg-config --variable=includedir kdsprint)"
    flags=$(PKG_CONFIG_LIBDIR=$pc pkg-config --cflags --libs kdsprint)
    [ "$(echo $flags)" = "-lkdsprint -laccsK7Q2" ] || fail "pkg-config gives '$flags'"
    ;;
root)
    deb=$(package)
    command -v dpkg >/dev/null || skip "dpkg is not installed"
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        unshare -r true 2>/dev/null || skip "neither root nor a user namespace for dpkg's chroot"
        as_root=(unshare -r)
    fi
    rm -rf "$root"
    mkdir -p "$root"/var/lib/dpkg/{info,updates,triggers} "$root"/etc "$root"/tmp
    : >"$root/var/lib/dpkg/status"
    # The shell that runs the package's scripts, and ldconfig, with what they need.
    for program in /bin/sh "$(command -v ldconfig)"; do
        cp --parents -L "$program" "$root"
        for library in $(ldd "$program" 2>/dev/null | grep -oE '/[^ ]+\.so[^ ]*'); do
            cp --parents -L "$library" "$root"
        done
    done
    # The libraries of the system are not in the clean root's database.
    "${as_root[@]}" dpkg --root="$root" --force-depends --force-bad-path -i "$deb" >"$work/dpkg.log" 2>&1 ||
        fail "dpkg could not install the package: $(cat "$work/dpkg.log")"
    [ -f "$root/etc/ld.so.cache" ] || fail "installing the package did not run ldconfig"
    ldconfig -p -C "$root/etc/ld.so.cache" | grep -q 'libkdsprint\.so\.0 .*=> /usr/lib/libkdsprint\.so\.0$' ||
        fail "ldconfig's cache in the root does not hold libkdsprint.so.0"
    env -u LD_LIBRARY_PATH "$root/usr/bin/kdsprint" report "$root/usr/share/kdsprint/samples/office.kds" -o "$work/office.txt"
    cmp "$work/office.txt" "$golden" || fail "the installed tool does not print the golden report"
    "${as_root[@]}" dpkg --root="$root" --force-bad-path -r kdsprint >>"$work/dpkg.log" 2>&1 ||
        fail "dpkg could not remove the package: $(cat "$work/dpkg.log")"
    if left=$(find "$root/usr" -path '*kdsprint*' | grep .); then
        fail "removing the package left: $left"
    fi
    ;;
clean)
    rm -rf "$work"
    ;;
*)
    fail "unknown step $1"
    ;;
esac

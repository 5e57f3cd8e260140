#!/usr/bin/env bash
# The installed tree as people and other projects use it, one step per run:
#   install     cmake --install into a fresh prefix
#   tree        the files, SONAME and RUNPATHs; the tool runs without LD_LIBRARY_PATH;
#               bash sources the completion
#   cmake       a program built with find_package(kdsprint) prints the sample office
#   pkg-config  the same program built with pkg-config --cflags --libs kdsprint
#   man         the man page formats without a warning
#   clean       removes the prefix and the builds
# The build, the sources and the compiler come from the environment: KDS_BUILD_DIR,
# KDS_SOURCE_DIR, KDS_WORK_DIR, KDS_VERSION, KDS_LIBDIR, KDS_GENERATOR, CC, CFLAGS, LDFLAGS.
# Exit status 77 means the step was skipped (its tool is missing).
set -euo pipefail
unset LD_LIBRARY_PATH

work=$KDS_WORK_DIR
prefix=$work/prefix
lib=$prefix/$KDS_LIBDIR
image=$KDS_SOURCE_DIR/samples/office.kds
golden=$KDS_SOURCE_DIR/tests/golden/office.report.txt
program=$KDS_SOURCE_DIR/tests/install/print_image.c

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The report a program wrote of the sample office is the golden one.
check_report() {
    cmp "$1" "$golden" || fail "$1 is not the golden report of $image"
}

# The RUNPATH entry of an ELF file.
runpath() {
    readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p'
}

case $1 in
install)
    rm -rf "$work"
    mkdir -p "$work"
    cmake --install "$KDS_BUILD_DIR" --prefix "$prefix"
    ;;
tree)
    for f in bin/kdsprint include/kdsprint.h include/accs_image.h \
             "$KDS_LIBDIR/libkdsprint.so.$KDS_VERSION" "$KDS_LIBDIR/libaccsK7Q2.so" "$KDS_LIBDIR/libtext_all.so" \
             "$KDS_LIBDIR/cmake/kdsprint/kdsprintConfig.cmake" "$KDS_LIBDIR/cmake/kdsprint/kdsprintConfigVersion.cmake" \
             "$KDS_LIBDIR/pkgconfig/kdsprint.pc" share/man/man1/kdsprint.1 share/bash-completion/completions/kdsprint \
             share/doc/kdsprint/README.md share/doc/kdsprint/image-format.md; do
        [ -f "$prefix/$f" ] || fail "$f is not installed"
    done
    [ "$(readlink "$lib/libkdsprint.so.0")" = "libkdsprint.so.$KDS_VERSION" ] || fail "libkdsprint.so.0 is not a link to the library"
    [ "$(readlink "$lib/libkdsprint.so")" = libkdsprint.so.0 ] || fail "libkdsprint.so is not a link to libkdsprint.so.0"
    readelf -d "$lib/libkdsprint.so.0" | grep -q 'SONAME.*\[libkdsprint\.so\.0\]' || fail "SONAME of libkdsprint is not libkdsprint.so.0"
    for f in libkdsprint.so.0 libaccsK7Q2.so libtext_all.so; do
        [ "$(runpath "$lib/$f")" = "\$ORIGIN" ] || fail "RUNPATH of $f is '$(runpath "$lib/$f")'"
    done
    [ "$(runpath "$prefix/bin/kdsprint")" = "\$ORIGIN/../$KDS_LIBDIR" ] || fail "RUNPATH of kdsprint is '$(runpath "$prefix/bin/kdsprint")'"
    # The libraries of the project that the tool and the print library need are found
    # in the prefix.
    for f in bin/kdsprint "$KDS_LIBDIR/libkdsprint.so.0"; do
        for needed in $(readelf -d "$prefix/$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
            [ -e "$lib/$needed" ] || continue  # a library of the system
            found=$(ldd "$prefix/$f" | awk -v name="$needed" '$1 == name { print $3 }')
            if [ -z "$found" ] || [ "$(realpath "$found")" != "$(realpath "$lib/$needed")" ]; then
                fail "$f finds $needed at '$found'"
            fi
        done
    done
    "$prefix/bin/kdsprint" report "$image" -o "$work/tool.txt"
    check_report "$work/tool.txt"
    # The installed completion registers itself for the tool when bash sources it.
    bash -c "source '$prefix/share/bash-completion/completions/kdsprint' && complete -p kdsprint" >/dev/null ||
        fail "the bash completion does not register for kdsprint"
    ;;
cmake)
    cmake -S "$KDS_SOURCE_DIR/tests/install/consumer" -B "$work/cmake" -G "$KDS_GENERATOR" \
          -DCMAKE_PREFIX_PATH="$prefix"
    cmake --build "$work/cmake"
    "$work/cmake/print_image" "$image" "$work/cmake.txt"
    check_report "$work/cmake.txt"
    ;;
pkg-config)
    command -v pkg-config >/dev/null || { echo "pkg-config is not installed"; exit 77; }
    export PKG_CONFIG_PATH=$lib/pkgconfig
    [ "$(pkg-config --modversion kdsprint)" = "$KDS_VERSION" ] || fail "pkg-config gives version $(pkg-config --modversion kdsprint)"
    # shellcheck disable=SC2046,SC2086  # the flags are words
    ${CC:-cc} ${CFLAGS:-} "$program" -o "$work/pc_print_image" $(pkg-config --cflags --libs kdsprint) \
        -Wl,-rpath,"$(pkg-config --variable=libdir kdsprint)" ${LDFLAGS:-}
    "$work/pc_print_image" "$image" "$work/pkg-config.txt"
    check_report "$work/pkg-config.txt"
    ;;
man)
    command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }
    warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/kdsprint.1" 2>&1)
    [ -z "$warnings" ] || fail "the man page does not format cleanly: $warnings"
    ;;
clean)
    rm -rf "$work"
    ;;
*)
    fail "unknown step $1"
    ;;
esac

#!/usr/bin/env bash
# The installed tree as people and other projects use it, one step per run:
#   install     cmake --install into a fresh prefix
#   tree        the files, SONAME and RUNPATHs; the tool runs without LD_LIBRARY_PATH;
#               bash sources the completion
#   template    a copy of the installed template, changed, checks clean and prints
#   cmake       the installed example program, built with find_package(kdsprint),
#               prints the sample office
#   pkg-config  plain paths from pkg-config; the same program built as the installed
#               README says, with pkg-config and -Wl,-rpath for this prefix of its own,
#               prints the sample office
#   docs        the installed documents name installed files only, and every link of
#               them leads to an installed file and, with a #part, to a heading of it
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
samples=$prefix/share/kdsprint/samples
docs=$prefix/share/doc/kdsprint
image=$samples/office.kds
golden=$KDS_SOURCE_DIR/tests/golden/office.report.txt
program=$docs/examples/print_image.c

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
             share/doc/kdsprint/README.md share/doc/kdsprint/image-format.md \
             share/doc/kdsprint/json-output.md share/doc/kdsprint/json-output.schema.json \
             share/doc/kdsprint/examples/print_image.c; do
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
    for f in "$KDS_SOURCE_DIR"/samples/*.kds; do
        cmp "$f" "$samples/$(basename "$f")" || fail "sample $(basename "$f") is not installed as it is"
    done
    "$prefix/bin/kdsprint" report "$image" -o "$work/tool.txt"
    check_report "$work/tool.txt"
    # The installed completion registers itself for the tool when bash sources it.
    bash -c "source '$prefix/share/bash-completion/completions/kdsprint' && complete -p kdsprint" >/dev/null ||
        fail "the bash completion does not register for kdsprint"
    ;;
template)
    # As a technician starts: copy the template, change a name and add a station.
    cp "$samples/template.kds" "$work/mine.kds"
    sed -i 's/"Workshop"/"Store room"/' "$work/mine.kds"
    printf 'rec 56 3 - digits "13"\nrec 55 3 - chars "Caf\xc3\xa9"\nrec 171 3 - w 2\n' >>"$work/mine.kds"
    out=$("$prefix/bin/kdsprint" check "$work/mine.kds" 2>&1) || fail "check of the changed template: $out"
    [ -z "$out" ] || fail "check of the changed template says: $out"
    "$prefix/bin/kdsprint" report "$work/mine.kds" -o "$work/mine.txt"
    grep -q 'Store room' "$work/mine.txt" || fail "the changed name is not in the report"
    LC_ALL=C grep -q "13     standard            Caf$(printf '\xe9')" "$work/mine.txt" || fail "the new station is not in the report"
    ;;
cmake)
    cmake -S "$KDS_SOURCE_DIR/tests/install/consumer" -B "$work/cmake" -G "$KDS_GENERATOR" \
          -DCMAKE_PREFIX_PATH="$prefix" -DKDS_EXAMPLE="$program"
    cmake --build "$work/cmake"
    "$work/cmake/print_image" "$image" "$work/cmake.txt"
    check_report "$work/cmake.txt"
    ;;
pkg-config)
    command -v pkg-config >/dev/null || { echo "pkg-config is not installed"; exit 77; }
    export PKG_CONFIG_PATH=$lib/pkgconfig
    [ "$(pkg-config --modversion kdsprint)" = "$KDS_VERSION" ] || fail "pkg-config gives version $(pkg-config --modversion kdsprint)"
    [ "$(realpath "$(pkg-config --variable=libdir kdsprint)")" = "$(realpath "$lib")" ] ||
        fail "pkg-config names libdir $(pkg-config --variable=libdir kdsprint)"
    # Plain paths, as the prefix is named.
    flags=$(pkg-config --cflags --libs kdsprint)
    [ "$(echo $flags)" = "-I$prefix/include -L$lib -lkdsprint -laccsK7Q2" ] || fail "pkg-config gives '$flags'"
    # The build command of the installed README, run as it stands in the folder of the
    # example, with PREFIX/lib the library folder of this prefix. The C compiler of the
    # build stands in for cc; the sanitizer builds add their flags.
    command=$(sed -n 's/^    \(cc print_image\.c .*\)$/\1/p' "$docs/README.md")
    [ -n "$command" ] || fail "the installed README shows no pkg-config build of print_image.c"
    command=${command//PREFIX\/lib/$lib}
    mkdir -p "$work/pkg-config"
    cp "$program" "$work/pkg-config/"
    (cd "$work/pkg-config" && eval "${CC:-cc} -std=c99 -Wall -Wextra -Werror ${CFLAGS:-} ${command#cc } ${LDFLAGS:-}") ||
        fail "the README's build command fails: $command"
    "$work/pkg-config/print_image" "$image" "$work/pkg-config.txt"
    check_report "$work/pkg-config.txt"
    # A report that cannot be written: exit 1 and the reason from errno.
    if out=$("$work/pkg-config/print_image" "$image" /nonexistent-directory/r.txt 2>&1); then
        fail "print_image wrote into a folder that does not exist"
    fi
    [ "$out" = "print_image: /nonexistent-directory/r.txt: No such file or directory" ] || fail "print_image says: $out"
    ;;
docs)
    # No document points into the source tree's scripts, and every installed path a
    # document names is there.
    if grep -rn 'scripts/' "$docs" "$prefix/share/man/man1/kdsprint.1"; then
        fail "an installed document points to scripts/ of the source tree"
    fi
    for path in $(grep -rhoE 'share/(kdsprint|doc/kdsprint)/[A-Za-z0-9_./-]*[A-Za-z0-9_]' "$docs" "$prefix/share/man/man1/kdsprint.1" | sort -u); do
        [ -e "$prefix/$path" ] || fail "an installed document names $path, which is not installed"
    done
    # Every link of a document ([text](target)) leads to a file beside it, and a #part
    # to a heading of that file (as its anchor: lower case, without punctuation, spaces
    # as hyphens). Links to the web are not followed.
    anchors() {
        sed -n 's/^#\{1,6\} //p' "$1" | tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
    }
    links=0
    for doc in $(find "$docs" -name '*.md'); do
        for target in $(grep -oE '\]\([^) ]+\)' "$doc" | sed 's/^](//; s/)$//'); do
            case $target in http://* | https://* | mailto:*) continue ;; esac
            links=$((links + 1))
            file=${target%%#*}
            part=${target#"$file"}
            path=$(dirname "$doc")/$file
            [ -n "$file" ] || path=$doc
            [ -f "$path" ] || fail "$doc links to $target, which is not installed"
            if [ -n "$part" ]; then
                anchors "$path" | grep -qxF -- "${part#\#}" || fail "$doc links to $target, a heading $path does not have"
            fi
        done
    done
    [ "$links" -gt 0 ] || fail "no link found in the installed documents"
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

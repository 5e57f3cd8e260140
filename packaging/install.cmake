# What `cmake --install` puts under the prefix, and the packages cpack makes of it:
#   bin/kdsprint                       the command-line tool
#   lib/libkdsprint.so.0 (+ links)     the print library
#   lib/libaccsK7Q2.so, libtext_all.so the database access and text libraries, under
#                                      the names the print library asks for
#   include/kdsprint.h, accs_image.h
#   lib/cmake/kdsprint/                find_package(kdsprint): kdsprint::kdsprint, kdsprint::accs
#   lib/pkgconfig/kdsprint.pc          pkg-config kdsprint
#   share/man/man1/kdsprint.1, share/doc/kdsprint/ (the documents, the JSON Schema of the
#                                      JSON output, examples/print_image.c)
#   share/kdsprint/samples/            the sample images, the template among them
#   share/bash-completion/completions/kdsprint   bash completion of the tool
# The tree is relocatable: every library and the tool find the others through a
# RUNPATH relative to themselves, and the CMake package locates the prefix from where it
# stands; kdsprint.pc names the prefix the tree was installed to.
include(CMakePackageConfigHelpers)

set(kds_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/kdsprint)
file(RELATIVE_PATH kds_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

set_target_properties(kdsprint accsK7Q2 text_all PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(kdsprint_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${kds_bin_to_lib}")
foreach(target kdsprint accsK7Q2 text_all kdsprint_cli)
  # RUNPATH rather than RPATH, so that LD_LIBRARY_PATH can still put another library first.
  target_link_options(${target} PRIVATE -Wl,--enable-new-dtags)
endforeach()
set_target_properties(accsK7Q2 PROPERTIES EXPORT_NAME accs)

install(TARGETS kdsprint accsK7Q2 text_all EXPORT kdsprint_targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS kdsprint_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(EXPORT kdsprint_targets NAMESPACE kdsprint:: FILE kdsprintTargets.cmake
        DESTINATION ${kds_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kdsprintConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/kdsprintConfig.cmake
                              INSTALL_DESTINATION ${kds_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kdsprintConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kdsprintConfig.cmake ${PROJECT_BINARY_DIR}/kdsprintConfigVersion.cmake
        DESTINATION ${kds_package_dir})

# pkg-config: kdsprint.pc is written when the tree is installed, with the plain paths of
# the prefix it is installed to (cmake --install --prefix, or the Debian package's /usr);
# an archive, which may be unpacked anywhere, finds its prefix from the place of the .pc
# file instead (packaging/write_pc_file.cmake). Configuring keeps the prefix open.
file(RELATIVE_PATH kds_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" kds_pc_to_prefix ${kds_pc_to_prefix})
file(RELATIVE_PATH kds_prefix_to_lib ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH kds_prefix_to_include ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
set(kds_pc_prefix "@kds_pc_prefix@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kdsprint.pc.in ${PROJECT_BINARY_DIR}/installed/kdsprint.pc.in @ONLY)
install(CODE "set(kds_pc_to_prefix \"${kds_pc_to_prefix}\")
set(kds_pc_template \"${PROJECT_BINARY_DIR}/installed/kdsprint.pc.in\")
set(kds_pc_file \"${PROJECT_BINARY_DIR}/installed/kdsprint.pc\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/write_pc_file.cmake)
install(FILES ${PROJECT_BINARY_DIR}/installed/kdsprint.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/docs/kdsprint.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/cli/bash_completion.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kdsprint)
include(${CMAKE_CURRENT_LIST_DIR}/installed_readme.cmake)
install(FILES ${PROJECT_BINARY_DIR}/installed/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pages about the source tree (its internals, the fuzz runs) stay in it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.json" PATTERN "*.c" PATTERN "internals.md" EXCLUDE PATTERN "fuzzing.md" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kdsprint/samples
        FILES_MATCHING PATTERN "*.kds")

# cpack -G TGZ / -G DEB: the same files, as an archive and as a Debian package.
set(CPACK_PACKAGE_NAME kdsprint)
set(CPACK_PACKAGE_VENDOR "kdsprint developers")
set(CPACK_PACKAGE_CONTACT "kdsprint developers <kdsprint@invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "The print library of a telephone system's administration application, \
and its command-line tool: turns a configuration image into a fixed-layout plain-text report, \
and writes the delta report of two images, only the lines in which their reports differ.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The tool's man page and completion work once these are installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "man-db, bash-completion")
# The package is made from a Release build, its programs and libraries stripped; its
# dependencies on the system's libraries are found with their versions by dpkg-shlibdeps
# (packaging/cpack_project.cmake refuses a package without either).
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_KDS_BUILD_TYPE ${CMAKE_BUILD_TYPE})
set(CPACK_KDS_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
# Packages built against the print library depend on this version or a later one (the
# database access and text libraries keep their unversioned names). With the libraries in
# /usr/lib, cpack has the package run ldconfig when it is installed and removed.
file(WRITE ${PROJECT_BINARY_DIR}/debian/shlibs
     "libkdsprint ${PROJECT_VERSION_MAJOR} kdsprint (>= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/shlibs)
include(CPack)

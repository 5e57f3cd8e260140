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
# RUNPATH relative to themselves, and the package files locate the prefix from where
# they stand.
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

# pkg-config: the prefix is found from the place of the .pc file.
file(RELATIVE_PATH kds_pc_to_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" kds_pc_to_prefix ${kds_pc_to_prefix})
file(RELATIVE_PATH kds_prefix_to_lib ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH kds_prefix_to_include ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/kdsprint.pc.in ${PROJECT_BINARY_DIR}/kdsprint.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kdsprint.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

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
find_program(KDS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KDS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
# Packages built against the print library depend on this version or a later one. (The
# database access and text libraries keep their unversioned names; cpack itself adds the
# ldconfig calls for libraries under /usr/lib.)
file(WRITE ${PROJECT_BINARY_DIR}/debian/shlibs
     "libkdsprint ${PROJECT_VERSION_MAJOR} kdsprint (>= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/shlibs)
include(CPack)

# Read by cpack for each package it makes. The Debian package is made as a distribution
# ships one: from a Release build (cmake -DCMAKE_BUILD_TYPE=Release), its programs and
# libraries stripped, and its dependencies on the system's libraries versioned by
# dpkg-shlibdeps (package dpkg-dev); cpack refuses to make it otherwise.
# KDS_PACKAGE_ANY_BUILD=ON (cpack -D) lets the tests package their own build.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_KDS_BUILD_TYPE STREQUAL "Release" AND NOT KDS_PACKAGE_ANY_BUILD)
    message(FATAL_ERROR "kdsprint: the Debian package is made from a Release build, not from "
                        "'${CPACK_KDS_BUILD_TYPE}': configure a build folder with -DCMAKE_BUILD_TYPE=Release")
  endif()
  find_program(KDS_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(KDS_FILE file)
  if(NOT KDS_DPKG_SHLIBDEPS OR NOT KDS_FILE)
    message(FATAL_ERROR "kdsprint: the Debian package needs dpkg-shlibdeps and file "
                        "(apt-get install dpkg-dev file) to find its dependencies")
  endif()
  if(NOT CPACK_PACKAGING_INSTALL_PREFIX)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)  # as cpack installs a Debian package
  endif()
  # The tool's libraries beside the print library are the package's own.
  string(REGEX REPLACE "^/" "" kds_package_prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${kds_package_prefix}/${CPACK_KDS_LIBDIR}")
  set(CPACK_CUSTOM_INSTALL_VARIABLES "KDS_PC_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}")
else()
  set(CPACK_CUSTOM_INSTALL_VARIABLES "KDS_PC_RELOCATABLE=ON")
endif()

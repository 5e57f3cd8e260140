# Run by cmake --install before kdsprint.pc is installed: writes it with the prefix the
# tree is installed to. cpack passes KDS_PC_PREFIX (the Debian package's /usr), or
# KDS_PC_RELOCATABLE for an archive, whose prefix is where the .pc file stands.
if(KDS_PC_RELOCATABLE)
  set(kds_pc_prefix "\${pcfiledir}/${kds_pc_to_prefix}")
elseif(DEFINED KDS_PC_PREFIX)
  set(kds_pc_prefix "${KDS_PC_PREFIX}")
else()
  set(kds_pc_prefix "${CMAKE_INSTALL_PREFIX}")
endif()
configure_file("${kds_pc_template}" "${kds_pc_file}" @ONLY)

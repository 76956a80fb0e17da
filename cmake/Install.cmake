include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/indexdata)

# The library finds the stand-in beside itself, wherever the two are installed.
set_target_properties(indexdata PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS indexdata host_standin EXPORT indexdataTargets
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/indexdata)
install(EXPORT indexdataTargets NAMESPACE indexdata:: DESTINATION ${package_dir})

write_basic_package_version_file(indexdataConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/indexdataConfig.cmake ${PROJECT_BINARY_DIR}/indexdataConfigVersion.cmake
  DESTINATION ${package_dir})

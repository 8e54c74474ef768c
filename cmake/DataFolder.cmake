# Where the game looks for its data folder; the order itself is in src/platform/engine/DataFiles.cpp.
# Only that file gets these paths, so a change of prefix or build folder rebuilds one file.
set(velmorin_data_install_dir ${CMAKE_INSTALL_DATADIR}/velmorin)
file(RELATIVE_PATH velmorin_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/velmorin)
set_property(SOURCE src/platform/engine/DataFiles.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VELMORIN_DATA_FROM_BIN="${velmorin_data_from_bin}"
  VELMORIN_INSTALL_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/velmorin"
  VELMORIN_SOURCE_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
  VELMORIN_BUILD_DIR="${CMAKE_CURRENT_BINARY_DIR}")

# A build folder holds a link to the source tree's data/, so the game and the tests built there use
# the data being edited, ahead of any installed copy.
set(velmorin_data_link ${CMAKE_CURRENT_BINARY_DIR}/data)
if(NOT CMAKE_CURRENT_BINARY_DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR
   AND (IS_SYMLINK ${velmorin_data_link} OR NOT EXISTS ${velmorin_data_link}))
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/data ${velmorin_data_link} SYMBOLIC)
endif()

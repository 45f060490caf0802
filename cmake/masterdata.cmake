# The master-data file MasterData_Japanese.db, built from the SQL text of assets/masterdata/ (schema first,
# then the content, in file-name order) by our own tool mdbuild over the SQLite C API. A syntax error or a
# constraint failure stops the build with the file and line.
target_link_libraries(mdbuild PRIVATE SQLite::SQLite3)

file(GLOB ZOMBIE_MASTERDATA_SQL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/masterdata/*.sql)
list(SORT ZOMBIE_MASTERDATA_SQL)
set(ZOMBIE_MASTERDATA_DB ${ZOMBIE_ASSETS_OUT}/MasterData_Japanese.db)

add_custom_command(
  OUTPUT ${ZOMBIE_MASTERDATA_DB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZOMBIE_ASSETS_OUT}
  COMMAND mdbuild ${ZOMBIE_MASTERDATA_DB} ${ZOMBIE_MASTERDATA_SQL}
  DEPENDS mdbuild ${ZOMBIE_MASTERDATA_SQL}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Building the master data MasterData_Japanese.db"
  VERBATIM)

add_custom_target(masterdata ALL DEPENDS ${ZOMBIE_MASTERDATA_DB})
set_property(GLOBAL APPEND PROPERTY ZOMBIE_ASSET_TARGETS masterdata)

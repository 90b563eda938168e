# The settings store: files written by the version that used QSettings (the unit tests compare
# against them), and process-level tests of writers killed mid-write and of a full disk.
target_compile_definitions(orsel-unit-tests PRIVATE
  ORSEL_SETTINGS_FILES="${CMAKE_CURRENT_SOURCE_DIR}/settings")

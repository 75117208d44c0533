# vel_ui_test(<name> SOURCES <files...> [PROGRAMS <targets...>] [TIMEOUT <seconds>] [DRIVE]
#             [WRAPPER <script>])
# An end-to-end test program that drives windows with the UI driver, registered as win.<name>.
# DRIVE: the test gets a fresh empty Wine drive of its own, named in VEL_TEST_DRIVE ("K:").
# WRAPPER: the script is run instead, with the Wine runner, the prefix and the program as
# arguments, for tests that need more set up around the program (several drives, say).
# Each runs alone (keyboard focus is one for the whole display) and under a time limit, so that a
# hung program cannot hold up ctest. The test's texts are UTF-8, as the driver's.
function(vel_ui_test name)
  cmake_parse_arguments(ARG "DRIVE" "TIMEOUT;WRAPPER" "SOURCES;PROGRAMS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vel_uidriver gtest_main)
  target_compile_options(${name} PRIVATE -fexec-charset=UTF-8)
  if(ARG_PROGRAMS)
    add_dependencies(${name} ${ARG_PROGRAMS})
  endif()
  if(ARG_WRAPPER)
    add_test(NAME win.${name} COMMAND "${ARG_WRAPPER}" "${CMAKE_SOURCE_DIR}/cmake/wine-run" "${VEL_WINEPREFIX}"
                                      $<TARGET_FILE:${name}>)
  elseif(ARG_DRIVE)
    add_test(NAME win.${name}
      COMMAND "${CMAKE_SOURCE_DIR}/tests/wine_drive.sh" "${CMAKE_CURRENT_BINARY_DIR}/drives"
              "${VEL_WINEPREFIX}" "${CMAKE_SOURCE_DIR}/cmake/wine-run" "${VEL_WINEPREFIX}"
              $<TARGET_FILE:${name}>)
  else()
    add_test(NAME win.${name} COMMAND ${name})
  endif()
  set_tests_properties(win.${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL TRUE
                                              ENVIRONMENT VEL_NEEDS_DISPLAY=1)
endfunction()

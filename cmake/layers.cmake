# vel_layer(<target> [<sources>...] LINKS <layers below>...)
# A layer library with an explicit source list, linked only against the layers below it.
# Static archives hide an upward call until some program happens to pull the object in, so each
# layer also gets a probe program that links every object of the layer with the layers below
# and nothing else: a call into a higher layer then fails the build at once.
function(vel_layer target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;SYSTEM" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} ${ARG_SYSTEM})
  set(probe_source "${CMAKE_BINARY_DIR}/layer_probe.cpp")
  if(NOT EXISTS "${probe_source}")
    file(WRITE "${probe_source}" "int main() { return 0; }\n")
  endif()
  add_executable(${target}_layer_probe "${probe_source}")
  target_link_libraries(${target}_layer_probe PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>" ${ARG_LINKS}
                        ${ARG_SYSTEM})
endfunction()

# vel_cp1250_fuzzer(<name> HEADERS <files...> MODULES <sources without .cpp...>)
# Clang has no -fexec-charset, so a fuzzer compiles copies of the sources turned into Windows-1250
# here: their literals then hold the bytes the programs use. Builds fuzz_<name> from <name>'s
# harness fuzz_<name>.cpp and the converted modules.
function(vel_cp1250_fuzzer name)
  cmake_parse_arguments(ARG "" "" "HEADERS;MODULES" ${ARGN})
  set(gen "${CMAKE_BINARY_DIR}/cp1250")
  list(TRANSFORM ARG_MODULES APPEND ".cpp" OUTPUT_VARIABLE cpps)
  foreach(f ${ARG_HEADERS} ${cpps})
    get_filename_component(d "${gen}/${f}" DIRECTORY)
    # Comments may hold characters that Windows-1250 lacks; literals never do.
    add_custom_command(OUTPUT "${gen}/${f}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${d}"
      COMMAND "${VEL_ICONV}" -f UTF-8 -t CP1250//TRANSLIT -o "${gen}/${f}" "${VEL_ROOT}/${f}"
      DEPENDS "${VEL_ROOT}/${f}"
      VERBATIM)
  endforeach()
  list(TRANSFORM ARG_HEADERS PREPEND "${gen}/" OUTPUT_VARIABLE converted_headers)
  list(TRANSFORM cpps PREPEND "${gen}/" OUTPUT_VARIABLE converted_sources)
  add_custom_target(cp1250_headers DEPENDS ${converted_headers})

  add_executable(fuzz_${name} fuzz_${name}.cpp ${converted_sources})
  add_dependencies(fuzz_${name} cp1250_headers)
  target_include_directories(fuzz_${name} PRIVATE "${gen}")
  # The converted literals are not UTF-8, which is the point. The copies get their warnings in the
  # gcc build; here only the harness does.
  target_compile_options(fuzz_${name} PRIVATE
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
    -Wno-invalid-source-encoding)
  set_source_files_properties(fuzz_${name}.cpp PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

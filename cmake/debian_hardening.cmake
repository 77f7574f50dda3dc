# Debian's hardening flags, as dpkg-buildflags gives them with
# hardening=+all: PIE, full RELRO and immediate binding, fortified libc calls,
# the stack protector and format-string checks. The build type keeps its own
# optimisation and debug information, and CMakeLists.txt its own path maps
# (dpkg-buildflags maps whatever folder CMake was started from). Without dpkg-buildflags (not a Debian
# system) nothing is added.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
include(CheckPIESupported)
check_pie_supported()

function(debian_build_flags kind output_variable)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g|ffile-prefix-map=.*)$")
  set(${output_variable} ${flags} PARENT_SCOPE)
endfunction()

# Builds the given targets with the flags. Fortified calls need an optimised
# build, so a Debug build goes without.
function(add_debian_hardening)
  if(NOT DPKG_BUILDFLAGS OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  debian_build_flags(CPPFLAGS preprocessor)
  debian_build_flags(CXXFLAGS compiler)
  debian_build_flags(LDFLAGS linker)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${preprocessor} ${compiler})
    target_link_options(${target} PRIVATE ${linker})
  endforeach()
  set_target_properties(${ARGN} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

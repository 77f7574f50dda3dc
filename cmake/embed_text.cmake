# Text files compiled in as C++ string_view constants.
#
# Included by the build, it defines embed_text(INPUT SYMBOL NAMESPACE
# OUTPUT_VARIABLE): a build step that turns INPUT into a generated source
# defining `std::string_view NAMESPACE::SYMBOL()`, whose path it puts in
# OUTPUT_VARIABLE. The step runs this same file as a script, with -DINPUT,
# -DOUTPUT, -DSYMBOL and -DNAMESPACE.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(EMBED_TEXT_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")
  function(embed_text input symbol namespace output_variable)
    get_filename_component(input "${input}" ABSOLUTE)
    string(REPLACE "::" "_" prefix "${namespace}")
    set(output "${CMAKE_CURRENT_BINARY_DIR}/generated/${prefix}_${symbol}.cpp")
    file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${input}")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -DINPUT=${input} -DOUTPUT=${output}
              -DSYMBOL=${symbol} -DNAMESPACE=${namespace}
              -P "${EMBED_TEXT_SCRIPT}"
      DEPENDS "${input}" "${EMBED_TEXT_SCRIPT}"
      COMMENT "Embedding ${shown}")
    set(${output_variable} "${output}" PARENT_SCOPE)
  endfunction()
  return()
endif()

# Each text is followed by a NUL byte, so that its data() may go to a C
# function as a string.
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <string_view>\n"
  "namespace {\n"
  "constexpr char bytes[${byte_count} + 1] = {${bytes} '\\0'};\n"
  "}\n"
  "namespace ${NAMESPACE} {\n"
  "std::string_view ${SYMBOL}() { return {bytes, ${byte_count}}; }\n"
  "}\n")

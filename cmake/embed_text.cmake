# Turns a text file into a C++ source that defines its bytes as a string_view
# constant. Called by the build as: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=...
# [-DNAMESPACE=...], the namespace being vortema::assets unless given.
if(NOT NAMESPACE)
  set(NAMESPACE vortema::assets)
endif()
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

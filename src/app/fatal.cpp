#include "fatal.h"

#include <cstdio>
#include <cstdlib>

namespace vortema {

void fatal(std::string_view reason, std::source_location where) {
  std::fprintf(stderr, "vortema: %s:%u:%u: %.*s\n", where.file_name(),
               static_cast<unsigned>(where.line()),
               static_cast<unsigned>(where.column()),
               static_cast<int>(reason.size()), reason.data());
  std::fflush(stderr);
  // Nothing else runs on the way out: no static destructor, no handler of
  // a library that may have started threads.
  std::_Exit(fatal_exit_status);
}

} // namespace vortema

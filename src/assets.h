#pragma once

#include <string_view>

// The page template and the catalogue document, compiled into the executable
// byte for byte from assets/.
namespace vortema::assets {

std::string_view page_template();
std::string_view catalogue_document();

} // namespace vortema::assets

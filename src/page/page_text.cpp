/*
 * Fills the page template in a single pass, copying the stretches between placeholders.
 */
#include "page_text.h"

namespace vortema {

std::string build_page_text(std::string_view page_template,
                            std::string_view catalogue_document) {
  std::string text;
  text.reserve(page_template.size());
  std::size_t copied_up_to = 0;
  // For "a", the 19-character placeholder, then "b": found is 1, copied_up_to becomes 20, and the
  // final append adds "b". Without a placeholder the template is copied whole.
  for (auto found = page_template.find(catalogue_placeholder);
       found != std::string_view::npos;
       found = page_template.find(catalogue_placeholder, copied_up_to)) {
    text.append(page_template.substr(copied_up_to, found - copied_up_to));
    text.append(catalogue_document);
    copied_up_to = found + catalogue_placeholder.size();
  }
  text.append(page_template.substr(copied_up_to));
  return text;
}

} // namespace vortema

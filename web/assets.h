// The program's own style sheet and script, compiled in: the server serves no file of the
// disk, and a page needs nothing fetched from elsewhere.
#pragma once

#include <string_view>

namespace qs::web {

// The asset at `path` ("/assets/style.css"), with its content type; false when none is.
bool Asset(std::string_view path, std::string_view& body, std::string_view& content_type);

}  // namespace qs::web

// Which answer a request gets: the method (GET and HEAD only), the sign-in, the shop, then
// the page, the JSON or the download; every answer carries the same security headers.
#pragma once

#include "web/request.h"

namespace qs::web {

inline constexpr const char* kTokenCookie = "quillstock_token";

Response Route(const Shops& shops, const Request& request);

}  // namespace qs::web

// The frame every page shares (heading, the shops, the navigation, the live-update script)
// and the table helpers: real header cells, and tables that scroll inside themselves on a
// narrow screen.
#pragma once

#include <string>
#include <vector>

#include "web/request.h"
#include "web/shop.h"

namespace qs::web {

struct PageContext {
  const Shops& shops;
  const StateCache& cache;  // the shop of this page
  const Shop& shop;
  const Request& request;
};

// The query text that keeps the page's shop (for links): "" or "shop=NAME".
std::string ShopQuery(const PageContext& page);
// `path` with the shop's query and `more` (already encoded) joined on.
std::string Link(const PageContext& page, const std::string& path, const std::string& more = "");

std::string PageFrame(const PageContext& page, const std::string& title, const std::string& body);

// A table of escaped cells under the escaped headings; `header_html` cells are given as HTML.
std::string Table(const std::string& caption, const std::vector<std::string>& header_html,
                  const std::vector<std::vector<std::string>>& rows_html);

// A money or quantity total with two decimals.
std::string Money(double value);

// The download links of a table ("items", "orders", "suppliers").
std::string Downloads(const PageContext& page, const std::string& what);
// The printed reports of a page without tables of its own to download (the reorder page).
std::string ReportDownloads(const PageContext& page, const std::string& what);

}  // namespace qs::web

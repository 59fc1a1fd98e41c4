// The pages: server-rendered HTML that works with scripts off.
#pragma once

#include <string>

#include "web/page_layout.h"

namespace qs::web {

// Items per page of the item list.
inline constexpr std::size_t kItemsPerPage = 1000;

// "/": every item, searched, filtered, sorted and paged by the query.
std::string ItemListPage(const PageContext& page);
// "/items/STOCK_NUMBER": every field, its open lines and its history; false when no present
// item has the stock number.
bool ItemPage(const PageContext& page, const std::string& stock_number, std::string& html);
std::string ReorderPage(const PageContext& page);
std::string OrdersPage(const PageContext& page);
bool OrderPage(const PageContext& page, const std::string& number, std::string& html);
std::string SuppliersPage(const PageContext& page);
bool SupplierPage(const PageContext& page, const std::string& number, std::string& html);

// The rows of the item list as the query chooses and orders them (indexes into the items).
std::vector<std::size_t> ChosenItems(const Shop& shop, const Request& request);

}  // namespace qs::web

// The item list and the item page.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "web/html.h"
#include "web/pages.h"

namespace qs::web {

namespace {

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for a
// negative char, which a byte above 0x7F can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A stock number that holds the search text, or a description that holds each of its words.
bool Matches(const ExportRow& row, const ExportTable& items, const std::string& query) {
  // No search text keeps every row.
  if (query.empty()) return true;
  const std::string q = Lower(query);
  // The stock number is searched for the query as one piece, blanks included.
  if (Lower(row[Column(items, "stock_number")].text).find(q) != std::string::npos) return true;
  const std::string description = Lower(row[Column(items, "description")].text);
  std::istringstream words(q);
  std::string word;
  bool any = false;
  while (words >> word) {
    any = true;
    // Words may stand in any order and inside longer words: "bolt 10" finds "10mm bolts" but not
    // "bolt 8mm".
    if (description.find(word) == std::string::npos) return false;
  }
  // A query of blanks alone yields no word, so it does not match through the description.
  return any;
}

// Any status other than the exact text "active" counts as on order.
bool OnOrder(const ExportRow& row, const ExportTable& items) {
  return row[Column(items, "status")].text != "active";
}

// The columns of the list a sort may name, as the export names them.
const std::vector<std::string> kSortable = {"stock_number",  "description",  "on_hand",
                                            "reorder_level", "order_number", "supplier",
                                            "cost",          "price",        "value"};

// A GET form, so the search becomes part of the address. It sends no sort, dir or page, so a new
// search starts at the first page in the table's own order.
std::string SearchForm(const PageContext& page) {
  const Request& req = page.request;
  std::string body = "<form class=\"search\" method=\"get\" action=\"/\">";
  // Submitting a GET form replaces the query of its action address, so the shop has to travel as a
  // field of the form.
  if (page.shops.caches.size() > 1) {
    body += "<input type=\"hidden\" name=\"shop\" value=\"" + Escape(page.cache.name()) + "\">";
  }
  body +=
      "<label for=\"q\">Search stock number or description</label> <input id=\"q\" "
      "name=\"q\" type=\"search\" value=\"" +
      Escape(req.Query("q")) +
      "\"> <label for=\"show\">Show</label> <select id=\"show\" name=\"show\">";
  // ChosenItems compares "below" and "on_order" by these same values; any other value filters
  // nothing, as "all" does.
  const std::pair<const char*, const char*> kShows[] = {
      {"all", "all items"}, {"below", "below the reorder level"}, {"on_order", "on order"}};
  for (const auto& [value, label] : kShows) {
    const bool selected = req.Query("show") == value;
    body += std::string("<option value=\"") + value + "\"" + (selected ? " selected" : "") + ">" +
            label + "</option>";
  }
  body += "</select> <button type=\"submit\">Find</button></form>\n";
  return body;
}

// Links to every page of the list, keeping the query's other parts.
std::string PageLinks(const PageContext& page, const std::string& kept, std::size_t pages,
                      std::size_t page_number) {
  std::string body = "<nav class=\"pages\">Page:";
  for (std::size_t p = 1; p <= pages; ++p) {
    // The kept query must not hold a page already, since one is appended here.
    std::string more = kept;
    more += (more.empty() ? "" : "&") + std::string("page=") + std::to_string(p);
    body += p == page_number
                ? " <span aria-current=\"page\">" + std::to_string(p) + "</span>"
                : " <a href=\"" + Link(page, "/", more) + "\">" + std::to_string(p) + "</a>";
  }
  return body + "</nav>\n";
}

// The list's headings, each a link that sorts by its column (again: the other way).
std::vector<std::string> SortHeads(const PageContext& page, const std::string& kept) {
  const Request& req = page.request;
  const std::pair<const char*, const char*> kHeads[] = {{"stock_number", "Stock number"},
                                                        {"description", "Description"},
                                                        {"on_hand", "On hand"},
                                                        {"reorder_level", "Reorder level"},
                                                        {"order_number", "On order"},
                                                        {"supplier", "Supplier"},
                                                        {"cost", "Cost"},
                                                        {"price", "Selling price"},
                                                        {"value", "Value at cost"}};
  std::vector<std::string> heads;
  for (const auto& [column, label] : kHeads) {
    const bool sorted = req.Query("sort") == column;
    // The direction the link asks for, not the current one: a column now sorted ascending gets
    // "desc", while a descending or unsorted one gets "asc".
    const std::string dir = sorted && req.Query("dir") != "desc" ? "desc" : "asc";
    std::string more = kept;
    more += (more.empty() ? "" : "&") + std::string("sort=") + column + "&dir=" + dir;
    // The arrow shows the current order, which is the opposite of dir: a link to "desc" stands
    // beside the up arrow of an ascending list.
    heads.push_back("<a href=\"" + Link(page, "/", more) + "\">" + label + "</a>" +
                    (sorted ? (dir == "desc" ? " &#9650;" : " &#9660;") : ""));
  }
  return heads;
}

// Each shop's quantity on hand of the stock number, and their total.
void ShopCells(const PageContext& page, const std::vector<std::shared_ptr<const Shop>>& others,
               const std::string& sn, std::vector<std::string>& cells) {
  double total = 0;
  // The entries of others run parallel to the caches; a null one stands for the page's own shop,
  // whose data the page already holds.
  for (std::size_t s = 0; s < page.shops.caches.size(); ++s) {
    const Shop& other = others[s] ? *others[s] : page.shop;
    const ExportTable& t = other.items;
    // Stays empty when the shop has no such stock number, which tells that case from a quantity of
    // 0; the total is then unchanged.
    std::string cell;
    for (const ExportRow& r : t.rows) {
      if (r[Column(t, "stock_number")].text != sn) continue;
      cell = Escape(CellText(r[Column(t, "on_hand")]));
      total += CellNumber(r[Column(t, "on_hand")]);
      // Only the first row with the stock number counts, as in ItemPage.
      break;
    }
    cells.push_back(cell);
  }
  cells.push_back(Escape(Money(total)));
}

}  // namespace

// Returns positions in items.rows rather than copies, so they hold only for this same Shop.
// Filters first, then sorts; without a valid sort name the rows keep the table's order.
std::vector<std::size_t> ChosenItems(const Shop& shop, const Request& request) {
  const ExportTable& items = shop.items;
  const std::string query = request.Query("q");
  const std::string show = request.Query("show");
  const std::size_t on_hand = Column(items, "on_hand");
  const std::size_t level = Column(items, "reorder_level");
  std::vector<std::size_t> chosen;
  for (std::size_t r = 0; r < items.rows.size(); ++r) {
    const ExportRow& row = items.rows[r];
    if (!Matches(row, items, query)) continue;
    // Strictly below: 4 on hand with a level of 5 is listed, 5 with a level of 5 is not.
    if (show == "below" && !(CellNumber(row[on_hand]) < CellNumber(row[level]))) continue;
    if (show == "on_order" && !OnOrder(row, items)) continue;
    chosen.push_back(r);
  }
  std::string sort = request.Query("sort");
  // The name comes from the address, so one outside kSortable is dropped before it can reach
  // Column.
  if (std::find(kSortable.begin(), kSortable.end(), sort) == kSortable.end()) sort = "";
  if (!sort.empty()) {
    const std::size_t c = Column(items, sort);
    const bool descending = request.Query("dir") == "desc";
    // Stable, so rows with equal keys keep the table's order in both directions. Descending swaps
    // the operands instead of negating the result, because a comparison that is true for equal
    // keys would break the strict ordering the sort requires.
    std::stable_sort(chosen.begin(), chosen.end(), [&](std::size_t a, std::size_t b) {
      const ExportCell& x = items.rows[a][c];
      const ExportCell& y = items.rows[b][c];
      // Text is compared byte by byte, so case counts here although the search ignores it, and
      // "10" comes before "9".
      if (x.is_text) return descending ? y.text < x.text : x.text < y.text;
      return descending ? CellNumber(y) < CellNumber(x) : CellNumber(x) < CellNumber(y);
    });
  }
  return chosen;
}

// Chooses and sorts all matching rows first, then builds cells for one page of them only. The
// totals therefore cover the whole selection, not just the rows of the current page.
std::string ItemListPage(const PageContext& page) {
  const Shop& shop = page.shop;
  const ExportTable& items = shop.items;
  const Request& req = page.request;
  std::vector<std::size_t> chosen = ChosenItems(shop, req);
  double all_value = 0;
  for (const ExportRow& row : items.rows) all_value += CellNumber(row[Column(items, "value")]);
  double chosen_value = 0;
  for (std::size_t r : chosen) chosen_value += CellNumber(items.rows[r][Column(items, "value")]);

  std::string body = SearchForm(page);
  body += "<p class=\"totals\">Value at cost: <span id=\"value-all\">" + Money(all_value) +
          "</span> for " + std::to_string(items.rows.size()) + " items; <span id=\"value-shown\">" +
          Money(chosen_value) + "</span> for the " + std::to_string(chosen.size()) +
          " shown.</p>\n";

  // Paging.
  std::size_t page_number = 1;
  // stoul throws on an empty or non-numeric value, which then means page 1; a 0 is raised to 1.
  try {
    page_number = std::max<std::size_t>(1, std::stoul(req.Query("page")));
  } catch (...) {
    page_number = 1;
  }
  // Rounds up, so a partly filled last page counts: with 100 to a page, 201 rows would make 3
  // pages. An empty selection still has one page, which keeps page_number - 1 from wrapping below.
  const std::size_t pages =
      std::max<std::size_t>(1, (chosen.size() + kItemsPerPage - 1) / kItemsPerPage);
  // A number past the end, as from an old link after the list has shrunk, shows the last page.
  page_number = std::min(page_number, pages);
  const std::size_t first = (page_number - 1) * kItemsPerPage;
  const std::size_t last = std::min(chosen.size(), first + kItemsPerPage);

  // The query as it stands, for the sort and page links.
  auto keep = [&](const std::string& except) {
    std::string q;
    for (const char* name : {"q", "show", "sort", "dir"}) {
      if (name == except || req.Query(name).empty()) continue;
      // SortHeads appends its own sort and dir together, so the old direction goes with the old
      // sort. The page is not in the list of kept names, so a new sort returns to page 1.
      if (except == "sort" && std::string(name) == "dir") continue;
      q += (q.empty() ? "" : "&") + std::string(name) + "=" + UrlComponent(req.Query(name));
    }
    return q;
  };
  std::vector<std::string> heads = SortHeads(page, keep("sort"));
  // With several shops, each shop's quantity on hand of the same stock number, and the total.
  const bool several = page.shops.caches.size() > 1;
  // Each other shop's data is taken once, before the rows are built, so all rows of the page show
  // the same state of it; the shared pointers keep that state alive meanwhile.
  std::vector<std::shared_ptr<const Shop>> others;
  if (several) {
    for (const auto& cache : page.shops.caches) {
      others.push_back(cache.get() == &page.cache ? nullptr : cache->Current());
      heads.push_back("On hand: " + Escape(cache->name()));
    }
    heads.emplace_back("On hand: all shops");
  }
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = first; i < last; ++i) {
    const ExportRow& row = items.rows[chosen[i]];
    auto text = [&](const char* column) { return Escape(CellText(row[Column(items, column)])); };
    const std::string sn = CellText(row[Column(items, "stock_number")]);
    std::string on_order = OnOrder(row, items) ? "order " + text("order_number") : "";
    // The order of these cells must follow the headings in SortHeads; ShopCells then appends one
    // per shop and the total, matching the headings added above.
    std::vector<std::string> cells = {
        "<a href=\"" + Link(page, "/items/" + UrlComponent(sn)) + "\">" + Escape(sn) + "</a>",
        text("description"),
        text("on_hand"),
        text("reorder_level"),
        on_order,
        text("supplier"),
        text("cost"),
        text("price"),
        text("value")};
    if (several) ShopCells(page, others, sn, cells);
    rows.push_back(std::move(cells));
  }
  // The range counts from 1, and an empty selection reads "Items 0 to 0 of 0".
  body += Table("Items " + std::to_string(chosen.empty() ? 0 : first + 1) + " to " +
                    std::to_string(last) + " of " + std::to_string(chosen.size()),
                heads, rows);
  if (pages > 1) body += PageLinks(page, keep("page"), pages, page_number);
  body += Downloads(page, "items");
  return PageFrame(page, "Items", body);
}

// The stock number must match exactly, case included, unlike in the search. On false, html is left
// as it was, so the caller has to answer for the missing item itself.
bool ItemPage(const PageContext& page, const std::string& stock_number, std::string& html) {
  const Shop& shop = page.shop;
  const ExportTable& items = shop.items;
  const ExportRow* found = nullptr;
  for (const ExportRow& row : items.rows) {
    if (row[Column(items, "stock_number")].text == stock_number) {
      found = &row;
      break;
    }
  }
  if (found == nullptr) return false;
  std::vector<std::vector<std::string>> fields;
  // A row's cells stand in the order of items.columns, so one index serves for both name and
  // value.
  for (std::size_t c = 0; c < items.columns->size(); ++c) {
    fields.push_back({Escape((*items.columns)[c]), Escape(CellText((*found)[c]))});
  }
  std::string body = Table("Every field", {"Field", "Value"}, fields);
  const ExportTable& orders = shop.orders;
  // Order lines are tied to the item by its slot, not its stock number; both sides go through
  // CellText so that they compare in the same form.
  const std::string slot = CellText((*found)[Column(items, "slot")]);
  std::vector<std::vector<std::string>> lines;
  for (const ExportRow& line : orders.rows) {
    if (CellText(line[Column(orders, "slot")]) != slot) continue;
    const std::string number = CellText(line[Column(orders, "order_number")]);
    lines.push_back({"<a href=\"" + Link(page, "/orders/" + UrlComponent(number)) + "\">" +
                         Escape(number) + "</a>",
                     Escape(CellText(line[Column(orders, "date")])),
                     Escape(CellText(line[Column(orders, "supplier")])),
                     Escape(CellText(line[Column(orders, "quantity")]))});
  }
  body += Table("Open order lines", {"Order", "Date", "Supplier", "Quantity"}, lines);
  std::vector<std::vector<std::string>> history;
  for (const HistoryLine* line : LinesOf(shop, stock_number)) {
    std::vector<std::string> cells;
    // The texts must stand in the order of kHistoryColumns, because the loop below uses their
    // index to find the column to leave out.
    const std::vector<std::string> texts = HistoryCells(*line);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The stock number is the page's own.
      if (std::string_view(kHistoryColumns[i]) != "stock_number") cells.push_back(Escape(texts[i]));
    }
    history.push_back(std::move(cells));
  }
  // These nine headings are the ten history columns less the stock number, in the same order; a
  // change to kHistoryColumns needs the same change here.
  body += Table("History, newest first",
                {"Time", "Date", "Change", "On hand before", "On hand after", "Quantity", "Order",
                 "Supplier", "Detail"},
                history);
  html = PageFrame(page, "Item " + stock_number, body);
  return true;
}

}  // namespace qs::web

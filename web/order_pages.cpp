// The reorder page, the open orders and the suppliers.
#include <algorithm>
#include <map>

#include "commands/numbers.h"
#include "web/html.h"
#include "web/pages.h"

namespace qs::web {

namespace {

// Scans the suppliers from the top and gives the name of the first row whose number has exactly
// this text. An unknown number gives "", which the callers test to leave the name out of a link or
// heading.
std::string SupplierName(const Shop& shop, const std::string& number) {
  const ExportTable& s = shop.suppliers;
  for (const ExportRow& row : s.rows) {
    if (CellText(row[Column(s, "number")]) == number) return row[Column(s, "name")].text;
  }
  return "";
}

// An empty number or "0" comes back as escaped text with no link. Any other number is linked even
// when no supplier row has it; the text is then the number alone. The result is finished HTML,
// ready to be a cell of Table.
std::string SupplierLink(const PageContext& page, const std::string& number) {
  if (number.empty() || number == "0") return Escape(number);
  std::string name = SupplierName(page.shop, number);
  return "<a href=\"" + Link(page, "/suppliers/" + UrlComponent(number)) + "\">" + Escape(number) +
         (name.empty() ? "" : " " + Escape(name)) + "</a>";
}

// The stock number is encoded for two places: UrlComponent makes it one part of the path, and
// Escape makes it the visible text. Link escapes the finished address itself.
std::string ItemLink(const PageContext& page, const std::string& stock_number) {
  return "<a href=\"" + Link(page, "/items/" + UrlComponent(stock_number)) + "\">" +
         Escape(stock_number) + "</a>";
}

// The lines of one order, and its total quantity.
std::string OrderTable(const PageContext& page, const std::string& number) {
  const ExportTable& o = page.shop.orders;
  const ExportTable& items = page.shop.items;
  std::vector<std::vector<std::string>> rows;
  double quantity = 0;
  double cost = 0;
  for (const ExportRow& line : o.rows) {
    if (CellText(line[Column(o, "order_number")]) != number) continue;
    const std::string sn = CellText(line[Column(o, "stock_number")]);
    // Stays 0 when no item has the line's slot: the line is still listed and counted, at a cost of
    // 0.00.
    double unit_cost = 0;
    // An order line is joined to its item by slot, not by stock number. The loop runs to the end,
    // so the last item with the slot would decide the cost.
    for (const ExportRow& item : items.rows) {
      if (CellText(item[Column(items, "slot")]) == CellText(line[Column(o, "slot")])) {
        unit_cost = CellNumber(item[Column(items, "cost")]);
      }
    }
    const double q = CellNumber(line[Column(o, "quantity")]);
    // Lines of 3 at 2.50 and 4 at 1.25 bring quantity to 7 and cost to 7.50 + 5.00 = 12.50.
    quantity += q;
    cost += q * unit_cost;
    rows.push_back({ItemLink(page, sn), Escape(CellText(line[Column(o, "date")])),
                    SupplierLink(page, CellText(line[Column(o, "supplier")])),
                    Escape(CellText(line[Column(o, "quantity")])), Escape(Money(q * unit_cost))});
  }
  // The total quantity goes through Money too, so 7 is shown as 7.00, while the lines above keep
  // the text of their own cells.
  rows.push_back({"Total", "", "", Escape(Money(quantity)), Escape(Money(cost))});
  // The caption is passed unescaped because Table escapes it; the cells are escaped above because
  // Table does not.
  return Table("Order " + number, {"Stock number", "Date", "Supplier", "Quantity", "At cost"},
               rows);
}

}  // namespace

// Groups the reorder lines by supplier and writes one table for each. Within a table the lines
// keep their order in shop.reorder.
std::string ReorderPage(const PageContext& page) {
  const Shop& shop = page.shop;
  const ExportTable& items = shop.items;
  // The key is a number so that supplier 9 comes before 10; as text, "10" would come first. The
  // pointers lead into shop.reorder, which must stay unchanged while the page is built.
  std::map<double, std::vector<const ReorderLine*>> by_supplier;
  for (const ReorderLine& line : shop.reorder) {
    // line.item is an index into shop.items.rows, so the lines and the items must belong to the
    // same Shop.
    by_supplier[CellNumber(items.rows[line.item][Column(items, "supplier")])].push_back(&line);
  }
  std::string body;
  if (shop.reorder.empty()) body += "<p>There are no items to be ordered.</p>\n";
  for (const auto& [supplier, lines] : by_supplier) {
    std::vector<std::vector<std::string>> rows;
    for (const ReorderLine* line : lines) {
      const ExportRow& row = items.rows[line->item];
      rows.push_back({ItemLink(page, CellText(row[Column(items, "stock_number")])),
                      Escape(CellText(row[Column(items, "description")])),
                      Escape(CellText(row[Column(items, "on_hand")])),
                      Escape(CellText(row[Column(items, "reorder_level")])),
                      Escape(PlainNumber(line->quantity))});
    }
    // A group comes into being only when a line is pushed into it, so front() has something to
    // return. The heading takes the supplier's text from that item, as the map key is only its
    // numeric value.
    const ExportRow& first = items.rows[lines.front()->item];
    const std::string number = CellText(first[Column(items, "supplier")]);
    const std::string name = SupplierName(shop, number);
    body += Table("Supplier " + number + (name.empty() ? "" : " " + name),
                  {"Stock number", "Description", "On hand", "Reorder level", "Quantity to order"},
                  rows);
  }
  // Downloads would not do here: it links to CSV and JSON files, and Page has no route for
  // /reorder.csv or /reorder.json.
  body += ReportDownloads(page, "reorder");
  return PageFrame(page, "Items to reorder", body);
}

// Works in two passes: first the distinct order numbers, then one OrderTable call for each, which
// goes through all the order lines again.
std::string OrdersPage(const PageContext& page) {
  const ExportTable& o = page.shop.orders;
  std::vector<std::string> numbers;
  for (const ExportRow& line : o.rows) {
    std::string n = CellText(line[Column(o, "order_number")]);
    // Keeps the numbers in the order they first appear: lines of orders 15, 12, 15 give 15, 12.
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  }
  std::string body;
  if (numbers.empty()) body += "<p>There are no open orders.</p>\n";
  for (const std::string& n : numbers) {
    body += "<h2><a href=\"" + Link(page, "/orders/" + UrlComponent(n)) + "\">Order " + Escape(n) +
            "</a></h2>\n" + OrderTable(page, n);
  }
  body += Downloads(page, "orders");
  return PageFrame(page, "Open orders", body);
}

// Returns false and leaves html alone when no line has the number, which Page turns into a 404.
// Without this check OrderTable would answer an unknown number with a lone Total row.
bool OrderPage(const PageContext& page, const std::string& number, std::string& html) {
  const ExportTable& o = page.shop.orders;
  bool any = false;
  for (const ExportRow& line : o.rows)
    any = any || CellText(line[Column(o, "order_number")]) == number;
  if (!any) return false;
  html = PageFrame(page, "Order " + number, OrderTable(page, number));
  return true;
}

std::string SuppliersPage(const PageContext& page) {
  const ExportTable& s = page.shop.suppliers;
  std::vector<std::vector<std::string>> rows;
  for (const ExportRow& row : s.rows) {
    const std::string n = CellText(row[Column(s, "number")]);
    // The link is built here and not with SupplierLink, which would add the name that already has
    // its own column.
    rows.push_back(
        {"<a href=\"" + Link(page, "/suppliers/" + UrlComponent(n)) + "\">" + Escape(n) + "</a>",
         Escape(CellText(row[Column(s, "name")])), Escape(CellText(row[Column(s, "city_state")])),
         Escape(CellText(row[Column(s, "phone")]))});
  }
  std::string body = Table("Suppliers in use", {"Number", "Name", "City and state", "Phone"}, rows);
  body += Downloads(page, "suppliers");
  return PageFrame(page, "Suppliers", body);
}

// Shows the first supplier with this number: all its fields, then the items that name it. html is
// written only on a match; false leads to the 404 in Page.
bool SupplierPage(const PageContext& page, const std::string& number, std::string& html) {
  const ExportTable& s = page.shop.suppliers;
  for (const ExportRow& row : s.rows) {
    if (CellText(row[Column(s, "number")]) != number) continue;
    std::vector<std::vector<std::string>> fields;
    // Cell c of a row belongs to column name c, so a row must hold its cells in the order of
    // s.columns.
    for (std::size_t c = 0; c < s.columns->size(); ++c) {
      fields.push_back({Escape((*s.columns)[c]), Escape(CellText(row[c]))});
    }
    std::string body = Table("Every field", {"Field", "Value"}, fields);
    const ExportTable& items = page.shop.items;
    std::vector<std::vector<std::string>> supplied;
    for (const ExportRow& item : items.rows) {
      // Compared as text, like the supplier's own number. When nothing matches, the table below
      // still appears, with headings and no rows.
      if (CellText(item[Column(items, "supplier")]) != number) continue;
      supplied.push_back({ItemLink(page, CellText(item[Column(items, "stock_number")])),
                          Escape(CellText(item[Column(items, "description")])),
                          Escape(CellText(item[Column(items, "on_hand")]))});
    }
    body += Table("Items from this supplier", {"Stock number", "Description", "On hand"}, supplied);
    html = PageFrame(page, "Supplier " + number, body);
    return true;
  }
  return false;
}

}  // namespace qs::web

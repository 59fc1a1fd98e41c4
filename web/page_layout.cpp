// The page frame and table helpers.
#include "web/page_layout.h"

#include <cstdio>

#include "web/html.h"

namespace qs::web {

// A lone shop needs no name in its links, since Answer takes the first shop when the query has
// none. The name is encoded here, so Link joins it on as it is.
std::string ShopQuery(const PageContext& page) {
  if (page.shops.caches.size() < 2) return "";
  return "shop=" + UrlComponent(page.cache.name());
}

// With shop=A and more "q=x", "/orders" becomes "/orders?shop=A&q=x"; with neither there is no
// "?". Escaping comes last and covers the whole address, so the result goes straight into an href
// and must not be escaped again. The path must come without a query of its own.
std::string Link(const PageContext& page, const std::string& path, const std::string& more) {
  std::string query = ShopQuery(page);
  if (!more.empty()) query += (query.empty() ? "" : "&") + more;
  return Escape(path + (query.empty() ? "" : "?" + query));
}

// The title is escaped here in both places it appears, so callers pass it raw. The body is
// inserted as HTML, so callers must have escaped its data.
std::string PageFrame(const PageContext& page, const std::string& title, const std::string& body) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      Escape(title) +
      " - QUILLSTOCK</title><link rel=\"stylesheet\" href=\"/assets/style.css\">"
      "<script src=\"/assets/live.js\" defer></script></head><body><header><nav>"
      "<a href=\"" +
      Link(page, "/") + "\">Items</a> <a href=\"" + Link(page, "/reorder") +
      "\">Reorder</a> <a href=\"" + Link(page, "/orders") + "\">Orders</a> <a href=\"" +
      Link(page, "/suppliers") + "\">Suppliers</a></nav>";
  if (page.shops.caches.size() > 1) {
    html += "<nav class=\"shops\">Shop:";
    for (const auto& cache : page.shops.caches) {
      // Compares addresses, because page.cache refers to one of the objects in this list.
      const bool here = cache.get() == &page.cache;
      html += " <a href=\"" + Escape(page.request.path + "?shop=" + UrlComponent(cache->name())) +
              "\"" + (here ? " aria-current=\"page\"" : "") + ">" + Escape(cache->name()) + "</a>";
    }
    html += "</nav>";
  }
  // data-version carries the same key that /api/version reports and Answer sends as the ETag.
  html += "</header>\n<main data-version=\"" + Escape(page.shop.key) + "\" data-shop=\"" +
          Escape(page.cache.name()) + "\"><h1>" + Escape(title) + "</h1>\n";
  // The page is still shown in this state, with a note; ReportDownload refuses to make a PDF from
  // it.
  if (!page.shop.read) {
    html +=
        "<p class=\"note\">The folder has not yet been read whole: a change is being "
        "finished at the terminal.</p>\n";
  }
  html += body + "</main></body></html>\n";
  return html;
}

// Only the caption is escaped here. Row lengths are not compared with the headings, so each row
// must bring one cell for each heading.
std::string Table(const std::string& caption, const std::vector<std::string>& header_html,
                  const std::vector<std::vector<std::string>>& rows_html) {
  std::string html =
      "<div class=\"scroll\"><table><caption>" + Escape(caption) + "</caption><thead><tr>";
  for (const std::string& h : header_html) html += "<th scope=\"col\">" + h + "</th>";
  html += "</tr></thead><tbody>\n";
  for (const auto& row : rows_html) {
    html += "<tr>";
    for (const std::string& cell : row) html += "<td>" + cell + "</td>";
    html += "</tr>\n";
  }
  html += "</tbody></table></div>\n";
  return html;
}

// 12.5 gives "12.50". snprintf cuts a text longer than 63 characters to fit the buffer.
std::string Money(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

namespace {

// The printed reports each page offers as PDF: the pages the printer would have on paper.
struct PrintedReport {
  // Compared with the `what` that the pages pass to Downloads and ReportDownloads.
  const char* page;
  // Becomes the file name in /reports/NAME.pdf, and ReportDownload hands the same name to
  // make_report, so it must be one that the report maker knows.
  const char* report;
  const char* label;
};
// The links appear in this order. A new row needs no new route, as Page passes on whatever report
// name stands in the path.
constexpr PrintedReport kPrintedReports[] = {
    {"items", "master", "Master inventory list (PDF)"},
    {"items", "master-without-cost", "Master inventory list without cost (PDF)"},
    {"items", "ytd", "Year-to-date totals (PDF)"},
    {"reorder", "reorder", "Items at reorder level (PDF)"},
    {"suppliers", "suppliers", "Supplier master listing (PDF)"}};

// Gives "" when the program supplied no report maker or no row is for this page. Each link starts
// with a space so that it can follow the text before it.
std::string ReportLinks(const PageContext& page, const std::string& what) {
  std::string html;
  if (!page.shops.make_report) return html;
  for (const auto& [on, report, label] : kPrintedReports) {
    if (what != on) continue;
    html += std::string(" <a href=\"") + Link(page, std::string("/reports/") + report + ".pdf") +
            "\" download>" + label + "</a>";
  }
  return html;
}

}  // namespace

// `what` must be a name for which Page has .csv and .json routes. For "orders" no printed report
// is listed, so only those two links appear.
std::string Downloads(const PageContext& page, const std::string& what) {
  std::string html = "<p class=\"downloads\">Download: <a href=\"" +
                     Link(page, "/" + what + ".csv") + "\" download>CSV</a> <a href=\"" +
                     Link(page, "/" + what + ".json") + "\" download>JSON</a>";
  return html + ReportLinks(page, what) + "</p>\n";
}

// With no links the whole paragraph is left out, so no bare "Download:" is shown.
std::string ReportDownloads(const PageContext& page, const std::string& what) {
  const std::string links = ReportLinks(page, what);
  return links.empty() ? links : "<p class=\"downloads\">Download:" + links + "</p>\n";
}

}  // namespace qs::web

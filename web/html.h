// Text into a web page: every stored text is PC characters, turned into UTF-8 through the
// program's one CP437 table and then escaped, so no byte of the data folder reaches a browser
// as markup, script or a control code.
#pragma once

#include <string>
#include <string_view>

namespace qs::web {

// UTF-8 text with & < > " ' written as character references: safe between tags and inside a
// quoted attribute.
std::string Escape(std::string_view utf8);

// A stored field (PC characters, trailing blanks and zero bytes cut) as escaped UTF-8.
std::string FieldHtml(std::string_view pc_field);

// Text made safe for a path segment or a query value: every byte outside the unreserved
// characters percent-encoded.
std::string UrlComponent(std::string_view utf8);

}  // namespace qs::web

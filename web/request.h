// A request as the pages see it, and the answer they give: no sockets here, so routing and
// pages are tested as plain functions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "web/snapshot.h"

namespace qs::web {

struct Request {
  std::string method;
  std::string path;  // decoded
  std::map<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // names in lower case

  std::string Query(const std::string& name) const {
    auto at = query.find(name);
    return at == query.end() ? "" : at->second;
  }
  std::string Header(const std::string& name) const {
    auto at = headers.find(name);
    return at == headers.end() ? "" : at->second;
  }
};

struct Response {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// The shops a server shows, by the names given with -d NAME=DIR (one unnamed shop alone).
// Makes printed report `report` of a state's files (by name) into PDF bytes; false when it
// cannot. Given by the program, which has the report code and the PDF writer.
using ReportMaker = std::function<bool(const std::map<std::string, std::string>& files,
                                       const std::string& report, std::string& pdf)>;

struct Shops {
  std::vector<std::unique_ptr<StateCache>> caches;
  std::string token;        // empty: no sign-in needed
  ReportMaker make_report;  // empty: no PDF downloads
};

}  // namespace qs::web

// `quillstock serve` through the web module (web/web_module.cpp), loaded when the command runs.
#pragma once

#include <cstdio>

#include "web/server.h"

namespace qs {

inline constexpr const char* kWebModuleName = "quillstock-web.so";
inline constexpr const char* kRunServeName = "quillstock_run_serve";
using RunServeEntry = int (*)(const web::ServeOptions* options, std::FILE* out, std::FILE* err);

// Runs the server of the module; a module that cannot be loaded is one line and status 2.
int RunServeModule(const web::ServeOptions& options, std::FILE* out, std::FILE* err);

}  // namespace qs

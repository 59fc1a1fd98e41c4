// The program's own modules (the PDF writer, the print queue, the web view): looked for only
// beside the running program and in its private folder, both found through /proc/self/exe,
// never on a path from the environment.
#pragma once

namespace qs {

// The address of `symbol` in `module` ("quillstock-web.so"), loaded once and kept for the
// rest of the run; null when the module cannot be loaded or lacks the symbol.
void* LoadModuleSymbol(const char* module, const char* symbol);

}  // namespace qs

// The program's modules (the PDF writer's, the workbook's), loaded on first use so that a run
// that needs none maps none of their libraries.
#pragma once

namespace qs {

// The entry point `symbol` of the module file `module`, looked for only beside the running
// program (the build tree) and in its private library folder next to its own bin/ (an
// installed program), both found through /proc/self/exe: never on a path from the
// environment. Null when no module there loads or has it.
void* LoadModuleSymbol(const char* module, const char* symbol);

}  // namespace qs

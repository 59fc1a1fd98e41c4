// The program's modules (the PDF writer's, the font lookup's, the workbook's), loaded on first
// use so that a run that needs none maps none of their libraries.
#pragma once

namespace qs {

// The entry point `symbol` of the module file `module`, looked for only beside the running
// program (the build tree) and in its private library folder next to its own bin/ (an
// installed program), both found through /proc/self/exe: never on a path from the
// environment. Null when no module there loads or has it. The module stays for the rest of
// the run.
void* LoadModuleSymbol(const char* module, const char* symbol);

// A module found as LoadModuleSymbol finds it, held only while this lives: unloading it
// unmaps the libraries it brought that nothing else holds, and with them every page of theirs
// that its call made resident.
class ModuleForOneCall {
 public:
  ModuleForOneCall(const char* module, const char* symbol);
  ~ModuleForOneCall();
  ModuleForOneCall(const ModuleForOneCall&) = delete;
  ModuleForOneCall& operator=(const ModuleForOneCall&) = delete;

  // The entry point, or null when the module could not be loaded or lacks it.
  void* symbol() const { return symbol_; }

 private:
  void* handle_ = nullptr;
  void* symbol_ = nullptr;
};

}  // namespace qs

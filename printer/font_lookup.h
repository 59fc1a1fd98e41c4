// The font module (quillstock-font.so) as the printer port sees it: fontconfig's lookup of the
// PDF pages' face, in a module of its own so that the lookup's libraries and pages can be
// unloaded once it has answered.
#pragma once

namespace qs {

// The module's one entry point: the file of fontconfig's match for the pages' face, written
// into `file` ending in a zero, and the face's index in that file; the file name's length, or
// -1 when fontconfig finds no monospaced face drawn from a file, or the name does not fit.
using FontLookup = long (*)(char* file, unsigned long capacity, int* index);
inline constexpr const char* kFontLookupName = "quillstock_find_font";
inline constexpr const char* kFontModuleName = "quillstock-font.so";

}  // namespace qs

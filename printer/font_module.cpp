// The font module (quillstock-font.so): fontconfig's lookup of the PDF pages' face, in a
// module of its own that the printer port unloads once it has the answer. The lookup reads
// the whole configuration (fonts.conf, its conf.d and the font caches, through expat) and
// runs most of fontconfig's code; unloaded, those pages leave the process before a job's
// take their place, and the jobs open the face's file through FreeType without fontconfig.
// The match is checked here: a machine without fonts (a server installed bare) matches
// nothing, or a face with no file, and a proportional face would break the printer's columns.
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <type_traits>

#include "printer/font_lookup.h"

namespace {

// The match's file when the match is a face drawn from a file with one advance for every
// character; null otherwise.
const char* MonospacedFile(FcPattern* match) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || file == nullptr ||
      *file == '\0') {
    return nullptr;
  }
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch) return nullptr;
  if (spacing != FC_MONO && spacing != FC_DUAL && spacing != FC_CHARCELL) return nullptr;
  return reinterpret_cast<const char*>(file);
}

// The match's file and the face's index in it, which are all a job needs of it: a PDF surface
// draws every face unhinted, whatever rendering the configuration chose for screens.
long WriteMatch(FcPattern* match, char* file, unsigned long capacity, int* index) {
  const char* name = MonospacedFile(match);
  if (name == nullptr) return -1;
  if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  const std::size_t length = std::strlen(name);
  if (length >= capacity) return -1;
  std::memcpy(file, name, length + 1);
  return static_cast<long>(length);
}

long Lookup(char* file, unsigned long capacity, int* index) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  if (pattern == nullptr) return -1;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return -1;
  const long written = WriteMatch(match, file, capacity, index);
  FcPatternDestroy(match);
  return written;
}

}  // namespace

// Of the type qs::FontLookup.
extern "C" __attribute__((visibility("default"))) long quillstock_find_font(char* file,
                                                                            unsigned long capacity,
                                                                            int* index) {
  const long written = Lookup(file, capacity, index);
  // Every pattern is gone, so nothing refers to the configuration any more; the next lookup
  // (after a machine without the font) loads it afresh, FONTCONFIG_FILE and all.
  FcFini();
  return written;
}

static_assert(std::is_same_v<decltype(&quillstock_find_font), qs::FontLookup>);

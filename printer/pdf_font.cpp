// Finding the PDF pages' font through fontconfig. The match is checked before cairo sees it:
// a machine without fonts (a server installed bare) matches nothing, or a face with no file,
// and a proportional face would break the printer's columns. fontconfig is needed only for
// the lookup: its configuration and font caches (about a megabyte) are let go once the face
// is made, before the job's pages take their memory.
#include "printer/pdf_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

// A face drawn from a file, one advance for every character.
bool Monospaced(FcPattern* match) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || file == nullptr ||
      *file == '\0') {
    return false;
  }
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch) return false;
  return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

// The face of the matched file. cairo makes a face of a pattern that names its file
// straight from that file, keeping nothing of the pattern or of fontconfig.
cairo_font_face_t* FaceOf(FcPattern* match) {
  if (!Monospaced(match)) return nullptr;
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

cairo_font_face_t* Lookup() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  if (pattern == nullptr) return nullptr;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return nullptr;
  cairo_font_face_t* face = FaceOf(match);
  FcPatternDestroy(match);
  return face;
}

cairo_font_face_t* FindFace() {
  cairo_font_face_t* face = Lookup();
  // Every pattern is gone, so nothing refers to the configuration any more; a later lookup
  // (after a machine without the font) loads it afresh, FONTCONFIG_FILE and all.
  FcFini();
  return face;
}

}  // namespace

cairo_font_face_t* MonospaceFace() {
  static cairo_font_face_t* face = nullptr;
  if (face == nullptr) face = FindFace();
  if (face == nullptr) throw Failure(kDeviceFault, kPdfFontLocation);
  return face;
}

}  // namespace qs

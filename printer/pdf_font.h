// The font of the PDF pages: fontconfig's match for DejaVu Sans Mono, found once a run.
#pragma once

#include <cairo.h>

namespace qs {

// The face every job draws with, kept for the rest of the run once found. A machine whose
// fontconfig finds no monospaced font has none to give: printer error 25, tried again at
// the next job (the operator may install one meanwhile).
cairo_font_face_t* MonospaceFace();

}  // namespace qs

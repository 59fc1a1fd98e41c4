// The font of the PDF pages: the face of fontconfig's match for DejaVu Sans Mono, which the
// font module found (pdf_writer.h), opened once a run through FreeType.
#pragma once

#include <cairo.h>

#include <string>

namespace qs {

// The face every job draws with: face `index` of `file`, kept for the rest of the run once
// made. A file FreeType cannot open as a face is printer error 25, tried again at the next
// job.
cairo_font_face_t* MonospaceFace(const std::string& file, int index);

}  // namespace qs

// Opening the PDF pages' face from the font module's answer. The face is FreeType's own,
// handed to cairo, rather than one cairo makes from a fontconfig pattern: cairo would then run
// fontconfig's code for the pattern and for each character's glyph, and fontconfig's whole
// text would be resident again after the lookup let it go.
#include "printer/pdf_font.h"

#include <cairo-ft.h>

#include <cstdint>

#include "os/disk.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

// The FreeType library of the run's face, made with it and never let go, as the face is not.
FT_Library Library() {
  static FT_Library library = nullptr;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

void CloseFace(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
}

// The font file, read a piece at a time into FreeType's buffers. FreeType's own way maps the
// file, and a face whose tables lie all over it was most of its 340 KB resident, the kernel
// mapping 64 KiB of it around each page read.
unsigned long ReadFont(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count) {
  // A count of 0 asks whether the offset can be reached; anything but 0 says no.
  if (count == 0) return offset > stream->size ? 1 : 0;
  const long n = TheDisk().TryRead(static_cast<int>(stream->descriptor.value), buffer, count,
                                   static_cast<std::int64_t>(offset));
  return n < 0 ? 0 : static_cast<unsigned long>(n);
}

void CloseFont(FT_Stream stream) {
  TheDisk().TryClose(static_cast<int>(stream->descriptor.value));
  delete stream;
}

// Face `index` of `file` read through the Disk; FreeType closes the stream with the face.
FT_Face OpenFace(FT_Library library, const std::string& file, int index) {
  Disk& disk = TheDisk();
  // A system font, which the font's package may well reach through a link.
  const int fd = disk.TryOpen(file, OpenMode{.follow_links = true});
  if (fd < 0) return nullptr;
  const FileStatus status = disk.Status(fd);
  if (status.kind != FileStatus::Kind::kPlain) {
    disk.TryClose(fd);
    return nullptr;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(status.size);
  stream->descriptor.value = fd;
  stream->read = &ReadFont;
  stream->close = &CloseFont;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  FT_Face ft = nullptr;
  // A face that does not open has its stream closed by FreeType already.
  if (FT_Open_Face(library, &args, index, &ft) != 0) return nullptr;
  return ft;
}

cairo_font_face_t* FaceOf(const std::string& file, int index) {
  FT_Library library = Library();
  if (library == nullptr) return nullptr;
  FT_Face ft = OpenFace(library, file, index);
  if (ft == nullptr) return nullptr;
  // The load flags cairo gives a fontconfig face that the configuration leaves as it is; a PDF
  // surface draws it unhinted.
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_DEFAULT);
  static const cairo_user_data_key_t kFaceKey{};
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFaceKey, ft, &CloseFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    FT_Done_Face(ft);
    return nullptr;
  }
  return face;
}

}  // namespace

cairo_font_face_t* MonospaceFace(const std::string& file, int index) {
  static cairo_font_face_t* face = nullptr;
  if (face == nullptr) face = FaceOf(file, index);
  if (face == nullptr) throw Failure(kDeviceFault, kPdfFontLocation);
  return face;
}

}  // namespace qs

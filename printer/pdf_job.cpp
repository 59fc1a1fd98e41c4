// One print job's pages drawn with cairo's PDF surface. The font is drawn through cairo's
// FreeType face, so the PDF embeds the subset it uses and keeps the text as text (each glyph
// carries its character).
#include "printer/pdf_job.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>

#include "os/disk.h"
#include "text/cp437.h"
#include "text/failure.h"
#include "text/locations.h"

namespace qs {

namespace {

// A job's page on a line printer: 66 lines of 80 columns, 6 lines and 10 characters to the
// inch, which fill a US Letter sheet (612 x 792 points) from top to bottom.
constexpr int kPageLines = 66;
constexpr double kLinePitch = 12.0;
constexpr double kColumnPitch = 7.2;
constexpr double kLetterWidth = 612.0;
constexpr double kLetterHeight = 792.0;
constexpr double kLeftMargin = (kLetterWidth - 80 * kColumnPitch) / 2;
// The baseline within a line's 12 points: the glyphs' ascent and descent (about 11 and 3
// points at this size) centred on the line.
constexpr double kBaseline = 10.1;
constexpr double kA4Width = 595.2756;
constexpr double kA4Height = 841.8898;

// 0x00 and 0xFF are blanks on paper, as the blank itself.
bool Blank(unsigned char c) {
  return c == ' ' || c == 0x00 || c == 0xFF;
}

cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<PdfJob*>(closure)->Out(data, length) ? CAIRO_STATUS_SUCCESS
                                                          : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

PdfJob::PdfJob(Paper paper, cairo_font_face_t* face, int fd) : fd_(fd) {
  CreateSurface(paper);
  SetFont(face);
  LookUpGlyphs();
}

void PdfJob::CheckStarted() const {
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw Failure(kDeviceFault, kPrinterOpenLocation);
}

PdfJob::~PdfJob() {
  // An abandoned job: whatever cairo still writes goes nowhere.
  CloseFile();
  if (font_ != nullptr) cairo_scaled_font_destroy(font_);
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

void PdfJob::CreateSurface(Paper paper) {
  double width = paper == Paper::kA4 ? kA4Width : kLetterWidth;
  double height = paper == Paper::kA4 ? kA4Height : kLetterHeight;
  surface_ = cairo_pdf_surface_create_for_stream(&WriteOut, this, width, height);
  cr_ = cairo_create(surface_);
  if (paper == Paper::kA4) {
    // The Letter page scaled to fit the sheet's width, centred from top to bottom.
    double scale = std::min(width / kLetterWidth, height / kLetterHeight);
    cairo_translate(cr_, (width - kLetterWidth * scale) / 2, (height - kLetterHeight * scale) / 2);
    cairo_scale(cr_, scale, scale);
  }
  cairo_set_source_rgb(cr_, 0, 0, 0);  // black ink
}

void PdfJob::SetFont(cairo_font_face_t* face) {
  cairo_set_font_face(cr_, face);
  // The size at which one character advances exactly a tenth of an inch.
  cairo_set_font_size(cr_, 1.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  double advance = fe.max_x_advance > 0 ? fe.max_x_advance : 0.6;
  cairo_set_font_size(cr_, kColumnPitch / advance);
  font_ = cairo_scaled_font_reference(cairo_get_scaled_font(cr_));
}

// The glyph of each PC character, looked up once: in the face's Unicode map, as cairo
// would look it up first, and through cairo for a character that map lacks. cairo's own
// lookup of all 256 would also load each glyph's outline and metrics, and run fontconfig's
// code, for the few dozen glyphs a report uses.
void PdfJob::LookUpGlyphs() {
  std::array<bool, 256> unmapped{};
  FT_Face ft = cairo_ft_scaled_font_lock_face(font_);
  for (int c = 0; c < 256; ++c) {
    const auto pc = static_cast<unsigned char>(c);
    glyph_text_[c] = Cp437Glyph(pc);
    const FT_UInt index = ft == nullptr ? 0 : FT_Get_Char_Index(ft, Cp437CodePoint(pc));
    glyph_index_[c] = index;
    unmapped[c] = index == 0;
  }
  // Unlocked first: cairo's lookup locks the face itself.
  if (ft != nullptr) cairo_ft_scaled_font_unlock_face(font_);
  for (int c = 0; c < 256; ++c) {
    if (!unmapped[c]) continue;
    cairo_glyph_t* glyphs = nullptr;
    int n = 0;
    if (cairo_scaled_font_text_to_glyphs(font_, 0, 0, glyph_text_[c].data(),
                                         static_cast<int>(glyph_text_[c].size()), &glyphs, &n,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        n == 1) {
      glyph_index_[c] = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
  }
}

bool PdfJob::Out(const unsigned char* data, unsigned int length) {
  if (fd_ < 0 || write_errno_ != 0) return false;
  while (length > 0) {
    long n = TheDisk().TryWrite(fd_, data, length, -1);
    if (n <= 0) {
      write_errno_ = n < 0 ? errno : EIO;
      return false;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return true;
}

void PdfJob::Write(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\n') {
      // CR LF ends a printed line; the CR is not a character of it.
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      DrawLine();
      continue;
    }
    line_ += c;
  }
}

void PdfJob::DrawLine() {
  std::size_t end = line_.size();
  while (end > 0 && Blank(static_cast<unsigned char>(line_[end - 1]))) --end;
  page_open_ = true;
  if (end > 0) {
    const double y = line_on_page_ * kLinePitch + kBaseline;
    // Each PC character has one glyph and one column: the glyphs are placed on the printer's
    // grid whatever the font's own spacing, and blanks need none. The page is drawn at once.
    for (std::size_t col = 0; col < end; ++col) {
      auto c = static_cast<unsigned char>(line_[col]);
      if (Blank(c)) continue;
      const std::string& utf8 = glyph_text_[c];
      page_text_ += utf8;
      page_glyphs_.push_back(
          {glyph_index_[c], kLeftMargin + static_cast<double>(col) * kColumnPitch, y});
      page_clusters_.push_back({static_cast<int>(utf8.size()), 1});
    }
  }
  line_.clear();
  if (++line_on_page_ < kPageLines) return;
  // The 66th line ends the page; the next line begins another, as on a line printer.
  ShowPage();
  line_on_page_ = 0;
  page_open_ = false;
  if (write_errno_ != 0 || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    throw Failure(kDeviceFault, kPrinterWriteLocation);
  }
}

void PdfJob::ShowPage() {
  if (!page_glyphs_.empty()) {
    cairo_show_text_glyphs(cr_, page_text_.data(), static_cast<int>(page_text_.size()),
                           page_glyphs_.data(), static_cast<int>(page_glyphs_.size()),
                           page_clusters_.data(), static_cast<int>(page_clusters_.size()),
                           cairo_text_cluster_flags_t{});
  }
  // cairo has its own copy of the page now: ours goes before the page is written out and
  // compressed, rather than beside cairo's copy through the job.
  std::string().swap(page_text_);
  std::vector<cairo_glyph_t>().swap(page_glyphs_);
  std::vector<cairo_text_cluster_t>().swap(page_clusters_);
  cairo_show_page(cr_);
}

void PdfJob::FinishPages() {
  if (!line_.empty()) DrawLine();
  if (page_open_) ShowPage();
  cairo_surface_finish(surface_);
  if (write_errno_ != 0 || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    throw Failure(kDeviceFault, kPrinterWriteLocation);
  }
}

bool PdfJob::CloseFile() {
  if (fd_ < 0) return true;
  int fd = fd_;
  fd_ = -1;
  return TheDisk().TryClose(fd);
}

}  // namespace qs

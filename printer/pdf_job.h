// One print job's pages as a PDF written to an open file: the printed lines drawn as text on
// 66-line pages of 80 columns, in DejaVu Sans Mono, one of the job's pages to each sheet of
// US Letter or A4. Where the file goes when the pages are done is the job's own affair
// (pdf_folder.h files it in a folder, pdf_queue.h hands it to a print queue).
#pragma once

#include <cairo.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "printer/pdf_writer.h"

namespace qs {

class PdfJob : public PdfWriter {
 public:
  ~PdfJob() override;
  PdfJob(const PdfJob&) = delete;
  PdfJob& operator=(const PdfJob&) = delete;

  // Printed bytes: lines ended by CR LF (a line feed alone ends a line too).
  void Write(std::string_view bytes) override;

  // The PDF surface's output, written to the job's file; false once a write has failed.
  bool Out(const unsigned char* data, unsigned int length);

 protected:
  // Draws with `face` into `fd`, which the job owns from here on. It throws nothing, so the
  // job's destructor always runs: the derived job calls CheckStarted.
  PdfJob(Paper paper, cairo_font_face_t* face, int fd);
  // A surface that could not be made is printer error 25.
  void CheckStarted() const;
  // Ends the last page and the document; a file that could not take it all is printer
  // error 25. The file stays open.
  void FinishPages();
  int fd() const { return fd_; }
  // Closes the file; false when the close reports a lost write.
  bool CloseFile();

 private:
  // The job's three steps of setting up: the surface on its sheet, the face at the size of
  // the printer's columns, and each PC character's glyph.
  void CreateSurface(Paper paper);
  void SetFont(cairo_font_face_t* face);
  void LookUpGlyphs();
  void DrawLine();
  void ShowPage();

  int fd_ = -1;
  int write_errno_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_scaled_font_t* font_ = nullptr;
  std::string line_;                              // the PC characters of the line being received
  std::array<std::string, 256> glyph_text_;       // each PC character's UTF-8 text
  std::array<unsigned long, 256> glyph_index_{};  // and its glyph in the font
  // The page being drawn, shown whole when it ends.
  std::string page_text_;
  std::vector<cairo_glyph_t> page_glyphs_;
  std::vector<cairo_text_cluster_t> page_clusters_;
  int line_on_page_ = 0;
  bool page_open_ = false;
};

}  // namespace qs

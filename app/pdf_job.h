// One print job as one PDF file: the printed lines drawn as text on 66-line pages of 80
// columns, in DejaVu Sans Mono, one of the job's pages to each sheet of US Letter or A4.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/pdf_writer.h"
#include "console/io.h"

namespace qs {

class PdfJob final : public PdfWriter {
 public:
  // Begins a job in `dir` (created when missing) at `when`, the moment that names its file.
  // A folder that cannot be made or written is printer error 25.
  PdfJob(std::string dir, Paper paper, const ClockReading& when);
  ~PdfJob() override;
  PdfJob(const PdfJob&) = delete;
  PdfJob& operator=(const PdfJob&) = delete;

  // Printed bytes: lines ended by CR LF (a line feed alone ends a line too).
  void Write(std::string_view bytes) override;
  // Finishes the last page and files the PDF under the next free name of its minute;
  // returns that name. A file that cannot be written is printer error 25.
  std::string Finish() override;

  // The PDF surface's output, written to the job's file; false once a write has failed.
  bool Out(const unsigned char* data, unsigned int length);

 private:
  void DrawLine();
  void ShowPage();
  void Fail(int location);

  std::string dir_;
  std::string stem_;
  std::string temp_;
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

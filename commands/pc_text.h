// Texts leaving and entering the data files: the PC characters of a field as UTF-8, and
// UTF-8 back to PC characters, refusing what has no PC form.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// Every byte as the glyph the screen draws for it (a zero byte as a blank), so no data byte
// leaves as a control code.
std::string PcToUtf8(std::string_view pc);

// A text field as it leaves: trailing blanks (and the zero bytes of a field never written,
// which show as blanks) cut, then UTF-8.
std::string FieldText(std::string_view field);

// UTF-8 to PC characters. False, with the reason in `why`, for bytes that are not UTF-8 or
// a character the PC set does not have.
bool Utf8ToPc(std::string_view utf8, std::string& pc, std::string& why);

// A value of an input file as a complaint names it: quoted, cut to 40 characters ("..." after
// it when cut), control characters and bytes that are not UTF-8 as '?', so that neither a
// megabyte field nor a terminal's control code reaches the complaint.
std::string QuotedValue(std::string_view utf8);

}  // namespace qs

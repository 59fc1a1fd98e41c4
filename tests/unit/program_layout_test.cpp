// The program's code layout: the functions a day at the terminal runs lie together, in the
// section cmake/hot_text.ld makes, so a day keeps a third of the program's code resident
// instead of all of it. A list gone stale (the functions renamed) or a link without it leaves
// the day's functions scattered again.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Section {
  std::string name;
  Elf64_Addr address = 0;
  Elf64_Xword size = 0;
};

class Program {
 public:
  explicit Program(const char* path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes_.size() < sizeof(Elf64_Ehdr)) return;
    Elf64_Ehdr eh;
    std::memcpy(&eh, bytes_.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return;
    headers_.resize(eh.e_shnum);
    for (std::size_t i = 0; i < headers_.size(); ++i) {
      std::memcpy(&headers_[i], bytes_.data() + eh.e_shoff + i * sizeof(Elf64_Shdr),
                  sizeof(Elf64_Shdr));
    }
    const Elf64_Shdr& names = headers_.at(eh.e_shstrndx);
    for (const Elf64_Shdr& h : headers_) {
      sections_.push_back({String(names, h.sh_name), h.sh_addr, h.sh_size});
    }
  }

  const Section* Find(std::string_view name) const {
    for (const Section& s : sections_) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }

  // The address of the function of this (mangled) name, from the symbol table; 0 when there
  // is none.
  Elf64_Addr FunctionAt(std::string_view mangled) const {
    for (const Elf64_Shdr& h : headers_) {
      if (h.sh_type != SHT_SYMTAB) continue;
      const Elf64_Shdr& strings = headers_.at(h.sh_link);
      for (Elf64_Xword at = 0; at + sizeof(Elf64_Sym) <= h.sh_size; at += sizeof(Elf64_Sym)) {
        Elf64_Sym sym;
        std::memcpy(&sym, bytes_.data() + h.sh_offset + at, sizeof sym);
        if (ELF64_ST_TYPE(sym.st_info) == STT_FUNC && String(strings, sym.st_name) == mangled) {
          return sym.st_value;
        }
      }
    }
    return 0;
  }

 private:
  std::string String(const Elf64_Shdr& table, Elf64_Word offset) const {
    return std::string(bytes_.data() + table.sh_offset + offset);
  }

  std::vector<char> bytes_;
  std::vector<Elf64_Shdr> headers_;
  std::vector<Section> sections_;
};

TEST(ProgramLayout, TheDaysFunctionsLieTogether) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' program is linked without the layout";
#endif
  Program program(QS_BINARY);
  const Section* hot = program.Find(".text.hot_day");
  ASSERT_NE(hot, nullptr);
  // A day runs about 320 KiB of the program's code; a list whose names mostly went stale
  // would leave far less here.
  EXPECT_GT(hot->size, 200u * 1024);
  // The screen loop, the renderer and the record files: each in the section.
  for (const char* function :
       {"_ZN2qs10RunProgramERNS_6SystemE",
        "_ZN2qs11RenderFrameB5cxx11ERKNS_6ScreenERNS_10ShownFrameERKNS_14TerminalOutputE",
        "_ZN2qs10RecordFile11ReadThroughElPv"}) {
    SCOPED_TRACE(function);
    Elf64_Addr at = program.FunctionAt(function);
    ASSERT_NE(at, 0u);
    EXPECT_GE(at, hot->address);
    EXPECT_LT(at, hot->address + hot->size);
  }
}

}  // namespace

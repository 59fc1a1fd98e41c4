// The journal's file layout, little-endian. Version 2: the header of storage/journal_file.h,
// then the steps: their number (4) and each step. Version 1: "QSJOURNL", version (4), number
// of steps (4), the steps, and the CRC-32 of everything before it. A step: kind (1), name
// length (2), name, then for a write offset (8), length (8), byte count (4), bytes; for a
// replacement byte count (4), bytes; for a rename the new name's length (2) and the name;
// nothing more for a deletion. The CRC-32 is zlib's.
#include "storage/journal_file.h"

#include <zlib.h>

#include <cstring>

namespace qs {

namespace {

constexpr char kMagic[8] = {'Q', 'S', 'J', 'O', 'U', 'R', 'N', 'L'};

void PutInt(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutText(std::string& out, const std::string& s, int len_bytes) {
  PutInt(out, s.size(), len_bytes);
  out += s;
}

std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Reads the layout back; every read is checked against the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Int(int bytes, std::uint64_t& v) {
    if (bytes_.size() - pos_ < static_cast<std::size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) {
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += static_cast<std::size_t>(bytes);
    return true;
  }
  bool Text(int len_bytes, std::string& s) {
    std::uint64_t n;
    if (!Int(len_bytes, n) || bytes_.size() - pos_ < n) return false;
    s.assign(bytes_.substr(pos_, static_cast<std::size_t>(n)));
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

std::uint64_t IntAt(std::string_view bytes, std::size_t at, int len) {
  std::uint64_t v = 0;
  Reader r(bytes.substr(at));
  r.Int(len, v);
  return v;
}

// Only a plain file name of the data folder: a journal never reaches outside it.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

bool ReadStep(Reader& r, JournalStep& step) {
  std::uint64_t kind;
  if (!r.Int(1, kind) || !r.Text(2, step.name) || !PlainName(step.name)) return false;
  step.kind = static_cast<JournalStep::Kind>(kind);
  std::uint64_t offset, length;
  switch (step.kind) {
    case JournalStep::kWrite:
      if (!r.Int(8, offset) || !r.Int(8, length) || !r.Text(4, step.bytes)) return false;
      step.offset = static_cast<std::int64_t>(offset);
      step.length = static_cast<std::int64_t>(length);
      return step.offset >= 0 && step.length >= 0;
    case JournalStep::kReplace:
      return r.Text(4, step.bytes);
    case JournalStep::kRename:
      return r.Text(2, step.to) && PlainName(step.to);
    case JournalStep::kDelete:
      return true;
  }
  return false;
}

// The number of steps and the steps, to the end of `body`.
std::string EncodeSteps(const std::vector<JournalStep>& steps) {
  std::string out;
  PutInt(out, steps.size(), 4);
  for (const JournalStep& step : steps) {
    PutInt(out, step.kind, 1);
    PutText(out, step.name, 2);
    switch (step.kind) {
      case JournalStep::kWrite:
        PutInt(out, static_cast<std::uint64_t>(step.offset), 8);
        PutInt(out, static_cast<std::uint64_t>(step.length), 8);
        PutText(out, step.bytes, 4);
        break;
      case JournalStep::kReplace:
        PutText(out, step.bytes, 4);
        break;
      case JournalStep::kRename:
        PutText(out, step.to, 2);
        break;
      case JournalStep::kDelete:
        break;
    }
  }
  return out;
}

bool DecodeSteps(std::string_view body, std::vector<JournalStep>& steps) {
  Reader r(body);
  std::uint64_t count;
  if (!r.Int(4, count)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalStep step;
    if (!ReadStep(r, step)) return false;
    steps.push_back(std::move(step));
  }
  return r.AtEnd();
}

JournalCheck DecodeFirstVersion(std::string_view bytes, std::vector<JournalStep>& steps) {
  constexpr std::size_t kHeader = sizeof kMagic + 4;
  if (bytes.size() < kHeader + 8) return JournalCheck::kDamaged;
  const std::uint64_t stored = IntAt(bytes, bytes.size() - 4, 4);
  std::string_view covered = bytes.substr(0, bytes.size() - 4);
  if (stored != Crc(0, covered)) return JournalCheck::kDamaged;
  return DecodeSteps(covered.substr(kHeader), steps) ? JournalCheck::kWhole
                                                     : JournalCheck::kDamaged;
}

// The CRC of a version-2 journal: everything but the magic, the state and the CRC itself,
// so that marking it finished leaves the checksum as it was.
std::uint32_t SecondVersionCrc(std::string_view header, std::string_view body) {
  std::uint32_t crc = Crc(0, header.substr(8, 4));
  crc = Crc(crc, header.substr(16, 16));
  return Crc(crc, body);
}

JournalCheck DecodeSecondVersion(std::string_view bytes, std::vector<JournalStep>& steps) {
  // The header is written in one piece at the start of the file's first sector: a torn write
  // never cuts it.
  if (bytes.size() < static_cast<std::size_t>(kJournalHeaderLen)) return JournalCheck::kDamaged;
  const std::string_view state = bytes.substr(kJournalStateOffset, 4);
  if (state == kJournalDone) return JournalCheck::kDone;
  if (state != kJournalDue) return JournalCheck::kDamaged;
  const std::uint64_t length = IntAt(bytes, 24, 8);
  if (length > bytes.size() - kJournalHeaderLen) return JournalCheck::kCutOff;
  std::string_view header = bytes.substr(0, kJournalHeaderLen);
  std::string_view body = bytes.substr(kJournalHeaderLen, static_cast<std::size_t>(length));
  if (IntAt(bytes, 32, 4) != SecondVersionCrc(header, body)) return JournalCheck::kCutOff;
  // A right checksum over steps that do not read is no torn write of the program's.
  return DecodeSteps(body, steps) ? JournalCheck::kWhole : JournalCheck::kDamaged;
}

}  // namespace

JournalStep JournalStep::Write(std::string name, std::int64_t offset, std::int64_t length,
                               std::string bytes) {
  JournalStep step;
  step.kind = kWrite;
  step.name = std::move(name);
  step.offset = offset;
  step.length = length;
  step.bytes = std::move(bytes);
  return step;
}

JournalStep JournalStep::Replace(std::string name, std::string bytes) {
  JournalStep step;
  step.kind = kReplace;
  step.name = std::move(name);
  step.bytes = std::move(bytes);
  return step;
}

JournalStep JournalStep::Rename(std::string from, std::string to) {
  JournalStep step;
  step.kind = kRename;
  step.name = std::move(from);
  step.to = std::move(to);
  return step;
}

JournalStep JournalStep::Delete(std::string name) {
  JournalStep step;
  step.kind = kDelete;
  step.name = std::move(name);
  return step;
}

std::string EncodeJournal(const std::vector<JournalStep>& steps, std::uint64_t sequence) {
  const std::string body = EncodeSteps(steps);
  std::string out(kMagic, sizeof kMagic);
  PutInt(out, kJournalVersion, 4);
  out += kJournalDue;
  PutInt(out, sequence, 8);
  PutInt(out, body.size(), 8);
  PutInt(out, SecondVersionCrc(out + "????", body), 4);
  return out + body;
}

std::uint32_t JournalVersionOf(std::string_view bytes) {
  if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return 0;
  }
  return static_cast<std::uint32_t>(IntAt(bytes, sizeof kMagic, 4));
}

std::uint64_t JournalSequenceOf(std::string_view bytes) {
  if (JournalVersionOf(bytes) != kJournalVersion ||
      bytes.size() < static_cast<std::size_t>(kJournalHeaderLen)) {
    return 0;
  }
  return IntAt(bytes, 16, 8);
}

JournalCheck DecodeJournal(std::string_view bytes, std::vector<JournalStep>& steps) {
  steps.clear();
  // Nothing of the first journal written into a new JOURNAL.DAT reached the disk.
  const std::string_view head = bytes.substr(0, static_cast<std::size_t>(kJournalHeaderLen));
  if (head.find_first_not_of('\0') == std::string_view::npos) return JournalCheck::kCutOff;
  JournalCheck check = JournalCheck::kDamaged;
  // A later layout may check itself another way: its version is looked at first.
  switch (JournalVersionOf(bytes)) {
    case 0:
      break;
    case kFirstJournalVersion:
      check = DecodeFirstVersion(bytes, steps);
      break;
    case kJournalVersion:
      check = DecodeSecondVersion(bytes, steps);
      break;
    default:
      check = JournalCheck::kUnknownVersion;
      break;
  }
  if (check != JournalCheck::kWhole) steps.clear();
  return check;
}

}  // namespace qs

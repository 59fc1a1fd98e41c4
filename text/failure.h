// The one run-time failure of the system: a failure code and the location where it happened.
// Only the main menu loop catches it; it shows the error screen and returns to the menu.
#pragma once

#include <exception>
#include <string>

namespace qs {

enum FailureCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kTooManyFiles = 67,
  kWriteProtected = 70,
  kDiskMediaError = 72,  // a journal that cannot be trusted
};

class Failure : public std::exception {
 public:
  Failure(int code, int location) : code_(code), location_(location) {
    what_ = "failure " + std::to_string(code) + " at " + std::to_string(location);
  }
  int code() const { return code_; }
  int location() const { return location_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int code_;
  int location_;
  std::string what_;
};

// Maps an operating-system errno to the failure code the operator sees.
int FailureCodeForErrno(int err);

}  // namespace qs

// The package source reader: a .dpk of any bytes is read without fault, and
// the required packages come out trimmed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text.h"
#include "catalogue/dx_package.h"
#include "fuzz_check.h"
#include "fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quaystone::fuzz::ProcessTempFile source("dxFuzzRS24.dpk");
  source.Write(std::string(reinterpret_cast<const char*>(data), size));
  const quaystone::TDxPackage package(source.path());
  if (!package.Exists()) quaystone::fuzz::Fail("the package source was not found");
  for (const std::string& required : package.Requires()) {
    if (quaystone::Trim(required) != required) quaystone::fuzz::Fail("a required package is not trimmed");
  }
  return 0;
}

#include <vector>

#include "platform/resources.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

// The resources are the executable's own (compiled from the resource script
// into every program); resource names and types ignore case on Windows.
std::optional<std::string_view> FindResource(std::string_view name, std::string_view type) {
  if (name.empty() || type.empty()) return std::nullopt;
  const HMODULE program = ::GetModuleHandleW(nullptr);
  const HRSRC found = ::FindResourceW(program, win32::Widen(name).c_str(), win32::Widen(type).c_str());
  if (!found) return std::nullopt;
  const HGLOBAL loaded = ::LoadResource(program, found);
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return std::nullopt;
  // A loaded resource stays mapped for as long as the program runs.
  return std::string_view(static_cast<const char*>(data), ::SizeofResource(program, found));
}

std::optional<FixedFileVersion> ReadOwnFileVersion() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return std::nullopt;
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> block(size);
  if (!::GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return std::nullopt;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size) || !fixed ||
      fixed_size < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  return FixedFileVersion{fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

}  // namespace quaystone

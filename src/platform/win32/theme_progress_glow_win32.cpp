#include "platform/theme_progress_glow.h"
#include "platform/win32/windows_api.h"
// After windows_api.h, which sets the macros that windows.h reads first.
#include <uxtheme.h>
#include <vssym32.h>

#include <cstdint>
#include <cstring>

namespace quaystone {
namespace {

constexpr int kSampleWidth = 40;
constexpr int kSampleHeight = 16;

// Draws the highlight into a cleared 32-bit bitmap: a see-through image
// leaves alpha values behind, an empty opaque one leaves none.
bool DrawsAlpha(HTHEME theme) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kSampleWidth;
  info.bmiHeader.biHeight = -kSampleHeight;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC device = ::CreateCompatibleDC(nullptr);
  if (device == nullptr) return true;
  void* bits = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(device, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool alpha = true;  // a sample that cannot be made says nothing against the theme
  if (bitmap != nullptr && bits != nullptr) {
    const HGDIOBJ previous = ::SelectObject(device, bitmap);
    std::memset(bits, 0, static_cast<std::size_t>(kSampleWidth) * kSampleHeight * 4);
    RECT area{0, 0, kSampleWidth, kSampleHeight};
    if (SUCCEEDED(::DrawThemeBackground(theme, device, PP_MOVEOVERLAY, 1, &area, nullptr))) {
      ::GdiFlush();
      const auto* pixels = static_cast<const std::uint32_t*>(bits);
      alpha = false;
      for (int i = 0; i < kSampleWidth * kSampleHeight && !alpha; ++i) alpha = (pixels[i] >> 24) != 0;
    }
    ::SelectObject(device, previous);
  }
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  ::DeleteDC(device);
  return alpha;
}

bool Measure() {
  if (!::IsThemeActive()) return false;
  const HTHEME theme = ::OpenThemeData(nullptr, L"PROGRESS");
  if (theme == nullptr) return false;
  const bool opaque = ::IsThemePartDefined(theme, PP_MOVEOVERLAY, 0) &&
                      !::IsThemeBackgroundPartiallyTransparent(theme, PP_MOVEOVERLAY, 1) &&
                      !DrawsAlpha(theme);
  ::CloseThemeData(theme);
  return opaque;
}

}  // namespace

// The theme does not change its drawing while the program runs often enough
// to ask again for every bar.
bool ThemeProgressGlowIsOpaque() {
  static const bool opaque = Measure();
  return opaque;
}

}  // namespace quaystone

#pragma once

namespace quaystone {

// Whether the system's visual theme would show the moving highlight of a
// progress bar's filled part as an opaque block. Windows' own themes draw
// that highlight as a see-through image; Wine's theme defines the part but
// draws nothing into it and calls it opaque, so that a style which trusts the
// theme shows a black block where the highlight passes. Systems without such
// a theme answer false.
bool ThemeProgressGlowIsOpaque();

}  // namespace quaystone

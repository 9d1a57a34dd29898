#include "platform/theme_progress_glow.h"

namespace quaystone {

// No system theme draws the window toolkit's progress bars here.
bool ThemeProgressGlowIsOpaque() { return false; }

}  // namespace quaystone

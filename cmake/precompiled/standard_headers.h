// The standard headers that most of the tree includes, precompiled once.
// Marked as a system header, as each of them is when a source includes it:
// otherwise GCC reports what its optimiser finds inside them as the
// including file's warnings.
#pragma GCC system_header

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

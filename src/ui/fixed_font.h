#pragma once

#include <QFont>
#include <QStringList>

namespace quaystone {

// Monospace faces that stand in for a missing or mis-resolved fixed font, in
// this order: Windows' own first, then the metric-compatible and common ones
// of other systems.
inline constexpr const char* kMonospaceStandIns[] = {"Consolas",         "Courier New",    "Liberation Mono",
                                                     "DejaVu Sans Mono", "Noto Sans Mono", "Cousine",
                                                     "FreeMono"};

// The font for text in columns (the summary of a run): the system's fixed
// font, given the family it resolves to and the installed families that are
// fixed-pitch. It stays when it resolves to a fixed-pitch face; otherwise
// (Wine has no "Courier New", and its fallback ends at a serif face) the same
// size in the first installed stand-in, else in a fixed-pitch family whose
// name says monospace, else in any fixed-pitch family, with the monospace
// style hint.
QFont GetInstalledFixedFont(const QFont& system_fixed, const QString& resolved_family,
                            const QStringList& fixed_families);

// GetInstalledFixedFont for the system's fixed font on this machine.
QFont InstalledFixedFont();

}  // namespace quaystone

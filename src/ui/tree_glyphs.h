#pragma once

#include <QIcon>

namespace quaystone {

// The glyphs that unavailable cells of the component and option tree show in
// place of a check box. They are drawn as vector shapes on a 16 by 16 grid, so
// they stay sharp at any display scaling.

// A blue circular information sign: the component's sources are not found.
QIcon NotFoundGlyph();
// A red circular no-entry sign: the IDE cannot have this component or option.
QIcon NotSupportedGlyph();
// A yellow warning triangle with an exclamation mark: a component this one
// needs is unavailable.
QIcon MissingGlyph();

}  // namespace quaystone

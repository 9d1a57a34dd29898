#include "platform/error_boxes.h"

namespace quaystone {

// Libraries report start-up failures on standard error here, and end.
void EndProgramOnErrorBoxes() {}

}  // namespace quaystone

#pragma once

#include <vector>

#include "engine/source_copies.h"

namespace quaystone {

// Makes the CopyFiles calls of one copy step, each into a folder of its own,
// at the same time: creating files is most of a copy's time, and one folder
// takes one new file at a time. When two of the folders are one (a link, or
// the same name), or a folder is also one that a mask lists, the calls run
// one after the other in their order, as the later file of a name must win.
// The files in the folders afterwards are those of the calls in order.
void CopyIntoFolders(const std::vector<FileCopy>& copies);

}  // namespace quaystone

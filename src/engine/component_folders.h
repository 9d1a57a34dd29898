#pragma once

#include <string>

#include "catalogue/dx_profile.h"

namespace quaystone {

// Whether Dir holds the folder of at least one component of the catalogue.
bool HoldsCatalogueComponents(const TDxProfile& Profile, const std::string& Dir);

// Where the component folders are when Dir does not hold them: Dir's parent
// (the user chose a component's own folder), else the first of its
// sub-folders in name order that holds them (the user chose the folder above
// the vendor's tree). Empty when neither does.
std::string FindComponentsFolderNear(const TDxProfile& Profile, const std::string& Dir);

}  // namespace quaystone

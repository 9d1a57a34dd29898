#pragma once

#include <optional>
#include <string>

#include "platform/registry.h"

namespace quaystone {

class TJclBorRADToolInstallation;

// The folder in which the early RAD Studio versions (up to 2006) keep the
// user's projects, and their package outputs below it ($(BDSPROJECTSDIR)):
// the IDE's "DefaultProjectsDirectory" of section "Globals", else the
// user's documents folder + "Borland Studio Projects". nullopt when neither
// is set.
std::optional<std::string> FindDefaultProjectsFolder(const TJclBorRADToolInstallation& IDE,
                                                     const Registry& registry);

// What is missing when FindDefaultProjectsFolder finds nothing: a text that
// names both settings.
std::string MissingProjectsFolderSettings(const TJclBorRADToolInstallation& IDE);

// The same, raising an Error that names both settings when neither is set.
std::string DefaultProjectsFolder(const TJclBorRADToolInstallation& IDE, const Registry& registry);

}  // namespace quaystone

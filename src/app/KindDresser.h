#pragma once

#include "content/KindLibrary.h"
#include "scene/Templates.h"

#include <memory>

namespace mh {

// Fills every card template that names its kind (the "Kind" field of its UseActionCard or
// EnemyStats) from that kind's record, so whatever copies a template gets the record's figures.
// A template naming a kind with no record is refused with its file and field.
TemplateLibrary::Dresser kindDresser(std::shared_ptr<const KindLibrary> kinds);

// The template library of a game: the assets' templates, dressed from `kinds`.
std::shared_ptr<TemplateLibrary> gameTemplates(const std::filesystem::path& directory,
                                               std::shared_ptr<const KindLibrary> kinds);

}  // namespace mh

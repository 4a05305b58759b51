/*
 * Builds the hook that copies kind records into card templates, and the template library that
 * carries it. A prototype whose Kind is empty is left as it stands; one with a Kind is looked up
 * in the library and handed to the matching dress function, and an unknown name throws SceneError.
 */
#include "app/KindDresser.h"

#include "state/EnemyCardFace.h"
#include "state/EnemyStats.h"
#include "player/ActionCardFace.h"
#include "state/UseActionCard.h"
#include "scene/SceneFile.h"

namespace mh {

TemplateLibrary::Dresser kindDresser(std::shared_ptr<const KindLibrary> kinds)
{
    // Captured by value, so the kind library lives as long as the dresser that looks things up in
    // it.
    return [kinds](const std::string& file, Node& prototype) {
        if (auto* use = prototype.get<UseActionCard>(); use && !use->Kind.empty()) {
            const CardKind* kind = kinds->card(use->Kind);
            if (!kind)
                throw SceneError(file + ": field 'Kind' names \"" + use->Kind +
                                 "\", which has no record in kinds/cards/");
            dressActionCard(prototype, *kind);
        }
        if (auto* stats = prototype.get<EnemyStats>(); stats && !stats->Kind.empty()) {
            const EnemyKind* kind = kinds->enemy(stats->Kind);
            if (!kind)
                throw SceneError(file + ": field 'Kind' names \"" + stats->Kind +
                                 "\", which has no record in kinds/enemies/");
            dressEnemyCard(prototype, *kind);
        }
    };
}

std::shared_ptr<TemplateLibrary> gameTemplates(const std::filesystem::path& directory,
                                               std::shared_ptr<const KindLibrary> kinds)
{
    auto templates = std::make_shared<TemplateLibrary>(directory);
    templates->setDresser(kindDresser(std::move(kinds)));
    return templates;
}

}  // namespace mh

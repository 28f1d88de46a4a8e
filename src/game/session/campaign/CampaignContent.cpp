/*
 * Inserts pack and bundle names into two sets of the campaign header and reports whether either
 * set grew, so a second call with the same content returns false.
 */
#include "game/session/campaign/CampaignContent.h"

#include "game/definitions/items/BundleDefinition.h"
#include "game/session/saves/PersistentHeader.h"

namespace vek {

bool AddNewContentToSave(PersistentHeader& header, std::span<const const_string_ref> dlcNames)
{
    bool added = false;
    // The insert sits on the right of |=, which doesn't short-circuit; with || the names after the
    // first new one would go unrecorded.
    for (const const_string_ref pack : dlcNames)
        added |= header.ContentPacks.insert(pack.str()).second;
    const DefinitionTable<BundleDefinition>& bundles = BundleDefinition::GetTable();
    for (size_t i = 0; i < bundles.GetCount(); ++i) {
        const BundleDefinition& bundle = *bundles.GetAt(i);
        if (!bundle.GetIntroPopupTitle().empty() && !bundle.GetIntroPopupText().empty())
            added |= header.AnnouncedBundles.insert(bundle.GetName().str()).second;
    }
    return added;
}

} // namespace vek

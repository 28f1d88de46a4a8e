// Arbitrary bytes as a saved campaign part, read against the sample definitions: the persona-state map, the
// item collection and the quest state.
// A load must either succeed, and then save a record that loads back and saves the same, or fail with the
// archive's error; never crash or read outside the bytes.
#include "../tests/support/TempFolder.h"
#include "RecordRoundTrip.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/session/campaign/ItemCollection.h"
#include "game/session/campaign/PersonaState.h"
#include "game/session/campaign/QuestState.h"

#include <cstdlib>
#include <memory>

namespace {

struct SampleDefinitions
{
    SampleDefinitions()
    {
        vek::FileHandler::Init(std::string(VEK_SOURCE_DIR) + "/content/Bundle", user / "user");
        thresholds.LoadFiles("Definitions/experience.xml");
        personas.LoadFiles("Definitions/personas.xml");
        quests.LoadFiles("Definitions/quests.xml");
        objectives.LoadFiles("Definitions/mission_objectives.xml");
        encounters.LoadFiles("Definitions/encounters.xml");
    }

    vek::test::TempFolder user;
    vek::DefinitionTable<vek::ExperienceDefinition> thresholds{"ExperienceDefinitions", "Experience", "Name",
                                                               "", 0};
    vek::DefinitionTable<vek::PersonaDefinition> personas{"PersonaDefinitions", "Persona", "Name", "", 0};
    vek::DefinitionTable<vek::QuestDefinition> quests{"QuestDefinitions", "Quest", "Name", "", 0};
    vek::DefinitionTable<vek::MissionObjectiveDefinition> objectives{"Objectives", "Objective", "Name", "",
                                                                     0};
    vek::DefinitionTable<vek::EncounterDefinition> encounters{"EncounterDefinitions", "Encounter", "Name", "",
                                                              0};
};

const SampleDefinitions& Samples()
{
    static const SampleDefinitions samples;
    return samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SampleDefinitions& samples = Samples();
    CheckMadeRecordRoundTrip([&] { return vek::PersonaStates(samples.personas, samples.thresholds); }, data,
                             size);
    CheckMadeRecordRoundTrip([] { return vek::ItemCollection(); }, data, size);
    CheckMadeRecordRoundTrip(
        [&] { return vek::QuestState(samples.quests, samples.objectives, samples.encounters); }, data, size);
    return 0;
}

/*
 * Reads the sound bank XML files into one process-wide pair of lists, the groups and the cues,
 * which the getters hand out by reference. Within a file the groups are read before the cues,
 * because a cue stores its group as an index found by name. Volume and pitch ranges of a cue are
 * multiplied into each of its samples while reading, so a sample can later draw its random factors
 * without its cue. Problems in a file are logged and end the reading of that file only.
 */
#include "engine/audio/SoundBank.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/FileInputDocument.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/text/ValueParsing.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vek {
namespace {

// groupIndex maps a group's name to its position in groups, and cues and samples keep that number.
// The two must grow together, and groups must not be reordered or removed one by one.
struct SoundBankLists
{
    std::vector<SoundGroup> groups;
    std::unordered_map<std::string, int32_t> groupIndex;
    std::vector<AudioCue> cues;
};

SoundBankLists& Lists()
{
    static SoundBankLists lists;
    return lists;
}

struct Range
{
    float first = 1.0f;
    float second = 1.0f;
};

// "a-b" gives (a, b); anything else is one number v giving (v, v). Throws on text that is no number.
Range ParseRange(std::string_view text)
{
    auto toFloat = [](std::string_view part) { return boost::lexical_cast<float>(part); };
    const size_t dash = text.find('-');
    // Splits only when there is exactly one dash: "0.8-1.2" gives 0.8 and 1.2. Text with two
    // dashes goes whole into the conversion, which throws.
    if (dash != std::string_view::npos && text.find('-', dash + 1) == std::string_view::npos)
        return {toFloat(text.substr(0, dash)), toFloat(text.substr(dash + 1))};
    const float value = toFloat(text);
    return {value, value};
}

// The view points into the document or at the fallback and must not outlive them. An attribute
// that is present but empty gives empty text, not the fallback.
std::string_view AttributeOr(const pugi::xml_node& element, const char* name, std::string_view fallback)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? std::string_view(attribute.value()) : fallback;
}

// Puts the ends in order, so a range written backwards, such as "1.2-0.8", still gives a minimum
// of 0.8 and a maximum of 1.2.
void SetRanges(AudioSample& sample, Range volume, Range pitch)
{
    sample.volumeMin = std::min(volume.first, volume.second);
    sample.volumeMax = std::max(volume.first, volume.second);
    sample.pitchMin = std::min(pitch.first, pitch.second);
    sample.pitchMax = std::max(pitch.first, pitch.second);
}

// The sample's own range scaled by the cue's: from the smaller to the larger of the two products.
Range Combine(Range cue, Range sample)
{
    return {sample.first * cue.first, sample.second * cue.second};
}

std::string ChildText(const pugi::xml_node& group, const char* name)
{
    return GetRequiredChild(group, name).child_value();
}

// False when the file may not go on: the group is known already.
bool ReadGroups(const pugi::xml_node& groups, SoundBankLists& lists, const std::string& path)
{
    for (const pugi::xml_node& element : groups.children()) {
        if (element.type() != pugi::node_element)
            continue;
        SoundGroup group;
        const std::string name = ChildText(element, "Name");
        group.maxSimultaneousSounds = ParseInt(ChildText(element, "MaxSimultaneousSounds").c_str());
        group.nonInterruptible = !ParseBool(ChildText(element, "SoundsAreInterruptible").c_str());
        // The index covers all files read since the lists were last cleared, so a group repeated
        // in another file is refused too. The test comes before either container changes.
        if (lists.groupIndex.count(name)) {
            LogHandler::Log(LogChannel::kFiles, LogHandler::kError,
                            "Sound bank " + path + ": group " + name + " is defined twice");
            return false;
        }
        group.name = const_string_ref(name);
        // The size before push_back is the new group's position: the first group gets 0.
        lists.groupIndex.emplace(name, static_cast<int32_t>(lists.groups.size()));
        lists.groups.push_back(group);
    }
    return true;
}

// Builds the cue in a local and appends it only at the end, so a cue that is refused or throws
// midway leaves nothing in the lists.
bool ReadCue(const pugi::xml_node& element, SoundBankLists& lists, const std::string& path)
{
    AudioCue cue;
    const std::string name = GetRequiredAttribute(element, "Name").value();
    const std::string groupName = GetRequiredAttribute(element, "Group").value();
    const auto group = lists.groupIndex.find(groupName);
    if (group == lists.groupIndex.end()) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kError,
                        "Sound bank " + path + ": cue " + name + " names the unknown group " + groupName);
        return false;
    }
    const std::string_view method = AttributeOr(element, "SampleSelectionMethod", "random");
    if (method != "random" && method != "shuffle") {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kError,
                        "Sound bank " + path + ": cue " + name + " has the unknown selection method " +
                            std::string(method));
        return false;
    }
    cue.name = const_string_ref(name);
    cue.shuffle = method == "shuffle";
    cue.group = group->second;
    const Range volume = ParseRange(AttributeOr(element, "Volume", "1.0"));
    const Range pitch = ParseRange(AttributeOr(element, "Pitch", "1.0"));
    const std::string_view folder = AttributeOr(element, "Dir", "");

    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        AudioSample sample;
        sample.path = JoinPath(folder, GetRequiredAttribute(child, "File").value());
        sample.group = cue.group;
        // A cue volume of "0.5-1" and a sample volume of "0.8-1.2" give 0.4 to 1.2. Without
        // attributes both factors are 1.
        SetRanges(sample, Combine(volume, ParseRange(AttributeOr(child, "Volume", "1.0"))),
                  Combine(pitch, ParseRange(AttributeOr(child, "Pitch", "1.0"))));
        cue.samples.push_back(std::move(sample));
    }
    // A cue without child elements is its own single sample, with the cue's name standing in for a
    // missing File attribute. This also keeps samples from being empty, which picking a sample
    // relies on.
    if (cue.samples.empty()) {
        AudioSample sample;
        sample.path = JoinPath(folder, AttributeOr(element, "File", name));
        sample.group = cue.group;
        SetRanges(sample, volume, pitch);
        cue.samples.push_back(std::move(sample));
    }
    lists.cues.push_back(std::move(cue));
    return true;
}

} // namespace

float AudioSample::RandomVolume() const
{
    return Random::GetGlobal().RangeFloat(volumeMin, volumeMax);
}

float AudioSample::RandomPitch() const
{
    return Random::GetGlobal().RangeFloat(pitchMin, pitchMax);
}

bool LoadSoundBankFile(const std::string& path)
{
    SoundBankLists& lists = Lists();
    // Number conversions in the helpers report bad text by throwing; the catch turns that into a
    // logged false, so one broken file does not stop LoadSoundBanks.
    try {
        Xml::FileInputDocument document(path, FileHandler::kBundle);
        const pugi::xml_node root = document.GetRoot();
        // A file may leave out Groups and use those of files read earlier. Without an AudioCues
        // element the loop below runs over nothing and the file still counts as read.
        if (const pugi::xml_node groups = root.child("Groups"); groups && !ReadGroups(groups, lists, path))
            return false;
        for (const pugi::xml_node& element : root.child("AudioCues").children()) {
            if (element.type() == pugi::node_element && !ReadCue(element, lists, path))
                return false;
        }
        return true;
    } catch (const std::exception& error) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kError,
                        "Could not read sound bank " + path + ": " + error.what());
        return false;
    }
}

void LoadSoundBanks(const std::string& audioRoot)
{
    // Goes first so that the other files can use its groups. The search pattern needs an
    // underscore, so this file is not found a second time.
    std::vector<std::string> files = {JoinPath(audioRoot, "sounds.xml")};
    std::vector<std::string> extra;
    FileHandler::FindFiles(audioRoot, "sounds_*.xml", extra, true, FileHandler::kBundle);
    for (const std::string& file : extra)
        files.push_back(file);
    for (const std::string& file : files)
        LoadSoundBankFile(file);
}

const std::vector<SoundGroup>& GetSoundGroups()
{
    return Lists().groups;
}

const std::vector<AudioCue>& GetAudioCues()
{
    return Lists().cues;
}

void ClearSoundBanks()
{
    // References from the getters stay bound to the same vectors, now empty, but pointers to
    // single groups or cues become invalid.
    Lists() = SoundBankLists();
}

} // namespace vek

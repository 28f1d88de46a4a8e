/*
 * Reads interaction types from text that may name several, using the word table to turn them into
 * one mask through the shared flag list parser.
 */
#include "game/definitions/objects/InteractionType.h"

#include "game/definitions/fields/WordTable.h"

namespace vek {

namespace {

constexpr WordValue<uint32_t> kInteractionWords[] = {
    {"none", kInteractionNone},     {"talk", kInteractionTalk}, {"use", kInteractionUse},
    {"damage", kInteractionDamage}, {"auto", kInteractionAuto},
};

} // namespace

uint32_t ParseInteractionTypes(const char* text, size_t length)
{
    return ParseFlagList(const_string_range(text, length), kInteractionWords);
}

} // namespace vek

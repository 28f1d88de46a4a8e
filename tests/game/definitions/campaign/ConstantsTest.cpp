/*
 * Checks the settings record through its own field table, which names for each field the XML
 * element, an optional attribute, the default value and the member that holds it. The helpers turn
 * a table entry into a test value, into XML text and into a comparison, so the first tests cover a
 * newly listed field without being changed. The later tests load sample files through a bundle and
 * check chosen values of settings, difficulties and bundle definitions, including values a row
 * takes over from elsewhere.
 */
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/items/BundleDefinition.h"

#include "../../../support/XmlText.h"
#include "../SampleBundle.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vek {
namespace {

using Field = Constants::Field;

// Gives "PlayerFaction" for a field kept in an element's text and "Music/@MainMenu" for one kept
// in an attribute. RowsChangeOnlyWhatTheyGive compares against these exact forms.
std::string FieldLabel(const Field& field)
{
    return std::string(field.element) + (field.attribute ? std::string("/@") + field.attribute : "");
}

// A value unlike the field's default, and its XML text.
Field::Value OtherValue(const Field& field)
{
    // The result holds the same alternative of the variant as the default, since Text and Holds
    // choose their branch by that type.
    return std::visit(
        [&](const auto& value) -> Field::Value {
            using T = std::decay_t<decltype(value)>;
            // For a name the value itself does not matter: it only selects the name branch in
            // Text, which makes up the text from the field.
            if constexpr (std::is_same_v<T, const char*>)
                return "";
            else if constexpr (std::is_same_v<T, float>)
                return value + 1.5f;
            else if constexpr (std::is_same_v<T, int32_t>)
                return value + 7;
            else if constexpr (std::is_same_v<T, bool>)
                return !value;
            else if constexpr (std::is_same_v<T, fpVector2>)
                return fpVector2(value.x + 1.0f, value.y + 2.0f);
            else
                return Color4(0.25f, 0.5f, 0.75f, 0.5f);
        },
        field.defaultValue);
}

std::string Text(const Field& field, const Field::Value& value)
{
    // The stream writes six significant digits by default while Holds compares exactly, so a value
    // must survive that rounding. For example, 2100 + 1.5 is written in full as 2101.5.
    std::ostringstream text;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Element and attribute are both part of the name, so two name fields get different
            // texts and a mix-up between them is noticed.
            if constexpr (std::is_same_v<T, const char*>)
                text << "name_of_" << field.element << (field.attribute ? field.attribute : "");
            else if constexpr (std::is_same_v<T, bool>)
                text << (v ? "true" : "false");
            else if constexpr (std::is_same_v<T, fpVector2>)
                text << v.x << ' ' << v.y;
            else if constexpr (std::is_same_v<T, Color4>)
                text << v.r << ' ' << v.g << ' ' << v.b << ' ' << v.a;
            else
                text << v;
        },
        value);
    return text.str();
}

// True when the record holds the value; names compare with the text Text() wrote (or the default's).
bool Holds(const Constants& record, const Field& field, const Field::Value& value, bool written)
{
    // The field's member is a variant of pointers to members, so the lambda is compiled once for
    // each member type and the branches below are chosen by it.
    return std::visit(
        [&](auto member) {
            const auto& held = record.*member;
            using T = std::decay_t<decltype(held)>;
            // The record keeps names as const_string_ref but the table keeps them as const char*,
            // so names cannot go through the plain std::get at the end. The written flag chooses
            // between the made-up text and the given default.
            if constexpr (std::is_same_v<T, const_string_ref>)
                return held == const_string_ref(written ? Text(field, value) : std::get<const char*>(value));
            else if constexpr (std::is_same_v<T, fpVector2>)
                return held.x == std::get<fpVector2>(value).x && held.y == std::get<fpVector2>(value).y;
            else
                return held == std::get<T>(value);
        },
        field.member);
}

TEST(Constants, DefaultRecordHoldsEveryFieldsDefault)
{
    const Constants record;
    for (const Field& field : Constants::GetFields())
        EXPECT_TRUE(Holds(record, field, field.defaultValue, false)) << FieldLabel(field);
    // The loop only shows that record and table agree, and would pass if both held the same wrong
    // value. These literals pin a few defaults independently.
    EXPECT_EQ(record.playerFaction, const_string_ref("drifters"));
    EXPECT_EQ(record.defaultDifficulty, const_string_ref("Regular"));
    EXPECT_FLOAT_EQ(record.spaceCameraSpeed, 2100.0f);
    EXPECT_EQ(record.minimapFogColor, Color4(0, 0, 0, 1));
}

TEST(Constants, RowGivingEveryFieldReadsEachIntoItsOwnPlace)
{
    pugi::xml_document document;
    pugi::xml_node row = document.append_child("Settings");
    for (const Field& field : Constants::GetFields()) {
        // Several fields can be attributes of one element. An element already made is therefore
        // used again, so that the row holds one element with all its attributes and not one
        // element per field.
        pugi::xml_node element = row.child(field.element);
        if (!element)
            element = row.append_child(field.element);
        const std::string text = Text(field, OtherValue(field));
        // A field without an attribute is stored as the text of its element, so one element can
        // carry a text and attributes side by side.
        if (field.attribute)
            element.append_attribute(field.attribute).set_value(text.c_str());
        else
            element.text().set(text.c_str());
    }
    Constants record;
    record.Parse(row);
    for (const Field& field : Constants::GetFields())
        EXPECT_TRUE(Holds(record, field, OtherValue(field), true)) << FieldLabel(field);
}

TEST(Constants, RowsChangeOnlyWhatTheyGive)
{
    // The second row leaves out PlayerFaction and has an empty Minimap element; neither may reset
    // what the record already holds.
    const auto document = test::ParseXml("<Rows><Settings><PlayerFaction>crew</PlayerFaction></Settings>"
                                         "<Settings><Music MainMenu='theme'/><Minimap/></Settings></Rows>");
    Constants record;
    // Both rows go into the same record, one after the other, as a base row and a later one would.
    record.Parse(document.child("Rows").first_child());
    record.Parse(document.child("Rows").last_child());
    const Constants defaults;
    for (const Field& field : Constants::GetFields()) {
        const std::string label = FieldLabel(field);
        // These two are the only fields the rows give, so they are left out of the comparison with
        // the defaults and checked below.
        if (label == "PlayerFaction" || label == "Music/@MainMenu")
            continue;
        EXPECT_TRUE(Holds(record, field, field.defaultValue, false)) << label;
    }
    // The value comes from the first row and has survived the parsing of the second.
    EXPECT_EQ(record.playerFaction, const_string_ref("crew"));
    EXPECT_EQ(record.mainMenuMusic, const_string_ref("theme"));
}

TEST(Constants, SampleDefaultRowWithItsOverlay)
{
    test::SampleBundle bundle;
    const auto table = bundle.Load<Constants>("Constants", "Settings", "Definitions/constants.xml");
    const auto row = table->Find("default");
    // The assertion ends the test here, because the lines below would otherwise dereference a null
    // row.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->playerFaction, const_string_ref("crew"));
    EXPECT_EQ(row->mainMenuMusic, const_string_ref("menu_loop"));
    EXPECT_FLOAT_EQ(row->musicFadeOut, 2.0f);
    EXPECT_FLOAT_EQ(row->cameraDamping, 0.002f);
    EXPECT_FLOAT_EQ(row->cameraDampingRoaming, 0.001f);
    EXPECT_EQ(row->evacShipHull, const_string_ref("hull_rusty"));
    EXPECT_FLOAT_EQ(row->spaceCameraZoomRange.y, 4.0f);
    EXPECT_EQ(row->minimapFogColor, Color4(0.1f, 0.1f, 0.2f, 1));
    EXPECT_EQ(row->inventoryStartSize, 12);
    EXPECT_FLOAT_EQ(row->bulletTimeDurationMax, 3.0f);
    EXPECT_TRUE(row->showMeleeMarkerOnRunDistance);

    const auto fast = table->Find("fast");
    ASSERT_NE(fast, nullptr);
    // A value of the row's own, while the next line shows one it took over: 2.0, although the
    // default row ends up at 3.0. A later change to a template thus does not reach rows already
    // built from it.
    EXPECT_FLOAT_EQ(fast->waitBetweenRounds, 0.1f);
    EXPECT_FLOAT_EQ(fast->bulletTimeDurationMax, 2.0f); // copied before the override
    EXPECT_EQ(fast->playerShipPatch, const_string_ref("cutter"));
}

TEST(DifficultyDefinition, SampleRowsKeepMultipliersAndAppendUnlocks)
{
    test::SampleBundle bundle;
    const auto table =
        bundle.Load<DifficultyDefinition>("Difficulties", "Difficulty", "Definitions/difficulties.xml");
    const struct
    {
        const char* name;
        const char* nameId;
        float enemyDamage;
        float playerHealth;
        float enemyHealth;
        float aim;
        float money;
        float missionFailMoney;
        bool hidden;
        // The comparison is by vector, so the order of the unlocks counts as well as their
        // presence.
        std::vector<const_string_ref> unlocks;
    } cases[] = {
        {"Casual",
         "difficulty_casual",
         0.5f,
         1.5f,
         1.0f,
         0.2f,
         0.75f,
         0.3f,
         true,
         {"campaign_complete", "ach_campaign_casual"}},
        {"Regular",
         "difficulty_regular",
         1.0f,
         1.0f,
         1.0f,
         0.0f,
         1.0f,
         1.0f,
         false,
         {"campaign_complete", "ach_campaign_regular"}},
        {"Veteran",
         "difficulty_regular",
         1.0f,
         1.0f,
         1.5f,
         0.0f,
         1.0f,
         1.0f,
         false,
         {"campaign_complete", "ach_campaign_regular", "veteran_complete", "no_casualties",
          "ach_campaign_veteran"}},
    };
    for (const auto& c : cases) {
        const auto row = table->Find(c.name);
        // The name is printed because the loop would otherwise not tell which difficulty is
        // absent.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->GetLocalizedNameId(), c.nameId) << c.name;
        EXPECT_EQ(row->GetLocalizedDescId(), const_string_ref("difficulty_description")) << c.name;
        EXPECT_FLOAT_EQ(row->GetEnemyDamageMultiplier(), c.enemyDamage) << c.name;
        EXPECT_FLOAT_EQ(row->GetPlayerHealthMultiplier(), c.playerHealth) << c.name;
        EXPECT_FLOAT_EQ(row->GetEnemyHealthMultiplier(), c.enemyHealth) << c.name;
        EXPECT_FLOAT_EQ(row->GetEnemyAimRandomness(), c.aim) << c.name;
        EXPECT_FLOAT_EQ(row->GetMoneyMultiplier(), c.money) << c.name;
        EXPECT_FLOAT_EQ(row->GetMissionFailMoneyFactor(), c.missionFailMoney) << c.name;
        EXPECT_EQ(row->IsHidden(), c.hidden) << c.name;
        EXPECT_EQ(row->GetAchievementUnlocks(), c.unlocks) << c.name;
    }
    // Checked for this row alone, which is why it has no column in the table of cases.
    EXPECT_FLOAT_EQ(table->Find("Veteran")->GetEnemySpawnMultiplier(), 1.25f);
}

TEST(BundleDefinition, SampleRowsKeepThePopupTextsTheyDoNotGive)
{
    test::SampleBundle bundle;
    const auto table =
        bundle.Load<BundleDefinition>("BundleDefinitions", "BundleDefinition", "Definitions/bundle.xml");
    // Between them the two rows cover both directions: base_game has its own title and the general
    // text, salvage the general title and its own text.
    const auto base = table->Find("base_game");
    const auto salvage = table->Find("salvage");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(salvage, nullptr);
    EXPECT_EQ(base->GetIcon(), const_string_ref("icon_bundle_base"));
    EXPECT_EQ(base->GetIntroPopupTitle(), const_string_ref("bundle_base_title"));
    EXPECT_EQ(base->GetIntroPopupText(), const_string_ref("bundle_intro_text"));
    EXPECT_EQ(salvage->GetIcon(), const_string_ref("icon_bundle_salvage"));
    EXPECT_EQ(salvage->GetIntroPopupTitle(), const_string_ref("bundle_intro_title"));
    EXPECT_EQ(salvage->GetIntroPopupText(), const_string_ref("bundle_salvage_text"));
}

} // namespace
} // namespace vek

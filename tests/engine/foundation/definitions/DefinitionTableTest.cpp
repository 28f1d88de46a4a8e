/*
 * Checks how a definition table turns XML files into named records, covering overlay files,
 * templates, overrides, duplicate names, lookups, error texts, scrambled files and loading by
 * stage. The fixture gives each test an empty temporary folder; a test writes its files there,
 * mounts the folder and then loads, mounting again after each change. Results are judged by the
 * records in the table, the warnings caught by a log listener and the text of the thrown error.
 * Two small record types stand for real definitions, and a global counter tells how many rows were
 * parsed, including those dropped later.
 */
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionScramble.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/foundation/text/StringPool.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

// SetUp resets this to zero, so a test sees just its own rows. Each CrewDefinition row counts when
// its parsing starts, even if it then fails or is dropped.
int g_parseCount = 0;

struct CrewDefinition : DefinitionBase_AutoDecl<CrewDefinition>
{
    // These defaults are what a row without a template starts from, and several tests expect them,
    // such as a health of 10.
    float health = 10.0f;
    int32_t level = 1;
    bool elite = false;
    const_string_ref weapon = "fists";
    std::vector<const_string_ref> abilities;
    int postLoads = 0;

    void Parse(const pugi::xml_node& row) override
    {
        ++g_parseCount;
        // Each read passes the present value as the fallback, so a missing element changes
        // nothing. That is how a copied template or an overridden record keeps the values its row
        // leaves out.
        health = ReadChildFloat(row, "Health", health);
        level = ReadChildInt(row, "Level", level);
        elite = ReadChildBool(row, "Elite", elite);
        weapon = ReadChildName(row, "Weapon", weapon);
        // The list adds to what the record already holds instead of replacing it, unless the
        // element says Inherit='false'.
        ReadChildNameList(row, abilities, "Abilities", "Ability");
        // Gives tests a row that fails on demand: a Broken element without a Reason attribute
        // makes the reader throw, after the other fields have been read.
        if (const pugi::xml_node broken = row.child("Broken"))
            GetRequiredAttribute(broken, "Reason");
    }
    void PostLoad() override { ++postLoads; }
};

using CrewTable = DefinitionTable<CrewDefinition>;

// A row naming another row of its own table, looked up by interned name while the row is read.
struct LinkDefinition : DefinitionBase_AutoDecl<LinkDefinition>
{
    // Parse receives only the row, so the table to search comes through this static. It must point
    // to a living table while rows with a Link are read.
    static inline const DefinitionTable<LinkDefinition>* s_table = nullptr;
    int32_t level = 0;
    // The linked row's level as the shared pointer and the record lookups found it; -1 when not found.
    int32_t sharedLevel = -1;
    int32_t recordLevel = -1;

    void Parse(const pugi::xml_node& row) override
    {
        level = ReadChildInt(row, "Level", level);
        const const_string_ref link = ReadChildName(row, "Link", const_string_ref());
        // A row without a Link keeps -1 in both results, the same value as a failed lookup.
        if (link.empty())
            return;
        const std::shared_ptr<LinkDefinition> shared = s_table->Find(link);
        const LinkDefinition* record = s_table->FindRecord(link);
        sharedLevel = shared ? shared->level : -1;
        recordLevel = record ? record->level : -1;
    }
};

std::string Rows(const std::string& rows)
{
    // The root is CrewDefinitions for every record type here, and the paths in the expected errors
    // start with it.
    return "<?xml version='1.0'?>\n<CrewDefinitions>" + rows + "</CrewDefinitions>\n";
}

// A fresh bundle folder per test, mounted as root 0, and a log that records the definition warnings.
class DefinitionTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and it
        // creates a folder with an unused name.
        std::string pattern = (fs::temp_directory_path() / "vek-definitions-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        fs::create_directories(m_folder / "Bundle" / "Definitions");
        g_parseCount = 0;

        LogHandler& log = LogHandler::Create();
        log.RemoveListener(1);
        // The format passes on the bare message, so tests can search the lines for names and
        // paths.
        log.AddListener(LogChannel::kDefinitions, LogHandler::kWarning, boost::format("%1%"),
                        [this](const std::string& line, int) { m_warnings.push_back(line); });
    }

    void TearDown() override
    {
        // The listener holds a pointer to this fixture, so the log is destroyed before the fixture
        // goes away.
        LogHandler::Destroy();
        fs::remove_all(m_folder);
    }

    void Write(const std::string& path, const std::string& contents)
    {
        const fs::path file = m_folder / "Bundle" / path;
        fs::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given, which the UTF-16 text needs. The temporary stream
        // closes at the end of the statement, so the file is complete before the mount.
        std::ofstream(file, std::ios::binary) << contents;
    }

    void Mount() { FileHandler::Init((m_folder / "Bundle").string(), (m_folder / "User").string()); }

    std::string LoadError(CrewTable& table, const std::string& path)
    {
        // Only CheckReleaseError becomes text; another exception type would escape and fail the
        // test.
        try {
            table.LoadFiles(path);
        } catch (const CheckReleaseError& error) {
            return error.what();
        }
        return "(no error)";
    }

    static std::vector<std::string> Names(const CrewTable& table)
    {
        // Keeps the order of the table, which the tests compare as well. Abstract records are not
        // part of this list.
        std::vector<std::string> names;
        for (const auto& record : table.GetDefinitions())
            names.push_back(record->GetName().str());
        return names;
    }

    fs::path m_folder;
    std::vector<std::string> m_warnings;
    // The arguments are the name used in errors, the row element, the path of the key, the main
    // file and the stage. The file is empty because these tests pass a path to LoadFiles
    // themselves.
    CrewTable m_table{"CrewDefinitions", "Crew", "Name", "", 0};
};

TEST_F(DefinitionTableTest, OverlaysLoadAfterTheMainFileInByteOrder)
{
    // After the main file come the names continuing with '.' or '_', and '.' (0x2E) sorts before
    // '_' (0x5F). Writing b before a shows that creation order doesn't matter. crewman.xml
    // continues with a letter, so it is no overlay.
    Write("Definitions/crew.xml", Rows("<Crew><Name>main</Name></Crew>"));
    Write("Definitions/crew.b.xml", Rows("<Crew><Name>dot_b</Name></Crew>"));
    Write("Definitions/crew_a.xml", Rows("<Crew><Name>underscore_a</Name></Crew>"));
    Write("Definitions/crew.a.xml", Rows("<Crew><Name>dot_a</Name></Crew>"));
    Write("Definitions/crewman.xml", Rows("<Crew><Name>other_kind</Name></Crew>"));
    Write("Definitions/crew.a.txt", Rows("<Crew><Name>other_extension</Name></Crew>"));
    Write("Definitions/More/crew.c.xml", Rows("<Crew><Name>subfolder</Name></Crew>"));
    Mount();

    m_table.LoadFiles("Definitions/crew.xml");
    EXPECT_EQ(Names(m_table), (std::vector<std::string>{"main", "dot_a", "dot_b", "underscore_a"}));
}

TEST_F(DefinitionTableTest, WithoutOverlaysOnlyTheMainFileLoads)
{
    // The Other element is not the table's row element, so it is passed over without an error.
    Write("Definitions/crew.xml", Rows("<Crew><Name>a</Name></Crew><Other><Name>b</Name></Other>"));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");
    EXPECT_EQ(Names(m_table), std::vector<std::string>{"a"});
}

TEST_F(DefinitionTableTest, SecondRowOfANameIsReadThenDroppedWithAWarning)
{
    Write("Definitions/crew.xml", Rows("<Crew><Name>a</Name><Health>5</Health></Crew>"
                                       "<Crew><Name>b</Name></Crew>"));
    Write("Definitions/crew_more.xml", Rows("<Crew><Name>a</Name><Health>99</Health></Crew>"));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");

    EXPECT_EQ(Names(m_table), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_table.Find("a")->health, 5.0f);
    // Three parses for two records: the duplicate is read in full before it is dropped.
    EXPECT_EQ(g_parseCount, 3);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("Crew definition 'a' in file 'Definitions/crew_more.xml'"),
              std::string::npos)
        << m_warnings[0];
}

TEST_F(DefinitionTableTest, OverrideChangesOnlyWhatItGivesAndKeepsThePlace)
{
    Write("Definitions/crew.xml", Rows("<Crew><Name>a</Name><Health>5</Health><Level>2</Level></Crew>"
                                       "<Crew><Name>b</Name></Crew>"));
    // The row gives only a level, so the 5 read earlier for health must survive, and the record
    // must stay first in the list.
    Write("Definitions/crew.patch.xml", Rows("<Crew Override='true'><Name>a</Name><Level>7</Level></Crew>"));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");

    EXPECT_EQ(Names(m_table), (std::vector<std::string>{"a", "b"}));
    const auto a = m_table.Find("a");
    EXPECT_EQ(a->level, 7);
    EXPECT_EQ(a->health, 5.0f);
    EXPECT_EQ(m_table.GetAt(0), a);
}

TEST_F(DefinitionTableTest, TemplatesCopyTheirWholeRecord)
{
    // Three heirs take the same template: one adds to the list, one empties it with
    // Inherit='false', and one clears the weapon with an empty element, which counts as a given
    // value and not as a missing one.
    Write("Definitions/crew.xml",
          Rows("<Crew Abstract='true'><Name>base</Name><Health>30</Health><Weapon>laser</Weapon>"
               "<Abilities><Ability>x</Ability><Ability>y</Ability><Ability>z</Ability></Abilities></Crew>"
               "<Crew><Name>heir</Name><Template>base</Template><Level>4</Level>"
               "<Abilities><Ability>w</Ability></Abilities></Crew>"
               "<Crew><Name>fresh</Name><Template>base</Template><Abilities Inherit='false'/></Crew>"
               "<Crew><Name>blank</Name><Template>base</Template><Weapon/></Crew>"));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");

    // An abstract record is hidden from Find and reached only through FindTemplate.
    EXPECT_EQ(m_table.Find("base"), nullptr);
    EXPECT_NE(m_table.FindTemplate("base"), nullptr);
    const auto heir = m_table.Find(const_string_ref("heir"));
    ASSERT_NE(heir, nullptr);
    EXPECT_EQ(heir->health, 30.0f);
    EXPECT_EQ(heir->level, 4);
    EXPECT_EQ(heir->weapon, const_string_ref("laser"));
    // Being abstract is not copied along with the template's values.
    EXPECT_FALSE(heir->IsAbstract());
    // The three inherited abilities come first and the heir's own is appended, so w is at index 3.
    ASSERT_EQ(heir->abilities.size(), 4u);
    EXPECT_EQ(heir->abilities[3], const_string_ref("w"));
    EXPECT_TRUE(m_table.Find("fresh")->abilities.empty());
    EXPECT_TRUE(m_table.Find(std::string("blank"))->weapon.empty());
    // The heir works on a copy, so appending to its list leaves the template with its three
    // entries.
    EXPECT_EQ(std::static_pointer_cast<CrewDefinition>(m_table.FindTemplate("base"))->abilities.size(), 3u);
}

TEST_F(DefinitionTableTest, RecordsOutliveTheirTable)
{
    Write("Definitions/crew.xml",
          Rows("<Crew><Name>first</Name></Crew><Crew><Name>kept</Name><Level>7</Level>"
               "<Abilities><Ability>a</Ability><Ability>b</Ability></Abilities></Crew>"));
    Mount();
    std::shared_ptr<CrewDefinition> kept;
    {
        CrewTable table{"CrewDefinitions", "Crew", "Name", "", 0};
        table.LoadFiles("Definitions/crew.xml");
        // The table is destroyed at the closing brace. The shared pointer alone must keep the
        // record, its name and its list usable.
        kept = table.Find("kept");
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->level, 7);
    EXPECT_EQ(kept->abilities, (std::vector<const_string_ref>{"a", "b"}));
}

TEST_F(DefinitionTableTest, TemplatesAreFoundWhereverTheyStandAndInConvertedFiles)
{
    // The Template element comes last, after a comment, or before the key, and the word also
    // appears as plain text in a Note. The plain row between them must not pick up a template, so
    // its health stays 10.
    const std::string rows = Rows(
        "<Crew Abstract='true'><Name>base</Name><Health>30</Health></Crew>"
        "<Crew><Name>last</Name><Level>2</Level><Template>base</Template></Crew>"
        "<Note>Template</Note>"
        "<Crew><Name>plain</Name><Level>3</Level></Crew>"
        "<Crew><!-- a comment --><Level>4</Level><Name>late_key</Name>\r\n<Template>base</Template></Crew>");
    // The same rows in UTF-16, which the parser reads from a converted copy of the bytes.
    std::string utf16 = "\xFF\xFE";
    // A zero byte after each character gives little-endian UTF-16, as the leading FF FE announces:
    // '<' becomes 3C 00. This works because the rows are plain ASCII.
    for (char c : rows) {
        utf16 += c;
        utf16 += '\0';
    }
    for (const std::string& contents : {rows, utf16}) {
        SCOPED_TRACE(contents.size());
        // Each encoding needs a new table, since in a shared one the second pass would find its
        // names taken.
        CrewTable table("CrewDefinitions", "Crew", "Name", "", 0);
        Write("Definitions/crew.xml", contents);
        Mount();
        table.LoadFiles("Definitions/crew.xml");
        ASSERT_EQ(Names(table), (std::vector<std::string>{"last", "plain", "late_key"}));
        EXPECT_EQ(table.Find("last")->health, 30.0f);
        EXPECT_EQ(table.Find("plain")->health, 10.0f);
        EXPECT_EQ(table.Find("late_key")->health, 30.0f);
        EXPECT_EQ(table.Find("late_key")->level, 4);
    }
}

TEST_F(DefinitionTableTest, UnknownTemplateStartsFromDefaultsWithAWarning)
{
    // A template is looked up when its row is read, so a record further down doesn't count yet:
    // early gets the default 10 and not the 50 of late.
    Write("Definitions/crew.xml", Rows("<Crew><Name>early</Name><Template>late</Template></Crew>"
                                       "<Crew><Name>late</Name><Health>50</Health></Crew>"));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");

    EXPECT_EQ(m_table.Find("early")->health, 10.0f);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("'early'"), std::string::npos) << m_warnings[0];
    EXPECT_NE(m_warnings[0].find("'late'"), std::string::npos) << m_warnings[0];
    EXPECT_NE(m_warnings[0].find("Definitions/crew.xml"), std::string::npos) << m_warnings[0];
}

TEST_F(DefinitionTableTest, AbstractAndConcreteRowsOfOneNameKeepTheFirst)
{
    // In order: concrete a is kept, abstract a dropped, abstract b (level 3) kept, concrete b
    // dropped, second abstract b dropped. Abstract and concrete records share one set of names.
    Write("Definitions/crew.xml", Rows("<Crew><Name>a</Name><Level>1</Level></Crew>"
                                       "<Crew Abstract='1'><Name>a</Name><Level>2</Level></Crew>"
                                       "<Crew Abstract='1'><Name>b</Name><Level>3</Level></Crew>"
                                       "<Crew><Name>b</Name><Level>4</Level></Crew>"
                                       "<Crew Abstract='1'><Name>b</Name><Level>5</Level></Crew>"));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");

    EXPECT_EQ(Names(m_table), std::vector<std::string>{"a"});
    EXPECT_EQ(m_table.Find("b"), nullptr);
    EXPECT_EQ(std::static_pointer_cast<CrewDefinition>(m_table.FindTemplate("b"))->level, 3);
    // FindTemplate finds concrete records too, so an ordinary row can serve as a template.
    EXPECT_EQ(m_table.FindTemplate("a"), m_table.Find("a"));
    // Every dropped row says so: the abstract 'a', the concrete 'b' and the second abstract 'b'.
    ASSERT_EQ(m_warnings.size(), 3u);
    const std::pair<const char*, int> dropped[] = {{"'a'", 1}, {"'b'", 2}};
    for (const auto& [name, count] : dropped) {
        const auto names = [name = name](const std::string& line) {
            return line.find(name) != std::string::npos && line.find("is dropped") != std::string::npos;
        };
        EXPECT_EQ(std::count_if(m_warnings.begin(), m_warnings.end(), names), count) << name;
    }
}

TEST_F(DefinitionTableTest, EveryNameStaysFoundWhileTheIndexGrows)
{
    // Each file sizes the index for its rows: the overlays make it grow over the records already there.
    std::string rows[3];
    // i * 3 / 3000 puts 0 to 999 in the first file, 1000 to 1999 in the second and the rest in the
    // third. Every third row is abstract, which leaves 2000 concrete ones.
    for (int i = 0; i < 3000; ++i)
        rows[i * 3 / 3000] += "<Crew" + std::string(i % 3 == 0 ? " Abstract='1'" : "") + "><Name>crew_" +
                              std::to_string(i) + "</Name><Level>" + std::to_string(i) + "</Level></Crew>";
    // Repeats one abstract and one concrete name in the last file. Both rows are dropped, which
    // accounts for the two warnings at the end.
    rows[2] += "<Crew><Name>crew_0</Name></Crew><Crew><Name>crew_2999</Name></Crew>";
    Write("Definitions/crew.xml", Rows(rows[0]));
    Write("Definitions/crew.1.xml", Rows(rows[1]));
    Write("Definitions/crew.2.xml", Rows(rows[2]));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");

    EXPECT_EQ(m_table.GetCount(), 2000u);
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "crew_" + std::to_string(i);
        // FindTemplate is used because it sees both kinds of record. The level check proves that
        // the name leads to its own record, and for crew_2999 that the first one stayed.
        const auto record = std::static_pointer_cast<CrewDefinition>(m_table.FindTemplate(name));
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->level, i) << name;
        EXPECT_EQ(m_table.Find(name) == nullptr, i % 3 == 0) << name;
        // An interned name is found by its address, to the same record.
        EXPECT_EQ(m_table.Find(const_string_ref(name)), m_table.Find(name)) << name;
        EXPECT_EQ(m_table.FindRecord(const_string_ref(name)), m_table.FindRecord(name)) << name;
    }
    // Near misses of real names: the bare prefix, the number after the last, an extra zero, a
    // trailing space and an extra digit.
    for (const char* absent : {"crew_", "crew_3000", "crew_00", "crew_1 ", "crew_29999"}) {
        EXPECT_EQ(m_table.FindTemplate(absent), nullptr) << absent;
        EXPECT_EQ(m_table.Find(const_string_ref(absent)), nullptr) << absent;
    }
    EXPECT_EQ(m_warnings.size(), 2u);
}

TEST_F(DefinitionTableTest, RowsFindEarlierRowsByInternedNameWhileTheirFileLoads)
{
    // to_a finds level 1. to_b fails because b is abstract, and to_later because its target is
    // read after it.
    Write("Definitions/links.xml", Rows("<Link><Name>a</Name><Level>1</Level></Link>"
                                        "<Link Abstract='1'><Name>b</Name><Level>2</Level></Link>"
                                        "<Link><Name>to_a</Name><Link>a</Link></Link>"
                                        "<Link><Name>to_b</Name><Link>b</Link></Link>"
                                        "<Link><Name>to_later</Name><Link>later</Link></Link>"
                                        "<Link><Name>later</Name><Level>3</Level></Link>"));
    // An overlay row sees the rows of the main file: to_a has no Level, so the result is 0 and not
    // -1. A row is not findable while it is itself being read, so to_self gets -1.
    Write("Definitions/links_more.xml",
          Rows("<Link><Name>to_to_a</Name><Level>5</Level><Link>to_a</Link></Link>"
               "<Link><Name>to_self</Name><Level>6</Level><Link>to_self</Link></Link>"));
    Mount();
    DefinitionTable<LinkDefinition> table("CrewDefinitions", "Link", "Name", "", 0);
    // Set just for the load and cleared after it, so the static doesn't outlive the local table.
    LinkDefinition::s_table = &table;
    table.LoadFiles("Definitions/links.xml");
    LinkDefinition::s_table = nullptr;

    const struct
    {
        const char* row;
        int32_t linkedLevel;
    } cases[] = {{"to_a", 1}, {"to_b", -1}, {"to_later", -1}, {"to_to_a", 0}, {"to_self", -1}};
    for (const auto& c : cases) {
        const auto record = table.Find(c.row);
        ASSERT_NE(record, nullptr) << c.row;
        EXPECT_EQ(record->sharedLevel, c.linkedLevel) << c.row;
        EXPECT_EQ(record->recordLevel, c.linkedLevel) << c.row;
    }
    // Once loaded, every row is found by its interned name too.
    for (const char* name : {"a", "to_a", "later", "to_to_a", "to_self"})
        EXPECT_EQ(table.FindRecord(const_string_ref(name)), table.FindRecord(name)) << name;
    // An abstract row stays hidden from Find after the load too, even by its interned name.
    EXPECT_EQ(table.Find(const_string_ref("b")), nullptr);
}

TEST_F(DefinitionTableTest, LookupsOfAbsentNamesAddNothingToTheStringPool)
{
    Write("Definitions/crew.xml",
          Rows("<Crew Abstract='1'><Name>base</Name></Crew><Crew><Name>a</Name></Crew>"));
    Mount();
    m_table.LoadFiles("Definitions/crew.xml");
    // Measured after the load, which interns the names of the rows itself.
    const size_t pooled = StringPool::Instance().GetStats().size;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "never_defined_" + std::to_string(i);
        // The name goes in as a plain string. Making a const_string_ref from it would intern it
        // and spoil the count.
        EXPECT_EQ(m_table.Find(name), nullptr);
        EXPECT_EQ(m_table.FindTemplate(name), nullptr);
    }
    EXPECT_EQ(StringPool::Instance().GetStats().size, pooled);
    // The same two calls do find names that exist, so the null results above mean absent and not a
    // lookup that finds nothing.
    EXPECT_NE(m_table.Find(std::string("a")), nullptr);
    EXPECT_NE(m_table.FindTemplate(std::string("base")), nullptr);
}

TEST_F(DefinitionTableTest, KeyPathsSelectElementsOrAttributes)
{
    const std::string file = "Could not load CrewDefinitions from file 'Definitions/crew.xml', reason: ";
    // A key path can be a child element, an attribute marked with @, or a longer path mixing both.
    // When it selects nothing, the error gives the path and the row's place in the document.
    const struct
    {
        const char* keyPath;
        const char* row;
        std::string expected; // the name found, or the error
    } cases[] = {
        {"Name", "<Crew><Level>6</Level><Name>by_child</Name></Crew>", "by_child"},
        {"@Name", "<Crew Name='by_attribute'><Level>6</Level></Crew>", "by_attribute"},
        {"Info/@Id", "<Crew><Info Id='by_xpath'/><Level>6</Level></Crew>", "by_xpath"},
        {"Info/Name", "<Crew><Info><Name>nested</Name></Info><Level>6</Level></Crew>", "nested"},
        {"@Name", "<Crew><Name>a</Name></Crew>",
         file + "Missing result for xpath: @Name from node /CrewDefinitions/Crew"},
        {"Info/@Id", "<Crew><Info/></Crew>",
         file + "Missing result for xpath: Info/@Id from node /CrewDefinitions/Crew"},
    };
    for (const auto& c : cases) {
        Write("Definitions/crew.xml", Rows(c.row));
        Mount();
        CrewTable table("CrewDefinitions", "Crew", c.keyPath, "", 0);
        const std::string error = LoadError(table, "Definitions/crew.xml");
        // One column serves both outcomes. If a row meant to fail loads after all, its name won't
        // match the expected error text, so the case still fails. The level shows that the rest of
        // the row was read as well.
        if (error == "(no error)") {
            ASSERT_EQ(table.GetCount(), 1u) << c.keyPath;
            EXPECT_EQ(table.GetAt(0)->GetName().str(), c.expected) << c.keyPath;
            EXPECT_EQ(table.GetAt(0)->level, 6) << c.keyPath;
        } else {
            EXPECT_EQ(error, c.expected) << c.keyPath;
        }
    }
}

TEST_F(DefinitionTableTest, FailuresGiveTheirMessageInsideTheFileLayer)
{
    const std::string file = "Could not load CrewDefinitions from file 'Definitions/crew.xml', reason: ";
    // Rule violations end with this description of the row, while reader failures use a wording of
    // their own. Both sit inside the file message, so the text runs from the file to the row to
    // the cause.
    const std::string row = "Definition Crew definition 'a' in file 'Definitions/crew.xml'";
    const struct
    {
        const char* what;
        std::string rows;
        std::string expected;
    } cases[] = {
        {"abstract override", "<Crew Abstract='true' Override='true'><Name>a</Name></Crew>",
         file + "Override definitions cannot be abstract. " + row},
        {"override with template",
         "<Crew><Name>t</Name></Crew><Crew Override='true'><Name>a</Name><Template>t</Template></Crew>",
         file + "Override definitions should not specify templates. " + row},
        {"override of unknown name", "<Crew Override='true'><Name>a</Name></Crew>",
         file + "Override definitions must specify an existing definition to modify. " + row},
        {"override of abstract name",
         "<Crew Abstract='true'><Name>a</Name></Crew><Crew Override='t'><Name>a</Name></Crew>",
         file + "Override definitions must specify an existing definition to modify. " + row},
        {"row without key", "<Crew><Level>3</Level></Crew>",
         file + "Missing result for xpath: Name from node /CrewDefinitions/Crew"},
        {"row reader fails", "<Crew><Name>a</Name><Broken/></Crew>",
         file + "Could not read Crew definition 'a' in file 'Definitions/crew.xml', reason: "
                "Missing attribute: /CrewDefinitions/Crew/Broken/@Reason"},
        {"override reader fails",
         "<Crew><Name>a</Name></Crew><Crew Override='1'><Name>a</Name><Broken/></Crew>",
         file + "Could not read Crew definition 'a' in file 'Definitions/crew.xml', reason: "
                "Missing attribute: /CrewDefinitions/Crew/Broken/@Reason"},
    };
    for (const auto& c : cases) {
        Write("Definitions/crew.xml", Rows(c.rows));
        Mount();
        // A failed load keeps the rows before the failure, so each case starts with a new table.
        CrewTable table("CrewDefinitions", "Crew", "Name", "", 0);
        EXPECT_EQ(LoadError(table, "Definitions/crew.xml"), c.expected) << c.what;
    }
}

TEST_F(DefinitionTableTest, FailedFileKeepsTheRowsBeforeTheFailure)
{
    // The second row has no key. The valid third row is not added, while the first stays in the
    // table.
    Write("Definitions/crew.xml", Rows("<Crew><Name>a</Name></Crew><Crew><Level>1</Level></Crew>"
                                       "<Crew><Name>c</Name></Crew>"));
    Mount();
    EXPECT_NE(LoadError(m_table, "Definitions/crew.xml"), "(no error)");
    EXPECT_EQ(Names(m_table), std::vector<std::string>{"a"});

    // A row that fails to read ends the file there too, although the keys of the rows after it were read.
    CrewTable table{"CrewDefinitions", "Crew", "Name", "", 0};
    // The count starts again for the second load: d and e are parsed, e fails, and f is never
    // reached, which gives 2.
    g_parseCount = 0;
    Write("Definitions/crew.xml", Rows("<Crew><Name>d</Name></Crew><Crew><Name>e</Name><Broken/></Crew>"
                                       "<Crew><Name>f</Name></Crew>"));
    Mount();
    EXPECT_NE(LoadError(table, "Definitions/crew.xml"), "(no error)");
    EXPECT_EQ(Names(table), std::vector<std::string>{"d"});
    EXPECT_EQ(g_parseCount, 2);
}

TEST_F(DefinitionTableTest, UnreadableFilesNameTheirPath)
{
    const std::string file = "Could not load CrewDefinitions from file 'Definitions/crew.xml', reason: ";
    // Nothing has been written yet, so the file is missing. An empty file, tried next, gives the
    // same message.
    Mount();
    EXPECT_EQ(LoadError(m_table, "Definitions/crew.xml"), file + "Could not read file Definitions/crew.xml");

    Write("Definitions/crew.xml", "");
    Mount();
    EXPECT_EQ(LoadError(m_table, "Definitions/crew.xml"), file + "Could not read file Definitions/crew.xml");

    Write("Definitions/crew.xml", "<CrewDefinitions><Crew></CrewDefinitions>");
    Mount();
    const std::string malformed = LoadError(m_table, "Definitions/crew.xml");
    // The parser supplies the reason and the position, so the pattern fixes only the text around
    // them.
    EXPECT_TRUE(std::regex_match(malformed, std::regex(file + "Could not parse 'Definitions/crew\\.xml': .+ "
                                                              "\\(around char \\d+\\)")))
        << malformed;
}

TEST_F(DefinitionTableTest, ScrambledFileLoadsLikeItsSource)
{
    // The test data is read from the source tree and copied, so the load goes through the mounted
    // folder like any other file.
    const fs::path data = fs::path(VEK_SOURCE_DIR) / "tests/engine/foundation/data/definitions";
    fs::create_directories(m_folder / "Bundle/Definitions");
    fs::copy_file(data / "crew.dat", m_folder / "Bundle/Definitions/crew.dat");
    Mount();
    // The .dat ending makes the loader unscramble the bytes before parsing; the calls are
    // otherwise the same as for an .xml file.
    m_table.LoadFiles("Definitions/crew.dat");

    EXPECT_EQ(Names(m_table), (std::vector<std::string>{"rivet", "sprocket"}));
    EXPECT_EQ(m_table.Find("rivet")->health, 42.5f);
    EXPECT_EQ(m_table.Find("rivet")->level, 3);
    EXPECT_TRUE(m_table.Find("sprocket")->elite);
}

TEST_F(DefinitionTableTest, ScrambleSaltComesFromItsSettingWhenDeclared)
{
    const fs::path data = fs::path(VEK_SOURCE_DIR) / "tests/engine/foundation/data/definitions";
    fs::copy_file(data / "crew.dat", m_folder / "Bundle/Definitions/crew.dat");
    Mount();
    SettingsHandler& settings = SettingsHandler::Create();
    // A salt other than the one crew.dat was scrambled with yields text that doesn't parse.
    settings.Register(kScrambleSaltSetting, "", Variant(12345), SettingsHandler::kTemporary,
                      SettingsHandler::kInternal);
    const std::string otherSalt = LoadError(m_table, "Definitions/crew.dat");
    // The salt is read at each load, so changing the setting is enough for the same table to load
    // the same file.
    settings.Set(kScrambleSaltSetting, Variant(kDefaultScrambleSalt));
    const std::string defaultSalt = LoadError(m_table, "Definitions/crew.dat");
    // Destroyed before the checks, so the setting can't affect later tests whatever the outcome.
    SettingsHandler::Destroy();

    EXPECT_NE(otherSalt.find("Could not parse xml data: "), std::string::npos) << otherSalt;
    EXPECT_EQ(defaultSalt, "(no error)");
}

TEST_F(DefinitionTableTest, BrokenScrambledFiles)
{
    const std::string file = "Could not load CrewDefinitions from file 'Definitions/crew.dat', reason: ";
    Mount();
    EXPECT_EQ(LoadError(m_table, "Definitions/crew.dat"), file + "Could not read file Definitions/crew.dat");

    // Readable XML under a ".dat" name is unscrambled into noise.
    Write("Definitions/crew.dat", Rows("<Crew><Name>a</Name></Crew>"));
    Mount();
    const std::string noise = LoadError(m_table, "Definitions/crew.dat");
    // rfind with position 0 asks whether the message starts with this text; what follows depends
    // on the parser.
    EXPECT_EQ(noise.rfind(file + "Could not parse xml data: ", 0), 0u) << noise;
}

TEST_F(DefinitionTableTest, StageLoadsItsTablesThenPostLoadsConcreteRecords)
{
    // LoadTables acts on the tables created with this stage number, so other tables alive at the
    // time should not use it or the next one.
    constexpr int kStage = 77;
    Write("Definitions/crew.xml", Rows("<Crew Abstract='true'><Name>base</Name></Crew>"
                                       "<Crew><Name>a</Name><Template>base</Template></Crew>"));
    Write("Definitions/squad.xml", Rows("<Crew><Name>s</Name></Crew>"));
    Write("Definitions/later.xml", Rows("<Crew><Name>l</Name></Crew>"));
    Mount();
    CrewTable crew("CrewDefinitions", "Crew", "Name", "Definitions/crew.xml", kStage);
    // The file's root is CrewDefinitions while this table is called SquadDefinitions, and it still
    // loads: the root's name is not compared.
    CrewTable squad("SquadDefinitions", "Crew", "Name", "Definitions/squad.xml", kStage);
    CrewTable later("LaterDefinitions", "Crew", "Name", "Definitions/later.xml", kStage + 1);

    DefinitionTableBase::LoadTables(kStage);
    EXPECT_EQ(crew.Find("a")->postLoads, 1);
    // The abstract record is skipped by PostLoad, while a, copied from it, gets exactly one call.
    EXPECT_EQ(std::static_pointer_cast<CrewDefinition>(crew.FindTemplate("base"))->postLoads, 0);
    EXPECT_EQ(squad.Find("s")->postLoads, 1);
    // This table belongs to the next stage, so it stays empty until that stage is loaded.
    EXPECT_EQ(later.GetCount(), 0u);

    EXPECT_TRUE(DefinitionTableBase::LoadTablesOnce(kStage + 1));
    // The second call reports false because the stage has already been loaded.
    EXPECT_FALSE(DefinitionTableBase::LoadTablesOnce(kStage + 1));
    EXPECT_EQ(later.GetCount(), 1u);
}

TEST_F(DefinitionTableTest, MissingMainFileFailsTheStage)
{
    constexpr int kStage = 79;
    Write("Definitions/squad.xml", Rows("<Crew><Name>s</Name></Crew>"));
    Mount();
    CrewTable missing("CrewDefinitions", "Crew", "Name", "Definitions/missing.xml", kStage);
    CrewTable squad("SquadDefinitions", "Crew", "Name", "Definitions/squad.xml", kStage);
    try {
        DefinitionTableBase::LoadTables(kStage);
        // Without this line a load that doesn't throw would skip the checks in the catch block
        // unnoticed.
        ADD_FAILURE() << "the stage loaded";
    } catch (const CheckReleaseError& error) {
        const std::string message = error.what();
        // Only the start and the end of the message are compared, the general failure and its
        // cause.
        EXPECT_EQ(message.rfind("Could not load ", 0), 0u) << message;
        const std::string tail = "Could not read file Definitions/missing.xml";
        EXPECT_EQ(message.substr(message.size() - tail.size()), tail) << message;
    }
    // The squad file exists, but the failure ends the stage before any of its rows are added.
    EXPECT_EQ(squad.GetCount(), 0u);
}

} // namespace
} // namespace vek

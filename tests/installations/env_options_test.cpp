/*
 * Tests how EnvOptionsText reads properties from an MSBuild project text for a given platform and
 * how it edits them in place. The reading tests look values up through conditional groups; the
 * editing tests call SetProperty or RemoveProperty and compare Text() byte for byte with the
 * expected file. A NewOptionPlace says where a definition goes if the existing one is missing or
 * must not be touched. The last test repeats this on fixture files from disk and skips itself
 * without them.
 */
#include "installations/env_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>

#include "base/error.h"
#include "installations/option_file.h"

namespace quaystone {
namespace {

// Shaped like the IDE's own files: byte-order mark, no XML declaration,
// self-closed empty values, per-platform groups in several spellings.
const std::string kOptions =
    "\xEF\xBB\xBF"
    R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
    <ProjectExtensions>
        <Borland.ProjectType/>
    </ProjectExtensions>
    <PropertyGroup>
        <DelphiLibraryPath>$(BDSLIB)\$(Platform)\release</DelphiLibraryPath>
        <Shared>all</Shared>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Platform)'=='Android'">
        <DelphiLibraryPath>android</DelphiLibraryPath>
        <Shared>android</Shared>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Platform)'=='Win32'">
        <DelphiLibraryPath>win32;a&amp;b</DelphiLibraryPath>
        <Empty/>
    </PropertyGroup>
    <PropertyGroup Condition=" '$(PLATFORM)' == 'Win64' ">
        <DelphiLibraryPath>win64</DelphiLibraryPath>
        <delphilibrarypath Condition="'$(Platform)'=='OSX32'">never</delphilibrarypath>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Config)'=='Base'">
        <Shared>config</Shared>
    </PropertyGroup>
    <PropertyGroup Condition="'Win32'=='$(platform)'">
        <Late>late win32</Late>
    </PropertyGroup>
    <!-- <PropertyGroup><Shared>comment</Shared></PropertyGroup> -->
</Project>
)";

// The last definition whose conditions all hold wins, and names compare ignoring case. For Win64
// the group's first value stays, because the lower-case element after it asks for OSX32; for OSX32
// that element is out of reach too, since its group asks for Win64, so the unconditional value
// comes back, with its variables unexpanded.
TEST(EnvOptionsText, EvaluatesPropertiesForThePlatformAsMsBuildDoes) {
  const EnvOptionsText options(kOptions, "EnvOptions.proj");
  struct Case {
    const char* name;
    const char* platform;
    // An empty string means that a definition applies but holds nothing, as the self-closed Empty
    // does for Win32; nullopt means that no definition applies.
    std::optional<std::string> value;
  };
  // Shared stays "all" for Win32 although a later group sets it to "config": that group asks for a
  // Config of Base, and the lookup supplies none. Late needs a condition understood with the
  // variable on its right-hand side. Borland.ProjectType sits outside a PropertyGroup and so is no
  // property.
  const Case cases[] = {
      {"DelphiLibraryPath", "Win32", "win32;a&b"},
      {"delphilibrarypath", "WIN32", "win32;a&b"},
      {"DelphiLibraryPath", "Win64", "win64"},
      {"DelphiLibraryPath", "OSX32", "$(BDSLIB)\\$(Platform)\\release"},
      {"Shared", "Win32", "all"},
      {"Shared", "Android", "android"},
      {"Empty", "Win32", ""},
      {"Empty", "Win64", std::nullopt},
      {"Late", "Win32", "late win32"},
      {"Late", "Win64", std::nullopt},
      {"Borland.ProjectType", "Win32", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(options.Property(c.name, c.platform), c.value) << c.name << " for " << c.platform;
  }
}

struct EditCase {
  const char* what;
  const char* name;
  const char* platform;
  const char* value;
  NewOptionPlace place;
  std::string before;
  std::string after;
};
void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.what; }

class EnvOptionsEdit : public ::testing::TestWithParam<EditCase> {};

// Comparing the whole text catches a change outside the property, such as altered line ends;
// reading the value back shows that the escaping is undone correctly.
TEST_P(EnvOptionsEdit, ChangesOnlyTheBytesOfTheProperty) {
  const EditCase& c = GetParam();
  EnvOptionsText options(c.before, "EnvOptions.proj");
  options.SetProperty(c.name, c.platform, c.value, c.place);
  EXPECT_EQ(options.Text(), c.after);
  EXPECT_EQ(options.Property(c.name, c.platform), c.value);
}

// The groups differ in ways an edit has to handle: a self-closed unconditional group comes first,
// then an unconditional one with a value, a Win32 group with a filled and a self-closed property,
// and a Win64 group with no line break inside. Path ends in a semicolon, so adding ;/x gives
// a;b;;/x with an empty entry in between.
const std::string kPerPlatform =
    "<Project>\n"
    "    <PropertyGroup/>\n"
    "    <PropertyGroup>\n"
    "        <Shared>all</Shared>\n"
    "    </PropertyGroup>\n"
    "    <PropertyGroup Condition=\"'$(Platform)'=='Win32'\">\n"
    "        <Path>a;b;</Path>\n"
    "        <Empty/>\n"
    "    </PropertyGroup>\n"
    "    <PropertyGroup Condition=\"'$(Platform)'=='Win64'\"></PropertyGroup>\n"
    "    <ItemGroup/>\n"
    "</Project>\n";

// Replaces the first occurrence only, so the searched piece must be long enough to hit the right
// spot: the closing tag of the Win64 group is searched together with its condition, as the tag
// alone would match the group of Shared. If the piece is missing, the expectation records it and
// replace then throws std::out_of_range.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return text.replace(at, what.size(), with);
}

// Path for Win32 already stands in the platform's group and is changed there even under
// FirstUnconditionalGroup. Shared reaches Win32 through an unconditional group, so under
// PlatformGroup that definition is left alone for the other platforms and an overriding one is
// added at the end of the Win32 group. Without a suitable group a new one follows the last
// PropertyGroup, with the indentation and line ends of the text around it; the empty project has
// nothing to copy and gets four blanks and line feeds.
INSTANTIATE_TEST_SUITE_P(
    Edits, EnvOptionsEdit,
    ::testing::Values(
        EditCase{"value in the platform's group", "Path", "Win32", "a;b;;/x", NewOptionPlace::PlatformGroup,
                 kPerPlatform, Replaced(kPerPlatform, "a;b;<", "a;b;;/x<")},
        EditCase{"self-closed value", "Empty", "Win32", "/x", NewOptionPlace::PlatformGroup, kPerPlatform,
                 Replaced(kPerPlatform, "<Empty/>", "<Empty>/x</Empty>")},
        EditCase{"escaped", "Path", "Win32", "a&b<c>", NewOptionPlace::PlatformGroup, kPerPlatform,
                 Replaced(kPerPlatform, "a;b;<", "a&amp;b&lt;c&gt;<")},
        EditCase{"unconditional value overridden in the platform's group", "Shared", "Win32", "mine",
                 NewOptionPlace::PlatformGroup, kPerPlatform,
                 Replaced(kPerPlatform, "<Empty/>", "<Empty/>\n        <Shared>mine</Shared>")},
        EditCase{"empty platform group", "Path", "Win64", "/x", NewOptionPlace::PlatformGroup, kPerPlatform,
                 Replaced(kPerPlatform, "'Win64'\"></PropertyGroup>",
                          "'Win64'\">\n        <Path>/x</Path>\n    </PropertyGroup>")},
        EditCase{"new platform group after the last one", "Path", "OSX32", "/x",
                 NewOptionPlace::PlatformGroup, kPerPlatform,
                 Replaced(kPerPlatform, "</PropertyGroup>\n    <ItemGroup/>",
                          "</PropertyGroup>\n    <PropertyGroup Condition=\"'$(Platform)'=='OSX32'\">\n"
                          "        <Path>/x</Path>\n    </PropertyGroup>\n    <ItemGroup/>")},
        EditCase{"any applying value for the unconditional scheme", "Path", "Win32", "/x",
                 NewOptionPlace::FirstUnconditionalGroup, kPerPlatform,
                 Replaced(kPerPlatform, "a;b;<", "/x<")},
        EditCase{
            "new value in the first unconditional group, self-closed", "Win32LibraryPath", "Win32", "/x",
            NewOptionPlace::FirstUnconditionalGroup, kPerPlatform,
            Replaced(
                kPerPlatform, "<PropertyGroup/>",
                "<PropertyGroup>\n        <Win32LibraryPath>/x</Win32LibraryPath>\n    </PropertyGroup>")},
        EditCase{"new unconditional group, CR LF and tabs kept", "Win32LibraryPath", "Win32", "/x",
                 NewOptionPlace::FirstUnconditionalGroup,
                 "<Project>\r\n\t<PropertyGroup Condition=\"'$(Platform)'=='Win64'\">\r\n\t\t<A/>\r\n"
                 "\t</PropertyGroup>\r\n</Project>",
                 "<Project>\r\n\t<PropertyGroup Condition=\"'$(Platform)'=='Win64'\">\r\n\t\t<A/>\r\n"
                 "\t</PropertyGroup>\r\n\t<PropertyGroup>\r\n\t\t<Win32LibraryPath>/x</Win32LibraryPath>\r\n"
                 "\t</PropertyGroup>\r\n</Project>"},
        EditCase{
            "first group of a project without one", "DelphiLibraryPath", "Win64", "/x",
            NewOptionPlace::PlatformGroup, "<Project>\n    <ProjectExtensions/>\n</Project>\n",
            "<Project>\n    <ProjectExtensions/>\n    <PropertyGroup Condition=\"'$(Platform)'=='Win64'\">\n"
            "        <DelphiLibraryPath>/x</DelphiLibraryPath>\n    </PropertyGroup>\n</Project>\n"},
        EditCase{"empty project", "DelphiLibraryPath", "Win32", "/x", NewOptionPlace::FirstUnconditionalGroup,
                 "<Project/>",
                 "<Project>\n    <PropertyGroup>\n        <DelphiLibraryPath>/x</DelphiLibraryPath>\n"
                 "    </PropertyGroup>\n</Project>"}),
    [](const ::testing::TestParamInfo<EditCase>& test_case) {
      // GoogleTest allows only letters, digits and underscores in these names, and the
      // descriptions hold blanks and commas, so the index is used.
      return "Case" + std::to_string(test_case.index);
    });

// A list that a run edits holds entries of others: an entity, a comment, a
// CDATA section stay as they were written, whether the run adds an entry or
// takes one out beside them.
// An emptied list goes with its definition, unless another would apply then.
TEST(EnvOptionsText, RemovesADefinitionOnlyWhereNoOtherWouldApplyThen) {
  constexpr const char* kWin32Group =
      "<Project>\r\n  <PropertyGroup Condition=\"'$(Platform)'=='Win32'\">\r\n    <A>x</A>\r\n    "
      "<P></P>\r\n  </PropertyGroup>\r\n</Project>\r\n";
  constexpr const char* kWithoutP =
      "<Project>\r\n  <PropertyGroup Condition=\"'$(Platform)'=='Win32'\">\r\n    <A>x</A>\r\n  "
      "</PropertyGroup>\r\n</Project>\r\n";
  // The empty P of the Win32 group hides "base" from the first group. Deleting it would turn the
  // Win32 value from empty into "base", so the definition has to stay.
  constexpr const char* kShadowing =
      "<Project>\r\n  <PropertyGroup>\r\n    <P>base</P>\r\n  </PropertyGroup>\r\n  <PropertyGroup "
      "Condition=\"'$(Platform)'=='Win32'\">\r\n    <P></P>\r\n  </PropertyGroup>\r\n</Project>\r\n";
  const struct {
    const char* what;
    const char* before;
    NewOptionPlace place;
    bool removed;
    const char* after;
  } cases[] = {
      {"in the platform's group", kWin32Group, NewOptionPlace::PlatformGroup, true, kWithoutP},
      {"an earlier definition would apply", kShadowing, NewOptionPlace::PlatformGroup, false, kShadowing},
      {"not in the platform's group", "<Project><PropertyGroup><P/></PropertyGroup></Project>",
       NewOptionPlace::PlatformGroup, false, "<Project><PropertyGroup><P/></PropertyGroup></Project>"},
      {"no definition", kWithoutP, NewOptionPlace::FirstUnconditionalGroup, false, kWithoutP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnvOptionsText options(c.before, "EnvOptions.proj");
    // PlatformGroup limits the removal to the platform's own group: in the third row the empty P
    // is unconditional, and deleting it would affect other platforms as well.
    EXPECT_EQ(options.RemoveProperty("P", "Win32", c.place), c.removed);
    EXPECT_EQ(options.Text(), c.after);
  }
}

// Each case edits the list through its decoded value and expects the entries it keeps to retain
// their raw spelling where that is possible. An undeclared entity is read as its literal text, so
// its own semicolon is followed by a second one that separates the entries, and adding /x must not
// escape its ampersand.
TEST(EnvOptionsText, ForeignEntriesOfAnEditedListKeepTheirBytes) {
  struct Case {
    const char* what;
    std::string content;  // of <Path> in the Win32 group
    std::string value;    // the list the run writes
    std::string after;    // the content then
  };
  // XML reads CR LF as a single line feed, so the value of that case holds \n while the bytes keep
  // \r\n. The CDATA section with a;/x loses its wrapper once /x is taken out, because both entries
  // share one piece of markup; the section with a;b keeps it, since both entries stay.
  const Case cases[] = {
      {"an undeclared entity, entry added", "a;&xxe;;b", "a;&xxe;;b;/x", "a;&xxe;;b;/x"},
      {"an undeclared entity, entry removed", "&xxe;;/x;c", "&xxe;;c", "&xxe;;c"},
      {"predefined and numeric entities", "a&amp;b;&#x41;&#66;", "a&b;AB;/x", "a&amp;b;&#x41;&#66;;/x"},
      {"a comment", "a;<!-- mine -->b", "a;b;/x", "a;<!-- mine -->b;/x"},
      {"a comment beside the entry removed", "a;<!-- mine -->/x;b", "a;b", "a;<!-- mine -->b"},
      {"a comment after the last entry removed", "a;/x<!-- mine -->", "a", "a<!-- mine -->"},
      {"a CDATA section", "<![CDATA[c&d]]>;a", "c&d;a;/x", "<![CDATA[c&d]]>;a;/x"},
      {"CR LF inside the list", "a;\r\n        b", "a;\n        b;/x", "a;\r\n        b;/x"},
      {"a list of only a comment", "<!-- empty -->", "/x", "<!-- empty -->/x"},
      {"an entry that the run adds is escaped", "a", "a;/x&<y>", "a;/x&amp;&lt;y&gt;"},
      // A ";" inside a CDATA section: its entries can only be kept as a whole.
      {"a CDATA section split by the edit", "<![CDATA[a;/x]]>;b", "a;b", "a;b"},
      {"a CDATA section kept whole", "<![CDATA[a;b]]>;c", "a;b;c;/x", "<![CDATA[a;b]]>;c;/x"},
      // Character data of blanks alone would be read as no value at all.
      {"a value of blanks alone", "a; ", " ", "&#32;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before =
        "<Project>\n    <PropertyGroup Condition=\"'$(Platform)'=='Win32'\">\n        <Path>" + c.content +
        "</Path>\n    </PropertyGroup>\n</Project>\n";
    EnvOptionsText options(before, "EnvOptions.proj");
    options.SetProperty("Path", "Win32", c.value, NewOptionPlace::PlatformGroup);
    // The angle brackets on both sides tie the search to the content of Path; a content as short
    // as "a" would otherwise match earlier in the file.
    EXPECT_EQ(options.Text(), Replaced(before, ">" + c.content + "<", ">" + c.after + "<"));
    EXPECT_EQ(options.Property("Path", "Win32"), c.value);
  }
}

// Lists made of the pieces that real files and hand edits hold, edited as a
// run does (an entry added at the end, the first one taken out): the file
// always reads back as the list written.
TEST(EnvOptionsText, EveryEditedListReadsBackAsWritten) {
  // Some separators are in disguise: &#59; decodes to a semicolon and the section x;y holds one,
  // while the semicolon that ends &amp; is none. The blanks and CR LF can produce values of white
  // space alone, which need a special spelling to survive reading.
  const char* const pieces[] = {"a",    "b",    ";", "&amp;",           "&xxe;",         "&#59;", "<!--c-->",
                                "\r\n", "&lt;", " ", "<![CDATA[x;y]]>", "<![CDATA[z]]>", "  "};
  // The standard fixes the output of mt19937 for a given seed, so each run draws the same 3000
  // lists and a failing one can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 3000; ++round) {
    std::string content;
    // Draws zero to seven pieces. With zero the element is empty and must still read as an empty
    // value, or value() below would throw.
    for (int count = static_cast<int>(random() % 8); count > 0; --count) {
      content += pieces[random() % std::size(pieces)];
    }
    EnvOptionsText options("<Project><PropertyGroup><P>" + content + "</P></PropertyGroup></Project>", "f");
    const std::string old_value = options.Property("P", "Win32").value();
    // This may be the semicolon that closes &xxe;, so the cut does not always fall between two
    // entries: from &xxe;;a it leaves ;a, which has to read back as well.
    const std::size_t first_end = old_value.find(';');
    // About half the rounds append /x; the others drop everything up to the first semicolon, or
    // append after all if there is none. The index plus one is at most the length, so substr may
    // yield an empty string but does not throw.
    const std::string value =
        random() % 2 || first_end == std::string::npos ? old_value + ";/x" : old_value.substr(first_end + 1);
    options.SetProperty("P", "Win32", value, NewOptionPlace::FirstUnconditionalGroup);
    ASSERT_EQ(options.Property("P", "Win32"), value) << content << " became " << options.Text();
  }
}

// A definition that overrides another for the platform starts from the
// other's bytes.
TEST(EnvOptionsText, AnOverridingDefinitionKeepsTheBytesOfTheEntriesItTakesOver) {
  const std::string before =
      "<Project>\n    <PropertyGroup>\n        <Path>&xxe;;<!-- c -->a</Path>\n    </PropertyGroup>\n"
      "    <PropertyGroup Condition=\"'$(Platform)'=='Win32'\">\n        <Other/>\n    </PropertyGroup>\n"
      "</Project>\n";
  EnvOptionsText options(before, "EnvOptions.proj");
  // The new value begins with the old list, so the entity and the comment are copied into the
  // Win32 definition and /x goes behind them. The definition lands after Other, the last property
  // of that group.
  options.SetProperty("Path", "Win32", "&xxe;;a;/x", NewOptionPlace::PlatformGroup);
  EXPECT_EQ(options.Text(),
            Replaced(before, "<Other/>", "<Other/>\n        <Path>&xxe;;<!-- c -->a;/x</Path>"));
  // The unconditional definition is only the source of the copy and must not change, so Win64
  // still sees the list without /x.
  EXPECT_EQ(options.Property("Path", "Win64"), "&xxe;;a");
}

TEST(EnvOptionsText, RejectsTextThatIsNoProjectNamingTheFile) {
  for (const char* text : {"", "not xml at all", "<Project><PropertyGroup></Project>", "<Other/>"}) {
    // The constructor has to throw, so getting past it is a failure. Only Error is caught here; an
    // exception of another type would leave the test body and fail the test that way.
    try {
      EnvOptionsText options(text, "/ide/EnvOptions.proj");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("/ide/EnvOptions.proj"), std::string::npos) << error.what();
    }
  }
}

// What the real files hold for Win32 and Win64, as one reads it in them.
struct RealFile {
  const char* name;
  const char* win32_library_tail;
  const char* win64_library_tail;
  const char* win32_browsing_tail;
};

TEST(EnvOptionsText, ReadsTheRealFiles) {
  const std::filesystem::path folder = std::filesystem::path(QUAYSTONE_SHARED_FIXTURES) / "envoptions";
  // GTEST_SKIP returns from the test, so a checkout without the fixture folder reports it as
  // skipped instead of failing on the first read.
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no shared fixtures here";
  const RealFile files[] = {
      {"EnvOptions_xe2upd4.1.proj",
       "$(BDSCOMMONDIR)\\Dcp;$(BDS)\\include;C:\\Program Files (x86)\\FastReports\\LibD16",
       "$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(BDS)\\include;C:\\Program Files (x86)\\FastReports\\LibD16x64",
       "$(BDS)\\source\\data\\vclctrls;;C:\\Program Files (x86)\\FastReports\\LibD16"},
      {"EnvOptions_xe8upd1.proj",
       "$(BDSCOMMONDIR)\\Dcp;$(BDS)\\include;C:\\Program Files (x86)\\FastReports\\LibD22",
       "$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(BDS)\\include",
       "$(BDS)\\source\\FlatBox2D;C:\\Program Files (x86)\\FastReports\\LibD22"},
      {"EnvOptions_10.1.proj", "$(BDSCOMMONDIR)\\Dcp;$(BDS)\\include",
       "$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(BDS)\\include",
       "$(BDS)\\source\\rtl\\net;$(BDS)\\source\\FlatBox2D"},
      {"EnvOptions_10.4.proj", "$(BDSCOMMONDIR)\\Dcp;$(BDS)\\include",
       "$(BDSCOMMONDIR)\\Dcp\\$(Platform);$(BDS)\\include",
       "$(BDS)\\source\\rtl\\net;$(BDS)\\source\\FlatBox2D"},
  };
  for (const RealFile& file : files) {
    SCOPED_TRACE(file.name);
    const std::string path = (folder / file.name).string();
    const OptionFileContent content = ReadOptionFile(path);
    EnvOptionsText options(content.text, path);
    // Holds a reference to options, so a call after SetProperty sees the edited text. The "(none)"
    // text tells an absent property from an empty one.
    const auto property = [&](const char* name, const char* platform) {
      return options.Property(name, platform).value_or("(none)");
    };
    EXPECT_TRUE(property("DelphiLibraryPath", "Win32").starts_with("$(BDSLIB)\\$(Platform)\\release;"));
    EXPECT_TRUE(property("DelphiLibraryPath", "Win32").ends_with(file.win32_library_tail));
    EXPECT_TRUE(property("DelphiLibraryPath", "Win64").ends_with(file.win64_library_tail));
    EXPECT_TRUE(property("DelphiBrowsingPath", "Win32").ends_with(file.win32_browsing_tail));
    EXPECT_EQ(property("DelphiDCPOutput", "Win32"), "$(BDSCOMMONDIR)\\Dcp");
    EXPECT_EQ(property("DelphiDCPOutput", "Win64"), "$(BDSCOMMONDIR)\\Dcp\\$(Platform)");
    EXPECT_EQ(property("DelphiDLLOutputPath", "Win32"), "$(BDSCOMMONDIR)\\Bpl");
    EXPECT_EQ(property("DelphiDLLOutputPath", "Win64"), "$(BDSCOMMONDIR)\\Bpl\\$(Platform)");
    EXPECT_EQ(property("CBuilderBPLOutputPath", "Win32"), "(none)");

    // An edit inserts the new entry and nothing else, in the Win64 value only;
    // writing the old value back restores the text.
    const std::string win32 = property("DelphiLibraryPath", "Win32");
    const std::string win64 = property("DelphiLibraryPath", "Win64");
    const std::string osx32 = property("DelphiLibraryPath", "OSX32");
    options.SetProperty("DelphiLibraryPath", "Win64", win64 + ";/vendor/lib", NewOptionPlace::PlatformGroup);
    const std::string edited = options.Text();
    const std::size_t inserted = edited.find(";/vendor/lib");
    ASSERT_NE(inserted, std::string::npos);
    EXPECT_EQ(edited.find(";/vendor/lib", inserted + 1), std::string::npos);
    // 12 is the length of ;/vendor/lib: one semicolon, seven characters of /vendor and four of
    // /lib. Cutting them out must give the file back byte for byte. With EXPECT_TRUE a mismatch
    // does not print two whole files.
    EXPECT_TRUE(std::string(edited).erase(inserted, 12) == content.text);
    EXPECT_EQ(property("DelphiLibraryPath", "Win64"), win64 + ";/vendor/lib");
    // The old lists were copied before the edit, because property() reads the current state and
    // would otherwise be compared with itself.
    EXPECT_EQ(property("DelphiLibraryPath", "Win32"), win32);
    EXPECT_EQ(property("DelphiLibraryPath", "OSX32"), osx32);
    options.SetProperty("DelphiLibraryPath", "Win64", win64, NewOptionPlace::PlatformGroup);
    EXPECT_TRUE(options.Text() == content.text);
  }
}

}  // namespace
}  // namespace quaystone

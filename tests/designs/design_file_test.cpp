#include "design_rig.h"

#include "files/design_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DesignFileTest : public TempDirTest
{
protected:

    void writeRaw(const std::string &name, const std::string &bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }
    std::string readRaw(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lines joined with CR LF, each one ended by it.
    static std::string crlf(const std::vector<std::string> &lines)
    {
        std::string text;
        for (const auto &line : lines)
            text += line + "\r\n";
        return text;
    }
    // A state ready for a load, as the panel leaves it: P(0)..P(53) cleared.
    static DesignState clearedState()
    {
        DesignState s;
        clearForLoad(s);
        return s;
    }

};

} // namespace

TEST_F(DesignFileTest, SavedFileHas54CrLfLinesAndReadsBackToTheSameValues)
{
    DesignRig rig(11);
    for (int design = 0; design < 8; ++design) {
        chooseRandomDesign(rig.ctx());
        DesignState &written = rig.state;
        // Values set after the last AssignPArray must reach the file, and
        // numbers that need an exponent or have no digit before the point.
        written.radius = Variant::dbl(1234.5678 + design);
        written.P[0] = Variant::dbl(1.25e-20);
        written.P[1] = Variant::dbl(-0.375);
        written.SetAngle = Variant::single(3.0e30f);
        fs::remove(path("d.fgr"));
        fs::remove(path("again.fgr"));
        ASSERT_TRUE(saveNewDesign(written, path("d.fgr")).ok());

        const std::string bytes = readRaw("d.fgr");
        std::size_t crlfs = 0;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (bytes[k] == '\n') {
                ASSERT_TRUE(k > 0 && bytes[k - 1] == '\r') << "bare LF at byte " << k;
                ++crlfs;
            }
        }
        EXPECT_EQ(crlfs, 54u);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

        DesignState read = clearedState();
        ASSERT_TRUE(loadDesign(read, path("d.fgr")).ok());
        const ParameterVector writtenP = written.AssignPArray(), readP = read.AssignPArray();
        for (std::size_t k = 0; k < kDesignFileValues; ++k) {
            const Variant &w = writtenP[k];
            const Variant &r = readP[k];
            SCOPED_TRACE("P(" + std::to_string(k) + ") written as '" + w.toText() + "'");
            // The text keeps Booleans, unset values and whole numbers
            // exactly; other numbers to the digits of their precision.
            if (w.type() == Variant::Type::Boolean || w.isEmpty() || w.type() == Variant::Type::Integer) {
                EXPECT_TRUE(r.identical(w));
            } else {
                ASSERT_TRUE(r.type() == Variant::Type::Double || r.type() == Variant::Type::Integer);
                const double tolerance = w.type() == Variant::Type::Single ? 1e-6 : 1e-14;
                EXPECT_NEAR(r.toDouble(), w.toDouble(), std::fabs(w.toDouble()) * tolerance);
            }
            EXPECT_EQ(r.toText(), w.toText());
        }
        EXPECT_DOUBLE_EQ(read.radius.toDouble(), 1234.5678 + design);

        // Saving what was loaded gives the same file again.
        ASSERT_TRUE(saveNewDesign(read, path("again.fgr")).ok());
        EXPECT_EQ(readRaw("again.fgr"), bytes);
    }
}

TEST_F(DesignFileTest, NeverSetValuesWriteEmptyLinesAndReadBackUnset)
{
    DesignState s;
    s.P[0] = Variant::dbl(2.5);
    s.aspectconstant = Variant::boolean(true);
    s.radiusconstant = Variant::boolean(false);
    s.colorstyle = Variant::integer(3);
    // doreflection, AngleConstant and the rest were never set.
    ASSERT_TRUE(saveNewDesign(s, path("sparse.fgr")).ok());

    const std::string bytes = readRaw("sparse.fgr");
    EXPECT_EQ(bytes.substr(0, 7), " 2.5 \r\n");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[16], "True");
    EXPECT_EQ(lines[20], "False");
    EXPECT_EQ(lines[34], ""); // doreflection
    EXPECT_EQ(lines[49], ""); // AngleConstant

    DesignState read = clearedState();
    ASSERT_TRUE(loadDesign(read, path("sparse.fgr")).ok());
    EXPECT_TRUE(read.AssignPArray()[34].isEmpty());
    EXPECT_TRUE(read.doreflection.isEmpty());
    EXPECT_TRUE(read.AngleConstant.isEmpty());
    EXPECT_TRUE(read.aspectconstant.identical(Variant::boolean(true)));
    EXPECT_TRUE(read.radiusconstant.identical(Variant::boolean(false)));
    // An unset shiftingcolor counts as 0 and becomes a real False.
    EXPECT_TRUE(read.shiftingcolor.identical(Variant::boolean(false)));
}

TEST_F(DesignFileTest, ShortFilesGetTheDefaultColourSchemeAndLineWidth)
{
    struct Case
    {
        const char *what;
        std::size_t values;  // lines of "7", then the overrides below
        int colorstyle;      // 0: leave the line as "7" or missing
        int linewidth;       // 0: leave the line as "7" or missing
        double expectStyle;
        double expectOffset; // redoffset after reading
        double expectWidth;
    } cases[] = {
        {"41 values, ending before colorstyle", 41, 0, 0, 1, 128, 1},
        {"no values at all", 0, 0, 0, 1, 128, 1},
        {"52 values, ending before linewidth", 52, 3, 0, 3, 7, 1},
        {"a written colorstyle 0", 54, -1, 2, 1, 128, 2},
        {"a full file", 54, 4, 5, 4, 7, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines(c.values, "7");
        if (c.colorstyle > 0)
            lines[41] = std::to_string(c.colorstyle);
        if (c.colorstyle < 0)
            lines[41] = "0";
        if (c.linewidth > 0)
            lines[52] = std::to_string(c.linewidth);
        writeRaw("short.fgr", crlf(lines));

        DesignState s = clearedState();
        ASSERT_TRUE(loadDesign(s, path("short.fgr")).ok());
        EXPECT_EQ(s.colorstyle.toDouble(), c.expectStyle);
        EXPECT_EQ(s.redoffset.toDouble(), c.expectOffset);
        EXPECT_EQ(s.linewidth.toDouble(), c.expectWidth);
        if (c.expectOffset == 128) {
            for (const Variant *v : {&s.redoffset, &s.greenoffset, &s.blueoffset})
                EXPECT_TRUE(v->identical(Variant::integer(128)));
            for (const Variant *v : {&s.redampl, &s.greenampl, &s.blueampl})
                EXPECT_TRUE(v->identical(Variant::integer(126)));
        }
    }
}

TEST_F(DesignFileTest, ReadsAtMost70ValuesWhetherOnLinesOrBetweenCommas)
{
    std::vector<std::string> lines;
    for (int k = 0; k < 80; ++k)
        lines.push_back(std::to_string(k + 1));
    writeRaw("long.fgr", crlf(lines));

    DesignState s = clearedState();
    s.P[70] = Variant::string("untouched");
    ASSERT_TRUE(loadDesign(s, path("long.fgr")).ok());
    EXPECT_EQ(s.P[69].toDouble(), 70.0);
    EXPECT_EQ(s.P[70].str(), "untouched");

    // Commas and line ends both end a value; LF alone and spaces are fine;
    // numbers with or without a 0 before the point, with an exponent.
    writeRaw("commas.fgr", "1,2\n  .5 ,-.25e1\r\n\r\n1E+3,True, false\n");
    DesignState t = clearedState();
    ASSERT_TRUE(loadDesign(t, path("commas.fgr")).ok());
    EXPECT_EQ(t.P[0].toDouble(), 1.0);
    EXPECT_EQ(t.P[1].toDouble(), 2.0);
    EXPECT_EQ(t.P[2].toDouble(), 0.5);
    EXPECT_EQ(t.P[3].toDouble(), -2.5);
    EXPECT_TRUE(t.P[4].isEmpty());
    EXPECT_EQ(t.P[5].toDouble(), 1000.0);
    EXPECT_TRUE(t.P[6].identical(Variant::boolean(true)));
    EXPECT_TRUE(t.P[7].identical(Variant::boolean(false)));
    EXPECT_EQ(t.P[8].toDouble(), 0.0); // not in the file: still cleared

    // Separators only, as many as a file may hold: 70 unset values, then the defaults.
    writeRaw("separators.fgr", std::string(kDesignFileMaxBytes, ','));
    DesignState u = clearedState();
    ASSERT_TRUE(loadDesign(u, path("separators.fgr")).ok());
    EXPECT_TRUE(u.P[69].isEmpty());
    EXPECT_TRUE(u.colorstyle.identical(Variant::integer(1)));
    EXPECT_TRUE(u.linewidth.identical(Variant::integer(1)));
}

TEST_F(DesignFileTest, FileNamesFollowTheSaveAndLoadRules)
{
    const std::string dir = "/opt/quillmere";
    struct Case
    {
        const char *name;
        bool fromBrowse;
        const char *save;
        const char *load;
    } cases[] = {
        {"sky", false, "/opt/quillmere/sky.fgr", "/opt/quillmere/sky"},
        {"sky.fgr", false, "/opt/quillmere/sky.fgr", "/opt/quillmere/sky.fgr"},
        {"sky.txt", false, "/opt/quillmere/sky.txt", "/opt/quillmere/sky.txt"},
        {"a.b", false, "/opt/quillmere/a.b.fgr", "/opt/quillmere/a.b"},
        {"", false, "/opt/quillmere/.fgr", "/opt/quillmere/"},
        {"/x/sky", false, "/x/sky.fgr", "/x/sky"},
        {"C:sky", false, "/opt/quillmere/C:sky.fgr", "/opt/quillmere/C:sky"},
        {"/home/me/sky", true, "/home/me/sky.fgr", "/home/me/sky"},
        {"sky", true, "sky.fgr", "sky"},
        {"ab", true, "ab.fgr", "ab"},
        {".ab", true, ".ab", ".ab"},
        {"", true, ".fgr", ""},
    };
    DesignState s;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("'") + c.name + (c.fromBrowse ? "' browsed" : "' typed"));
        EXPECT_EQ(SaveName(dir, c.name, c.fromBrowse), c.save);
        EXPECT_EQ(LoadName(dir, c.name, c.fromBrowse), c.load);
    }
    // A folder given with its slash gets no second one.
    EXPECT_EQ(SaveName("/opt/q/", "sky", false), "/opt/q/sky.fgr");

    // The speed test always loads its own design from the program folder.
    EXPECT_EQ(speedTestDesignName(dir), "/opt/quillmere/wind mill.fgr");
    EXPECT_EQ(speedTestDesignName(dir, true), "wind mill.fgr");

    const char *const secondTries[][2] = {
        {"sky.FGR", "sky"}, {"sky.fgr", "sky"}, {"sky.Fgr", "sky"}, {"sky", "sky.fgr"},
        {"sky.txt", "sky.txt.fgr"}, {"fgr", "fgr.fgr"}, {".fgr", ""},
    };
    for (const auto &t : secondTries)
        EXPECT_EQ(secondTryName(t[0]), t[1]) << t[0];
}

TEST_F(DesignFileTest, SecondTryFindsTheOtherNameAndMissingNeedsBothAbsent)
{
    DesignState saved;
    saved.P[0] = Variant::dbl(42.5);
    ASSERT_TRUE(saveNewDesign(saved, path("sky.fgr")).ok());
    ASSERT_TRUE(saveNewDesign(saved, path("moon")).ok());

    struct Case
    {
        const char *typed;
        DesignFileStatus expect;
        const char *opened;
    } cases[] = {
        {"sky", DesignFileStatus::Ok, "sky.fgr"},
        {"sky.fgr", DesignFileStatus::Ok, "sky.fgr"},
        {"moon.FGR", DesignFileStatus::Ok, "moon"},
        {"star", DesignFileStatus::Missing, "star.fgr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        DesignState s = clearedState();
        const DesignFileResult r = loadDesignWithSecondTry(s, LoadName(folder(), c.typed, false));
        EXPECT_EQ(r.status, c.expect);
        EXPECT_EQ(r.path, path(c.opened));
        EXPECT_EQ(s.P[0].toDouble(), c.expect == DesignFileStatus::Ok ? 42.5 : 0.0);
    }
}

TEST_F(DesignFileTest, MissingAndUnreadableFilesLeaveTheDesignUnloaded)
{
    fs::create_directory(path("folder.fgr"));
    writeRaw("words.fgr", crlf({" 3.5 ", "-2", "hello", "4"}));

    struct Case
    {
        const char *name;
        DesignFileStatus expect;
    } cases[] = {
        {"nowhere.fgr", DesignFileStatus::Missing},
        {"folder.fgr", DesignFileStatus::Failed},
        {"words.fgr", DesignFileStatus::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DesignState s = clearedState();
        s.xcenter = Variant::single(5000.0f);
        s.xcenters[0] = 5000;
        s.colorstyle = Variant::integer(4);
        EXPECT_EQ(loadDesign(s, path(c.name)).status, c.expect);
        // The first centre is cleared before the file is opened.
        EXPECT_EQ(s.xcenter.toDouble(), 0.0);
        EXPECT_EQ(s.xcenters[0], 0.0);
        // Named parameters are not touched by a failed read.
        EXPECT_TRUE(s.colorstyle.identical(Variant::integer(4)));
    }

    // A value that is no number, True or False stops the read where it is.
    DesignState s = clearedState();
    ASSERT_EQ(loadDesign(s, path("words.fgr")).status, DesignFileStatus::Failed);
    EXPECT_EQ(s.P[0].toDouble(), 3.5);
    EXPECT_EQ(s.P[1].toDouble(), -2.0);
    EXPECT_TRUE(s.P[2].identical(Variant::integer(0)));
    EXPECT_TRUE(s.P[3].identical(Variant::integer(0)));

    // Writing into a folder that does not exist fails and leaves nothing.
    EXPECT_EQ(saveNewDesign(s, path("no/such/folder.fgr")).status, DesignFileStatus::Failed);
    EXPECT_FALSE(fs::exists(path("no")));
}

TEST(ShippedDesigns, WindMillIsAFullDesignFileThatDrawsFromItsFirstSteps)
{
    const std::string path = std::string(QUILLMERE_DATA_DIR) + "/wind mill.fgr";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::size_t lines = 0;
    for (const char c : bytes.str())
        lines += c == '\n';
    EXPECT_EQ(lines, 54u);

    // Drawn in the speed test's window: a turning ring of a few copies
    // joined by lines, in colours that stand out from the background.
    DesignRig rig(1, 28800, 16200);
    clearForLoad(rig.state);
    ASSERT_TRUE(loadDesign(rig.state, path).ok());
    EXPECT_EQ(rig.state.mirror.toDouble(), 4.0);
    EXPECT_GE(rig.state.numofimages.toDouble(), 4.0);
    EXPECT_LE(rig.state.numofimages.toDouble(), 6.0);
    EXPECT_GT(rig.state.usinglines.toDouble(), 0.0);
    rig.ctx().request = DesignRequest::loaded();
    rig.drawSteps(50);
    const auto drawnLines = rig.surface.only(RecordingSurface::Kind::Line);
    ASSERT_GE(drawnLines.size(), 50u);
    std::size_t visible = 0;
    for (const auto &l : drawnLines)
        visible += l.fore != l.back && std::hypot(l.x2 - l.x1, l.y2 - l.y1) > 15;
    EXPECT_GT(visible, drawnLines.size() / 2);
}

// quillmere-render through its library: the command line, the SVG it draws
// and the random design files it writes. PNG output needs the toolkit and is
// left to the command itself.

#include "recording_surface.h"

#include "designs/design_state.h"
#include "tools/render/render_args.h"
#include "tools/render/render_command.h"
#include "tools/render/render_job.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the render command from its argument parser to the bytes of the files it writes. Parser
// tests call parseRenderArgs directly or go through run, which captures the exit status and both
// output streams in memory. Drawing tests take the wind mill file or build a design with
// DesignText, run the command into the fixture's folder, read the SVG back with readAll and split
// it with parseSvg. The expected elements then come from a RecordingSurface driven by the same
// engine or straight from the design's parameters. SVG coordinates are in twips, 15 to a pixel, so
// 200 x 150 pixels become 3000 x 2250.
const std::string kWindMill = std::string(QUILLMERE_DATA_DIR) + "/wind mill.fgr";

// The result of one command run. The two streams are kept apart so that a test can demand that an
// error goes to err and leaves out empty.
struct Outcome
{
    int status;
    std::string out, err;
};

// Calls the command's library entry in this process with string streams in place of the console,
// so status and text can be compared directly. The arguments start after the program name.
Outcome run(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    const int status = runRender(args, out, err);
    return {status, out.str(), err.str()};
}

// Reads in binary mode so that CR LF line ends survive on any platform. A file that cannot be
// opened gives an empty string and no failure, so a caller that compares two files should first
// check that one is not empty.
std::string readAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode again: DesignText supplies its own CR LF, and a text stream on Windows would turn
// that into CR CR LF.
void writeAll(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// One element of the SVG: its tag and attributes.
struct Element
{
    std::string tag;
    std::map<std::string, std::string> attr;
    double num(const std::string &name) const
    {
        // A missing attribute becomes NaN, which equals nothing and is not finite, so both
        // EXPECT_EQ and an isfinite check fail on it instead of passing on a stray 0.
        const auto it = attr.find(name);
        return it == attr.end() ? std::nan("") : std::strtod(it->second.c_str(), nullptr);
    }
};

struct Svg
{
    Element root; // the <svg> element
    std::vector<Element> elements;
    bool wellFormed = false; // declaration, root, one element per line, closing tag
};

// A strict reader for this tool's own output, not a general XML parser: the declaration, the root
// and the drawing elements must each stand on a line of their own. The first line that does not
// fit ends the parse with wellFormed still false and perhaps some elements already stored, so
// check the flag before trusting the contents.
Svg parseSvg(const std::string &text)
{
    // Matches a whole line holding one tag. The optional slash lets the same pattern take the open
    // root tag and the self-closed drawing elements; quotes and angle brackets inside a value are
    // refused.
    static const std::regex elementLine(R"re(^<([a-z]+)((?: [A-Za-z0-9-]+="[^"<>]*")*)/?>$)re");
    static const std::regex attribute(R"re( ([A-Za-z0-9-]+)="([^"]*)")re");
    Svg svg;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    // Fewer than three lines cannot hold the declaration, a root and the closing tag. The size
    // test comes first because lines[0] and lines.back() are undefined on an empty list.
    if (lines.size() < 3 || lines[0] != R"(<?xml version="1.0" encoding="UTF-8"?>)" || lines.back() != "</svg>")
        return svg;
    // Starts after the declaration and stops before the closing tag, both checked above. Writing k
    // + 1 < size avoids subtracting from an unsigned size.
    for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
        std::smatch m;
        if (!std::regex_match(lines[k], m, elementLine))
            return svg;
        Element e{m[1], {}};
        // The iterator below keeps pointers into the string it walks, so the attribute text is
        // copied into a named string that outlives the loop.
        const std::string attrs = m[2];
        for (std::sregex_iterator a(attrs.begin(), attrs.end(), attribute), end; a != end; ++a)
            e.attr[(*a)[1]] = (*a)[2];
        if (k == 1)
            svg.root = e;
        else
            svg.elements.push_back(e);
    }
    // getline hides whether the last line was ended, so the final newline is tested on the raw
    // text. That text cannot be empty here, since at least three lines were read from it.
    svg.wellFormed = svg.root.tag == "svg" && text.back() == '\n';
    return svg;
}

// Lower case and exactly six digits, the same form hex produces, so colours can be compared as
// strings.
bool isHexColour(const std::string &text) { return std::regex_match(text, std::regex("#[0-9a-f]{6}")); }

std::string hex(Rgb c)
{
    // Eight characters hold the hash sign, six digits and the terminating zero. The colour (10,
    // 20, 30) gives #0a141e.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// A hand-made design as the 54 lines of its file, P(0) to P(53). The base is
// a scattered-shapes design (designtype 1) whose P(10) below 2 lets P(3)
// fix the shape: discs below 334, boxes below 668, triangles above. Periods
// are non-zero, the centre (5000, 4000) lies well inside a 200 x 150 pixel
// window, the background is (10, 20, 30).
struct DesignText
{
    // The array index is the parameter number, so inserting or dropping a value shifts the meaning
    // of everything after it. The entries the tests lean on are P(3) shape, P(6) pen, P(10) shape
    // mixing, P(17) step size, P(18) spirfunchoice, P(21) to P(23) the ring, and P(33) designtype.
    std::array<std::string, 54> p{{
        "3", "4", "5", "100", "10", "20", "250", "77", "30", "1", "1.5", "20", "10", "700", "3000", "10",
        "False", "1", "2", "100", "True", "1", "5", "0", "0", "1", "5000", "4000", "0", "0", "10", "20", "30",
        "1", "False", "0", "0", "0", "False", "0", "10", "1", "128", "128", "128", "126", "126", "126", "0",
        "False", "False", "0", "1", "1",
    }};

    // Returns the object itself so that changes can be chained in a case table. An index above 53
    // throws from at() instead of writing past the array.
    DesignText &set(std::size_t k, const std::string &value)
    {
        p.at(k) = value;
        return *this;
    }
    // A spiral-circle design (spirfunchoice 6, seeded from P(7)) whose ring of
    // `images` turned copies is joined by the given usinglines.
    static DesignText spiralRing(int usinglines, int images)
    {
        DesignText d;
        // P(33) = 0 takes the design out of the scattered-shapes type and P(21) = 4 asks for the
        // ring. With usinglines 1 the copies are joined by lines, with 2 by boxes, one per copy
        // and step: 5 images give 5 boxes a step.
        d.set(18, "6").set(33, "0").set(21, "4").set(22, std::to_string(images)).set(23, std::to_string(usinglines));
        return d;
    }
    std::string text() const
    {
        // The last value gets its CR LF too, so the file has 54 complete lines, the same layout
        // that random mode is held to at the end of these tests.
        std::string t;
        for (const auto &v : p)
            t += v + "\r\n";
        return t;
    }
};

// Fixture for the tests that read or write files, with names resolved through path(). The argument
// tests write nothing and do without it.
class RenderTool : public TempDirTest
{
protected:
    // Writes the design under the given name and returns its path, ready to be an argument. Using
    // a name twice replaces the earlier file.
    std::string designFile(const std::string &name, const DesignText &design) const
    {
        writeAll(path(name), design.text());
        return path(name);
    }
    // Draws `design` to an SVG of 200 x 150 pixels and gives its text.
    std::string drawSvg(const std::string &design, int steps, int seed = 1, const std::string &name = "out.svg")
    {
        // The seed is passed even when it is the default 1, so a drawing does not depend on the
        // command's own default.
        const Outcome r = run({design, "--size", "200x150", "--steps", std::to_string(steps), "--seed",
                               std::to_string(seed), "--svg", path(name)});
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a string. After a failed run the text is usually empty, and the
        // caller's own checks fail as well.
        EXPECT_EQ(r.status, kExitOk) << r.err;
        return readAll(path(name));
    }

};

} // namespace

// Covers the defaults (800 x 600, 1000 steps, seed 1), options before and after the design name,
// and the largest accepted size and step count. After a double dash, -odd.fgr counts as a file
// name. Help and version win over an unknown option that follows them.
TEST(RenderArgs, ReadsGoodCommandLines)
{
    struct Case
    {
        std::vector<std::string> args;
        RenderArgs::Mode mode;
        std::string design;
        int width, height;
        long long steps;
        std::string png, svg;
        std::uint64_t seed;
    } cases[] = {
        {{"d.fgr", "--svg", "o.svg"}, RenderArgs::Mode::Draw, "d.fgr", 800, 600, 1000, "", "o.svg", 1},
        {{"--size", "320x200", "--steps", "0", "--png", "o.png", "d.fgr", "--svg", "o.svg", "--seed", "42"},
         RenderArgs::Mode::Draw, "d.fgr", 320, 200, 0, "o.png", "o.svg", 42},
        {{"d.fgr", "--size", "8192X1", "--steps", "10000000", "--png", "o.png"}, RenderArgs::Mode::Draw, "d.fgr",
         8192, 1, 10000000, "o.png", "", 1},
        {{"--png", "o.png", "--", "-odd.fgr"}, RenderArgs::Mode::Draw, "-odd.fgr", 800, 600, 1000, "o.png", "", 1},
        {{"--help"}, RenderArgs::Mode::Help, "", 800, 600, 1000, "", "", 1},
        {{"d.fgr", "-h", "--bogus"}, RenderArgs::Mode::Help, "", 800, 600, 1000, "", "", 1},
        {{"--version", "--bogus"}, RenderArgs::Mode::Version, "", 800, 600, 1000, "", "", 1},
    };
    for (const auto &c : cases) {
        RenderArgs a;
        std::string error;
        ASSERT_TRUE(parseRenderArgs(c.args, a, error)) << c.args[0] << ": " << error;
        EXPECT_EQ(a.mode, c.mode) << c.args[0];
        // For help and version the remaining columns of the table are fillers, so they are not
        // compared.
        if (c.mode != RenderArgs::Mode::Draw)
            continue;
        EXPECT_EQ(a.design, c.design);
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.height, c.height);
        EXPECT_EQ(a.steps, c.steps);
        EXPECT_EQ(a.pngPath, c.png);
        EXPECT_EQ(a.svgPath, c.svg);
        EXPECT_EQ(a.seed, c.seed);
    }

    // This one object is parsed into twice on purpose. The first call leaves speed class 3 and
    // seed 0; the second names neither and must give 2 and 1, which shows that parsing starts from
    // the defaults and not from what the object held before.
    RenderArgs a;
    std::string error;
    ASSERT_TRUE(parseRenderArgs(
        {"--random", "10000", "--out", "dir", "--seed", "0", "--speed-class", "3", "--size", "100x50"}, a, error))
        << error;
    EXPECT_EQ(a.mode, RenderArgs::Mode::Random);
    // 10000 is the largest design count; the next test shows 10001 refused.
    EXPECT_EQ(a.count, 10000);
    EXPECT_EQ(a.outDir, "dir");
    EXPECT_EQ(a.seed, 0u);
    EXPECT_EQ(a.speedClass, 3);
    EXPECT_EQ(a.width, 100);
    ASSERT_TRUE(parseRenderArgs({"--random", "1", "--out", "dir"}, a, error)) << error;
    EXPECT_EQ(a.speedClass, 2);
    EXPECT_EQ(a.seed, 1u);
}

// Many rows sit one step outside a limit: 8193 pixels, 10000001 steps, 10001 designs, speed class
// 4. Others guard the number parsing: a sign, a leading blank, an exponent, a fraction, or a value
// too large for 64 bits must be refused and not rounded, wrapped or cut short.
TEST(RenderArgs, RejectsBadCommandLinesWithOneClearLineAndUsageStatus)
{
    const std::string d = "d.fgr";
    struct Case
    {
        std::vector<std::string> args;
        // Compared as a substring, so a message may say more than the table shows.
        std::string message; // part of the message
    } cases[] = {
        {{}, "nothing to do (see --help)"},
        {{d}, "give --png OUT.png, --svg OUT.svg or both"},
        {{"--svg", "o.svg"}, "no design file given"},
        {{d, "--svg"}, "--svg needs a value"},
        {{d, "--svg", ""}, "--svg needs a file name"},
        {{d, "--png", "--svg", "o.svg"}, "--png needs a value, not the option --svg"},
        {{d, "--svg", "o.svg", "--steps"}, "--steps needs a value"},
        {{d, "--svg", "o.svg", "--frobnicate", "1"}, "unknown option --frobnicate"},
        {{d, "-x", "--svg", "o.svg"}, "unknown option -x"},
        {{"a.fgr", "b.fgr", "--svg", "o.svg"}, "more than one design file given ('a.fgr' and 'b.fgr')"},
        {{d, "--svg", "o.svg", "--size", "800"}, "bad size '800'"},
        {{d, "--svg", "o.svg", "--size", "0x600"}, "bad size '0x600'"},
        {{d, "--svg", "o.svg", "--size", "800x0"}, "bad size '800x0'"},
        {{d, "--svg", "o.svg", "--size", "8193x600"}, "bad size '8193x600'"},
        {{d, "--svg", "o.svg", "--size", "800x-600"}, "bad size '800x-600'"},
        {{d, "--svg", "o.svg", "--size", "800x600x2"}, "bad size '800x600x2'"},
        {{d, "--svg", "o.svg", "--size", " 80x60"}, "bad size ' 80x60'"},
        {{d, "--svg", "o.svg", "--steps", "-5"}, "bad step count '-5'"},
        {{d, "--svg", "o.svg", "--steps", "10000001"}, "bad step count '10000001'"},
        {{d, "--svg", "o.svg", "--steps", "99999999999999999999999"}, "bad step count '99999999999999999999999'"},
        {{d, "--svg", "o.svg", "--steps", "1e3"}, "bad step count '1e3'"},
        {{d, "--svg", "o.svg", "--steps", "2.5"}, "bad step count '2.5'"},
        {{d, "--svg", "o.svg", "--seed", "-1"}, "bad seed '-1'"},
        {{d, "--random", "3", "--out", "dir"}, "--random writes design files; it takes no design file"},
        {{"--random", "3", "--out", "dir", "--svg", "o.svg"}, "it takes no design file, --steps, --png or --svg"},
        {{d, "--svg", "o.svg", "--out", "dir"}, "--out and --speed-class belong to --random"},
        {{d, "--svg", "o.svg", "--speed-class", "1"}, "--out and --speed-class belong to --random"},
        {{"--random", "3"}, "--random needs --out DIR"},
        {{"--random", "0", "--out", "dir"}, "bad design count '0'"},
        {{"--random", "10001", "--out", "dir"}, "bad design count '10001'"},
        {{"--random", "3", "--out", "dir", "--speed-class", "4"}, "bad speed class '4'"},
    };
    for (const auto &c : cases) {
        // The failing case is named by its joined arguments, in brackets so that empty and blank
        // ones show. Using args[0] as the test above does would be undefined for the first row,
        // which has no arguments.
        std::string joined;
        for (const auto &a : c.args)
            joined += "[" + a + "] ";
        RenderArgs a;
        std::string error;
        EXPECT_FALSE(parseRenderArgs(c.args, a, error)) << joined;
        EXPECT_NE(error.find(c.message), std::string::npos) << joined << "-> " << error;

        // The command says it on one line, names itself, writes nothing else.
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, kExitUsage) << joined;
        // Compares with the parser's own message in full, so the command may add its name and a
        // line end but nothing else.
        EXPECT_EQ(r.err, "quillmere-render: " + error + "\n") << joined;
        EXPECT_EQ(r.out, "") << joined;
    }
}

// Looks for fragments, so the help text can be reworded or laid out anew as long as both forms,
// the limits and the exit status section stay.
TEST(RenderArgs, HelpExplainsBothFormsAndTheLimits)
{
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    for (const char *part : {"quillmere-render DESIGN.fgr", "--size WxH", "--steps N", "--png OUT.png",
                             "--svg OUT.svg", "--random K --out DIR", "--seed S", "--speed-class C", "0001.fgr",
                             "8192", "10000000", "Exit status"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

TEST(RenderArgs, VersionNamesTheProgramItsVersionAndLicence)
{
    const Outcome r = run({"--version"});
    EXPECT_EQ(r.status, kExitOk);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the beginning of the text.
    EXPECT_EQ(r.out.rfind(std::string("quillmere-render ") + QUILLMERE_VERSION + "\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("GPL-3.0-or-later"), std::string::npos) << r.out;
}

TEST_F(RenderTool, DrawsTheShippedDesignToTheSameSvgEveryTime)
{
    // The two runs differ in nothing but the output name, so the SVG must not contain the file
    // name, a time or other state of the run.
    const std::string first = drawSvg(kWindMill, 60, 1, "a.svg");
    const std::string second = drawSvg(kWindMill, 60, 1, "b.svg");
    // Without this, two unreadable files would compare as equal empty strings.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // The design has no centre of its own and draws one from --seed.
    EXPECT_NE(drawSvg(kWindMill, 60, 2, "e.svg"), first);

    const Svg svg = parseSvg(first);
    ASSERT_TRUE(svg.wellFormed) << first.substr(0, 400);
    EXPECT_EQ(svg.root.attr.at("width"), "200");
    EXPECT_EQ(svg.root.attr.at("height"), "150");
    // The viewBox carries the scale: 200 * 15 = 3000 and 150 * 15 = 2250. Width and height stay in
    // pixels, so coordinates can be written in the engine's twips unchanged.
    EXPECT_EQ(svg.root.attr.at("viewBox"), "0 0 3000 2250");

    // Cls first, over the whole window in the design's background (16, 24, 56).
    ASSERT_GE(svg.elements.size(), 2u);
    const Element &cls = svg.elements[0];
    EXPECT_EQ(cls.tag, "rect");
    EXPECT_EQ(cls.attr.at("x"), "0");
    EXPECT_EQ(cls.attr.at("y"), "0");
    EXPECT_EQ(cls.attr.at("width"), "3000");
    EXPECT_EQ(cls.attr.at("height"), "2250");
    // 16, 24 and 56 are 10, 18 and 38 in hexadecimal.
    EXPECT_EQ(cls.attr.at("fill"), "#101838");

    // A ring of 4 copies joined by lines: at most 4 lines per step, in a
    // pen of 1 pixel, and the colours flow.
    std::set<std::string> colours;
    // Starts at 1 to pass over the background rectangle.
    for (std::size_t k = 1; k < svg.elements.size(); ++k) {
        const Element &e = svg.elements[k];
        ASSERT_EQ(e.tag, "line") << k;
        EXPECT_TRUE(isHexColour(e.attr.at("stroke"))) << e.attr.at("stroke");
        // One pixel of pen is 15 twips, because stroke widths are in viewBox units too.
        EXPECT_EQ(e.attr.at("stroke-width"), "15");
        for (const char *c : {"x1", "y1", "x2", "y2"})
            EXPECT_TRUE(std::isfinite(e.num(c))) << c;
        colours.insert(e.attr.at("stroke"));
    }
    // At most 4 * 60 = 240 lines. The subtraction cannot wrap, since at least two elements were
    // asserted above.
    EXPECT_LE(svg.elements.size() - 1, 4u * 60);
    EXPECT_GT(colours.size(), 10u);

    // Another size: the viewBox follows in twips.
    ASSERT_EQ(run({kWindMill, "--size", "641x479", "--steps", "1", "--svg", path("d.svg")}).status, kExitOk);
    // Odd sizes show that the scale is applied to both sides without rounding: 641 * 15 = 9615 and
    // 479 * 15 = 7185.
    EXPECT_EQ(parseSvg(readAll(path("d.svg"))).root.attr.at("viewBox"), "0 0 9615 7185");
}

// The SVG against the engine's own calls, drawn once more on a recording
// surface: one element per operation, in order, with the very same numbers.
TEST_F(RenderTool, SvgHoldsEveryOperationInOrderWithTheEnginesNumbers)
{
    const std::string designs[] = {
        kWindMill,
        designFile("mixed.fgr", DesignText().set(10, "2.5")), // discs, boxes and triangles
        designFile("boxes.fgr", DesignText::spiralRing(2, 5)),
    };
    constexpr int kSteps = 40;
    for (const auto &design : designs) {
        const Svg svg = parseSvg(drawSvg(design, kSteps, 3));
        ASSERT_TRUE(svg.wellFormed) << design;

        // Loaded afresh for every design, because preparing a design changes its state, for
        // example by clearing fileloaded and filling in the centres.
        DesignState state;
        std::string error;
        ASSERT_TRUE(loadDesignFile(design, state, error)) << error;
        // The surface must have the same size in twips as the SVG, and the call below the same
        // steps and seed 3, or the two drawings would differ from the first random centre on.
        RecordingSurface engine(200 * 15, 150 * 15);
        EXPECT_EQ(drawLoadedDesign(state, engine, kSteps, 3), kSteps);
        // Has to stop the test on a mismatch, since the loop uses one index for both lists.
        ASSERT_EQ(svg.elements.size(), engine.drawn.size()) << design;

        for (std::size_t k = 0; k < engine.drawn.size(); ++k) {
            const auto &p = engine.drawn[k];
            const Element &e = svg.elements[k];
            const std::string where = design + " element " + std::to_string(k);
            const std::string stroke = hex(p.fore), width = std::to_string(p.drawWidth * 15);
            switch (p.kind) {
            case RecordingSurface::Kind::Clear:
                EXPECT_EQ(e.tag, "rect") << where;
                EXPECT_EQ(e.attr.at("fill"), hex(p.back)) << where;
                break;
            case RecordingSurface::Kind::Line:
                ASSERT_EQ(e.tag, "line") << where;
                // Exact comparison of doubles, with no tolerance: the SVG must print enough digits
                // for strtod to give back the very value the engine passed.
                EXPECT_EQ(e.num("x1"), p.x1) << where;
                EXPECT_EQ(e.num("y1"), p.y1) << where;
                EXPECT_EQ(e.num("x2"), p.x2) << where;
                EXPECT_EQ(e.num("y2"), p.y2) << where;
                EXPECT_EQ(e.attr.at("stroke"), stroke) << where;
                EXPECT_EQ(e.attr.at("stroke-width"), width) << where;
                break;
            case RecordingSurface::Kind::Box:
            case RecordingSurface::Kind::FilledBox:
                ASSERT_EQ(e.tag, "rect") << where;
                // The engine may name a box by any two opposite corners, while an SVG rect needs
                // its top left corner and sizes that are not negative. Corners (500, 200) and
                // (300, 600) must become x 300, y 200, width 200 and height 400.
                EXPECT_EQ(e.num("x"), std::min(p.x1, p.x2)) << where;
                EXPECT_EQ(e.num("y"), std::min(p.y1, p.y2)) << where;
                EXPECT_EQ(e.num("width"), std::fabs(p.x2 - p.x1)) << where;
                EXPECT_EQ(e.num("height"), std::fabs(p.y2 - p.y1)) << where;
                // A filled box takes the pen's colour, not the surface's fill colour; an outline
                // must say none, because SVG fills a shape black when nothing is given.
                EXPECT_EQ(e.attr.at("fill"), p.kind == RecordingSurface::Kind::Box ? "none" : stroke) << where;
                EXPECT_EQ(e.attr.at("stroke"), stroke) << where;
                EXPECT_EQ(e.attr.at("stroke-width"), width) << where;
                break;
            case RecordingSurface::Kind::Ellipse:
                ASSERT_EQ(e.tag, "ellipse") << where;
                EXPECT_EQ(e.num("cx"), p.x1) << where;
                EXPECT_EQ(e.num("cy"), p.y1) << where;
                // For an ellipse the recorder keeps the radii in x2 and y2, not a second corner.
                EXPECT_EQ(e.num("rx"), p.x2) << where;
                EXPECT_EQ(e.num("ry"), p.y2) << where;
                // Unlike a box, an ellipse follows the fill style: 0 is solid in the fill colour,
                // and other styles leave it open.
                EXPECT_EQ(e.attr.at("fill"), p.fillStyle == 0 ? hex(p.fill) : "none") << where;
                EXPECT_EQ(e.attr.at("stroke"), stroke) << where;
                EXPECT_EQ(e.attr.at("stroke-width"), width) << where;
                break;
            case RecordingSurface::Kind::Text:
                EXPECT_EQ(e.tag, "text") << where;
                break;
            }
        }
    }
}

// Designs whose elements follow from their parameters, each drawn from its
// own reseed: the output does not depend on --seed.
TEST_F(RenderTool, HandMadeDesignsDrawThePredictedElementsWhateverTheSeed)
{
    struct Case
    {
        const char *name;
        // Held by value: set returns a reference into a temporary that is gone once the table is
        // built.
        DesignText design;
        const char *tag;
        // A null pointer skips the fill check, as the rows drawn with lines have no area to fill.
        const char *fill; // "none", or "stroke" for the pen's own colour
        const char *strokeWidth;
        // Elements added by one step. A triangle counts 3 because it is drawn as three separate
        // lines; a ring counts one element per copy.
        std::size_t perStep;
    } cases[] = {
        // P(6) = 250: a pen of 2.5 pixels, which rounds to the even 2.
        {"discs", DesignText().set(3, "100"), "ellipse", "stroke", "30", 1},
        {"boxes", DesignText().set(3, "500"), "rect", "stroke", "30", 1},
        {"triangles", DesignText().set(3, "900"), "line", nullptr, "30", 3},
        {"ring of boxes", DesignText::spiralRing(2, 5), "rect", "none", "15", 5},
        {"ring of lines", DesignText::spiralRing(1, 7), "line", nullptr, "15", 7},
    };
    constexpr int kSteps = 25;
    for (const auto &c : cases) {
        const std::string file = designFile("hand.fgr", c.design);
        const std::string text = drawSvg(file, kSteps, 1, "one.svg");
        // Equal text under two far apart seeds shows that the design's own reseed takes place
        // before anything random is drawn.
        EXPECT_EQ(drawSvg(file, kSteps, 987654321, "two.svg"), text) << c.name;

        const Svg svg = parseSvg(text);
        ASSERT_TRUE(svg.wellFormed) << c.name;
        ASSERT_EQ(svg.elements.size(), 1 + c.perStep * kSteps) << c.name;
        EXPECT_EQ(svg.elements[0].attr.at("fill"), "#0a141e") << c.name;
        for (std::size_t k = 1; k < svg.elements.size(); ++k) {
            const Element &e = svg.elements[k];
            ASSERT_EQ(e.tag, c.tag) << c.name << " element " << k;
            EXPECT_TRUE(isHexColour(e.attr.at("stroke"))) << c.name;
            EXPECT_EQ(e.attr.at("stroke-width"), c.strokeWidth) << c.name;
            if (c.fill) {
                // The word stroke in the table means that the fill must equal this element's own
                // stroke, whose colour may change from step to step.
                EXPECT_EQ(e.attr.at("fill"), std::string(c.fill) == "stroke" ? e.attr.at("stroke") : c.fill)
                    << c.name;
            }
            if (e.tag == "ellipse") {
                // A disc of radius below P(14) / 6 = 500 twips at a whole-twip point of the window.
                EXPECT_EQ(e.num("rx"), e.num("ry"));
                EXPECT_LT(e.num("rx"), 500);
                EXPECT_GE(e.num("cx"), 0);
                EXPECT_LT(e.num("cx"), 3000);
                // Equal to its own floor means a whole number of twips.
                EXPECT_EQ(e.num("cx"), std::floor(e.num("cx")));
            }
        }
    }
}

TEST_F(RenderTool, DrawsExactlyTheStepsAskedForAndSaysWhenTheDesignEndsFirst)
{
    const std::string file = designFile("discs.fgr", DesignText());
    // The base design draws one disc per step, so the element count reads off the steps directly.
    // Zero steps is a valid request and still leaves the background.
    for (int steps : {0, 1, 7}) {
        const Svg svg = parseSvg(drawSvg(file, steps));
        EXPECT_EQ(svg.elements.size(), 1u + steps) << steps;
    }

    // A step size of 0 draws nothing: the background, and a note.
    const std::string still = designFile("still.fgr", DesignText().set(17, "0"));
    const Outcome r = run({still, "--size", "20x10", "--steps", "5", "--svg", path("still.svg")});
    // A design that ends early is a success: the file is written, and the note on the error stream
    // is the sole sign of it.
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "quillmere-render: note: the design ended after 0 of 5 steps\n");
    EXPECT_EQ(parseSvg(readAll(path("still.svg"))).elements.size(), 1u);
}

TEST_F(RenderTool, UnreadableDesignsAndUnwritableOutputsFailClearlyAndLeaveNothing)
{
    static const char kBinary[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe";
    // The length is passed explicitly because the bytes contain zeros, at which a plain C string
    // would end. Subtracting 1 drops the terminator that the compiler adds.
    writeAll(path("binary.fgr"), std::string(kBinary, sizeof kBinary - 1));
    // A folder with a design's extension does exist, so it must be reported as unreadable and not
    // as missing.
    fs::create_directory(path("folder.fgr"));
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{path("missing.fgr"), "--svg", path("o.svg")}, "cannot find design file '" + path("missing.fgr") + "'"},
        {{path("binary.fgr"), "--svg", path("o.svg")}, "cannot read '" + path("binary.fgr") + "' as a design file"},
        {{path("folder.fgr"), "--svg", path("o.svg")}, "cannot read '" + path("folder.fgr") + "' as a design file"},
        {{kWindMill, "--svg", path("no/such/folder/o.svg")}, "cannot write '" + path("no/such/folder/o.svg") + "'"},
        {{kWindMill, "--png", path("o.png")}, "PNG output is not available"},
        {{"--random", "2", "--out", path("binary.fgr")}, "cannot make folder '" + path("binary.fgr") + "'"},
    };
    for (const auto &c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, kExitFailed) << c.message;
        // Compares the start of the message only, which leaves room for a reason after it; the
        // next line still holds the whole to one line.
        EXPECT_EQ(r.err.rfind("quillmere-render: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err; // one line
        // The rows that name o.svg fail before drawing, and a failed run must not leave an empty
        // or partial file there.
        EXPECT_FALSE(fs::exists(path("o.svg"))) << c.message;
    }
}

TEST_F(RenderTool, RandomModeWritesNumberedDesignFilesThatRepeatBySeed)
{
    // Runs random mode for three designs into a folder of its own and returns file name to
    // contents. A fresh folder per call matters, because files left by an earlier run would be
    // counted as well.
    const auto write = [this](const std::string &dir, const std::string &seed, const std::string &speed) {
        const Outcome r = run({"--random", "3", "--out", path(dir), "--seed", seed, "--speed-class", speed});
        EXPECT_EQ(r.status, kExitOk) << r.err;
        // A successful run prints nothing on either stream.
        EXPECT_EQ(r.out + r.err, "");
        std::map<std::string, std::string> files;
        // Directory order is unspecified; the map sorts by name, so two runs can be compared with
        // a single equality.
        for (const auto &entry : fs::directory_iterator(path(dir)))
            files[entry.path().filename().string()] = readAll(entry.path());
        return files;
    };
    const auto a = write("a", "7", "2");
    ASSERT_EQ(a.size(), 3u);
    for (const char *name : {"0001.fgr", "0002.fgr", "0003.fgr"}) {
        ASSERT_EQ(a.count(name), 1u) << name;
        const std::string &text = a.at(name);
        std::size_t lines = 0;
        // Moves on by 2 after a hit to get past the CR LF just found; without that the same pair
        // would be found forever.
        for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        EXPECT_EQ(lines, 54u) << name;
        // As many line feeds as CR LF pairs means that no line ends in a bare line feed.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 54) << name; // every line ends in CR LF
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    }
    EXPECT_NE(a.at("0001.fgr"), a.at("0002.fgr")); // a series, not one design three times

    // Map equality covers both the set of file names and every byte of their contents, so the
    // folder name must not find its way into a design.
    EXPECT_EQ(write("b", "7", "2"), a);
    EXPECT_NE(write("c", "8", "2"), a);
    EXPECT_NE(write("d", "7", "1"), a); // the speed class shapes the designs

    // What random mode writes, draw mode reads.
    EXPECT_EQ(run({path("a/0002.fgr"), "--size", "40x30", "--steps", "5", "--svg", path("o.svg")}).status, kExitOk);
}

#pragma once
#include "platform/core/surface.h"

#include <array>
#include <limits>
#include <vector>

class Clock;

// Keeps what a design draws from flashing more than a child with
// photosensitive epilepsy can safely watch: no area of a quarter of a field
// (a field is a third of the window's width and height) may make a third
// flash within one second. A flash is a pair of opposing changes of relative
// luminance of 0.1 or more with the darker side below 0.8, or a pair of
// opposing changes into and out of saturated red.
//
// The guard watches the surface the design draws on and keeps the colour of
// each cell of a grid (kCols by kRows over the window, whatever its size and
// scale: 20 by 20 pixels on a full-HD screen) as the mean, in linear light,
// of what was drawn over it, weighted by how much of the cell each primitive
// covered. The cells are small enough that a quarter of a field is many of
// them and that small shapes or thin lines changing a cell back and forth
// (a shimmer of scattered dots, a thin red curve) change its mean as they
// change the picture. The cells are judged as the window shows them, at
// most once a display frame (when the next pass is asked for); every change
// of a cell that makes a transition is stamped with the design's clock. A cell that has made kMostTransitions in
// the last second "holds": one more would complete its third flash. When a
// quarter of some field holds, the design must not draw again until enough
// of those transitions are a second old, which notBefore() tells; the
// renderer sleeps until then. Designs that do not flash never meet the limit
// and are drawn exactly as before.
//
// Nothing is allocated while a design draws: every buffer is made with the
// guard.
class FlashGuard final : public SurfaceWatcher
{
public:
    explicit FlashGuard(const Clock &clock);

    static constexpr int kCols = 96, kRows = 54;                                  // over the window
    static constexpr int kCells = kCols * kRows;
    static constexpr int kFieldCols = kCols / 3, kFieldRows = kRows / 3;          // cells of a field
    static constexpr int kQuarterField = kFieldCols * kFieldRows / 4;             // cells
    // Transitions a cell may make within one second. The next one would end
    // a third flash, so it waits; at most two and a half flashes a second get
    // through, which leaves room for what the grid's means cannot see.
    static constexpr int kMostTransitions = 5;
    static constexpr double kSecond = 1.0;
    // Relative luminance change of a transition, and the darker side's bound.
    static constexpr double kLuminanceStep = 0.1;
    static constexpr double kDarkerBelow = 0.8;
    // Change of the red measure (see redness()) of a red transition.
    static constexpr double kRedStep = 20;

    // Clock time before which the next pass must not be drawn (-infinity or
    // a time in the past: draw at once). Asked once before each pass; the
    // caller waits for the time it gives, which is not given again, so a
    // design that does not flash costs no reading of the clock here.
    double notBefore();
    // Clock time before which the window must not be cleared to `colour`. A
    // clear that would reverse, over a quarter of a field, the transition of
    // a clear less than a second ago (two design changes in quick succession)
    // would complete a flash, so it waits for that second to pass; so does a
    // clear that would make a holding cell's next transition.
    double clearNotBefore(Rgb colour);

    // Transitions seen so far, of luminance and of red (for tests and benchmarks).
    long luminanceTransitions() const { return m_luminanceTransitions; }
    long redTransitions() const { return m_redTransitions; }

    // Relative luminance of an sRGB colour, 0 (black) to 1 (white).
    static double luminance(Rgb colour);
    // The red measure of a colour in linear light: (R - G - B) * 320 when red
    // is at least 80 % of R + G + B (a saturated red), otherwise 0.
    static double redness(double r, double g, double b);
    // sRGB channel 0..255 to linear light 0..1.
    static double linear(int channel);

    void cleared(const Surface &surface, Rgb colour) override;
    // The screen shows `colour` and has made no transition: the guard begins
    // again from it (the counts of transitions seen go on).
    void clearedUnseen(const Surface &surface, Rgb colour) override;
    void lineDrawn(const Surface &surface, double x1, double y1, double x2, double y2) override;
    void boxDrawn(const Surface &surface, double x1, double y1, double x2, double y2, bool filled) override;
    void ellipseDrawn(const Surface &surface, double cx, double cy, double rx, double ry) override;

private:
    // One measure's turning points: a transition is a move of at least the
    // step away from the last extreme, against the direction of the last
    // transition; the extreme then follows the measure while it keeps going.
    struct Swing
    {
        float extreme = 0;
        signed char direction = 0; // of the last transition: +1 up, -1 down, 0 none yet
        // True when `value` makes a transition (and takes it).
        bool take(double value, double step, double darkerBelow);
    };
    // The times of a cell's last kMostTransitions transitions of one kind,
    // oldest first from `next`: all that says when the cell holds.
    struct Times
    {
        std::array<double, kMostTransitions> at{};
        int next = 0;
        int stored = 0;
        void add(double t);
        double newest() const;
        // True when the last kMostTransitions all lie within the second before `now`.
        bool full(double now) const;
        // When the cell stops holding (-infinity: it does not hold at `now`).
        double releaseTime(double now) const;
    };
    // What each primitive reads and changes (the times are apart: they are
    // needed only for transitions). A cell's mean alone cannot tell what a new primitive covers: the
    // guard supposes that a new colour covers first the ink that came before
    // it (a curve or a shape drawn again in the other colour, the way shapes
    // flash), or lands anywhere, whichever changes the cell more. So a cell
    // also keeps its latest ink (colour and share of the cell) and the ink
    // before it (the share not yet covered again).
    struct Cell
    {
        float r = 0, g = 0, b = 0; // mean colour in linear light
        float inkR = 0, inkG = 0, inkB = 0, ink = 0;
        float pastR = 0, pastG = 0, pastB = 0, past = 0;
        Swing light, red;
        // The last transition of each kind was made by a clear.
        bool lightByClear = false, redByClear = false;
        bool holding = false; // listed in m_holding
        bool dirty = false;   // listed in m_dirty
    };
    struct Stamps
    {
        Times light, red;
    };
    struct Linear
    {
        double r, g, b;
    };
    // A cell and the time it holds the drawing until.
    struct Release
    {
        int cell;
        double until;
    };

    void start(const Surface &surface, Rgb colour);
    void setGeometry(const Surface &surface);
    // Adds `area` (square twips) of the next colour to the cell under (x, y).
    void addArea(double x, double y, double area);
    void addCellArea(int index, double area);
    // Adds `area` spread evenly over the rectangle of the given half sizes
    // around (x, y): to the cell under (x, y) when the rectangle is no larger
    // than a cell, else to each cell by the share of the rectangle over it.
    void addSpread(double x, double y, double halfWidth, double halfHeight, double area);
    void addLine(double x1, double y1, double x2, double y2, double width);
    void addFilledEllipse(double cx, double cy, double rx, double ry);
    // Gives every cell touched since the last flush its share of `colour`.
    void flush(Rgb colour);
    // Gives a cell `fraction` of `colour` (see Cell); it is judged later.
    void cover(int index, const Linear &colour, double fraction);
    // Looks for a transition of a cell whose colour changed, at `now`.
    void judge(int index, double now, bool byClear);
    // Judges every cell changed since the last time.
    void settle(double now);
    // Before a primitive: judges the cells as the last pass left them if
    // that picture has been shown for a display frame.
    void lookBack();
    double penWidth(const Surface &surface) const;
    // The earliest time when no field has a quarter of its cells still
    // holding, given each holding cell's release (m_releases, sorted here).
    double fieldsRelease();
    // True when some field has a quarter of its cells holding past `time`.
    bool anyFieldHeldPast(double time);

    const Clock &m_clock;
    std::vector<Cell> m_cells;
    std::vector<Stamps> m_stamps;
    bool m_started = false;
    double m_cellWidth = 1, m_cellHeight = 1; // twips
    double m_colsPerTwip = 1, m_rowsPerTwip = 1;
    // The surface's size and pixel the cells were made for.
    double m_scaleWidth = -1, m_scaleHeight = -1, m_scaleTwipsPerPixel = -1;
    double m_twipsPerPixel = 15;
    std::vector<double> m_area; // square twips per cell, of the primitive being added
    std::vector<int> m_touched;
    std::vector<int> m_holding;        // cells that held when last looked at, or since
    std::vector<Release> m_releases;   // of the look in progress
    std::vector<int> m_heldCount;      // running sums over the grid, of the look in progress
    bool m_hot = false; // a cell came to hold since notBefore() last looked
    std::vector<int> m_dirty; // cells changed and not yet judged
    double m_settled = -std::numeric_limits<double>::infinity(); // when they last were
    bool m_pending = false;   // the last pass's picture waits to be judged...
    double m_pendingSince = 0; // ...shown since then
    long m_luminanceTransitions = 0;
    long m_redTransitions = 0;
};

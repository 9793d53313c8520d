#include "designs/flash_guard.h"

#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
// Sides of the polygon that stands for an ellipse's outline.
constexpr int kOutlineSides = 24;
// Samples per side of a cell for the share of it inside an ellipse.
constexpr int kSamples = 4;

} // namespace

FlashGuard::FlashGuard(const Clock &clock)
    : m_clock(clock), m_cells(kCells * kCells), m_area(kCells * kCells, 0.0)
{
}

double FlashGuard::linear(int channel)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const double v = c / 255.0;
            t[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[std::clamp(channel, 0, 255)];
}

double FlashGuard::luminance(Rgb c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double FlashGuard::redness(double r, double g, double b)
{
    const double sum = r + g + b;
    if (sum <= 0 || r < 0.8 * sum)
        return 0;
    return std::max(0.0, (r - g - b) * 320);
}

bool FlashGuard::Swing::take(double value, double step, double darkerBelow)
{
    if (direction == 0) {
        // No transition yet: the first value is the reference.
        if (std::fabs(value - extreme) >= step && std::min(value, extreme) < darkerBelow) {
            direction = value > extreme ? 1 : -1;
            extreme = value;
            return true;
        }
        return false;
    }
    if (direction > 0) {
        if (value > extreme) {
            extreme = value;
        } else if (extreme - value >= step && value < darkerBelow) {
            direction = -1;
            extreme = value;
            return true;
        }
        return false;
    }
    if (value < extreme) {
        extreme = value;
    } else if (value - extreme >= step && extreme < darkerBelow) {
        direction = 1;
        extreme = value;
        return true;
    }
    return false;
}

void FlashGuard::Times::add(double t)
{
    at[next] = t;
    next = (next + 1) % kKept;
    stored = std::min(stored + 1, kKept);
}

double FlashGuard::Times::newest() const
{
    return stored == 0 ? kNever : at[(next + kKept - 1) % kKept];
}

int FlashGuard::Times::countAfter(double t) const
{
    int n = 0;
    for (int k = 0; k < stored; ++k)
        n += at[k] > t;
    return n;
}

double FlashGuard::Times::releaseTime(double now) const
{
    std::array<double, kKept> recent{};
    int n = 0;
    for (int k = 0; k < stored; ++k)
        if (at[k] > now - kSecond)
            recent[n++] = at[k];
    if (n < kMostTransitions)
        return kNever;
    // At most kKept values: an insertion sort.
    for (int k = 1; k < n; ++k)
        for (int j = k; j > 0 && recent[j - 1] > recent[j]; --j)
            std::swap(recent[j - 1], recent[j]);
    // Once the oldest n - kMostTransitions + 1 of them are a second old, fewer
    // than kMostTransitions remain.
    return recent[n - kMostTransitions] + kSecond;
}

void FlashGuard::setGeometry(const Surface &surface)
{
    const double w = surface.scaleWidth();
    const double h = surface.scaleHeight();
    m_cellWidth = w > 0 ? w / kCells : 1;
    m_cellHeight = h > 0 ? h / kCells : 1;
}

void FlashGuard::start(const Surface &surface, Rgb colour)
{
    // What was on the window before the first thing the guard saw is not
    // known; the window's background is the best guess and makes no transition.
    m_started = true;
    const Linear c{linear(colour.r), linear(colour.g), linear(colour.b)};
    for (Cell &cell : m_cells) {
        cell = Cell{};
        cell.r = c.r;
        cell.g = c.g;
        cell.b = c.b;
        cell.light.extreme = luminance(colour);
        cell.red.extreme = redness(c.r, c.g, c.b);
    }
    setGeometry(surface);
}

void FlashGuard::addArea(double x, double y, double area)
{
    const double col = std::floor(x / m_cellWidth);
    const double row = std::floor(y / m_cellHeight);
    if (!(col >= 0 && col < kCells && row >= 0 && row < kCells) || !(area > 0))
        return;
    const int index = int(row) * kCells + int(col);
    if (m_area[index] == 0)
        m_touched.push_back(index);
    m_area[index] += area;
}

void FlashGuard::addLine(double x1, double y1, double x2, double y2, double width)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!std::isfinite(length))
        return;
    if (length <= width) {
        addArea((x1 + x2) / 2, (y1 + y2) / 2, width * std::max(width, length));
        return;
    }
    // Samples at most half a cell apart, each standing for its piece of the line.
    const double spacing = std::min(m_cellWidth, m_cellHeight) / 2;
    const double pieces = std::ceil(length / spacing);
    if (pieces > 8 * kCells) {
        // A line far longer than the window: only its part near the window matters.
        const double span = 4.0 * kCells * spacing;
        const double tx = (x2 - x1) / length, ty = (y2 - y1) / length;
        const double mx = kCells * m_cellWidth / 2, my = kCells * m_cellHeight / 2;
        const double along = (mx - x1) * tx + (my - y1) * ty; // nearest point to the window's middle
        const double from = std::clamp(along - span / 2, 0.0, length - span);
        addLine(x1 + tx * from, y1 + ty * from, x1 + tx * (from + span), y1 + ty * (from + span), width);
        return;
    }
    const int n = int(pieces);
    const double area = length / n * width;
    for (int k = 0; k < n; ++k) {
        const double t = (k + 0.5) / n;
        addArea(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, area);
    }
}

double FlashGuard::now()
{
    if (!m_nowRead) {
        m_now = m_clock.now();
        m_nowRead = true;
    }
    return m_now;
}

void FlashGuard::cover(Cell &cell, const Linear &c, double fraction, bool byClear)
{
    cell.r += (c.r - cell.r) * fraction;
    cell.g += (c.g - cell.g) * fraction;
    cell.b += (c.b - cell.b) * fraction;
    const double light = 0.2126 * cell.r + 0.7152 * cell.g + 0.0722 * cell.b;
    if (cell.light.take(light, kLuminanceStep, kDarkerBelow)) {
        ++m_luminanceTransitions;
        cell.lightTimes.add(now());
        cell.lightByClear = byClear;
        if (cell.lightTimes.countAfter(now() - kSecond) >= kMostTransitions)
            m_hot = true;
    }
    if (cell.red.take(redness(cell.r, cell.g, cell.b), kRedStep, std::numeric_limits<double>::infinity())) {
        ++m_redTransitions;
        cell.redTimes.add(now());
        cell.redByClear = byClear;
        if (cell.redTimes.countAfter(now() - kSecond) >= kMostTransitions)
            m_hot = true;
    }
}

void FlashGuard::flush(Rgb colour)
{
    if (m_touched.empty())
        return;
    m_nowRead = false;
    const Linear c{linear(colour.r), linear(colour.g), linear(colour.b)};
    const double cellArea = m_cellWidth * m_cellHeight;
    for (int index : m_touched) {
        cover(m_cells[index], c, std::min(1.0, m_area[index] / cellArea), false);
        m_area[index] = 0;
    }
    m_touched.clear();
}

void FlashGuard::cleared(const Surface &surface, Rgb colour)
{
    if (!m_started)
        start(surface, colour);
    setGeometry(surface);
    m_nowRead = false;
    const Linear c{linear(colour.r), linear(colour.g), linear(colour.b)};
    for (Cell &cell : m_cells)
        cover(cell, c, 1.0, true);
}

void FlashGuard::lineDrawn(const Surface &surface, double x1, double y1, double x2, double y2)
{
    if (!m_started)
        start(surface, surface.backColor);
    setGeometry(surface);
    addLine(x1, y1, x2, y2, std::max(1, surface.drawWidth) * kTwipsPerPixel);
    flush(surface.foreColor);
}

void FlashGuard::boxDrawn(const Surface &surface, double x1, double y1, double x2, double y2, bool filled)
{
    if (!m_started)
        start(surface, surface.backColor);
    setGeometry(surface);
    if (!filled) {
        const double width = std::max(1, surface.drawWidth) * kTwipsPerPixel;
        addLine(x1, y1, x2, y1, width);
        addLine(x2, y1, x2, y2, width);
        addLine(x2, y2, x1, y2, width);
        addLine(x1, y2, x1, y1, width);
        flush(surface.foreColor);
        return;
    }
    const double left = std::max(std::min(x1, x2), 0.0);
    const double right = std::min(std::max(x1, x2), kCells * m_cellWidth);
    const double top = std::max(std::min(y1, y2), 0.0);
    const double bottom = std::min(std::max(y1, y2), kCells * m_cellHeight);
    if (!(left < right && top < bottom)) {
        // A box of no width or height is drawn as a line by the pen.
        addLine(x1, y1, x2, y2, std::max(1, surface.drawWidth) * kTwipsPerPixel);
        flush(surface.foreColor);
        return;
    }
    const int c0 = int(left / m_cellWidth), c1 = std::min(kCells - 1, int(right / m_cellWidth));
    const int r0 = int(top / m_cellHeight), r1 = std::min(kCells - 1, int(bottom / m_cellHeight));
    for (int row = r0; row <= r1; ++row) {
        const double h = std::min(bottom, (row + 1) * m_cellHeight) - std::max(top, row * m_cellHeight);
        for (int col = c0; col <= c1; ++col) {
            const double w = std::min(right, (col + 1) * m_cellWidth) - std::max(left, col * m_cellWidth);
            if (w > 0 && h > 0)
                addArea((col + 0.5) * m_cellWidth, (row + 0.5) * m_cellHeight, w * h);
        }
    }
    flush(surface.foreColor);
}

void FlashGuard::ellipseDrawn(const Surface &surface, double cx, double cy, double rx, double ry)
{
    if (!m_started)
        start(surface, surface.backColor);
    setGeometry(surface);
    if (surface.fillStyle == 0 && rx > 0 && ry > 0) {
        if (rx < m_cellWidth / 2 && ry < m_cellHeight / 2) {
            addArea(cx, cy, kPi * rx * ry);
        } else {
            // The cell a coordinate falls in, kept to the grid before it
            // becomes a whole number: a design file may give any value.
            const auto cellOf = [](double v, double cellSize) {
                const double c = std::floor(v / cellSize);
                return !(c >= 0) ? 0 : c >= kCells ? kCells - 1 : int(c);
            };
            const int c0 = cellOf(cx - rx, m_cellWidth), c1 = cellOf(cx + rx, m_cellWidth);
            const int r0 = cellOf(cy - ry, m_cellHeight), r1 = cellOf(cy + ry, m_cellHeight);
            const double sampleArea = m_cellWidth * m_cellHeight / (kSamples * kSamples);
            for (int row = r0; row <= r1; ++row)
                for (int col = c0; col <= c1; ++col) {
                    int inside = 0;
                    for (int sy = 0; sy < kSamples; ++sy)
                        for (int sx = 0; sx < kSamples; ++sx) {
                            const double dx = ((col + (sx + 0.5) / kSamples) * m_cellWidth - cx) / rx;
                            const double dy = ((row + (sy + 0.5) / kSamples) * m_cellHeight - cy) / ry;
                            inside += dx * dx + dy * dy <= 1;
                        }
                    if (inside > 0)
                        addArea((col + 0.5) * m_cellWidth, (row + 0.5) * m_cellHeight, inside * sampleArea);
                }
        }
        flush(surface.fillColor);
    }
    const double width = std::max(1, surface.drawWidth) * kTwipsPerPixel;
    double px = cx + rx, py = cy;
    for (int k = 1; k <= kOutlineSides; ++k) {
        const double a = 2 * kPi * k / kOutlineSides;
        const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        addLine(px, py, x, y, width);
        px = x;
        py = y;
    }
    flush(surface.foreColor);
}

double FlashGuard::fieldsRelease(const std::vector<double> &release)
{
    // Counts of holding cells over every rectangle from the top-left corner,
    // so a field's count is four look-ups.
    constexpr int n = kCells + 1;
    std::array<int, n * n> sum{};
    for (int row = 0; row < kCells; ++row)
        for (int col = 0; col < kCells; ++col)
            sum[(row + 1) * n + col + 1] = sum[row * n + col + 1] + sum[(row + 1) * n + col] - sum[row * n + col] +
                                           (release[row * kCells + col] > kNever);
    double latest = kNever;
    std::vector<double> inField;
    for (int row = 0; row + kFieldCells <= kCells; ++row)
        for (int col = 0; col + kFieldCells <= kCells; ++col) {
            const int r2 = row + kFieldCells, c2 = col + kFieldCells;
            const int count = sum[r2 * n + c2] - sum[row * n + c2] - sum[r2 * n + col] + sum[row * n + col];
            if (count < kQuarterField)
                continue;
            inField.clear();
            for (int r = row; r < r2; ++r)
                for (int c = col; c < c2; ++c)
                    if (release[r * kCells + c] > kNever)
                        inField.push_back(release[r * kCells + c]);
            // The field is free once fewer than a quarter of it still hold.
            std::sort(inField.begin(), inField.end());
            latest = std::max(latest, inField[inField.size() - kQuarterField]);
        }
    return latest;
}

double FlashGuard::notBefore()
{
    if (!m_hot)
        return m_notBefore;
    m_hot = false;
    const double now = m_clock.now();
    std::vector<double> release(m_cells.size(), kNever);
    for (std::size_t k = 0; k < m_cells.size(); ++k)
        release[k] = std::max(m_cells[k].lightTimes.releaseTime(now), m_cells[k].redTimes.releaseTime(now));
    m_notBefore = fieldsRelease(release);
    return m_notBefore;
}

double FlashGuard::clearNotBefore(Rgb colour) const
{
    if (!m_started)
        return kNever;
    const double now = m_clock.now();
    const Linear c{linear(colour.r), linear(colour.g), linear(colour.b)};
    const double light = luminance(colour);
    const double red = redness(c.r, c.g, c.b);
    std::vector<double> release(m_cells.size(), kNever);
    // Transitions alternate, so one the clear would make reverses the cell's
    // last. When that was a clear's within the second, the two design
    // changes would make a flash; when the cell is hot, a third one.
    auto releaseOf = [now](const Times &times, bool byClear) {
        const double hot = times.releaseTime(now);
        const double newest = times.newest();
        return byClear && newest > now - kSecond ? std::max(hot, newest + kSecond) : hot;
    };
    for (std::size_t k = 0; k < m_cells.size(); ++k) {
        Cell cell = m_cells[k];
        if (cell.light.take(light, kLuminanceStep, kDarkerBelow))
            release[k] = releaseOf(cell.lightTimes, cell.lightByClear);
        if (cell.red.take(red, kRedStep, std::numeric_limits<double>::infinity()))
            release[k] = std::max(release[k], releaseOf(cell.redTimes, cell.redByClear));
    }
    return fieldsRelease(release);
}

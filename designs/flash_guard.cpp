#include "designs/flash_guard.h"

#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
// Sides of the polygon that stands for an ellipse's outline.
constexpr int kOutlineSides = 24;
// Channels (linear light) of two colours of one ink differ by less than this.
constexpr double kSameInk = 0.01;
// Samples of a line per side of a cell.
constexpr int kSamplesPerCell = 2;
// Bands of each row of cells, for the share of a cell inside an ellipse.
constexpr int kBands = 4;

// The corners of the outline's polygon on the unit circle, from angle 0.
const std::array<std::pair<double, double>, kOutlineSides + 1> &outline()
{
    static const auto corners = [] {
        std::array<std::pair<double, double>, kOutlineSides + 1> c{};
        for (int k = 0; k <= kOutlineSides; ++k)
            c[k] = {std::cos(2 * kPi * k / kOutlineSides), std::sin(2 * kPi * k / kOutlineSides)};
        return c;
    }();
    return corners;
}

} // namespace

FlashGuard::FlashGuard(const Clock &clock)
    : m_clock(clock), m_cells(kCells), m_stamps(kCells), m_area(kCells, 0.0),
      m_heldCount((kRows + 1) * (kCols + 1), 0)
{
    m_touched.reserve(kCells);
    m_holding.reserve(kCells);
    m_releases.reserve(kCells);
    m_dirty.reserve(kCells);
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
    const double last = extreme;
    if (direction == 0) {
        // No transition yet: the first value is the reference.
        if (std::fabs(value - last) >= step && std::min(value, last) < darkerBelow) {
            direction = value > last ? 1 : -1;
            extreme = float(value);
            return true;
        }
        return false;
    }
    if (direction > 0) {
        if (value > last) {
            extreme = float(value);
        } else if (last - value >= step && value < darkerBelow) {
            direction = -1;
            extreme = float(value);
            return true;
        }
        return false;
    }
    if (value < last) {
        extreme = float(value);
    } else if (value - last >= step && last < darkerBelow) {
        direction = 1;
        extreme = float(value);
        return true;
    }
    return false;
}

void FlashGuard::Times::add(double t)
{
    at[next] = t;
    next = (next + 1) % kMostTransitions;
    stored = std::min(stored + 1, kMostTransitions);
}

double FlashGuard::Times::newest() const
{
    return stored == 0 ? kNever : at[(next + kMostTransitions - 1) % kMostTransitions];
}

bool FlashGuard::Times::full(double now) const
{
    // Times come in order, so at[next] is the oldest of a full ring.
    return stored == kMostTransitions && at[next] > now - kSecond;
}

double FlashGuard::Times::releaseTime(double now) const
{
    // Once the oldest of the last kMostTransitions is a second old, fewer
    // than kMostTransitions remain within the second.
    return full(now) ? at[next] + kSecond : kNever;
}

void FlashGuard::setGeometry(const Surface &surface)
{
    const double w = surface.scaleWidth();
    const double h = surface.scaleHeight();
    const double tpp = surface.twipsPerPixel();
    if (w == m_scaleWidth && h == m_scaleHeight && tpp == m_scaleTwipsPerPixel)
        return;
    m_scaleWidth = w;
    m_scaleHeight = h;
    m_scaleTwipsPerPixel = tpp;
    m_cellWidth = w > 0 ? w / kCols : 1;
    m_cellHeight = h > 0 ? h / kRows : 1;
    m_colsPerTwip = 1 / m_cellWidth;
    m_rowsPerTwip = 1 / m_cellHeight;
    m_twipsPerPixel = tpp > 0 && std::isfinite(tpp) ? tpp : 15.0;
}

double FlashGuard::penWidth(const Surface &surface) const
{
    return std::max(1, surface.drawWidth) * m_twipsPerPixel;
}

void FlashGuard::start(const Surface &surface, Rgb colour)
{
    // What was on the window before the first thing the guard saw is not
    // known; the window's background is the best guess and makes no transition.
    m_started = true;
    Cell blank;
    blank.r = float(linear(colour.r));
    blank.g = float(linear(colour.g));
    blank.b = float(linear(colour.b));
    blank.inkR = blank.r;
    blank.inkG = blank.g;
    blank.inkB = blank.b;
    blank.ink = 1;
    blank.light.extreme = float(luminance(colour));
    blank.red.extreme = float(redness(blank.r, blank.g, blank.b));
    std::fill(m_cells.begin(), m_cells.end(), blank);
    std::fill(m_stamps.begin(), m_stamps.end(), Stamps{});
    m_holding.clear();
    m_dirty.clear();
    m_pending = false;
    setGeometry(surface);
}

void FlashGuard::addCellArea(int index, double area)
{
    if (m_area[index] == 0)
        m_touched.push_back(index);
    m_area[index] += area;
}

void FlashGuard::addArea(double x, double y, double area)
{
    const double col = std::floor(x * m_colsPerTwip);
    const double row = std::floor(y * m_rowsPerTwip);
    if (!(col >= 0 && col < kCols && row >= 0 && row < kRows) || !(area > 0))
        return;
    addCellArea(int(row) * kCols + int(col), area);
}

void FlashGuard::addSpread(double x, double y, double halfWidth, double halfHeight, double area)
{
    if (2 * halfWidth <= m_cellWidth && 2 * halfHeight <= m_cellHeight) {
        addArea(x, y, area);
        return;
    }
    const double left = std::max(x - halfWidth, 0.0), right = std::min(x + halfWidth, kCols * m_cellWidth);
    const double top = std::max(y - halfHeight, 0.0), bottom = std::min(y + halfHeight, kRows * m_cellHeight);
    if (!(left < right && top < bottom) || !(area > 0))
        return;
    const double density = area / (4 * halfWidth * halfHeight);
    const int c0 = int(left * m_colsPerTwip), c1 = std::min(kCols - 1, int(right * m_colsPerTwip));
    const int r0 = int(top * m_rowsPerTwip), r1 = std::min(kRows - 1, int(bottom * m_rowsPerTwip));
    for (int row = r0; row <= r1; ++row) {
        const double h = std::min(bottom, (row + 1) * m_cellHeight) - std::max(top, row * m_cellHeight);
        for (int col = c0; col <= c1; ++col) {
            const double w = std::min(right, (col + 1) * m_cellWidth) - std::max(left, col * m_cellWidth);
            if (w > 0 && h > 0)
                addCellArea(row * kCols + col, w * h * density);
        }
    }
}

void FlashGuard::addLine(double x1, double y1, double x2, double y2, double width)
{
    double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!std::isfinite(length))
        length = std::hypot(x2 - x1, y2 - y1); // squares beyond the range of a double
    if (!std::isfinite(length))
        return;
    // The pen's square caps reach half its width past either end.
    if (length <= width) {
        addSpread((x1 + x2) / 2, (y1 + y2) / 2, (std::fabs(x2 - x1) + width) / 2, (std::fabs(y2 - y1) + width) / 2,
                  width * (length + width));
        return;
    }
    // Only the part inside the window counts (Liang and Barsky's clipping):
    // the line is x1 + t dx, y1 + t dy for t from t0 to t1.
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const auto keep = [&t0, &t1](double p, double q) {
        // p t <= q must hold.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 < t1;
    };
    const double right = kCols * m_cellWidth, bottom = kRows * m_cellHeight;
    if (!(keep(-dx, x1) && keep(dx, right - x1) && keep(-dy, y1) && keep(dy, bottom - y1)))
        return;
    // Samples kSamplesPerCell to a cell's side (or to the pen's width, when
    // that is wider), each standing for its piece of the line: a rectangle
    // as long as the piece and as wide as the pen, which a pen wider than a
    // cell spreads over the cells around the line.
    const double spacing = std::max(std::min(m_cellWidth, m_cellHeight), width) / kSamplesPerCell;
    const double inside = length * (t1 - t0);
    const int n = int(std::min(std::ceil(inside / spacing), 8.0 * (kCols + kRows)));
    if (n <= 0)
        return;
    const double piece = inside / n, ux = std::fabs(dx) / length, uy = std::fabs(dy) / length;
    const double halfWidth = (piece * ux + width * uy) / 2, halfHeight = (piece * uy + width * ux) / 2;
    const double area = (inside + width * (t1 - t0)) / n * width;
    for (int k = 0; k < n; ++k) {
        const double t = t0 + (t1 - t0) * (k + 0.5) / n;
        addSpread(x1 + dx * t, y1 + dy * t, halfWidth, halfHeight, area);
    }
}

void FlashGuard::cover(int index, const Linear &c, double fraction)
{
    Cell &cell = m_cells[index];
    if (fraction >= 1) {
        cell.r = cell.inkR = float(c.r);
        cell.g = cell.inkG = float(c.g);
        cell.b = cell.inkB = float(c.b);
        cell.ink = 1;
        cell.past = 0;
    } else {
        const bool sameInk = std::fabs(c.r - cell.inkR) < kSameInk && std::fabs(c.g - cell.inkG) < kSameInk &&
                             std::fabs(c.b - cell.inkB) < kSameInk;
        if (!sameInk) {
            // A new colour: the ink before it is what it may cover first.
            cell.pastR = cell.inkR;
            cell.pastG = cell.inkG;
            cell.pastB = cell.inkB;
            cell.past = cell.ink;
            cell.inkR = float(c.r);
            cell.inkG = float(c.g);
            cell.inkB = float(c.b);
            cell.ink = 0;
        }
        cell.ink = std::min(1.0f, cell.ink + float(fraction));
        // Over the past ink first, then anywhere on the rest, whose mean is
        // what the past ink leaves...
        const double over = std::min(fraction, double(cell.past));
        const double rest = fraction - over, left = cell.past - over, open = 1 - left;
        double r = cell.r + over * (c.r - cell.pastR);
        double g = cell.g + over * (c.g - cell.pastG);
        double b = cell.b + over * (c.b - cell.pastB);
        if (rest > 0 && open > 1e-6) {
            r += rest * (c.r - (r - left * cell.pastR) / open);
            g += rest * (c.g - (g - left * cell.pastG) / open);
            b += rest * (c.b - (b - left * cell.pastB) / open);
        }
        // ...or anywhere on the cell: whichever changes the cell more. A
        // colour much like the past ink's (a curve's colour drifting as it
        // goes on) changes the cell more where it lands on something else.
        const double ar = cell.r + fraction * (c.r - cell.r);
        const double ag = cell.g + fraction * (c.g - cell.g);
        const double ab = cell.b + fraction * (c.b - cell.b);
        const double light0 = 0.2126 * cell.r + 0.7152 * cell.g + 0.0722 * cell.b;
        const double red0 = redness(cell.r, cell.g, cell.b);
        const auto change = [light0, red0](double toR, double toG, double toB) {
            return std::fabs(0.2126 * toR + 0.7152 * toG + 0.0722 * toB - light0) / kLuminanceStep +
                   std::fabs(redness(toR, toG, toB) - red0) / kRedStep;
        };
        if (change(ar, ag, ab) > change(r, g, b)) {
            r = ar;
            g = ag;
            b = ab;
            cell.past *= float(1 - fraction);
        } else {
            cell.past = float(left);
        }
        cell.r = float(std::clamp(r, 0.0, 1.0));
        cell.g = float(std::clamp(g, 0.0, 1.0));
        cell.b = float(std::clamp(b, 0.0, 1.0));
    }
    if (!cell.dirty) {
        cell.dirty = true;
        m_dirty.push_back(index);
    }
}

void FlashGuard::judge(int index, double now, bool byClear)
{
    Cell &cell = m_cells[index];
    cell.dirty = false;
    const double light = 0.2126 * cell.r + 0.7152 * cell.g + 0.0722 * cell.b;
    bool holds = false;
    if (cell.light.take(light, kLuminanceStep, kDarkerBelow)) {
        ++m_luminanceTransitions;
        Times &times = m_stamps[index].light;
        times.add(now);
        cell.lightByClear = byClear;
        holds = times.full(now);
    }
    if (cell.red.take(redness(cell.r, cell.g, cell.b), kRedStep, std::numeric_limits<double>::infinity())) {
        ++m_redTransitions;
        Times &times = m_stamps[index].red;
        times.add(now);
        cell.redByClear = byClear;
        holds = holds || times.full(now);
    }
    if (holds) {
        m_hot = true;
        if (!cell.holding) {
            cell.holding = true;
            m_holding.push_back(index);
        }
    }
}

void FlashGuard::settle(double now)
{
    for (int index : m_dirty)
        judge(index, now, false);
    m_dirty.clear();
    m_settled = now;
    m_pending = false;
}

void FlashGuard::lookBack()
{
    // The picture a quick pass left was judged with the next one unless it
    // stayed a display frame or more (a sleep followed): then it was shown.
    if (!m_pending)
        return;
    m_pending = false;
    if (m_clock.now() >= m_pendingSince + kDisplayFrameSeconds)
        settle(m_pendingSince);
}

void FlashGuard::flush(Rgb colour)
{
    if (m_touched.empty())
        return;
    const Linear c{linear(colour.r), linear(colour.g), linear(colour.b)};
    const double cellArea = m_cellWidth * m_cellHeight;
    for (int index : m_touched) {
        cover(index, c, std::min(1.0, m_area[index] / cellArea));
        m_area[index] = 0;
    }
    m_touched.clear();
}

void FlashGuard::cleared(const Surface &surface, Rgb colour)
{
    if (!m_started)
        start(surface, colour);
    setGeometry(surface);
    // What was drawn before is seen, then the clear at once: a design
    // change is one picture, and its transitions are a clear's.
    const double now = m_clock.now();
    settle(now);
    const Linear c{linear(colour.r), linear(colour.g), linear(colour.b)};
    for (int index = 0; index < kCells; ++index) {
        cover(index, c, 1.0);
        judge(index, now, true);
    }
    m_dirty.clear();
}

void FlashGuard::clearedUnseen(const Surface &surface, Rgb colour)
{
    start(surface, colour);
    m_hot = false;
    m_settled = -std::numeric_limits<double>::infinity();
}

void FlashGuard::lineDrawn(const Surface &surface, double x1, double y1, double x2, double y2)
{
    if (!m_started)
        start(surface, surface.backColor);
    lookBack();
    setGeometry(surface);
    addLine(x1, y1, x2, y2, penWidth(surface));
    flush(surface.foreColor);
}

void FlashGuard::boxDrawn(const Surface &surface, double x1, double y1, double x2, double y2, bool filled)
{
    if (!m_started)
        start(surface, surface.backColor);
    lookBack();
    setGeometry(surface);
    if (!filled) {
        const double width = penWidth(surface);
        addLine(x1, y1, x2, y1, width);
        addLine(x2, y1, x2, y2, width);
        addLine(x2, y2, x1, y2, width);
        addLine(x1, y2, x1, y1, width);
        flush(surface.foreColor);
        return;
    }
    // A filled box covers the pen's width around its corners too, so even
    // one of no width or height covers a pixel or more.
    const double half = penWidth(surface) / 2;
    const double left = std::max(std::min(x1, x2) - half, 0.0);
    const double right = std::min(std::max(x1, x2) + half, kCols * m_cellWidth);
    const double top = std::max(std::min(y1, y2) - half, 0.0);
    const double bottom = std::min(std::max(y1, y2) + half, kRows * m_cellHeight);
    if (!(left < right && top < bottom))
        return;
    const int c0 = int(left / m_cellWidth), c1 = std::min(kCols - 1, int(right / m_cellWidth));
    const int r0 = int(top / m_cellHeight), r1 = std::min(kRows - 1, int(bottom / m_cellHeight));
    for (int row = r0; row <= r1; ++row) {
        const double h = std::min(bottom, (row + 1) * m_cellHeight) - std::max(top, row * m_cellHeight);
        for (int col = c0; col <= c1; ++col) {
            const double w = std::min(right, (col + 1) * m_cellWidth) - std::max(left, col * m_cellWidth);
            if (w > 0 && h > 0)
                addCellArea(row * kCols + col, w * h);
        }
    }
    flush(surface.foreColor);
}

void FlashGuard::addFilledEllipse(double cx, double cy, double rx, double ry)
{
    if (rx < m_cellWidth / 2 && ry < m_cellHeight / 2) {
        addArea(cx, cy, kPi * rx * ry);
        return;
    }
    // The cell a coordinate falls in, kept to the grid before it becomes a
    // whole number: a design file may give any value.
    const auto cellOf = [](double v, double cellSize, int cells) {
        const double c = std::floor(v / cellSize);
        return !(c >= 0) ? 0 : c >= cells ? cells - 1 : int(c);
    };
    const double right = kCols * m_cellWidth;
    const double band = m_cellHeight / kBands;
    const int r0 = cellOf(cy - ry, m_cellHeight, kRows), r1 = cellOf(cy + ry, m_cellHeight, kRows);
    // Each row of cells in kBands bands, each band the ellipse's chord
    // through its middle.
    for (int row = r0; row <= r1; ++row)
        for (int k = 0; k < kBands; ++k) {
            const double dy = ((row + (k + 0.5) / kBands) * m_cellHeight - cy) / ry;
            if (!(dy * dy < 1))
                continue;
            const double half = rx * std::sqrt(1 - dy * dy);
            const double from = std::max(cx - half, 0.0), to = std::min(cx + half, right);
            if (!(from < to))
                continue;
            const int c0 = cellOf(from, m_cellWidth, kCols), c1 = cellOf(to, m_cellWidth, kCols);
            for (int col = c0; col <= c1; ++col) {
                const double w = std::min(to, (col + 1) * m_cellWidth) - std::max(from, col * m_cellWidth);
                if (w > 0)
                    addCellArea(row * kCols + col, w * band);
            }
        }
}

void FlashGuard::ellipseDrawn(const Surface &surface, double cx, double cy, double rx, double ry)
{
    if (!m_started)
        start(surface, surface.backColor);
    lookBack();
    setGeometry(surface);
    if (surface.fillStyle == 0 && rx > 0 && ry > 0) {
        addFilledEllipse(cx, cy, rx, ry);
        flush(surface.fillColor);
    }
    const double width = penWidth(surface);
    if (rx < m_cellWidth / 2 && ry < m_cellHeight / 2) {
        // A small outline: the ring of the pen's width around the centre,
        // in the centre's cell, or over the cells around it when the pen
        // makes it wider than a cell.
        const double outer = kPi * (rx + width / 2) * (ry + width / 2);
        const double inner = kPi * std::max(0.0, rx - width / 2) * std::max(0.0, ry - width / 2);
        addSpread(cx, cy, rx + width / 2, ry + width / 2, outer - inner);
    } else {
        // Sides of about the samples' spacing at most, and no more than it
        // takes: 6, 8, 12 or 24 of them.
        const double perimeter = 2 * kPi * std::sqrt((rx * rx + ry * ry) / 2);
        const double sides = perimeter * kSamplesPerCell / std::min(m_cellWidth, m_cellHeight);
        const int step = sides <= 6 ? 4 : sides <= 8 ? 3 : sides <= 12 ? 2 : 1;
        double px = cx + rx, py = cy;
        for (int k = step; k <= kOutlineSides; k += step) {
            const double x = cx + rx * outline()[k].first, y = cy + ry * outline()[k].second;
            addLine(px, py, x, y, width);
            px = x;
            py = y;
        }
    }
    flush(surface.foreColor);
}

bool FlashGuard::anyFieldHeldPast(double time)
{
    // Counts of holding cells over every rectangle from the top-left corner,
    // so a field's count is four look-ups.
    constexpr int n = kCols + 1;
    std::fill(m_heldCount.begin(), m_heldCount.end(), 0);
    for (const Release &r : m_releases)
        if (r.until > time)
            m_heldCount[(r.cell / kCols + 1) * n + r.cell % kCols + 1] = 1;
    int *sum = m_heldCount.data();
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col)
            sum[row * n + col] += sum[(row - 1) * n + col] + sum[row * n + col - 1] - sum[(row - 1) * n + col - 1];
    for (int row = 0; row + kFieldRows <= kRows; ++row)
        for (int col = 0; col + kFieldCols <= kCols; ++col) {
            const int r2 = row + kFieldRows, c2 = col + kFieldCols;
            if (sum[r2 * n + c2] - sum[row * n + c2] - sum[r2 * n + col] + sum[row * n + col] >= kQuarterField)
                return true;
        }
    return false;
}

double FlashGuard::fieldsRelease()
{
    const int count = int(m_releases.size());
    if (count < kQuarterField || !anyFieldHeldPast(kNever))
        return kNever;
    // The fields are free from the earliest release after which fewer than
    // a quarter of any field still hold: a binary search over the releases,
    // which can be no later than the one with kQuarterField - 1 after it.
    std::sort(m_releases.begin(), m_releases.end(),
              [](const Release &a, const Release &b) { return a.until < b.until; });
    int low = 0, high = count - kQuarterField;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (anyFieldHeldPast(m_releases[middle].until))
            low = middle + 1;
        else
            high = middle;
    }
    return m_releases[low].until;
}

double FlashGuard::notBefore()
{
    // The window shows a new picture at most once a display frame: cells
    // are judged then, on what the frame shows, and not on every state they
    // pass through within it (a design of many quick passes draws over the
    // same places several times in one frame).
    double now = kNever;
    if (!m_dirty.empty()) {
        now = m_clock.now();
        if (now >= m_settled && now < m_settled + kDisplayFrameSeconds) {
            m_pending = true;
            m_pendingSince = now;
        } else {
            settle(now);
        }
    }
    // Nothing new holds: what was given before has been waited for.
    if (!m_hot)
        return kNever;
    m_hot = false;
    if (now == kNever)
        now = m_clock.now();
    m_releases.clear();
    std::size_t kept = 0;
    for (int index : m_holding) {
        const double until = std::max(m_stamps[index].light.releaseTime(now), m_stamps[index].red.releaseTime(now));
        if (until > now) {
            m_holding[kept++] = index;
            m_releases.push_back(Release{index, until});
        } else {
            m_cells[index].holding = false;
        }
    }
    m_holding.resize(kept);
    return fieldsRelease();
}

double FlashGuard::clearNotBefore(Rgb colour)
{
    if (!m_started)
        return kNever;
    const double now = m_clock.now();
    settle(now);
    const double light = luminance(colour);
    const double red = redness(linear(colour.r), linear(colour.g), linear(colour.b));
    // Transitions alternate, so one the clear would make reverses the cell's
    // last. When that was a clear's within the second, the two design
    // changes would make a flash; when the cell holds, a third one.
    auto releaseOf = [now](const Times &times, bool byClear) {
        const double holds = times.releaseTime(now);
        const double newest = times.newest();
        return byClear && newest > now - kSecond ? std::max(holds, newest + kSecond) : holds;
    };
    m_releases.clear();
    for (int index = 0; index < kCells; ++index) {
        Cell cell = m_cells[index];
        double until = kNever;
        if (cell.light.take(light, kLuminanceStep, kDarkerBelow))
            until = releaseOf(m_stamps[index].light, cell.lightByClear);
        if (cell.red.take(red, kRedStep, std::numeric_limits<double>::infinity()))
            until = std::max(until, releaseOf(m_stamps[index].red, cell.redByClear));
        if (until > now)
            m_releases.push_back(Release{index, until});
    }
    return fieldsRelease();
}

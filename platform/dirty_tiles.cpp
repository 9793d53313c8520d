/*
 * Keeps one byte per tile, row after row, with a count of those set. add() marks tiles, resize()
 * carries marks over to a new grid, and take() turns them into a region and clears them. The grid
 * starts with no tiles, so marks land only after resize().
 */
#include "platform/dirty_tiles.h"

#include <algorithm>

void DirtyTiles::resize(QSize pixels)
{
    // Rounds up so that a partly covered edge tile counts: 100 pixels give (100 + 31) / 32 = 4
    // columns.
    const int columns = std::max(0, (pixels.width() + kTile - 1) / kTile);
    const int rows = std::max(0, (pixels.height() + kTile - 1) / kTile);
    if (columns == m_columns && rows == m_rows)
        return;
    std::vector<char> marked(std::size_t(columns) * std::size_t(rows), 0);
    int count = 0;
    for (int y = 0; y < std::min(rows, m_rows); ++y)
        for (int x = 0; x < std::min(columns, m_columns); ++x)
            if (m_marked[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)]) {
                marked[std::size_t(y) * std::size_t(columns) + std::size_t(x)] = 1;
                ++count;
            }
    m_marked.swap(marked);
    m_columns = columns;
    m_rows = rows;
    m_count = count;
}

void DirtyTiles::add(const QRect &pixels)
{
    // An empty rectangle could still mark a tile: with right() at -1, -1 / 32 truncates to 0.
    if (pixels.isEmpty())
        return;
    const int x0 = std::max(0, pixels.left() / kTile), x1 = std::min(m_columns - 1, pixels.right() / kTile);
    const int y0 = std::max(0, pixels.top() / kTile), y1 = std::min(m_rows - 1, pixels.bottom() / kTile);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            char &m = m_marked[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)];
            // Only a tile's first mark counts, so overlapping strokes keep m_count exact.
            m_count += !m;
            m = 1;
        }
}

QRegion DirtyTiles::take()
{
    QRegion region;
    if (m_count == 0)
        return region;
    // One rectangle per run of tiles in a row; rows marked alike one after
    // another make one band of taller rectangles (a region's rectangles go
    // in bands, so this is still one).
    std::vector<QRect> runs;
    std::size_t bandStart = 0;
    bool inBand = false; // the row before had runs, from bandStart on
    for (int y = 0; y < m_rows; ++y) {
        const char *row = m_marked.data() + std::size_t(y) * std::size_t(m_columns);
        // inBand is false on row 0, so looking back one row stays inside the array.
        if (inBand && std::equal(row, row + m_columns, row - m_columns)) {
            for (std::size_t k = bandStart; k < runs.size(); ++k)
                runs[k].setHeight(runs[k].height() + kTile);
            continue;
        }
        const std::size_t first = runs.size();
        for (int x = 0; x < m_columns;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_columns && row[x])
                ++x;
            runs.emplace_back(start * kTile, y * kTile, (x - start) * kTile, kTile);
        }
        inBand = runs.size() > first;
        bandStart = first;
    }
    // setRects() needs sorted, non-overlapping rectangles with equal top and height within a band;
    // scanning by row and merging only whole identical rows keeps to that.
    region.setRects(runs.data(), int(runs.size()));
    std::fill(m_marked.begin(), m_marked.end(), 0);
    m_count = 0;
    return region;
}

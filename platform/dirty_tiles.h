#pragma once
#include <QRegion>
#include <QSize>
#include <vector>

// The part of a window drawn on since it was last repainted, kept as a grid
// of square tiles: marking a stroke costs the same however many came before,
// and the region handed to the repaint (and sent to the display server) has
// at most one rectangle per run of tiles in a row, however many strokes made
// it. It always covers every rectangle added; at most a tile's width more.
// Tiles of 32 pixels: a thin stroke across one is a sixteenth or so of it,
// and the display server copies every pixel of each tile to the screen.
class DirtyTiles
{
public:
    static constexpr int kTile = 32; // pixels

    // The window's size in pixels; what was marked is kept where it still fits.
    void resize(QSize pixels);
    void add(const QRect &pixels);
    bool isEmpty() const { return m_count == 0; }
    // The marked region, and nothing marked afterwards.
    QRegion take();

private:
    int m_columns = 0, m_rows = 0;
    int m_count = 0; // marked tiles
    std::vector<char> m_marked;
};

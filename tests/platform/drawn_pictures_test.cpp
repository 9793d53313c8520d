// What the window's drawing surface paints for a few seeded random designs,
// pixel for pixel. The painting may be made cheaper, never different: each
// picture's fingerprint was taken from the surface as it painted before.

#include "platform/image_surface.h"
#include "tools/render/render_command.h"
#include "tools/render/tee_surface.h"

#include "support/temp_dir.h"

#include <QCryptographicHash>
#include <cstdio>
#include <memory>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The image's pixels as a SHA-1 in hex (scan lines only, not their padding).
std::string fingerprint(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto rowBytes = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes));
    return hash.result().toHex().toStdString();
}

// Paints on the window's surface; "saving" keeps the picture's fingerprint.
class SurfaceOutput final : public ImageOutput
{
public:
    SurfaceOutput(int width, int height, std::string &print) : m_surface(QSize(width, height), 15.0), m_print(print) {}
    TeeTarget &target() override { return m_surface; }
    bool savePng(const std::string &) override
    {
        m_print = fingerprint(m_surface.image());
        return true;
    }

private:
    Tapped<ImageSurface> m_surface;
    std::string &m_print;
};

struct Picture
{
    int series;     // seed of the random series
    int speedClass; // of the computer the series is chosen for
    int design;     // which of the series, from 1
    const char *sha1;
};

// Curves, spiral circles and scattered shapes; the slow class's designs
// have wide pens.
const Picture kPictures[] = {
    {7, 3, 1, "092d0540c59df70f1333334ee82206d1b2978038"},
    {7, 3, 2, "4dcd4f13a567296ef7b8fdcd5fbe8be9b2ed165b"},
    {7, 3, 3, "6c4ec1b680e46ad536d5868f5005bf8b04d8e71f"},
    {7, 3, 4, "d330e0f3b72fcc29b9a025e7cef3acfbfc48f77a"},
    {7, 3, 5, "967103a7c2a65cf784cec83c93602736c0ce018c"},
    {11, 1, 1, "ca4807f1a59e1a5659d93da806d8e1380066b6da"},
    {11, 1, 2, "158131bcbbade76c118c0e500ffc03fe6af49570"},
    {11, 1, 3, "1511da779e89173dd4db6c46a0e432f5e37fbaa4"},
};

} // namespace

class DrawnPictures : public TempDirTest
{
};

TEST_F(DrawnPictures, SeededDesignsPaintTheSamePixelsAsBefore)
{
    for (const Picture &p : kPictures) {
        const fs::path series = m_dir / ("series" + std::to_string(p.series));
        std::ostringstream out, err;
        if (!fs::exists(series)) {
            ASSERT_EQ(runRender({"--random", "5", "--out", series.string(), "--seed", std::to_string(p.series),
                                 "--speed-class", std::to_string(p.speedClass)},
                                out, err),
                      kExitOk)
                << err.str();
        }
        char name[16];
        std::snprintf(name, sizeof name, "%04d.fgr", p.design);
        std::string print;
        const auto makeImage = [&print](int width, int height) -> std::unique_ptr<ImageOutput> {
            return std::make_unique<SurfaceOutput>(width, height, print);
        };
        ASSERT_EQ(runRender({(series / name).string(), "--size", "480x270", "--steps", "2500", "--png",
                             path("picture.png"), "--seed", "3"},
                            out, err, makeImage),
                  kExitOk)
            << err.str();
        EXPECT_EQ(print, p.sha1) << "series " << p.series << ", design " << p.design;
    }
}

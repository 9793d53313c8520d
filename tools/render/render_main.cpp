// quillmere-render: the design engine without the program's window. Draws a
// design file to a PNG image and/or an SVG file, or writes random designs as
// design files. See renderUsage() for the command line. Everything but the
// PNG image is in runRender(); this file adds the toolkit's painting.

#include "platform/image_surface.h"
#include "tools/render/render_command.h"
#include "tools/render/tee_surface.h"

#include <QGuiApplication>
#include <QString>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTwipsPerPixel = 15.0;

// Qt's notes about the desktop session (no runtime folder and the like) mean
// nothing to a command that never opens a window; only its errors are shown.
void qtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "quillmere-render: " << message.toStdString() << '\n';
}

class PngOutput final : public ImageOutput
{
public:
    PngOutput(int width, int height) : m_image(QSize(width, height), kTwipsPerPixel) {}
    TeeTarget &target() override { return m_image; }
    bool savePng(const std::string &path) override
    {
        return m_image.image().save(QString::fromStdString(path), "PNG");
    }

private:
    Tapped<ImageSurface> m_image;
};

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    // The image needs Qt's painting and fonts, but never a screen; the
    // application is made only when a PNG is asked for, and ends with main.
    static char arg0[] = "quillmere-render", arg1[] = "-platform", arg2[] = "offscreen";
    static char *qtArgv[] = {arg0, arg1, arg2, nullptr};
    static int qtArgc = 3;
    std::unique_ptr<QGuiApplication> app;
    const auto makePng = [&app](int width, int height) -> std::unique_ptr<ImageOutput> {
        if (!app) {
            qInstallMessageHandler(qtMessages);
            app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
        }
        return std::make_unique<PngOutput>(width, height);
    };
    return runRender(args, std::cout, std::cerr, makePng);
}

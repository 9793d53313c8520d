// quillmere-render: the design engine without the program's window. Draws a
// design file to a PNG image and/or an SVG file, or writes random designs as
// design files. See renderUsage() for the command line.

#include "designs/design_state.h"
#include "platform/image_surface.h"
#include "tools/render/render_args.h"
#include "tools/render/render_job.h"
#include "tools/render/svg_surface.h"
#include "tools/render/tee_surface.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr int kUsageError = 2;
constexpr int kRunError = 1;

// Qt's notes about the desktop session (no runtime folder and the like) mean
// nothing to a command that never opens a window; only its errors are shown.
void qtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "quillmere-render: " << message.toStdString() << '\n';
}

int fail(const std::string &message, int status)
{
    std::cerr << "quillmere-render: " << message << '\n';
    return status;
}

int draw(const RenderArgs &args)
{
    // Read the design before any output file is made, so that a bad design
    // leaves nothing behind.
    DesignState state;
    std::string error;
    if (!loadDesignFile(args.design, state, error))
        return fail(error, kRunError);

    // The image needs Qt's painting and fonts, but never a screen.
    static char arg0[] = "quillmere-render", arg1[] = "-platform", arg2[] = "offscreen";
    static char *qtArgv[] = {arg0, arg1, arg2, nullptr};
    static int qtArgc = 3;
    std::unique_ptr<QGuiApplication> app;
    if (!args.pngPath.empty()) {
        qInstallMessageHandler(qtMessages);
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    }

    TeeSurface tee(args.width * kTwipsPerPixel, args.height * kTwipsPerPixel);
    std::unique_ptr<Tapped<ImageSurface>> png;
    if (!args.pngPath.empty()) {
        png = std::make_unique<Tapped<ImageSurface>>(QSize(args.width, args.height), kTwipsPerPixel);
        tee.addTarget(*png);
    }
    std::ofstream svgFile;
    std::unique_ptr<Tapped<SvgSurface>> svg;
    if (!args.svgPath.empty()) {
        svgFile.open(args.svgPath, std::ios::binary | std::ios::trunc);
        if (!svgFile)
            return fail("cannot write '" + args.svgPath + "'", kRunError);
        svg = std::make_unique<Tapped<SvgSurface>>(svgFile, args.width, args.height, kTwipsPerPixel);
        tee.addTarget(*svg);
    }

    const long long drawn = drawLoadedDesign(state, tee, args.steps, args.seed);

    int status = 0;
    if (svg) {
        svg->finish();
        svgFile.close();
        if (!svgFile) {
            std::remove(args.svgPath.c_str());
            status = fail("cannot write '" + args.svgPath + "'", kRunError);
        }
    }
    if (png && !png->image().save(QString::fromStdString(args.pngPath), "PNG"))
        status = fail("cannot write '" + args.pngPath + "'", kRunError);
    if (status == 0 && drawn < args.steps)
        std::cerr << "quillmere-render: note: the design ended after " << drawn << " of " << args.steps
                  << " steps\n";
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    RenderArgs parsed;
    std::string error;
    if (!parseRenderArgs(args, parsed, error))
        return fail(error, kUsageError);

    switch (parsed.mode) {
    case RenderArgs::Mode::Help:
        std::cout << renderUsage();
        return 0;
    case RenderArgs::Mode::Random:
        if (!writeRandomDesigns(parsed, error))
            return fail(error, kRunError);
        return 0;
    case RenderArgs::Mode::Draw:
        return draw(parsed);
    }
    return 0;
}

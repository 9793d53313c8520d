#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class TeeTarget;

// Exit statuses of quillmere-render.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // a design file could not be read, or an output not written
constexpr int kExitUsage = 2;  // the command line is wrong

// The picture as a raster image. Painting pixels needs the toolkit, which this
// library does without, so the command's main supplies it.
class ImageOutput
{
public:
    virtual ~ImageOutput() = default;
    // The surface the engine draws on, beside the SVG file.
    virtual TeeTarget &target() = 0;
    // Writes the picture as a PNG file; false when it cannot.
    virtual bool savePng(const std::string &path) = 0;
};
using ImageOutputFactory = std::function<std::unique_ptr<ImageOutput>(int widthPixels, int heightPixels)>;

// The whole command for the arguments after the program name: prints the
// help to `out`, or writes random designs, or draws a design file. Every
// message goes to `err` as one line that begins "quillmere-render: ". A bad
// design file leaves no output file behind. Without `makeImage`, --png is
// reported as not available. Gives the exit status.
int runRender(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
              const ImageOutputFactory &makeImage = {});

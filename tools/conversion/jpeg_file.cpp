#include "jpeg_file.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "tool_error.h"

namespace kesp::tool {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The library reports an error by calling error_exit, which must not return: it jumps back to
// the decoding with the library's message. Warnings (damaged data the library fills in, as
// Qt takes it) are not printed.
struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    Failure* failure = reinterpret_cast<Failure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

void keepQuiet(j_common_ptr) {}

// One decoded row into straight RGBA, as Qt makes it from the library's components.
void placeRow(const JSAMPLE* in, const jpeg_decompress_struct& info, uint8_t* out) {
    for (JDIMENSION x = 0; x < info.output_width; ++x, out += 4) {
        if (info.output_components == 1) {
            out[0] = out[1] = out[2] = in[x];
        } else if (info.out_color_space == JCS_CMYK) {
            const JSAMPLE* p = in + x * 4;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(p[3] * p[c] / 255);
        } else {
            const JSAMPLE* p = in + x * 3;
            out[0] = p[0], out[1] = p[1], out[2] = p[2];
        }
        out[3] = 255;
    }
}

// Decodes into `image`; returns false with the library's message in `failure`. Nothing here
// owns memory across the jump but what outlives it.
bool decode(std::FILE* file, Image& image, std::vector<JSAMPLE>& row, Failure& failure, const std::string& fileName) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jumpBack;
    failure.manager.output_message = keepQuiet;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const uint64_t pixels = uint64_t{info.image_width} * info.image_height;
    const bool readable =
        info.out_color_space == JCS_GRAYSCALE || info.out_color_space == JCS_RGB || info.out_color_space == JCS_CMYK;
    if (pixels > kMaxImagePixels || !readable) {
        jpeg_destroy_decompress(&info);
        throw ToolError(readable ? "image " + fileName + " is too large"
                                 : "cannot read image " + fileName + ": its colours are neither grey, RGB nor CMYK");
    }
    jpeg_start_decompress(&info);
    image.width = info.output_width;
    image.height = info.output_height;
    image.opaque = true;
    image.rgba.resize(pixels * 4);
    row.resize(size_t{info.output_width} * static_cast<size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        uint8_t* out = &image.rgba[size_t{info.output_scanline} * info.output_width * 4];
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        placeRow(row.data(), info, out);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool isJpegFile(const std::string& fileName) {
    const File file(std::fopen(fileName.c_str(), "rb"));
    unsigned char start[3] = {};
    return file && std::fread(start, 1, 3, file.get()) == 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

Image loadJpeg(const std::string& fileName) {
    const File file(std::fopen(fileName.c_str(), "rb"));
    if (!file) throw ToolError("cannot open image " + fileName);
    Image image;
    std::vector<JSAMPLE> row;
    Failure failure{};
    if (!decode(file.get(), image, row, failure, fileName))
        throw ToolError("cannot read image " + fileName + ": " + failure.message);
    return image;
}

}  // namespace kesp::tool

/*
 * Moves pixels between PNG files and framebuffers through libpng's simplified API, which works
 * straight on the framebuffer's memory and reports failure by a zero result.
 */
#include "platform/paint/png_file.h"

#include <png.h>

#include <cstring>

bool WritePng(const Framebuffer& framebuffer, const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(framebuffer.Width());
    image.height = static_cast<png_uint_32>(framebuffer.Height());
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows follow each other without gaps.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0,
                                                 framebuffer.Pixels().data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

std::optional<Framebuffer> ReadPng(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Set after the header is read, which fills in the file's own format; libpng then converts to
    // this one.
    image.format = PNG_FORMAT_RGBA;
    Framebuffer framebuffer(static_cast<int>(image.width), static_cast<int>(image.height));
    const bool read =
        png_image_finish_read(&image, nullptr, framebuffer.Pixels().data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!read)
        return std::nullopt;
    return framebuffer;
}

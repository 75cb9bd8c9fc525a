#include "platform/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps
// back to the reader, which then frees what it took.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}

// Holds no object with a destructor of its own: a jump back to setjmp skips nothing.
// The picture lives with the caller.
bool Decode(jpeg_decompress_struct *info, ErrorManager *errors, const QByteArray *data, QImage *picture)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char *>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    *picture = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB888);
    if (picture->isNull())
        return false;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = picture->scanLine(int(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

QImage ReadJpeg(const QByteArray &data)
{
    if (data.isEmpty())
        return QImage();
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnError;
    errors.pub.output_message = OnMessage;
    jpeg_create_decompress(&info);
    QImage picture;
    const bool ok = Decode(&info, &errors, &data, &picture);
    jpeg_destroy_decompress(&info);
    return ok ? picture : QImage();
}

} // namespace platform

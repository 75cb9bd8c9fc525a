/*
 * Converts between QImage and JPEG bytes with libjpeg. Each public function sets up a libjpeg
 * object whose error_exit jumps back into Decode or Encode, which set their jump point before any
 * libjpeg call and then return false. The public function destroys the libjpeg object afterwards,
 * whether the work succeeded or not, and returns an empty result on failure. Warnings are
 * discarded. Compressed output passes through a 16 KiB buffer that is appended to the caller's
 * QByteArray each time it fills and once at the end.
 */
#include "platform/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps
// back to the reader, which then frees what it took.
struct ErrorManager
{
    // pub must remain the first member: libjpeg holds a pointer to it, and OnError casts that
    // pointer back to the whole ErrorManager to reach jump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    // error_exit must not return; the jump lands at the setjmp in Decode or Encode, which then
    // returns false.
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Replaces libjpeg's default message output, which would print warnings, so nothing is printed.
void OnMessage(j_common_ptr) {}

// Holds no object with a destructor of its own: a jump back to setjmp skips nothing.
// The picture lives with the caller.
bool Decode(jpeg_decompress_struct *info, ErrorManager *errors, const QByteArray *data, QImage *picture)
{
    // Nonzero only when OnError jumped here; the picture may then be partly filled, and ReadJpeg
    // discards it.
    if (setjmp(errors->jump))
        return false;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char *>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    jpeg_read_header(info, TRUE);
    // Requesting RGB makes libjpeg convert greyscale and YCbCr data to three bytes per pixel, the
    // layout of Format_RGB888 rows.
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    *picture = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB888);
    // Very large dimensions can make the allocation fail; the null image is then reported as
    // failure rather than written to.
    if (picture->isNull())
        return false;
    while (info->output_scanline < info->output_height) {
        // Rows are decoded straight into the image, one at a time; a Format_RGB888 row begins with
        // width × 3 bytes, which is exactly what libjpeg writes.
        JSAMPROW row = picture->scanLine(int(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

struct Destination
{
    jpeg_destination_mgr pub;
    QByteArray *out;
    unsigned char buffer[16384];
};

void InitDestination(j_compress_ptr info)
{
    auto *d = reinterpret_cast<Destination *>(info->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
}

// libjpeg calls this only when the whole buffer is full, so all 16384 bytes are appended before
// the buffer is reused from the start.
boolean EmptyBuffer(j_compress_ptr info)
{
    auto *d = reinterpret_cast<Destination *>(info->dest);
    d->out->append(reinterpret_cast<const char *>(d->buffer), qsizetype(sizeof d->buffer));
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    auto *d = reinterpret_cast<Destination *>(info->dest);
    // Only the used part goes out: 16384 minus the bytes still free.
    d->out->append(reinterpret_cast<const char *>(d->buffer), qsizetype(sizeof d->buffer - d->pub.free_in_buffer));
}

// As Decode: nothing here needs a destructor; the caller owns the picture and the bytes.
bool Encode(jpeg_compress_struct *info, ErrorManager *errors, const QImage *rgb, int quality, Destination *dest)
{
    if (setjmp(errors->jump))
        return false;
    info->dest = &dest->pub;
    info->image_width = JDIMENSION(rgb->width());
    info->image_height = JDIMENSION(rgb->height());
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        // libjpeg's row type is not const, but compression only reads the rows, so the image is
        // not changed.
        JSAMPROW row = const_cast<JSAMPROW>(rgb->constScanLine(int(info->next_scanline)));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

QByteArray WriteJpeg(const QImage &picture, int quality)
{
    if (picture.isNull())
        return QByteArray();
    // Any format, grey, indexed or with alpha, becomes three bytes per pixel to match
    // input_components = 3; an alpha channel is dropped.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnError;
    errors.pub.output_message = OnMessage;
    jpeg_create_compress(&info);
    QByteArray bytes;
    Destination dest{};
    dest.pub.init_destination = InitDestination;
    dest.pub.empty_output_buffer = EmptyBuffer;
    dest.pub.term_destination = TermDestination;
    dest.out = &bytes;
    // Quality 0 becomes 1 and 150 becomes 100.
    const bool ok = Encode(&info, &errors, &rgb, std::clamp(quality, 1, 100), &dest);
    jpeg_destroy_compress(&info);
    // After an error the bytes gathered so far are dropped.
    return ok ? bytes : QByteArray();
}

QImage ReadJpeg(const QByteArray &data)
{
    // Empty input is rejected before libjpeg sees it.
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

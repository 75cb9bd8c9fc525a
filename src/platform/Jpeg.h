#pragma once

#include <QByteArray>
#include <QImage>

// JPEG through libjpeg-turbo.
namespace platform {

// The picture in a JPEG file's bytes as 24-bit RGB (grey pictures become RGB); a null
// image when the bytes are no readable JPEG.
QImage ReadJpeg(const QByteArray &data);

// The picture as baseline JPEG at the quality (1..100, kept within); empty when the
// picture is null.
QByteArray WriteJpeg(const QImage &picture, int quality);

} // namespace platform

/*
 * Keeps a picture's file bytes, its size and a lazily decoded image together in one block shared
 * through a pointer to const. The constructor reads only the image header to get the size, and
 * decodes the whole image only when the header cannot give it. Image() decodes through the same
 * once_flag, so a block is decoded at most once. Without a block, both sizes are 0 and the bytes
 * and image are empty.
 */
#include "Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <mutex>

struct Picture::Data {
    std::string bytes;
    int width = 0;
    int height = 0;
    mutable std::once_flag decoded;
    mutable QImage image;
};

namespace {

const std::string kNoBytes;
const QImage kNoImage;

QByteArray View(const std::string& bytes)
{
    // fromRawData copies nothing, so the view is valid only while the string lives; here that
    // string is always the block's own.
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

Picture::Picture(std::string bytes)
{
    auto data = std::make_shared<Data>();
    data->bytes = std::move(bytes);
    // Only the header is read here: rows of pictures may arrive long before any of them is shown.
    QByteArray view = View(data->bytes);
    QBuffer buffer(&view);
    buffer.open(QIODevice::ReadOnly);
    QSize size = QImageReader(&buffer).size();
    if (!size.isValid()) { // a format that tells its size only by decoding
        std::call_once(data->decoded, [&] { data->image.loadFromData(View(data->bytes)); });
        size = data->image.size();
    }
    data->width = size.width();
    data->height = size.height();
    data_ = std::move(data);
}

int Picture::Width() const { return data_ ? data_->width : 0; }

int Picture::Height() const { return data_ ? data_->height : 0; }

const std::string& Picture::Bytes() const { return data_ ? data_->bytes : kNoBytes; }

const QImage& Picture::Image() const
{
    if (!data_)
        return kNoImage;
    std::call_once(data_->decoded, [this] { data_->image.loadFromData(View(data_->bytes)); });
    return data_->image;
}

bool IsReadableBitmap(const Picture& picture)
{
    const std::string& bytes = picture.Bytes();
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M' && !picture.IsEmpty();
}

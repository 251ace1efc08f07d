#pragma once
// A picture as the system holds it: the bytes of an image file (BMP, PNG, JPEG, ...), such as a picture
// field of a record, a logo or a base sheet. Cheap to copy; the image is decoded once, when first drawn.
#include <memory>
#include <string>

class QImage;

class Picture {
public:
    Picture() = default;
    // Bytes that hold no readable image give an empty picture.
    explicit Picture(std::string bytes);

    int Width() const;
    int Height() const;
    // No picture, or one of width or height 0: nothing to draw.
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    const std::string& Bytes() const;

    // The decoded image, for the Qt canvas.
    const QImage& Image() const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

// A Windows bitmap: the "BM" signature and an image that decodes.
bool IsReadableBitmap(const Picture& picture);

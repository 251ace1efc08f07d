#pragma once
// A printed PDF page as a picture, rendered by poppler's pdftoppm in grey at a resolution: what a viewer
// or a printer of that resolution shows; and how wide a rule shows in a picture. Needs the Qt GUI
// application (image reading).
#include "TempFolder.h"

#include <QImage>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <filesystem>

inline QImage PdfPagePicture(const std::filesystem::path& pdf, int pixelsPerInch, int page = 1)
{
    const TempFolder folder("pdf-picture");
    const QString prefix = QString::fromStdString((folder.Path() / "page").string());
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(pixelsPerInch), "-gray", "-png", "-singlefile", "-f",
                              QString::number(page), "-l", QString::number(page),
                              QString::fromStdString(pdf.string()), prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_Grayscale8);
}

// How many lines of pixels across (or down) near the place `at` are dark (grey darkest or less) all
// along from `from` to `to` (two pixels at each end left out): a rule's width there, 0 when it faded
// or dropped out.
inline int DarkLinesNear(const QImage& image, bool across, double at, double from, double to, int darkest)
{
    int dark = 0;
    const int first = static_cast<int>(at) - 2;
    for (int line = std::max(0, first); line <= first + 4; ++line) {
        bool whole = true;
        for (int along = static_cast<int>(from) + 2; along < static_cast<int>(to) - 2 && whole; ++along) {
            const QPoint p = across ? QPoint(along, line) : QPoint(line, along);
            whole = image.valid(p) && qGray(image.pixel(p)) <= darkest;
        }
        dark += whole ? 1 : 0;
    }
    return dark;
}

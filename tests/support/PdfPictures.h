#pragma once
// A printed PDF page as a picture, rendered by poppler's pdftoppm in grey at a resolution: what a viewer
// or a printer of that resolution shows. Needs the Qt GUI application (image reading).
#include "TempFolder.h"

#include <QImage>
#include <QProcess>
#include <QString>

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

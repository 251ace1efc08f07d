#pragma once
// The bare limit of printing pages to PDF: QPdfWriter and QPainter drawing given texts, rules and fills
// with given fonts, page by page, as plainly as Qt allows. The pages come as a stream of drawing steps
// (written by BarePageWriter), read one page at a time, so that the drawing program holds one page.
// Plain Qt only: the bare drawing program links nothing of the system.
#include <QDataStream>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <vector>

enum class BareStep : quint8 { NewFont, Font, Colour, Line, Fill, Text, NewPicture, Picture, NewPage, End };

// Writes the stream: the paper and the resolution first, then each page's steps; a font is described
// where it is first used.
class BarePageWriter {
public:
    BarePageWriter(QDataStream& out, const QPageLayout& paper, int resolution) : out_(out)
    {
        const QMarginsF margins = paper.margins(QPageLayout::Point);
        out_ << paper.pageSize().size(QPageSize::Point) << margins.left() << margins.top() << margins.right() << margins.bottom()
             << qint32(resolution);
    }
    // The font of the texts that follow.
    void Font(const QFont& font)
    {
        auto known = std::find(fonts_.begin(), fonts_.end(), font);
        if (known == fonts_.end()) {
            out_ << BareStep::NewFont << font.toString();
            known = fonts_.insert(fonts_.end(), font);
        }
        out_ << BareStep::Font << qint32(known - fonts_.begin());
    }
    // The colour of the rules, fills and texts that follow.
    void Colour(QRgb colour) { out_ << BareStep::Colour << quint32(colour); }
    void Line(const QLine& line) { out_ << BareStep::Line << line; }
    void Fill(const QRect& rect) { out_ << BareStep::Fill << rect; }
    // A text placed by its top-left corner.
    void Text(QPoint at, const QString& text) { out_ << BareStep::Text << at << text; }
    // A picture (encoded image bytes) stretched into Rect.
    void Picture(const QByteArray& bytes, const QRect& rect)
    {
        auto known = std::find(pictures_.begin(), pictures_.end(), bytes);
        if (known == pictures_.end()) {
            out_ << BareStep::NewPicture << bytes;
            known = pictures_.insert(pictures_.end(), bytes);
        }
        out_ << BareStep::Picture << qint32(known - pictures_.begin()) << rect;
    }
    // Between two pages.
    void NewPage() { out_ << BareStep::NewPage; }
    void End() { out_ << BareStep::End; }

private:
    QDataStream& out_;
    std::vector<QFont> fonts_;
    std::vector<QByteArray> pictures_;
};

// Draws the stream's pages into File; the number of pages drawn.
inline int DrawBarePages(QDataStream& in, const QString& file)
{
    QSizeF paperPoints;
    qreal left = 0, top = 0, right = 0, bottom = 0;
    qint32 resolution = 0;
    in >> paperPoints >> left >> top >> right >> bottom >> resolution;
    QPdfWriter writer(file);
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(paperPoints, QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF(left, top, right, bottom), QPageLayout::Point));
    QPainter painter(&writer);
    std::vector<QFont> fonts;
    std::vector<qreal> ascents;
    std::vector<QImage> pictures;
    QColor colour(Qt::black);
    painter.setPen(QPen(colour, 0));
    qreal ascent = 0;
    int pages = 1;
    while (in.status() == QDataStream::Ok) {
        BareStep step = BareStep::End;
        in >> step;
        switch (step) {
        case BareStep::NewFont: {
            QString description;
            in >> description;
            fonts.emplace_back().fromString(description);
            ascents.push_back(QFontMetricsF(fonts.back(), &writer).ascent());
            break;
        }
        case BareStep::Font: {
            qint32 font = 0;
            in >> font;
            painter.setFont(fonts.at(static_cast<std::size_t>(font)));
            ascent = ascents.at(static_cast<std::size_t>(font));
            break;
        }
        case BareStep::Colour: {
            quint32 rgb = 0;
            in >> rgb;
            colour = QColor::fromRgb(rgb);
            painter.setPen(QPen(colour, 0));
            break;
        }
        case BareStep::Line: {
            QLine line;
            in >> line;
            painter.drawLine(line);
            break;
        }
        case BareStep::Fill: {
            QRect rect;
            in >> rect;
            painter.fillRect(rect, colour);
            break;
        }
        case BareStep::Text: {
            QPoint at;
            QString text;
            in >> at >> text;
            painter.drawText(QPointF(at.x(), at.y() + ascent), text);
            break;
        }
        case BareStep::NewPicture: {
            QByteArray bytes;
            in >> bytes;
            pictures.push_back(QImage::fromData(bytes));
            break;
        }
        case BareStep::Picture: {
            qint32 picture = 0;
            QRect rect;
            in >> picture >> rect;
            painter.drawImage(rect, pictures.at(static_cast<std::size_t>(picture)));
            break;
        }
        case BareStep::NewPage:
            writer.newPage();
            ++pages;
            break;
        case BareStep::End:
            return pages;
        }
    }
    return pages;
}

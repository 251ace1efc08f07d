#pragma once
// The texts, rules and fills of the system's printed pages, as the steps of the bare drawing: the
// same cells at the same places in the same fonts and colours. The bare drawing leaves out what only
// the system's own drawing needs (the brush behind each text, clips, 3-D edges).
#include "BarePages.h"
#include "Codec.h"
#include "PdfPrinter.h"
#include "QtMapping.h"
#include "QtTextMetrics.h"
#include "Recording.h"

#include <QFontInfo>
#include <QIODevice>

#include <functional>
#include <variant>

class RecordedPageWriter {
public:
    RecordedPageWriter(BarePageWriter& out, int resolution) : out_(out), metrics_(resolution) {}

    void Page(const Recording& page)
    {
        if (pages_++ > 0)
            out_.NewPage();
        for (const Recording::Op& op : page.Ops())
            std::visit([this](const auto& step) { Take(step); }, op);
    }

private:
    void UseColour(TColor colour)
    {
        if (colour != colour_)
            out_.Colour(ToQColor(colour_ = colour).rgb());
    }
    void Take(const Recording::PenChange& change) { pen_ = change.Pen.Color; }
    void Take(const Recording::BrushChange& change) { brush_ = change.Brush.Color; }
    // The face the system's font resolves to, named as it is, so that the bare drawing needs none of
    // the system's font aliases.
    void Take(const Recording::FontChange& change)
    {
        font_ = change.Font;
        QFont face = metrics_.QtFont(font_);
        face.setFamily(QFontInfo(face).family());
        out_.Font(face);
    }
    void Take(const Recording::Line& line)
    {
        UseColour(pen_);
        out_.Line(QLine(line.From.X, line.From.Y, line.To.X, line.To.Y));
    }
    void Take(const Recording::Fill& fill)
    {
        UseColour(brush_);
        out_.Fill(QRect(fill.Rect.Left, fill.Rect.Top, fill.Rect.Width(), fill.Rect.Height()));
    }
    void Take(const Recording::Frame& frame)
    {
        UseColour(pen_);
        const TRect& r = frame.Rect;
        out_.Line(QLine(r.Left, r.Top, r.Right - 1, r.Top));
        out_.Line(QLine(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1));
        out_.Line(QLine(r.Right - 1, r.Bottom - 1, r.Left, r.Bottom - 1));
        out_.Line(QLine(r.Left, r.Bottom - 1, r.Left, r.Top));
    }
    void Take(const Recording::TextLine& text)
    {
        UseColour(font_.Color);
        out_.Text(QPoint(text.At.X, text.At.Y), ToQString(text.Text));
    }
    void Take(const Recording::RectText& text)
    {
        UseColour(font_.Color);
        out_.Text(QPoint(text.Rect.Left, text.Rect.Top), ToQString(text.Text));
    }
    void Take(const Recording::StretchedPicture& picture)
    {
        const std::string& bytes = picture.Image.Bytes();
        const TRect& r = picture.Rect;
        out_.Picture(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), QRect(r.Left, r.Top, r.Width(), r.Height()));
    }
    template <class Other>
    void Take(const Other&)
    {
    }

    BarePageWriter& out_;
    QtTextMetrics metrics_;
    int pages_ = 0;
    TColor pen_ = clBlack;
    TColor brush_ = clWhite;
    TFont font_;
    TColor colour_ = clBlack;
};

// The bare drawing's stream of Count pages on the PDF printer's paper, Page(i) giving page i as the
// system records it for that printer.
inline bool WriteRecordedPages(QIODevice& device, int count, const std::function<Recording(int)>& page)
{
    QDataStream out(&device);
    BarePageWriter bare(out, PdfPrinter::DefaultLayout(), PdfPrinter::kDefaultPixelsPerInch);
    RecordedPageWriter recorded(bare, PdfPrinter::kDefaultPixelsPerInch);
    for (int i = 0; i < count; ++i)
        recorded.Page(page(i));
    bare.End();
    return out.status() == QDataStream::Ok;
}

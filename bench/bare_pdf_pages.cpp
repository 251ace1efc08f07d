// The bare limit of printing pages to PDF: QPdfWriter drawing given texts, rules and fills in given
// fonts, page by page (BarePages.h), as a program of its own for the end-to-end benchmark.
//   bare_pdf_pages PAGES PDF
// Plain Qt only: this program links nothing of the system.
#include "BarePages.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_pdf_pages PAGES PDF\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QFile pages(QString::fromLocal8Bit(argv[1]));
    if (!pages.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bare_pdf_pages: cannot read %s\n", argv[1]);
        return 1;
    }
    QDataStream in(&pages);
    std::printf("%d\n", DrawBarePages(in, QString::fromLocal8Bit(argv[2])));
    return in.status() == QDataStream::Ok ? 0 : 1;
}

// Writes an HTML file as a PDF through Qt's own PDF writer: a producer
// unlike the word processor behind the other fixtures (its own fonts,
// spacing, table layout and page numbers drawn inside the text area).
//   g++ -std=c++17 -fPIC html_in_pdf.cpp -o html_in_pdf $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen ./html_in_pdf IN.html OUT.pdf
#include <QGuiApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextOption>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QFile f(argv[1]);
    f.open(QIODevice::ReadOnly);
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    QPdfWriter w(argv[2]);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    w.setCreator("prova");
    doc.print(&w);
    return 0;
}

// Texts that do not print whole or print over another are found on the pages as they are drawn: a box
// too small for its text, a text that reaches into its neighbour's place, a value the fill had to end
// in "…" or a figure it set below the least size. A text that fits, touches its neighbour or holds only
// blanks is no fault, nor is anything the fill fitted whole.
#include "support.h"

#include "platform/recordingprinter.h"
#include "platform/report/layoutcheck.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::described;

namespace {

// A page holding the items as they stand, as the layout check meets a page made anywhere.
PageModel pagesOf(const QList<PageItem> &items)
{
    return PageModel(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), {Page{items}});
}

TextRun text(const char *name, double x, double y, double width, double height, const char *value, bool wordWrap = false)
{
    TextRun t;
    t.objectName = QLatin1String(name);
    t.rect = QRectF(x, y, width, height);
    t.text = QString::fromUtf8(value);
    t.font.size = 9;
    t.wordWrap = wordWrap;
    return t;
}

// A design's report header on a paper, holding the objects (one JSON object each), filled with no rows.
PageModel filled(const char *page, const QString &objects)
{
    Report report(parseDesign(QStringLiteral(R"({"name": "layout", "page": %1, "font": {"family": "Arial", "size": 9},
        "sections": [{"name": "Section1", "kind": "reportHeader", "height": 20, "objects": [%2]}]})")
                                  .arg(QLatin1String(page), objects)
                                  .toUtf8(),
                              QStringLiteral("layout.json")));
    QString error;
    EXPECT_TRUE(report.fill(&error)) << error.toStdString();
    return report.pages();
}

} // namespace

TEST(LayoutCheck, FindsTextsCutOffOrPrintedOverAnotherAndNothingElse)
{
    struct Case {
        const char *name;
        QList<PageItem> items;
        QStringList faults;
    };
    TextRun shortened = text("fldAlamat", 0, 0, 44.5, 2.8, "Jl. Raya Cibeureum Permai No. 127…");
    shortened.font.size = 6;
    shortened.leftOut = 97;
    TextRun small = text("fldHarga", 0, 0, 14, 4, "1,234,567,890,123.45");
    small.font.size = 3.5;
    small.belowLeastSize = true;
    const Case cases[] = {
        {"a text that fits its box", {text("fldPeserta", 0, 0, 60, 5, "PEKERJA PENERIMA UPAH")}, {}},
        {"one line wider than its box", {text("fldPeserta", 0, 0, 20, 5, "PEKERJA PENERIMA UPAH")},
         {"page 1: fldPeserta is cut off: its text does not fit its box"}},
        {"wrapped lines below their box", {text("fldPeserta", 0, 0, 30, 5, "PEKERJA PENERIMA UPAH", true)},
         {"page 1: fldPeserta is cut off: its text does not fit its box"}},
        {"a text reaching into the next one's place",
         {text("txtLabel", 0, 0, 60, 5, "Jenis Rawat"), text("fldRawat", 10, 0, 30, 5, "R. Jalan")},
         {"page 1: txtLabel prints over fldRawat"}},
        {"texts that stand side by side", {text("txtLabel", 0, 0, 30, 5, "Jenis Rawat"), text("txtColon", 30, 0, 2.5, 5, ":")}, {}},
        {"a box over the text, as a tick stands in its square", {BoxItem{QRectF(0, 0, 4, 4), 0.2, Qt::black, QColor(), QStringLiteral("boxTick")}, text("txtTick", 0, 0, 4, 4.2, "V")}, {}},
        {"blanks in a box too small for them", {text("txtBlank", 0, 0, 1, 1, "          ")}, {}},
        {"an empty text over another", {text("txtEmpty", 0, 0, 30, 5, ""), text("txtLabel", 0, 0, 30, 5, "Jenis Rawat")}, {}},
        {"a value the fill ended in an ellipsis", {shortened},
         {QStringLiteral("page 1: fldAlamat ends in \"\u2026\": 97 of its 130 characters are left out, its box cannot hold them")}},
        {"a figure the fill set below the least size", {small},
         {"page 1: fldHarga is set at 3.5 points, below 6, to hold its figure: its box wants widening"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(layoutFaults(pagesOf(c.items).contents())), c.faults);
    }
}

// What the fill makes of a text its box does not hold prints whole: grown on a sheet, wrapped and set
// smaller on a label; only what a label cannot hold even at the least size is reported, as cut short.
TEST(LayoutCheck, WhatTheFillFitsIsWholeAndWhatItCutsShortIsReported)
{
    const char *sheet = R"({"paper": "A4"})";
    const char *label = R"({"width": 60, "height": 40, "margins": {"left": 2, "top": 2, "right": 2, "bottom": 2}})";
    const QString peserta = QStringLiteral(R"({"name": "fldPeserta", "type": "text", "x": 0, "y": 0, "width": 20, "height": 5, "text": "PEKERJA PENERIMA UPAH"})");
    EXPECT_TRUE(layoutFaults(filled(sheet, peserta).contents()).isEmpty());
    EXPECT_TRUE(layoutFaults(filled(label, peserta).contents()).isEmpty());
    const QString address = QStringLiteral(R"({"name": "fldAlamat", "type": "text", "x": 0, "y": 0, "width": 44.5, "height": 2.8, "text": "%1"})")
                                .arg(QStringLiteral("Perumahan Griya Bumi Antapani Asri Cluster Flamboyan Blok F-7 No. 21 RT 003 RW 018, "
                                                    "Kelurahan Antapani Kidul, Kecamatan Antapani, Kota Bandung 40291"));
    EXPECT_TRUE(layoutFaults(filled(sheet, address).contents()).isEmpty());
    const QStringList faults = described(layoutFaults(filled(label, address).contents()));
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().startsWith(QStringLiteral("page 1: fldAlamat ends in \"\u2026\": "))) << faults.first().toStdString();
    EXPECT_TRUE(faults.first().endsWith(QStringLiteral(" of its 148 characters are left out, its box cannot hold them")))
        << faults.first().toStdString();
}

TEST(LayoutCheck, ARecordingPrinterKeepsEachPagesFaultsWhenAskedOnly)
{
    const PageModel pages = pagesOf({text("fldPeserta", 0, 0, 20, 5, "PEKERJA PENERIMA UPAH")});
    printing::RecordingPrinter printer;
    printing::PrintRequest request;
    request.printerName = QStringLiteral("Kasir");
    QString error;
    ASSERT_TRUE(printer.print(pages, request, &error)) << error.toStdString();
    EXPECT_TRUE(printer.lastJob().pages.value(0).layoutFaults.isEmpty());
    printer.setCheckLayout(true);
    ASSERT_TRUE(printer.print(pages, request, &error)) << error.toStdString();
    EXPECT_EQ(printer.lastJob().pages.value(0).layoutFaults,
              QStringList{QStringLiteral("page 1: fldPeserta is cut off: its text does not fit its box")});
}

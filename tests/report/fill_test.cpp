#include "support.h"
#include "printdays.h"

#include "platform/diaglog.h"
#include "platform/dialogs.h"
#include "platform/report/layoutcheck.h"
#include "platform/report/pagemodel_p.h"
#include "platform/report/textformat.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::fixtureReport;
using tallyhost::test::PrintDays;
using ::testing::AnyOfArray;

namespace {

RowSet billRows()
{
    const QStringList columns = {"noregistrasi", "namakelas", "jenisproduk", "namaproduk", "dokter", "total"};
    QList<QVariantList> rows = {
        {"2026120001", QVariant(), "Tindakan", "Rawat luka", "dr. Ani", 150000.0},
        {"2026120001", QVariant(), "Obat", "Parasetamol", QVariant(), 12500.5},
        {"2026120001", QVariant(), "Tindakan", "Konsultasi", "dr. Budi", 100000.0},
        {"2026120001", QVariant(), "Obat", "Amoksisilin", "dr. Ani", 30000.0},
    };
    return RowSet(columns, rows);
}

std::optional<TextRun> findText(const PageModel &pages, int page, const QString &text)
{
    for (const PageItem &item : pages.page(page).items)
        if (const auto *t = std::get_if<TextRun>(&item); t && t->text == text)
            return *t;
    return std::nullopt;
}

// The diagnostic log goes to a file of the test's own, so the objects the code names but a design lacks
// (logged and skipped, the print going on) can be read back.
class DiagLogFile {
public:
    DiagLogFile() { diaglog::setFileName(dir.filePath("diag.log")); }
    ~DiagLogFile() { diaglog::setFileName(QString()); }
    QString text() const
    {
        QFile f(dir.filePath("diag.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
};

} // namespace

TEST(Fill, BillGroupsSumsFormulasAndPositions)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows());
    ASSERT_TRUE(report->fill());
    const PageModel &pages = report->pages();
    ASSERT_EQ(pages.pageCount(), 1);

    // The title sits at the top margin, centred across the body width.
    const std::optional<TextRun> title = findText(pages, 0, "TAGIHAN PASIEN");
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->rect.left(), 10.0);
    EXPECT_DOUBLE_EQ(title->rect.top(), 10.0);
    EXPECT_TRUE(title->align & Qt::AlignHCenter);
    EXPECT_TRUE(title->font.bold);

    // A null class goes through the design's formula; a null doctor through the field's own.
    EXPECT_EQ(pages.textsOf(0, "Field2").value(0).text, QStringLiteral(" - "));
    EXPECT_EQ(pages.textsOf(0, "Field5").size(), 4);
    const QStringList texts = pages.pageTexts(0);
    const QStringList expectedOrder = {"TAGIHAN PASIEN", "2026120001", " - ", "Layanan", "Total",
                                       "Obat", "Amoksisilin", "dr. Ani", "30,000.00",
                                       "Parasetamol", "-", "12,500.50", "2", "42,500.50",
                                       "Tindakan", "Konsultasi", "dr. Budi", "100,000.00",
                                       "Rawat luka", "dr. Ani", "150,000.00", "2", "250,000.00",
                                       "292,500.50", "2", "42,500", "Halaman 1 dari 1"};
    EXPECT_EQ(texts, expectedOrder);

    // Rows follow the page header one section height after another.
    const std::optional<TextRun> firstGroup = findText(pages, 0, "Obat");
    ASSERT_TRUE(firstGroup);
    EXPECT_DOUBLE_EQ(firstGroup->rect.top(), 10.0 + 20 + 6);
    EXPECT_DOUBLE_EQ(findText(pages, 0, "Amoksisilin")->rect.top(), 10.0 + 20 + 6 + 6);
    // The page footer stands at the bottom margin.
    EXPECT_DOUBLE_EQ(pages.textsOf(0, "Field12").value(0).rect.top(), 297.0 - 10 - 6);
    // A suppressed object of the design prints nothing.
    EXPECT_TRUE(pages.textsOf(0, "Text2").isEmpty());
}

TEST(Fill, SummariesAddTheDecimalsTheRowsHold)
{
    // Four shares of exactly 1,000,000.00, as doubles from the database: the summary and a condition on
    // it decide on the decimal sum, not on the binary one below it.
    auto report = fixtureReport("bill");
    const QStringList columns = {"noregistrasi", "namakelas", "jenisproduk", "namaproduk", "dokter", "total"};
    report->setRows(RowSet(columns, {{"2026120001", QVariant(), "Obat", "A", "dr. Ani", 387751.54},
                                     {"2026120001", QVariant(), "Obat", "B", "dr. Ani", 237078.28},
                                     {"2026120001", QVariant(), "Obat", "C", "dr. Ani", 308118.09},
                                     {"2026120001", QVariant(), "Obat", "D", "dr. Ani", 67052.09}}));
    report->reportObject("Field7").setDataSource("if sum({ado.total}) >= 1000000 then \"6000\" else \"3000\"");
    const PageModel &pages = report->pages();
    EXPECT_EQ(pages.textsOf(0, "Field9").value(0).text, QStringLiteral("1,000,000.00"));
    EXPECT_EQ(pages.textsOf(0, "Field7").value(0).text, QStringLiteral("6000"));
}

TEST(Fill, RunTimeBindingTextsSuppressionAndStrikeOut)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows());
    report->reportObject("Field1").setDataSource("{Ado.NamaProduk}");
    report->setText("Text5", "# SERATUS RIBU RUPIAH #");
    report->reportObject("Text2").setSuppress(false);
    report->reportObject("Text3").setStrikeOut(true);
    report->section("Section3").setSuppress(true);
    report->reportObject("Field7").setDataSource("7");
    const PageModel &pages = report->pages();
    EXPECT_EQ(pages.textsOf(0, "Field1").value(0).text, QStringLiteral("Amoksisilin"));
    EXPECT_EQ(pages.textsOf(0, "Text5").value(0).text, QStringLiteral("# SERATUS RIBU RUPIAH #"));
    EXPECT_EQ(pages.textsOf(0, "Text2").value(0).text, QStringLiteral("Lunas"));
    EXPECT_TRUE(pages.textsOf(0, "Text3").value(0).strikeOut);
    EXPECT_TRUE(pages.textsOf(0, "Field3").isEmpty());
    EXPECT_EQ(pages.textsOf(0, "Field7").value(0).text, QStringLiteral("7"));
    // Binding again lays out again.
    report->section("Section3").setSuppress(false);
    EXPECT_EQ(report->pages().textsOf(0, "Field3").size(), 2);
}

TEST(Fill, SectionHandlerReadsFieldsSetsTextsAndPictures)
{
    QImage signature(40, 20, QImage::Format_RGB32);
    signature.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    signature.save(&buffer, "PNG");

    auto report = fixtureReport("bill");
    report->setRows(billRows());
    QList<double> seen;
    report->setFormatHandler("Section5", [&](SectionFormat &format) {
        seen << format.fieldValue("Field8").toDouble();
    });
    report->setFormatHandler("Section6", [&](SectionFormat &format) {
        const double total = format.fieldValue("Field9").toDouble();
        format.setText("Text5", QStringLiteral("# %1 #").arg(total, 0, 'f', 0));
        EXPECT_EQ(format.text("Text5"), QStringLiteral("# 292501 #"));
        EXPECT_EQ(format.sectionName(), QStringLiteral("Section6"));
    });
    ASSERT_TRUE(report->reportObject("Picture1").setPictureBytes(png));
    const PageModel &pages = report->pages();
    EXPECT_EQ(seen, (QList<double>{42500.5, 250000.0}));
    EXPECT_EQ(pages.textsOf(0, "Text5").value(0).text, QStringLiteral("# 292501 #"));
    bool pictured = false;
    for (const PageItem &item : pages.page(0).items)
        if (const auto *p = std::get_if<PictureItem>(&item); p && p->objectName == "Picture1") {
            pictured = true;
            EXPECT_EQ(p->image.pixelColor(5, 5), QColor(Qt::blue));
            EXPECT_EQ(p->rect, QRectF(160, 10 + 20 + 6 + 4 * 6 + 4 * 5 + 18, 30, 15));
        }
    EXPECT_TRUE(pictured);
    EXPECT_FALSE(report->reportObject("Picture1").setPictureBytes("not a picture"));
}

TEST(Fill, RegisteredHandlerSuppressesItsSectionAndPicturesStayWithThePrint)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pickasir_Format.jpg");
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file, "JPG"));

    registerFormatHandler("bill", "Section4", [](SectionFormat &format) {
        if (format.columnValue("jenisproduk").toString() == QLatin1String("Obat"))
            format.suppress();
    });
    registerFormatHandler("bill", "Section6", [file](SectionFormat &format) { format.loadPicture("Picture1", file); });
    auto report = fixtureReport("bill");
    report->setRows(billRows());
    const QStringList texts = report->pages().pageTexts(0);
    EXPECT_FALSE(texts.contains("Parasetamol"));
    EXPECT_TRUE(texts.contains("Konsultasi"));
    auto pictureOf = [](const PageModel &pages) {
        for (const PageItem &item : pages.page(0).items)
            if (const auto *p = std::get_if<PictureItem>(&item))
                return p->image;
        return QImage();
    };
    EXPECT_FALSE(pictureOf(report->pages()).isNull());
    // A later print removes the file: laid out again, this preview still shows its own picture.
    QFile::remove(file);
    ASSERT_TRUE(report->relayout());
    EXPECT_FALSE(pictureOf(report->pages()).isNull());
    unregisterFormatHandlers("bill");
}

TEST(Fill, ZeroRowsStillPrintHeadersAndTexts)
{
    auto report = fixtureReport("bill");
    report->setRows(RowSet(billRows().columnNames(), {}));
    const QStringList texts = report->pages().pageTexts(0);
    EXPECT_EQ(texts, (QStringList{"TAGIHAN PASIEN", " - ", "Layanan", "Total", "0.00", "0", "0", "Halaman 1 dari 1"}));

    // No data at all: a report of text objects prints once.
    auto letter = fixtureReport("letter");
    EXPECT_EQ(letter->pages().pageCount(), 1);
    EXPECT_EQ(letter->pages().pageTexts(0),
              (QStringList{"SURAT KETERANGAN", "Nama: ...", "Jumlah: 0", "Hormat kami"}));
}

TEST(Fill, SubreportHasItsOwnRowsAndPushesWhatFollows)
{
    auto report = fixtureReport("letter");
    report->subreport("Subreport1").setRows(RowSet({"item"}, {{"satu"}, {"dua"}, {"tiga"}}));
    const PageModel &pages = report->pages();
    EXPECT_EQ(pages.pageTexts(0), (QStringList{"SURAT KETERANGAN", "Nama: ...", "satu", "dua", "tiga", "Jumlah: 3", "Hormat kami"}));
    // Four subreport lines of 5 mm in a 10 mm object 16 mm down a 30 mm section: it grows to 36 mm.
    EXPECT_DOUBLE_EQ(pages.textsOf(0, "Text3").value(0).rect.top(), 10.0 + 36);
    report->subreport("Subreport1").setSuppress(true);
    EXPECT_FALSE(report->pages().pageTexts(0).contains("satu"));
}

TEST(Fill, LabelGridPlacesRecordsAcrossThenDown)
{
    auto report = fixtureReport("labels");
    QList<QVariantList> rows;
    for (int i = 1; i <= 4; ++i)
        rows << QVariantList{QStringLiteral("PASIEN %1").arg(i), QStringLiteral("0000%1").arg(i)};
    report->setRows(RowSet({"namapasien", "nocm"}, rows));
    report->setRecordCopies(2); // eight labels: six on the first sheet, two on the second
    const PageModel &pages = report->pages();
    ASSERT_EQ(pages.pageCount(), 2);
    const QList<TextRun> names = pages.textsOf(0, "Field1");
    ASSERT_EQ(names.size(), 6);
    const QPointF expected[] = {{3, 3}, {54, 3}, {3, 15}, {54, 15}, {3, 27}, {54, 27}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(names.at(i).rect.topLeft(), expected[i]) << i;
    EXPECT_EQ(names.at(4).text, QStringLiteral("PASIEN 1")); // the second copy begins
    EXPECT_EQ(pages.textsOf(1, "Field2").value(1).text, QStringLiteral("00004"));
}

TEST(Fill, CanGrowTextPushesWhatIsBelowAndBreaksAcrossPages)
{
    auto report = fixtureReport("grow");
    QString longNote;
    for (int i = 1; i <= 40; ++i)
        longNote += QStringLiteral("kata%1 ").arg(i);
    report->setRows(RowSet({"catatan", "tanda"}, {{"pendek", "A"}, {longNote, "B"}, {"akhir", "C"}}));
    const PageModel &pages = report->pages();
    ASSERT_GE(pages.pageCount(), 2);

    // The first record does not grow: its second field stands 6 mm below its top.
    const QList<TextRun> tags = pages.textsOf(0, "Field2");
    ASSERT_FALSE(tags.isEmpty());
    EXPECT_DOUBLE_EQ(tags.at(0).rect.top(), 5.0 + 6 + 6);

    // The long note is split into lines; all its words arrive, in order, over the pages.
    QStringList lines;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const TextRun &t : pages.textsOf(p, "Field1"))
            if (t.text != "pendek" && t.text != "akhir")
                lines << t.text;
    EXPECT_GT(lines.size(), 8);
    EXPECT_EQ(lines.join(' ').split(' ', Qt::SkipEmptyParts), longNote.split(' ', Qt::SkipEmptyParts));
    // Every page keeps its page header and stays inside its bottom margin.
    for (int p = 0; p < pages.pageCount(); ++p) {
        EXPECT_EQ(pages.pageTexts(p).value(0), QStringLiteral("Catatan")) << p;
        for (const PageItem &item : pages.page(p).items) {
            if (const auto *t = std::get_if<TextRun>(&item)) {
                EXPECT_LE(t->rect.bottom(), 55.0 + 1e-6) << p << " " << t->text.toStdString();
            }
        }
    }
    // The field below the grown text moved down with it: "B" comes after the last line of the note,
    // and the next record after "B".
    QStringList all;
    for (int p = 0; p < pages.pageCount(); ++p)
        all << pages.pageTexts(p);
    EXPECT_LT(all.indexOf("kata40"), all.indexOf("B"));
    EXPECT_LT(all.indexOf("B"), all.indexOf("akhir"));
    EXPECT_EQ(all.last(), QStringLiteral("Selesai"));
}

TEST(Fill, AFieldPushedDownByAGrownTextKeepsItsRoomInTheSection)
{
    // A note of two or three lines pushes the field below it down, and the next record starts below
    // that field, not over it.
    auto report = fixtureReport("grow");
    report->setRows(RowSet({"catatan", "tanda"}, {{"kata satu kata dua kata tiga kata empat kata lima", "B"}, {"akhir", "C"}}));
    const PageModel &pages = report->pages();
    const QList<TextRun> tags = pages.textsOf(0, "Field2");
    const QList<TextRun> notes = pages.textsOf(0, "Field1");
    ASSERT_EQ(tags.size(), 2);
    ASSERT_GE(notes.size(), 3);
    EXPECT_EQ(notes.last().text, QStringLiteral("akhir"));
    EXPECT_GE(notes.last().rect.top(), tags.at(0).rect.bottom() - 1e-6);
}

TEST(Fill, ATextUnderTwoGrownTextsClearsBoth)
{
    // Two notes one under the other, each growing by lines of its own: the second moves down by the
    // first's growth, and the field under both by the growth of each.
    Report report(parseDesign(R"({"name": "grown", "font": {"family": "Arial", "size": 9}, "sections": [
        {"name": "Section1", "kind": "detail", "height": 15, "objects": [
          {"name": "Note1", "type": "field", "x": 0, "y": 0, "width": 30, "height": 4.4, "source": "{ado.satu}", "wordWrap": true},
          {"name": "Note2", "type": "field", "x": 0, "y": 5, "width": 30, "height": 4.4, "source": "{ado.dua}", "wordWrap": true},
          {"name": "Tag", "type": "text", "x": 0, "y": 10, "width": 30, "height": 4.4, "text": "Tanda"}]}]})",
                              QStringLiteral("grown.json")));
    report.setRows(RowSet({"satu", "dua"}, {{"kata satu kata dua kata tiga kata empat", "kata lima kata enam kata tujuh kata delapan"}}));
    const PageModel pages = report.pages();
    const QList<TextRun> first = pages.textsOf(0, "Note1"), second = pages.textsOf(0, "Note2"), tag = pages.textsOf(0, "Tag");
    ASSERT_GE(first.size(), 2);
    ASSERT_GE(second.size(), 2);
    ASSERT_EQ(tag.size(), 1);
    EXPECT_GE(second.first().rect.top(), first.last().rect.bottom() - 1e-6);
    EXPECT_GE(tag.first().rect.top(), second.last().rect.bottom() - 1e-6);
}

TEST(Fill, ALabelListedAheadOfTheValueThatGrowsAboveItMovesWithItsRow)
{
    // A header of label and value rows, the labels listed first as designs often have them: a long
    // name grows its value, and the next row moves down whole, its label and its colon with its value.
    Report report(parseDesign(R"({"name": "kepala", "font": {"family": "Arial", "size": 9}, "sections": [
        {"name": "Section1", "kind": "pageHeader", "height": 9, "objects": [
          {"name": "LblNama", "type": "text", "x": 0, "y": 0, "width": 20, "height": 4.5, "text": "Nama"},
          {"name": "LblRuang", "type": "text", "x": 0, "y": 4.5, "width": 20, "height": 4.5, "text": "Ruangan"},
          {"name": "Titik2", "type": "text", "x": 20, "y": 4.5, "width": 2, "height": 4.5, "text": ":"},
          {"name": "Nama", "type": "field", "x": 22, "y": 0, "width": 30, "height": 4.5, "source": "{ado.nama}", "wordWrap": true},
          {"name": "Ruang", "type": "field", "x": 22, "y": 4.5, "width": 30, "height": 4.5, "source": "{ado.ruang}"}]}]})",
                              QStringLiteral("kepala.json")));
    report.setRows(RowSet({"nama", "ruang"}, {{"Muhammad Rizky Ramadhan Saputra Wijaya Kusumaatmadja", "Melati"}}));
    const PageModel pages = report.pages();
    const QList<TextRun> name = pages.textsOf(0, "Nama");
    ASSERT_GE(name.size(), 2);
    const QList<TextRun> label = pages.textsOf(0, "LblRuang"), colon = pages.textsOf(0, "Titik2"), room = pages.textsOf(0, "Ruang");
    ASSERT_EQ(label.size(), 1);
    ASSERT_EQ(colon.size(), 1);
    ASSERT_EQ(room.size(), 1);
    EXPECT_GE(room.first().rect.top(), name.last().rect.bottom() - 1e-6);
    EXPECT_DOUBLE_EQ(label.first().rect.top(), room.first().rect.top());
    EXPECT_DOUBLE_EQ(colon.first().rect.top(), room.first().rect.top());
    // The name's own label stays beside its first line.
    EXPECT_DOUBLE_EQ(pages.textsOf(0, "LblNama").first().rect.top(), name.first().rect.top());
}

// A wristband's name box that cannot grow: a name too long for it at its size is set smaller, as
// little as makes it fit, never below the design's least size; a box of two lines takes the name
// wrapped before it is set smaller; a name that does not fit even then is printed at the least size
// and the layout check reports it.
// On a wristband, whose band cannot grow, a name its box does not hold is wrapped on the lines the box
// has room for and set smaller, as large as fits, down to 6 points, whatever its design says; one that
// does not fit even then is cut where the box is full and ends in "…", its start kept, and the layout
// check says how much was left out.
TEST(Fill, ATextABoxThatCannotGrowDoesNotHoldIsWrappedAndSetSmallerThenEndsInAnEllipsis)
{
    const QString tooLong = QString(QStringLiteral("SITI KHADIJAH AMINAH RAHMAWATI ")).repeated(6) + QStringLiteral("(P)");
    const struct {
        const char *name;
        QString value;
        double height;
        bool designWraps;
        int lines;
        bool whole;
    } cases[] = {
        {"fits as designed", QStringLiteral("ANI WIJAYA(P)"), 5.5, false, 1, true},
        {"set smaller on its one line", QStringLiteral("MUHAMMAD RIZKY RAMADHAN SAPUTRA WIJAYA(L)"), 5.5, false, 1, true},
        {"wrapped on two lines", QStringLiteral("MUHAMMAD RIZKY RAMADHAN SAPUTRA WIJAYA KUSUMAATMADJA(L)"), 8, true, 2, true},
        {"wrapped though its design does not wrap", QStringLiteral("MUHAMMAD RIZKY RAMADHAN SAPUTRA WIJAYA KUSUMAATMADJA(L)"), 8, false, 2, true},
        {"a word too long for its line broken where the line ends", QStringLiteral("MUHAMMADRIZKYRAMADHANSAPUTRAWIJAYAKUSUMAATMADJA(L)"), 8, true, 2, true},
        {"too long even at the least size", tooLong, 5.5, false, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report(parseDesign(QStringLiteral(R"({"name": "gelang", "page": {"width": 25.4, "height": 150, "orientation": "landscape",
            "margins": {"left": 2, "top": 2, "right": 2, "bottom": 2}}, "font": {"family": "Arial", "size": 8}, "sections": [
            {"name": "Section1", "kind": "detail", "height": 21, "objects": [
              {"name": "fldNama", "type": "field", "x": 0, "y": 0, "width": 80, "height": %1, "source": "{ado.nama}",
               "font": {"size": 11, "bold": true}, "wordWrap": %2}]}]})")
                                      .arg(c.height)
                                      .arg(c.designWraps ? "true" : "false")
                                      .toUtf8(),
                                  QStringLiteral("gelang.json")));
        report.setRows(RowSet({"nama"}, {{c.value}}));
        const PageModel pages = report.pages();
        const QList<TextRun> name = pages.textsOf(0, "fldNama");
        ASSERT_EQ(name.size(), 1); // in its box: the band keeps its height
        const TextRun &t = name.first();
        EXPECT_EQ(t.rect, QRectF(2, 2, 80, c.height));
        const double size = t.font.size;
        EXPECT_GE(size, 6);
        EXPECT_TRUE(painting::printsWhole(t)) << size;
        EXPECT_EQ(painting::shapeText(t, true)->lines.size(), c.lines);
        const QList<LayoutFault> faults = layoutFaults(pages.contents());
        if (c.whole) {
            // Every letter of the value, only a line break put in where a word was broken.
            EXPECT_EQ(QString(t.text).remove(QChar::LineSeparator), c.value);
            EXPECT_EQ(t.leftOut, 0);
            EXPECT_TRUE(faults.isEmpty());
        } else {
            ASSERT_TRUE(t.text.endsWith(QChar(0x2026))) << t.text.toStdString();
            const QString start = t.text.chopped(1);
            EXPECT_TRUE(c.value.startsWith(start)) << t.text.toStdString();
            EXPECT_EQ(start.size() + t.leftOut, c.value.size());
            EXPECT_EQ(size, 6);
            ASSERT_EQ(faults.size(), 1);
            EXPECT_EQ(faults.first().kind, LayoutFault::Kind::Shortened);
            EXPECT_EQ(faults.first().describe(),
                      QStringLiteral("page 1: fldNama ends in \"\u2026\": %1 of its %2 characters are left out, its box cannot hold them")
                          .arg(t.leftOut)
                          .arg(c.value.size()));
            // As much as the box holds: one letter more would not fit.
            qsizetype next = start.size();
            while (c.value.at(next).isSpace())
                ++next;
            TextRun more = t;
            more.text = c.value.left(next + 1) + QChar(0x2026);
            more.shape.reset();
            EXPECT_FALSE(painting::printsWhole(more));
        }
        if (c.value.size() < 20) {
            EXPECT_EQ(size, 11);
        } else if (c.whole) {
            EXPECT_LT(size, 11);
            // As large as fits: half a point larger would not, on as many lines as the box holds.
            TextRun larger = t;
            larger.text = c.value;
            larger.font.size = size + 0.5;
            larger.wordWrap = true;
            larger.shape.reset();
            EXPECT_FALSE(painting::printsWhole(larger));
        }
    }
}

// A box framing a text that grows (a patient's box with the name over three lines) reaches down as
// far as the text and what it pushed down; the upright rules between a table's columns reach the row's
// new bottom rule; a box beside the text, and a rule above it, stay as designed.
TEST(Fill, ABoxAndTheRulesBesideAGrownTextGrowWithIt)
{
    Report report(parseDesign(R"({"name": "bingkai", "font": {"family": "Arial", "size": 8}, "sections": [
        {"name": "Section1", "kind": "detail", "height": 22, "objects": [
          {"name": "boxPasien", "type": "box", "x": 0, "y": 0, "width": 64, "height": 15},
          {"name": "fldNama", "type": "field", "x": 24, "y": 1, "width": 39, "height": 4.4, "source": "{ado.nama}", "wordWrap": true},
          {"name": "fldLahir", "type": "field", "x": 24, "y": 6, "width": 39, "height": 4.4, "source": "{ado.lahir}"},
          {"name": "boxLain", "type": "box", "x": 70, "y": 0, "width": 20, "height": 15},
          {"name": "linKolom", "type": "line", "x": 66, "y": 0, "x2": 66, "y2": 20},
          {"name": "linAtas", "type": "line", "x": 0, "y": 0, "x2": 100, "y2": 0},
          {"name": "linBawah", "type": "line", "x": 0, "y": 20, "x2": 100, "y2": 20}]}]})",
                              QStringLiteral("bingkai.json")));
    report.setRows(RowSet({"nama", "lahir"}, {{"Raden Roro Théresia Margaretha Kusumawardhani Sastrowijoyo", "03-02-1962"}}));
    const PageModel pages = report.pages();
    const QList<TextRun> name = pages.textsOf(0, "fldNama");
    ASSERT_GE(name.size(), 2);
    const double grown = name.last().rect.bottom() - (1 + 4.4 + 10); // page margin 10
    ASSERT_GT(grown, 1);
    const auto itemOf = [&](const char *object) -> PageItem {
        for (const PageItem &item : pages.page(0).items)
            if (std::visit([&](const auto &i) { return i.objectName == QLatin1String(object); }, item))
                return item;
        ADD_FAILURE() << object << " is not on the page";
        return PageItem();
    };
    const QRectF box = std::get<BoxItem>(itemOf("boxPasien")).rect;
    EXPECT_NEAR(box.bottom(), 10 + 15 + grown, 1e-6);
    EXPECT_GE(box.bottom(), pages.textsOf(0, "fldLahir").first().rect.bottom());
    EXPECT_NEAR(std::get<BoxItem>(itemOf("boxLain")).rect.height(), 15, 1e-6);
    const QLineF column = std::get<LineItem>(itemOf("linKolom")).line;
    const QLineF bottom = std::get<LineItem>(itemOf("linBawah")).line;
    EXPECT_NEAR(qMax(column.y1(), column.y2()), bottom.y1(), 1e-6);
    EXPECT_NEAR(bottom.y1(), 10 + 20 + grown, 1e-6);
    EXPECT_NEAR(std::get<LineItem>(itemOf("linAtas")).line.y1(), 10, 1e-6);
}

// How a text that grows is broken into lines: where a layout that breaks at words, and inside a
// word wider than the box, puts the line ends (returns and line feeds end lines too), each line
// without the blanks it ends with.
QStringList measuredLines(QString text, const FontSpec &font, double widthMm)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout layout(text, painting::fontFor(font));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthMm * painting::kUnitsPerMm);
        QString piece = text.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    return lines;
}

TEST(Fill, AGrownTextBreaksItsLinesWhereTheyAreMeasured)
{
    // The text is laid out once, as it is drawn, and that layout measures it too where it breaks as
    // the measure does; where it would not (a word wider than the box, a tab, a return, a struck-out
    // text), the measure of its own decides. Either way: one item when the text fits its box, else
    // an item per measured line.
    const struct {
        const char *name;
        QString text;
        bool struck;
    } cases[] = {
        {"fits", QStringLiteral("Kontrol ulang"), false},
        {"words over lines", QStringLiteral("Pasien dirawat di ruang isolasi selama empat belas hari dengan pengawasan"), false},
        {"line feeds", QStringLiteral("Pagi\nSiang\n\nMalam"), false},
        {"a word wider than the box", QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis dan sesak"), false},
        {"a tab", QStringLiteral("Obat\tpagi dan malam sesudah makan sampai habis"), false},
        {"returns", QStringLiteral("Pagi\r\nSore\rMalam"), false},
        {"struck out", QStringLiteral("Dosis diganti dengan yang baru mulai hari ini sampai kontrol"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report(parseDesign(QStringLiteral(R"({"name": "tumbuh", "font": {"family": "Arial", "size": 9}, "sections": [
            {"name": "Section1", "kind": "detail", "height": 5, "objects": [
              {"name": "Note", "type": "field", "x": 0, "y": 0, "width": 32, "height": 4, "source": "{ado.catatan}",
               "wordWrap": true, "wordWrap": true, "strikeOut": %1}]}]})")
                                      .arg(c.struck ? "true" : "false")
                                      .toUtf8(),
                                  QStringLiteral("tumbuh.json")));
        report.setRows(RowSet({"catatan"}, {{c.text}}));
        QStringList printed;
        for (const TextRun &t : report.pages().textsOf(0, "Note"))
            printed << t.text;
        const QStringList lines = measuredLines(c.text, FontSpec{QStringLiteral("Arial"), 9}, 32);
        const QStringList expected = lines.size() == 1 ? QStringList{c.text} : lines;
        EXPECT_EQ(printed.join(u'|').toStdString(), expected.join(u'|').toStdString());
    }
}

TEST(Fill, MissingObjectsAndColumnsAreLoggedAndSkipped)
{
    test::StrictMode production(false);
    DiagLogFile log;
    auto report = fixtureReport("bill");
    report->setRows(RowSet({"noregistrasi", "jenisproduk", "total"}, {{"R1", "Obat", 10.0}}));
    EXPECT_FALSE(report->hasObject("TextTidakAda"));
    EXPECT_TRUE(report->hasObject("field4"));
    EXPECT_TRUE(report->hasSection("Section4"));
    EXPECT_FALSE(log.text().contains("TextTidakAda")); // asking is no miss
    ReportObject missing = report->reportObject("TextTidakAda");
    EXPECT_TRUE(missing.isNull());
    missing.setText("x");
    missing.setSuppress(true);
    report->setText("JugaTidakAda", "y");
    report->section("Section99").setSuppress(true);
    EXPECT_TRUE(report->section("Section4").reportObject("Field1").isNull()); // Field1 is in Section1
    ASSERT_TRUE(report->fill());
    const PageModel &pages = report->pages();
    // namaproduk is not among the rows: its field prints empty, the rest prints.
    EXPECT_TRUE(pages.textsOf(0, "Field4").isEmpty());
    EXPECT_EQ(pages.textsOf(0, "Field6").value(0).text, QStringLiteral("10.00"));
    const QString logged = log.text();
    EXPECT_TRUE(logged.contains("TextTidakAda")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("JugaTidakAda"));
    EXPECT_TRUE(logged.contains("Section99"));
    EXPECT_TRUE(logged.contains("namaproduk: the report's rows have no such column"));
}

TEST(Fill, HostileRowsAndBindingsNeverBreakTheFill)
{
    test::StrictMode production(false);
    auto report = fixtureReport("grow");
    QList<QVariantList> rows;
    rows << QVariantList{QString(20000, QLatin1Char('W')), QByteArray("\x00\x01", 2)} << QVariantList{}
         << QVariantList{QVariant(), QVariant()} << QVariantList{QStringLiteral("a\nb\r\nc"), 1e300};
    report->setRows(RowSet({"catatan", "tanda"}, rows));
    report->setDataSource("Field3", "if (");           // not understood: prints empty
    report->setDataSource("Field2", "{ado.tanda} / 0"); // null
    ASSERT_TRUE(report->fill());
    EXPECT_GE(report->pages().pageCount(), 2);
    EXPECT_TRUE(report->pages().allTexts().contains("c"));
}

TEST(Fill, MessageBoxFromAHandlerShowsOncePerPrint)
{
    int shown = 0;
    dialogs::setMessageResponder([&](const dialogs::MessageBox &) { ++shown; return dialogs::Answer::Ok; });
    auto report = fixtureReport("bill");
    report->setRows(billRows());
    report->setFormatHandler("Section4", [](SectionFormat &) { dialogs::message("Gagal memuat gambar"); });
    ASSERT_TRUE(report->fill());
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(report->relayout());
    EXPECT_EQ(shown, 2);
    dialogs::setMessageResponder({});
}

TEST(Fill, TotalPageCountOnEveryPage)
{
    auto report = fixtureReport("bill");
    QList<QVariantList> rows;
    for (int i = 0; i < 120; ++i)
        rows << QVariantList{"R", QVariant(), "Obat", QStringLiteral("Obat %1").arg(i, 3, 10, QLatin1Char('0')), "dr. A", 1000.0};
    report->setRows(RowSet(billRows().columnNames(), rows));
    const PageModel &pages = report->pages();
    ASSERT_EQ(pages.pageCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(pages.textsOf(p, "Field12").value(0).text, QStringLiteral("Halaman %1 dari 3").arg(p + 1));
    // The page header repeats; the report header does not.
    EXPECT_EQ(pages.pageTexts(1).value(0), QStringLiteral("Layanan"));
    EXPECT_EQ(pages.textsOf(2, "Field9").value(0).text, QStringLiteral("120,000.00"));
}

TEST(Fill, RowsRoutedBySectionConditionsWithRunningTotals)
{
    auto report = fixtureReport("routed");
    report->setRows(RowSet({"bagian", "emrdfk", "nilai", "jumlah"},
                           {{"A", 10, "nyeri", 2.0}, {"A", 150, "tensi", 3.0}, {"A", 20, "mual", 4.0},
                            {"B", 120, "nadi", 0.0}, {"B", 30, "pusing", 5.0}}));
    const PrintDays days;
    const PageModel &pages = report->pages();
    const QStringList texts = pages.pageTexts(0);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_THAT(texts.first(), AnyOfArray(days.texts([](const QDate &day) { return textformat::date(day, "dd MMMM yyyy"); })));
    EXPECT_EQ(texts.mid(1), (QStringList{"A", "S: nyeri", "2", "O: tensi", "2", "S: mual", "9", "B", "O: nadi", "S: pusing", "5"}));
}

TEST(Fill, AGroupHeaderNeverEndsAPage)
{
    auto report = fixtureReport("bill");
    QList<QVariantList> rows;
    // 45 lines of the first group and its footer leave 8 mm on page 1: room for the next group's header
    // (6 mm) but not for its first line as well.
    for (int i = 0; i < 45; ++i)
        rows << QVariantList{"R", QVariant(), "A", QStringLiteral("A %1").arg(i, 2, 10, QLatin1Char('0')), "dr. A", 1.0};
    rows << QVariantList{"R", QVariant(), "B", "B 00", "dr. B", 1.0};
    report->setRows(RowSet(billRows().columnNames(), rows));
    const PageModel &pages = report->pages();
    ASSERT_GE(pages.pageCount(), 2);
    for (int p = 0; p < pages.pageCount(); ++p) {
        const QStringList texts = pages.pageTexts(p);
        const qsizetype header = texts.indexOf("B");
        if (header >= 0) {
            EXPECT_TRUE(texts.contains("B 00")) << "the header of group B stands alone on page " << p + 1;
        }
    }
}

// The pages a caller holds are its own: binding the report again, which lays it out anew, leaves them
// as they were.
static_assert(!std::is_reference_v<decltype(std::declval<Report &>().pages())>, "pages() gives a value");

TEST(Fill, HeldPagesOutliveLaterBindings)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows());
    const PageModel &held = report->pages();
    report->setText("Text5", "berubah");
    report->setRows(RowSet(billRows().columnNames(), {}));
    EXPECT_EQ(held.pageCount(), 1);
    EXPECT_TRUE(held.pageTexts(0).contains("Parasetamol"));
    EXPECT_FALSE(held.pageTexts(0).contains("berubah"));
    EXPECT_FALSE(report->pages().pageTexts(0).contains("Parasetamol"));
    // A page taken from a temporary page model stays whole.
    int items = 0;
    for (const PageItem &item : report->pages().page(0).items)
        items += std::holds_alternative<TextRun>(item);
    EXPECT_GT(items, 0);
}

TEST(Fill, HandlerRegistrationIsStrict)
{
    // The design is in the design folders: a second handler for a section, or one for a section the
    // design lacks, fails at once.
    setDesignFolders({test::fixturePath("reports")});
    registerFormatHandler("bill", "Section4", [](SectionFormat &) {});
    EXPECT_THROW(registerFormatHandler("Bill", "section4", [](SectionFormat &) {}), HandlerError);
    try {
        registerFormatHandler("bill", "Section44", [](SectionFormat &) {});
        ADD_FAILURE() << "a handler for a section the design lacks was taken";
    } catch (const HandlerError &e) {
        EXPECT_STREQ(e.what(), "bill: a handler is registered for section Section44, which the design does not have");
    }
    EXPECT_EQ(registeredSections("bill"), QStringList{"Section4"});
    unregisterFormatHandlers("bill");
    setDesignFolders({});

    // Registered before its design could be read, the handler is checked when a report is made.
    registerFormatHandler("bill", "Section77", [](SectionFormat &) {});
    auto report = fixtureReport("bill");
    report->setRows(billRows());
    QString reason;
    EXPECT_FALSE(report->fill(&reason));
    EXPECT_TRUE(reason.contains("Section77: a handler is registered for this section")) << reason.toStdString();
    {
        test::StrictMode production(false);
        auto printed = fixtureReport("bill");
        printed->setRows(billRows());
        EXPECT_TRUE(printed->fill());
    }
    unregisterFormatHandlers("bill");
}

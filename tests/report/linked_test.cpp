#include "support.h"

#include "platform/diaglog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::fixtureReport;
using tallyhost::test::TestDatabase;

namespace {

RowSet visits()
{
    return RowSet({"unit", "norec"}, {{"Bedah", 1}, {"Bedah", 2}, {"Anak", 3}, {"Bedah", QVariant()}});
}

RowSet items()
{
    // noregistrasifk as text "2" matches the parent's number 2; "02" and a null match nothing.
    return RowSet({"noregistrasifk", "namaitem", "harga"},
                  {{1, "Kasa", 1000}, {"2", "Infus", 5000}, {1, "Plester", 500}, {"02", "Salah", 9},
                   {QVariant(), "Kosong", 7}, {3, "Sirup", 2500}});
}

} // namespace

TEST(Linked, ASubreportInADetailShowsOnlyTheRowsOfItsRecord)
{
    auto report = fixtureReport("linked");
    report->setRows(visits());
    report->subreport("Items").setRows(items());
    report->subreport("Staff").setRows(RowSet({"unitfk", "nama"}, {{"Anak", "dr. Citra"}, {"Bedah", "dr. Ani"}, {"Bedah", "dr. Budi"}}));
    const PageModel &pages = report->pages();
    ASSERT_EQ(pages.pageCount(), 1);
    // Groups sort Anak before Bedah; the record without a number shows no items, only its count of zero;
    // the unlinked copy in the report footer shows every row.
    EXPECT_EQ(pages.pageTexts(0), (QStringList{
        "Anak", "dr. Citra", "3", "Sirup", "Jumlah: 1 / 2,500",
        "Bedah", "dr. Ani", "dr. Budi", "1", "Kasa", "Plester", "Jumlah: 2 / 1,500", "2", "Infus", "Jumlah: 1 / 5,000",
        "Jumlah: 0 / 0",
        "Kasa", "Infus", "Plester", "Salah", "Kosong", "Sirup", "Jumlah: 6 / 9,016"}))
        << pages.pageTexts(0).join('|').toStdString();
    // Each record's items stand under its number, and a grown section pushes the next one down.
    const QList<TextRun> numbers = pages.textsOf(0, "Field2"); // the null record prints no number
    ASSERT_EQ(numbers.size(), 3);
    const QList<TextRun> lines = pages.textsOf(0, "ItemField1");
    ASSERT_GE(lines.size(), 3);
    EXPECT_DOUBLE_EQ(lines.at(0).rect.top(), numbers.at(0).rect.top() + 5); // "Sirup" under "3"
    EXPECT_DOUBLE_EQ(lines.at(0).rect.left(), 5.0 + 10);
    // Anak: header 5 + 5 (one staff line) = 10; record 3: 5 + 5 + 5 (one item + its count) = 15.
    EXPECT_DOUBLE_EQ(numbers.at(0).rect.top(), 5.0 + 10);
    // Bedah's header at 5 + 10 + 15 = 30 holds two staff lines (15 mm); record 1 begins at 45.
    EXPECT_DOUBLE_EQ(numbers.at(1).rect.top(), 45.0);
    // Record 1 holds two items and its count: 5 + 15 = 20 mm; record 2 begins at 65.
    EXPECT_DOUBLE_EQ(numbers.at(2).rect.top(), 65.0);
}

TEST(Linked, ALinkToAMissingColumnIsLoggedOnceAndMatchesNothing)
{
    test::StrictMode production(false);
    QTemporaryDir dir;
    diaglog::setFileName(dir.filePath("diag.log"));
    auto report = fixtureReport("linked");
    report->setRows(visits());
    report->subreport("Items").setRows(RowSet({"lain", "namaitem", "harga"}, {{1, "Kasa", 1000}}));
    const QStringList texts = report->pages().pageTexts(0);
    diaglog::setFileName(QString());
    // The linked copies show nothing; the unlinked one in the report footer still shows the row.
    EXPECT_EQ(texts.count("Kasa"), 1);
    EXPECT_EQ(texts.count("Jumlah: 0 / 0"), 4);
    QFile log(dir.filePath("diag.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count("noregistrasifk: the subreport's rows have no such column; the link matches nothing"), 1)
        << text.toStdString();
}

TEST(Linked, ASubreportCommandTakesTheParentsValuesRecordByRecord)
{
    TestDatabase &db = TestDatabase::instance();
    QString reason;
    ASSERT_TRUE(db.available(&reason)) << reason.toStdString();
    db.exec("create table if not exists laporan_rincian (noregistrasifk integer, namaitem text)");
    db.exec("delete from laporan_rincian");
    db.exec("insert into laporan_rincian values (1, 'Kasa'), (2, 'Infus'), (1, 'Plester')");
    auto report = fixtureReport("perrecord");
    report->setRows(RowSet({"norec"}, {{1}, {2}, {9}}));
    // The command's own value serves the report footer's copy, which binds no parent values.
    report->subreport("Lines").addCommand(
        {"select namaitem from laporan_rincian where noregistrasifk = ? order by namaitem", {2}, db.odbcConnectionText()});
    ASSERT_TRUE(report->fill(&reason)) << reason.toStdString();
    EXPECT_EQ(report->pages().pageTexts(0), (QStringList{"1", "Kasa", "Plester", "2", "Infus", "9", "Infus"}));
    // A layout again reads nothing more: the rows of each record are kept.
    db.exec("delete from laporan_rincian");
    ASSERT_TRUE(report->relayout(&reason));
    EXPECT_TRUE(report->pages().pageTexts(0).contains("Infus"));

    // A command that fails fails the fill with its reason.
    auto broken = fixtureReport("perrecord");
    broken->setRows(RowSet({"norec"}, {{1}}));
    broken->subreport("Lines").addCommand({"select * from tabel_rincian_tidak_ada where x = ?", {1}, db.odbcConnectionText()});
    EXPECT_FALSE(broken->fill(&reason));
    EXPECT_TRUE(reason.contains("tabel_rincian_tidak_ada")) << reason.toStdString();
    EXPECT_EQ(broken->pages().pageCount(), 0);
}

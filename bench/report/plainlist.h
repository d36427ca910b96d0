#pragma once

// The 10,000-row list of list.json laid out by hand, as a program without a report engine would: the
// same paper, sections, columns, fonts and texts, page by page. The references of bench_report paint
// these pages with plain QPainter on QPdfWriter and with plain cairo, so the engine's page rate is read
// against what the bare drawing libraries make of the same pages.

#include "platform/rowset.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tallyhost::bench {

struct ListRow {
    QString room, recordNumber, patient, doctor;
    QDateTime registered;
    double fee = 0;
};

// The list's visits: five rooms of 2,000, a doctor on six rows of seven, a fee that grows by one.
inline std::vector<ListRow> visitRows(int count)
{
    std::vector<ListRow> rows;
    rows.reserve(size_t(count));
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("Ruang %1").arg(i / 2000 + 1), QStringLiteral("%1").arg(100000 + i, 8, 10, QLatin1Char('0')),
                        QStringLiteral("PASIEN NOMOR %1").arg(i), i % 7 ? QStringLiteral("dr. Dokter %1").arg(i % 13) : QString(),
                        start.addSecs(i * 600), 15000.0 + i});
    return rows;
}

// The same rows as the report engine reads them, a missing doctor as null.
inline RowSet asRowSet(const std::vector<ListRow> &rows)
{
    QList<QVariantList> values;
    values.reserve(qsizetype(rows.size()));
    for (const ListRow &r : rows)
        values << QVariantList{r.room, r.recordNumber, r.patient, r.registered, r.doctor.isEmpty() ? QVariant() : QVariant(r.doctor), r.fee};
    return RowSet({"ruangan", "nocm", "namapasien", "tglregistrasi", "dokter", "biaya"}, values);
}

// Service lines of one registration for the report engine tests' bill: kinds, classes and doctors
// alternating, amounts growing.
inline RowSet billLines(int count)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{"2026120001", i % 3 ? QVariant() : QVariant("Kelas I"), i % 2 ? "Obat" : "Tindakan",
                             QStringLiteral("Layanan nomor %1").arg(i), i % 4 ? QVariant("dr. Ani") : QVariant(), 1250.5 * (i + 1)};
    return RowSet({"noregistrasi", "namakelas", "jenisproduk", "namaproduk", "dokter", "total"}, rows);
}

// One text on a page, in millimetres from the paper's corner; `y` is the top of its box.
struct PlainText {
    double x, y, width;
    std::string text; // UTF-8
    bool bold = false;
    bool right = false;
    double points = 8;
};

struct PlainPage {
    std::vector<PlainText> texts;
    std::vector<double> rules; // the tops of full-width lines, in millimetres
};

inline constexpr double kPaperWidth = 210, kPaperHeight = 297, kMargin = 10;

// Lays the rows out and hands each page over as it is made. `pageCount` is the total the footers
// print ("Halaman 3 dari 232"): the caller passes it from a first run, as a two-pass writer would.
int layOutList(const std::vector<ListRow> &rows, int pageCount, const std::function<void(const PlainPage &)> &page);

// The same page on QPdfWriter through QPainter, and through cairo's PDF surface (when the build found
// cairo); each returns the pages written, 0 on failure.
int plainQtPdf(const std::vector<ListRow> &rows, const QString &fileName);
int plainCairoPdf(const std::vector<ListRow> &rows, const QString &fileName);
bool haveCairo();

} // namespace tallyhost::bench

#pragma once

#include "platform/rowset.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tallyhost::queue_dental {

class OdontoChart;

// The settings of the chart's own connection, section "KoneksiOdonto" of the program-folder
// Setting.ini: `OdontoServer`, `OdontoDatabase`, `OdontoUser`, `OdontoPassword` (kept sealed; a clear
// one is still read) and, for a server that does not listen on the usual port, `OdontoPort` (5432
// when absent).
struct OdontoConnectionSettings {
    QString server;
    QString database;
    QString user;
    QString password;
    QString port = QStringLiteral("5432");

    // Throws AppError when one of the four is missing or unreadable.
    static OdontoConnectionSettings read();
    // Writes them, the password sealed. Throws AppError at the first one that cannot be stored.
    void write() const;
    // The ODBC connection text; throws AppError for a value the driver could not take.
    QString connectionText() const;
};

// What a save stores besides the teeth: the visit, the doctor and the user working the chart, the
// note and the examination date.
struct ChartHeader {
    QString norecApd;
    qint32 dokter = 0;
    qint32 idUser = 0;
    QString keterangan;
    QDate tglPeriksa;
};

struct SaveResult {
    enum Outcome {
        Saved,        // the header and every touched tooth stored
        NoConnection, // the chart's connection could not be opened: nothing stored
        EmptyNote,    // refused: nothing stored
        NoVisit,      // refused: the visit is not in the database, nothing stored
        Failed,       // a step failed and everything was rolled back: nothing stored
    };
    Outcome outcome = Failed;
    QString reason;      // NoConnection, Failed: why, without any value of the chart
    int errorNumber = 0; // NoConnection: the error's number
    QString headerKey;   // Saved: the chart's key
    int teethStored = 0; // Saved
};

// A patient's latest stored chart, as the loader finds it.
struct StoredChart {
    bool found = false;
    QString keterangan;
};

// Stores charts and finds them again. Writes go through the chart's own connection, in one
// transaction per chart: the header and every tooth row, with keys made inside it under a lock of
// both tables, so two workstations saving at once never take the same key and a failing row leaves
// nothing behind. Reads go through the shared connection.
class OdontoStore {
public:
    OdontoStore();
    ~OdontoStore();
    OdontoStore(const OdontoStore &) = delete;
    OdontoStore &operator=(const OdontoStore &) = delete;

    // Saves the chart's touched teeth, in increasing tooth number, under a new header; the visit is
    // read through the shared connection, which the caller holds open. A save refused by its checks
    // keeps the chart's connection open for the next one; any other closes it.
    SaveResult save(const OdontoChart &chart, const ChartHeader &header);

    // The visit a chart is made for, with its registration, patient, class, patient group, gender and
    // room (columns tglregistrasi, noregistrasi, nocmfk, tgllahir, nocm, namapasien, kelompokpasien,
    // namakelas, jeniskelamin, ruanganid, namaruangan). Needs the shared connection open.
    static RowSet visit(const QString &norecApd);

    // Draws the patient's latest stored chart on the chart by replaying its tooth rows, and gives its
    // note. Nothing is drawn for an empty number or a patient without charts. Throws AppError when a
    // query fails. Needs the shared connection open.
    static StoredChart loadLatest(const QString &nocm, OdontoChart &chart);

    // Whether the patient has a stored chart (the check before a chart is printed).
    static bool hasStoredChart(const QString &nocm);

    // The printed chart's rows: the latest chart's note and examination date with its visit's
    // registration number, the patient's name, gender, occupation and first address, the doctor's
    // name and the room with its department (columns Keterangan, TglPeriksa, NoPendaftaran,
    // NamaPasien, JenisKelamin, Pekerjaan, Alamat, NamaDokter, NamaRuangan, NamaSubInstalasi). Empty
    // when the patient has no chart. The query binds the patient's number once.
    static QString chartQuery();
    static RowSet previewRows(const QString &nocm);

    // A key of the form the tables keep: the number as ten digits.
    static QString keyText(qint64 number);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::queue_dental

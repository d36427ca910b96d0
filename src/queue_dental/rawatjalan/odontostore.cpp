#include "queue_dental/rawatjalan/odontostore.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/secret.h"
#include "queue_dental/rawatjalan/odontochart.h"
#include "queue_dental/rawatjalan/odontogeometry.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace tallyhost::queue_dental {

namespace {

const QString kIniFile = QStringLiteral("Setting.ini");
const QString kSection = QStringLiteral("KoneksiOdonto");

constexpr int kQueryFailed = -2147217900;

// The visit a chart is saved for: the patient's id and the visit's room go into the header.
constexpr auto kVisitSql = R"sql(
    select pd.tglregistrasi, pd.noregistrasi, ps.id as nocmfk, ps.tgllahir, ps.nocm, ps.namapasien,
           kp.kelompokpasien, kl.namakelas, jk.jeniskelamin, ru.id as ruanganid, ru.namaruangan
    from antrianpasiendiperiksa_t apd
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m ps on ps.id = pd.nocmfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join kelas_m kl on kl.id = apd.objectkelasfk
    inner join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    where apd.norec = ?
)sql";

// The patient's latest chart is the one with the greatest key: keys are fixed-width digits, so the
// text order is the order they were made in.
constexpr auto kLatestChart = R"sql(
    (select c.norec from catatanodonto_t c
     inner join pasien_m ps on ps.id = c.nocmfk
     where ps.nocm = ?
     order by c.norec desc
     limit 1)
)sql";

QString toothRowsSql()
{
    return QStringLiteral("select c.tglperiksa, d.* from detailcatatanodonto_t d "
                          "inner join catatanodonto_t c on c.norec = d.catatanodontofk where c.norec = ")
           + QString::fromUtf8(kLatestChart);
}

constexpr int kHeaderColumns = 11;
constexpr int kToothColumns = 39;

// What the printed chart shows of the patient's latest chart: its note and examination date, its
// visit's registration, the patient (the first address by key), the doctor and the room with its
// department; every part but the patient may be missing. The header's columns are named here by
// their place, as the chart writes them, since the hospital's schema does not name them alike
// everywhere.
constexpr auto kChartSql = R"sql(
    select pk.pekerjaan as "Pekerjaan", al.alamatlengkap as "Alamat", pd.noregistrasi as "NoPendaftaran",
           c.tglperiksa as "TglPeriksa", ps.namapasien as "NamaPasien", jk.jeniskelamin as "JenisKelamin",
           dr.namalengkap as "NamaDokter", ru.namaruangan as "NamaRuangan", dp.namadepartemen as "NamaSubInstalasi",
           c.keterangan as "Keterangan"
    from catatanodonto_t as c (norec, kdprofile, statusenabled, visit, nocmfk, room, kode, keterangan, pengguna,
                               dokter, tglperiksa)
    inner join pasien_m ps on ps.id = c.nocmfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) al on true
    left join antrianpasiendiperiksa_t apd on apd.norec = c.visit
    left join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    left join pegawai_m dr on dr.id = c.dokter
    left join ruangan_m ru on ru.id = c.room
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    where c.norec = )sql";

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    return Koneksi::execOn(db, sql, values);
}

// The reason a transaction could not begin or end.
QString errorText(const QSqlError &error)
{
    return (error.databaseText().isEmpty() ? error.text() : error.databaseText()).trimmed();
}

// A value that may be null, bound with a type the driver can send.
QVariant nullableInt(const QVariant &value)
{
    return value.isNull() ? QVariant(QMetaType(QMetaType::Int)) : value;
}

// The values are written without column names, in the table's own order: a table with another
// number of columns would take them in the wrong places, so the save refuses it.
void checkColumnCount(const QSqlDatabase &db, const QString &table, int expected)
{
    QSqlQuery q = exec(db, QStringLiteral("select count(*) from pg_attribute where attrelid = cast(? as regclass) "
                                          "and attnum > 0 and not attisdropped"),
                       {table});
    const int found = q.next() ? q.value(0).toInt() : 0;
    if (found != expected)
        throw AppError(AppError::InvalidArgument, QStringLiteral("tabel %1 memiliki %2 kolom, seharusnya %3")
                                                      .arg(table).arg(found).arg(expected));
}

// The greatest key of the table plus one. Only keys of the table's own form count, so a row keyed
// otherwise cannot break the numbering; deleted rows cannot make a key come round again.
qint64 nextKey(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q = exec(db, QStringLiteral("select coalesce(max(cast(norec as bigint)), 0) from %1 "
                                          "where norec ~ '^[0-9]{10}$'")
                               .arg(table));
    return (q.next() ? q.value(0).toLongLong() : 0) + 1;
}

QVariantList toothValues(const QString &key, const QString &headerKey, int tooth, const StatusGigi &r)
{
    QVariantList v{key, 0, true};
    for (Flag f : allFlags()) {
        if (f == Flag::gigihilang) {
            v << headerKey << tooth;
        }
        v << r.text(f);
    }
    return v;
}

QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

OdontoConnectionSettings OdontoConnectionSettings::read()
{
    OdontoConnectionSettings s;
    s.server = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("OdontoServer"));
    s.database = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("OdontoDatabase"));
    s.user = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("OdontoUser"));
    s.password = secret::unprotect(SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("OdontoPassword")));
    try {
        const QString port = SavetoFile::ReadIniAppDir(kIniFile, kSection, QStringLiteral("OdontoPort"));
        if (!port.isEmpty())
            s.port = port;
    } catch (const AppError &) {
        // No port set: the server's usual one.
    }
    return s;
}

void OdontoConnectionSettings::write() const
{
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("OdontoServer"), server);
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("OdontoDatabase"), database);
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("OdontoUser"), user);
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("OdontoPassword"), secret::protect(password));
    SavetoFile::WriteIniAppDir(kIniFile, kSection, QStringLiteral("OdontoPort"), port);
}

QString OdontoConnectionSettings::connectionText() const
{
    return Koneksi::connectionText(Koneksi::ConnectionSettings{server, port, user, password, database});
}

struct OdontoStore::Private {
    std::optional<dbpool::Lease> cn2;
};

OdontoStore::OdontoStore() : d(std::make_unique<Private>()) {}

OdontoStore::~OdontoStore() = default;

QString OdontoStore::keyText(qint64 number)
{
    return QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
}

SaveResult OdontoStore::save(const OdontoChart &chart, const ChartHeader &header)
{
    SaveResult result;
    if (!d->cn2) {
        try {
            d->cn2.emplace(dbpool::acquire(OdontoConnectionSettings::read().connectionText()));
        } catch (const AppError &e) {
            d->cn2.reset();
            result.outcome = SaveResult::NoConnection;
            result.reason = diaglog::scrub(e.description());
            result.errorNumber = e.number();
            return result;
        }
    }

    RowSet visit;
    try {
        visit = Koneksi::ReadRs(QString::fromUtf8(kVisitSql), {header.norecApd});
    } catch (const AppError &e) {
        d->cn2.reset();
        result.reason = diaglog::scrub(e.description());
        return result;
    }
    if (header.keterangan.isEmpty()) {
        result.outcome = SaveResult::EmptyNote;
        return result;
    }
    if (visit.isEmpty()) {
        result.outcome = SaveResult::NoVisit;
        return result;
    }

    // One transaction for the header and every tooth: a row that fails takes the whole chart back.
    const bool written = [&] {
        QSqlDatabase db = d->cn2->database();
        if (!db.transaction()) {
            result.reason = diaglog::scrub(errorText(db.lastError()));
            return false;
        }
        try {
            exec(db, QStringLiteral("lock table catatanodonto_t, detailcatatanodonto_t in share row exclusive mode"));
            checkColumnCount(db, QStringLiteral("catatanodonto_t"), kHeaderColumns);
            checkColumnCount(db, QStringLiteral("detailcatatanodonto_t"), kToothColumns);
            const QString headerKey = keyText(nextKey(db, QStringLiteral("catatanodonto_t")));
            qint64 rowNumber = nextKey(db, QStringLiteral("detailcatatanodonto_t"));
            exec(db, QStringLiteral("insert into catatanodonto_t values (%1)").arg(placeholders(kHeaderColumns)),
                 {headerKey, 0, true, header.norecApd, nullableInt(visit.value(QStringLiteral("nocmfk"))),
                  nullableInt(visit.value(QStringLiteral("ruanganid"))), QString(), header.keterangan, header.idUser,
                  header.dokter, header.tglPeriksa.toString(QStringLiteral("yyyy-MM-dd"))});
            const QString toothInsert =
                QStringLiteral("insert into detailcatatanodonto_t values (%1)").arg(placeholders(kToothColumns));
            int stored = 0;
            for (int tooth = 11; tooth <= 85; ++tooth) {
                const StatusGigi &r = chart.DataGigi(tooth);
                if (!r.touched)
                    continue;
                exec(db, toothInsert, toothValues(keyText(rowNumber++), headerKey, tooth, r));
                ++stored;
            }
            if (!db.commit())
                throw AppError(kQueryFailed, errorText(db.lastError()));
            result.headerKey = headerKey;
            result.teethStored = stored;
            return true;
        } catch (const AppError &e) {
            db.rollback();
            result.reason = diaglog::scrub(e.description());
            return false;
        }
    }();
    if (written) {
        result.outcome = SaveResult::Saved;
        d->cn2.reset();
    } else {
        result.outcome = SaveResult::Failed;
        // A connection whose transaction failed is not handed to anyone else.
        d->cn2->discard();
        d->cn2.reset();
    }
    return result;
}

RowSet OdontoStore::visit(const QString &norecApd)
{
    return Koneksi::ReadRs(QString::fromUtf8(kVisitSql), {norecApd});
}

StoredChart OdontoStore::loadLatest(const QString &nocm, OdontoChart &chart)
{
    StoredChart stored;
    if (nocm.isEmpty())
        return stored;
    const RowSet rows = Koneksi::ReadRs(toothRowsSql(), {nocm});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QVariant number = rows.at(i, rows.columnIndex(QStringLiteral("nodiagramodonto")));
        const int tooth = number.toInt();
        if (!geometry::isToothNumber(tooth)) {
            diaglog::failure(QStringLiteral("odontogram"), QStringLiteral("load"),
                             QStringLiteral("a stored tooth row names no tooth; it is skipped"));
            continue;
        }
        StatusGigi record;
        for (Flag f : allFlags()) {
            const int column = rows.columnIndex(flagName(f));
            record.flags.at(size_t(f)) = column >= 0 && rows.at(i, column).toString() == QLatin1String("Y");
        }
        chart.replayTooth(tooth, record);
    }
    const RowSet note = Koneksi::ReadRs(
        QStringLiteral("select c.keterangan from catatanodonto_t c where c.norec = ") + QString::fromUtf8(kLatestChart),
        {nocm});
    if (!note.isEmpty()) {
        stored.found = true;
        stored.keterangan = note.at(0, 0).toString();
    }
    chart.setAksi(aksi::Normal);
    return stored;
}

bool OdontoStore::hasStoredChart(const QString &nocm)
{
    if (nocm.isEmpty())
        return false;
    return !Koneksi::ReadRs(QStringLiteral("select c.keterangan from catatanodonto_t c where c.norec = ")
                                + QString::fromUtf8(kLatestChart),
                            {nocm})
                .isEmpty();
}

QString OdontoStore::chartQuery()
{
    return QString::fromUtf8(kChartSql) + QString::fromUtf8(kLatestChart);
}

RowSet OdontoStore::previewRows(const QString &nocm)
{
    return Koneksi::ReadRs(chartQuery(), {nocm});
}

} // namespace tallyhost::queue_dental

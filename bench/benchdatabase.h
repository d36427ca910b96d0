#pragma once

// What the benchmarks that print from the database share: a private service folder, a database of
// their own made from the test database's template (scripts/test-db start writes its connection to
// $BUILD_DIR/testdb/connection.env), the service's connection settings pointed at it, and the
// database dropped at the end.

#include "core/koneksi.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/paths.h"
#include "platform/report/design.h"
#include "platform/secret.h"
#include "printing/printsetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace tallyhost::bench {

// The hospital every benchmark's documents head their pages with.
inline constexpr char kProfileRow[] =
    "insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,"
    " fixedphone, faksimile, website, kodepos, alamatemail, namakota) values (21, 21, true, 'RS Bench',"
    " 'Rumah Sakit Umum Bench', 'Pemerintah Kota Bench', 'Jl. Ukur No. 30', '021-1', '021-2', 'www.bench.test',"
    " '10000', 'bench@bench.test', 'Kota Bench')";

inline bool run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "benchmark: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// Runs statements in turn; false at the first that fails.
template <typename Statements>
bool runAll(QSqlDatabase &db, const Statements &statements)
{
    for (const QString &sql : statements)
        if (!run(db, sql))
            return false;
    return true;
}

// The registration number of the bills loadBills makes, 1 to 9.
inline QString billNumber(int registration)
{
    return QStringLiteral("261230000%1").arg(registration);
}

// One registration of each number of service lines, in turn (billNumber(1), billNumber(2), ...), each
// under three visits, three doctors and four kinds of product.
inline bool loadBills(QSqlDatabase &db, const QList<int> &lines)
{
    QStringList registrations;
    for (qsizetype i = 0; i < lines.size(); ++i)
        registrations << QStringLiteral("(%1, %2)").arg(i + 1).arg(lines.at(i));
    const QString bills = QStringLiteral("(values %1) as r(b, lines)").arg(registrations.join(QStringLiteral(", ")));
    const QString setup[] = {
        QString::fromUtf8(kProfileRow),
        QStringLiteral("insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L')"),
        QStringLiteral("insert into ruangan_m (id, kdprofile, namaruangan) values (1, 21, 'IGD'), (2, 21, 'Radiologi'), (3, 21, 'Bangsal')"),
        QStringLiteral("insert into kamar_m (id, namakamar, objectruanganfk) values (1, 'Kamar 1', 3)"),
        QStringLiteral("insert into kelas_m (id, namakelas) values (1, 'Kelas I')"),
        QStringLiteral("insert into rekanan_m (id, namarekanan) values (1, 'Asuransi Bench')"),
        QStringLiteral("insert into pegawai_m (id, kdprofile, namalengkap) values (1, 21, 'dr. Satu'), (2, 21, 'dr. Dua'), (3, 21, 'dr. Tiga')"),
        QStringLiteral("insert into jenisproduk_m (id, jenisproduk) values (1, 'Pemeriksaan'), (2, 'Tindakan'), (3, 'Obat'), (4, 'Laboratorium')"),
        QStringLiteral("insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (1, 'a', 1), (2, 'b', 2), (3, 'c', 3), (4, 'd', 4)"),
        QStringLiteral("insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk)"
                       " select n, 21, 'Layanan nomor ' || n, 1 + n % 4 from generate_series(1, 300) n"),
        QStringLiteral("insert into pasien_m (id, kdprofile, nocm, namapasien, objectjeniskelaminfk)"
                       " select b, 21, lpad(b::text, 8, '0'), 'Pasien Bench ' || b, 1 from %1").arg(bills),
        QStringLiteral("insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,"
                       " objectpegawaifk, objectrekananfk) select 'pd-' || b, 21, '261230000' || b, timestamp '2026-12-20 08:00', b, 3, 1, 1, 1"
                       " from %1").arg(bills),
        QStringLiteral("insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkamarfk, objectpegawaifk)"
                       " select 'apd-' || b || '-' || v, 'pd-' || b, v, case when v = 3 then 1 end, 1 + v % 3"
                       " from %1, generate_series(1, 3) v").arg(bills),
        QStringLiteral("insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount)"
                       " select 'pp-' || b || '-' || n, 'apd-' || b || '-' || (1 + n % 3), 1 + n % 300,"
                       " timestamp '2026-12-20 08:00' + n * interval '1 minute', 1 + n % 3, 12500 + (n % 40) * 2500,"
                       " case when n % 5 <> 0 then 1000 end"
                       " from %1, generate_series(1, r.lines) n").arg(bills),
    };
    for (const QString &sql : setup)
        if (!run(db, sql))
            return false;
    return true;
}

// The build tree the benchmark reads the test database's connection from: BUILD_DIR, else its own.
inline QString buildDir(const char *builtIn)
{
    return qEnvironmentVariableIsSet("BUILD_DIR") ? qEnvironmentVariable("BUILD_DIR") : QString::fromUtf8(builtIn);
}

// What the service does at start-up before it prints: its reports' pooled connections, the hospital
// profile every letterhead reads.
inline void startService()
{
    printing::startPrinting();
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();
}

// The process's peak resident memory so far.
inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The times of a request made many times over, in milliseconds, sorted; and how many of them did not
// do what they should.
struct Timings {
    std::vector<double> ms;
    int failures = 0;
    double median() const { return ms[ms.size() / 2]; }
    double p99() const { return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))]; }
};

// Makes the request `iterations` times after twenty that warm the caches and the connection pool; the
// request says whether it did what it should. Windows a direct print unloaded go between requests.
inline Timings timeRequests(int iterations, const std::function<bool()> &request)
{
    Timings t;
    t.ms.reserve(iterations);
    for (int i = -20; i < iterations; ++i) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = request();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!ok)
            ++t.failures;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i >= 0)
            t.ms.push_back(elapsed);
    }
    std::sort(t.ms.begin(), t.ms.end());
    return t;
}

class BenchDatabase {
public:
    // Makes the database `name`_<pid> and loads it with `load`; ok() says whether that worked.
    BenchDatabase(const QString &name, const QString &buildDir, const QString &sourceDir,
                  const std::function<bool(QSqlDatabase &)> &load)
        : m_database(QStringLiteral("%1_%2").arg(name).arg(QCoreApplication::applicationPid()))
    {
        const QHash<QString, QString> env = readEnv(buildDir + QStringLiteral("/testdb/connection.env"));
        if (env.isEmpty()) {
            std::fprintf(stderr, "benchmark: no test database; run BUILD_DIR=%s scripts/test-db start\n", qPrintable(buildDir));
            return;
        }
        paths::setProgramDir(m_dir.path());
        paths::setDriveRoot(m_dir.path());
        secret::setKeyFile(m_dir.filePath(QStringLiteral("tallyhost.key")));
        diaglog::setFileName(m_dir.filePath(QStringLiteral("tallyhost.log")));
        report::setDesignFolders({sourceDir + QStringLiteral("/reports")});
        m_settings = {env.value("TESTDB_HOST"), env.value("TESTDB_PORT"), env.value("TESTDB_USER"),
                      env.value("TESTDB_PASSWORD"), QStringLiteral("postgres")};
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("bench-admin"));
        admin.setDatabaseName(Koneksi::connectionText(m_settings));
        if (!admin.open() || !run(admin, QStringLiteral("create database %1 template %2").arg(m_database, env.value("TESTDB_TEMPLATE")))) {
            std::fprintf(stderr, "benchmark: cannot make the benchmark's database\n");
            return;
        }
        m_made = true;
        Koneksi::ConnectionSettings settings = m_settings;
        settings.database = m_database;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("bench-load"));
            db.setDatabaseName(Koneksi::connectionText(settings));
            m_ok = db.open() && load(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-load"));
        settings.write();
    }

    ~BenchDatabase()
    {
        dbpool::closeIdle();
        if (m_made) {
            QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("bench-admin"));
            run(admin, QStringLiteral("drop database if exists %1 with (force)").arg(m_database));
            admin.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    }

    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    bool ok() const { return m_ok; }
    // The benchmark's database as the service connects to it.
    Koneksi::ConnectionSettings connection() const
    {
        Koneksi::ConnectionSettings settings = m_settings;
        settings.database = m_database;
        return settings;
    }

private:
    static QHash<QString, QString> readEnv(const QString &fileName)
    {
        QHash<QString, QString> values;
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly))
            while (!f.atEnd()) {
                const QString line = QString::fromUtf8(f.readLine()).trimmed();
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq > 0)
                    values.insert(line.left(eq), line.mid(eq + 1));
            }
        return values;
    }

    QTemporaryDir m_dir;
    QString m_database;
    Koneksi::ConnectionSettings m_settings;
    bool m_made = false;
    bool m_ok = false;
};

} // namespace tallyhost::bench

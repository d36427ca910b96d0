#pragma once

// What a benchmark of a printed document sets up before it times requests: a database of its own
// made from the test template (scripts/test-db start first; $BUILD_DIR/testdb/connection.env says
// where it is), the benchmark's rows loaded into it, the service's settings pointing at it, the
// designs of the source tree, and a recording printer under one printer key. The database is dropped
// when the setup ends. Header-only; a benchmark's CMakeLists.txt adds bench/support to its includes
// and defines BENCH_SOURCE_DIR and BENCH_BUILD_DIR.

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/dbpool.h"
#include "platform/diaglog.h"
#include "platform/paths.h"
#include "platform/recordingprinter.h"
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

#include <cstdio>
#include <functional>
#include <memory>

namespace tallyhost::bench {

class BenchSetup {
public:
    // name: the benchmark's name, in its messages and its database's name.
    explicit BenchSetup(const char *name) : m_name(name) {}
    BenchSetup(const BenchSetup &) = delete;
    BenchSetup &operator=(const BenchSetup &) = delete;

    ~BenchSetup()
    {
        if (m_database.isEmpty())
            return;
        dbpool::closeIdle();
        {
            QSqlDatabase admin = QSqlDatabase::database(adminConnection());
            run(admin, QStringLiteral("drop database if exists %1 with (force)").arg(m_database));
            admin.close();
        }
        QSqlDatabase::removeDatabase(adminConnection());
    }

    // Makes the database, loads the rows, writes the settings, sets the printer under the key and reads
    // the hospital profile; false (and a message) when any of it fails.
    bool start(const std::function<bool(QSqlDatabase &)> &loadRows, const QString &printerKey)
    {
        const QString buildDir = qEnvironmentVariableIsSet("BUILD_DIR") ? qEnvironmentVariable("BUILD_DIR")
                                                                        : QStringLiteral(BENCH_BUILD_DIR);
        const QHash<QString, QString> env = readEnv(buildDir + QStringLiteral("/testdb/connection.env"));
        if (env.isEmpty()) {
            std::fprintf(stderr, "%s: no test database; run BUILD_DIR=%s scripts/test-db start\n", m_name, qPrintable(buildDir));
            return false;
        }
        paths::setProgramDir(m_dir.path());
        paths::setDriveRoot(m_dir.path());
        secret::setKeyFile(m_dir.filePath(QStringLiteral("tallyhost.key")));
        diaglog::setFileName(m_dir.filePath(QStringLiteral("tallyhost.log")));
        report::setDesignFolders({QStringLiteral(BENCH_SOURCE_DIR "/reports")});

        const QString database = QStringLiteral("%1_%2").arg(QString::fromLatin1(m_name)).arg(QCoreApplication::applicationPid());
        Koneksi::ConnectionSettings settings{env.value("TESTDB_HOST"), env.value("TESTDB_PORT"), env.value("TESTDB_USER"),
                                             env.value("TESTDB_PASSWORD"), QStringLiteral("postgres")};
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), adminConnection());
        admin.setDatabaseName(Koneksi::connectionText(settings));
        if (!admin.open() || !run(admin, QStringLiteral("create database %1 template %2").arg(database, env.value("TESTDB_TEMPLATE")))) {
            std::fprintf(stderr, "%s: cannot make the benchmark's database\n", m_name);
            return false;
        }
        m_database = database;
        settings.database = database;
        const QString load = QString::fromLatin1(m_name) + QStringLiteral("-load");
        bool loaded = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), load);
            db.setDatabaseName(Koneksi::connectionText(settings));
            loaded = db.open() && loadRows(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(load);
        if (!loaded)
            return false;
        settings.write();
        SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), printerKey, QStringLiteral("Bench-Printer"));
        printing::startPrinting();
        m_printer = std::make_unique<printing::RecordingPrinter>(QStringList{QStringLiteral("Bench-Printer")});
        Koneksi::OpenConnection();
        Koneksi::loadHospitalProfile();
        Koneksi::CloseConnection();
        return true;
    }

    // The recording printer (after start()).
    printing::RecordingPrinter &printer() { return *m_printer; }

    // Runs a statement with its values bound; false (and the database's message) when it fails.
    bool run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            std::fprintf(stderr, "%s: %s\n", m_name, qPrintable(q.lastError().text()));
            return false;
        }
        return true;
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

    QString adminConnection() const { return QString::fromLatin1(m_name) + QStringLiteral("-admin"); }

    const char *m_name;
    QTemporaryDir m_dir;
    QString m_database;
    std::unique_ptr<printing::RecordingPrinter> m_printer;
};

} // namespace tallyhost::bench

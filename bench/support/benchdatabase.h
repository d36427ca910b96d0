#pragma once

// A database of a benchmark's own, made from the test template that scripts/test-db loads with the
// fixture schema, written into Setting.ini as the service's connection, and dropped when it ends.

#include "core/koneksi.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace tallyhost::bench {

class BenchDatabase {
public:
    // name: the database's name stem ("bench_bill"); the process id is added.
    explicit BenchDatabase(const QString &name);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    // False, with the reason on standard error, when there is no test database or the copy fails.
    bool ready() const { return m_ready; }

    // Runs one statement on the benchmark's database with bound values; false (reported) on failure.
    bool run(const QString &sql, const QVariantList &values = {});

    // Closes the loading connection and makes the database the service's connection (Setting.ini of
    // the program folder, which the caller has set).
    void useAsServiceConnection();

private:
    QString m_database;
    Koneksi::ConnectionSettings m_settings;
    bool m_ready = false;
};

} // namespace tallyhost::bench

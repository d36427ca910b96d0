#include "pharmacytest.h"

#include "core/koneksi.h"

#include <QFile>

namespace tallyhost::test {

void PharmacyTest::SetUpTestSuite()
{
    const TestDatabase &db = TestDatabase::instance();
    static bool loaded = false; // once per program: every suite reads the same rows
    if (db.available() && !loaded) {
        QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/pharmacy/rows.sql"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("tests/pharmacy/rows.sql cannot be read");
        db.exec(QString::fromUtf8(file.readAll()));
        loaded = true;
    }
}

void PharmacyTest::SetUp()
{
    QString reason;
    ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();
}

RowSet PharmacyTest::rows(const QString &sql, const QVariantList &values)
{
    Koneksi::ConnectionScope connection;
    return Koneksi::ReadRs(sql, values);
}

} // namespace tallyhost::test

#include "desktest.h"

#include "core/koneksi.h"
#include "registration/frmpendaftaran.h"
#include "testdb.h"

#include <QFile>

namespace tallyhost::test {

namespace {

const char *const kKeys[] = {
    "BuktiPendaftaran", "Tracer1", "CetakBuktiReservasi", "CetakVerifikasi", "CetakSep", "CetakSurkon",
    "BuktiLayanan", "BuktiLayananRuangan", "LabelPasien", "SummaryList", "CetakTriaseIGD", "CetakRMK",
    "CetakGeneral", "BuktiLayananRuanganPerTindakan", "BlangkoBpjs", "GelangPasienBayiNew", "GelangPasien",
    "GelangPasienBayi", "KartuPasien",
};

} // namespace

void DeskTest::SetUpTestSuite()
{
    const TestDatabase &db = TestDatabase::instance();
    static bool loaded = false; // once per program: every suite reads the same rows
    if (db.available() && !loaded) {
        QFile rows(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/registration/fixture_rows.sql"));
        if (!rows.open(QIODevice::ReadOnly))
            throw std::runtime_error("fixture_rows.sql cannot be read");
        db.exec(QString::fromUtf8(rows.readAll()));
        loaded = true;
    }
}

void DeskTest::SetUp()
{
    QString reason;
    ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();
    for (const char *key : kKeys)
        PrintEnvironment::setPrinterKey(QString::fromLatin1(key), printerOf(QString::fromLatin1(key)));
}

std::string DeskTest::pendaftaran(const QString &query)
{
    const QByteArray reply = registration::frmPendaftaran::Pendaftaran(query);
    return (reply.startsWith("\xEF\xBB\xBF") ? reply.mid(3) : reply).toStdString();
}

bool DeskTest::prints(const QString &query, const char *key)
{
    printer->clear();
    env.boxes.clear();
    lastReply = pendaftaran(query);
    if (!printer->hasJobs())
        return false;
    EXPECT_EQ(printer->lastJob().printerName, printerOf(QString::fromLatin1(key)));
    return true;
}

void DeskTest::expectTexts(const QStringList &shown, const QStringList &absent) const
{
    for (const QString &t : shown)
        EXPECT_TRUE(texts().contains(t)) << t.toStdString() << "\n" << printed().toStdString();
    for (const QString &t : absent)
        EXPECT_FALSE(texts().contains(t)) << t.toStdString();
}

std::string DeskTest::printing(const char *by)
{
    return std::string(R"({"Status":"Sedang Dicetak!!","by":")") + by + R"("})";
}

} // namespace tallyhost::test

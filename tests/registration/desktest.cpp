/*
 * Loads the shared rows once, gives each test its printer keys, sends requests to the desk's
 * dispatcher and compares what reached the recording printer. A test usually calls prints, which
 * empties the recorder and the boxes, sends the query and keeps the reply; expectTexts then reads
 * the last job alone. pendaftaran called directly clears nothing, so earlier jobs stay recorded
 * and add to the count.
 */
#include "desktest.h"

#include "core/koneksi.h"
#include "printing/documents.h"
#include "registration/frmpendaftaran.h"
#include "testdb.h"

#include <QFile>

namespace tallyhost::test {

void DeskTest::SetUpTestSuite()
{
    const TestDatabase &db = TestDatabase::instance();
    static bool loaded = false; // once per program: every suite reads the same rows
    if (db.available() && !loaded) {
        // The desk's slips, labels and sheets first; the letters, lists and captures use their rooms.
        for (const char *file : {"fixture_rows.sql", "letters_rows.sql"}) {
            QFile rows(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/registration/") + QLatin1String(file));
            if (!rows.open(QIODevice::ReadOnly))
                throw std::runtime_error(std::string(file) + " cannot be read");
            db.exec(QString::fromUtf8(rows.readAll()));
        }
        // Set only after both files have run, so a load that throws is not taken for a finished
        // one.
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
    for (const QString &key : registration::frmPendaftaran::module().printerKeys())
        PrintEnvironment::setPrinterKey(key, printerOf(key));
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
    // A wrong printer fails the test but still returns true, so the caller goes on to check the
    // texts.
    EXPECT_EQ(printer->lastJob().printerName, printerOf(QString::fromLatin1(key)));
    return true;
}

void DeskTest::expectTexts(const QStringList &shown, const QStringList &absent) const
{
    // Whole texts are compared, case included: "Rina" does not match a printed "Rina Marlina".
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

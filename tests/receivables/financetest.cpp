/*
 * Loads the finance rows, sends queries and checks the texts of the recorded print job. The
 * derived suites share one load of the rows, while the hospital profile is loaded before each
 * test. A test calls ask first, because the text checks look only at the printer's last job.
 */
#include "financetest.h"

#include "core/koneksi.h"
#include "testdb.h"

#include <QFile>

namespace tallyhost::test {

void FinanceTest::SetUpTestSuite()
{
    const TestDatabase &db = TestDatabase::instance();
    static bool loaded = false; // once per program: every suite reads the same rows
    if (!db.available() || loaded)
        return;
    QFile rows(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/receivables/financerows.sql"));
    if (!rows.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read tests/receivables/financerows.sql");
    db.exec(QString::fromUtf8(rows.readAll()));
    // Set only after the rows are in, so a throw above leaves the next suite to try again.
    loaded = true;
}

void FinanceTest::SetUp()
{
    DocumentTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it must be tested
    // here before going on.
    if (HasFatalFailure())
        return;
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();
}

std::string FinanceTest::ask(const QString &query)
{
    const QByteArray body = send(query);
    // A reply without the mark passes unchanged.
    return QString::fromUtf8(body.startsWith(kReplyMark) ? body.mid(kReplyMark.size()) : body).toStdString();
}

std::string FinanceTest::ok(const char *status)
{
    // The brace closes right after the status, so a reply that goes on with an Error member does
    // not match, even as a prefix.
    return std::string(R"({"Status":")") + status + R"("})";
}

QStringList FinanceTest::texts() const
{
    // Without a job the list is empty and printedNone succeeds, so a test that needs a print must
    // check hasJobs itself.
    QStringList printed = env.printer().hasJobs() ? env.printer().lastJob().texts() : QStringList();
    for (QString &t : printed)
        t = t.trimmed();
    return printed;
}

::testing::AssertionResult FinanceTest::printedAll(const QStringList &expected) const
{
    const QStringList printed = texts();
    QStringList missing;
    // Texts match whole: "1,003,000.00" is not found in a printed "Rp. 1,003,000.00".
    for (const QString &t : expected)
        if (!printed.contains(t))
            missing << t;
    if (missing.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not printed: [" << missing.join(QStringLiteral("] [")).toStdString()
                                         << "]\nprinted:\n" << printed.join(QLatin1Char('\n')).toStdString();
}

::testing::AssertionResult FinanceTest::printedNone(const QStringList &absent) const
{
    const QStringList printed = texts();
    QStringList found;
    for (const QString &t : absent)
        if (printed.contains(t))
            found << t;
    if (found.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "printed, but should not be: [" << found.join(QStringLiteral("] ["))
                                                                                    .toStdString()
                                         << "]";
}

qsizetype FinanceTest::printedCount(const QString &text) const
{
    return texts().count(text);
}

QString AkuntansiTest::journal(const char *selector, const QString &start, const QString &end, const QString &department,
                               const QString &room)
{
    // Values are read by position, so an empty room keeps its pair: "c=16&d=&e=Siti".
    return QStringLiteral("%1=&a=%2&b=%3&c=%4&d=%5&e=Siti&f=false")
        .arg(QLatin1String(selector), start, end, department, room);
}

} // namespace tallyhost::test

/*
 * Builds the management and cashier period reports in turn from one set of arguments, runs each
 * statement on the test database and prints what comes back. The fixture loads the demo SQL
 * scripts once. The test then walks a table of named builders: each prepared text goes with its
 * values to Koneksi::ReadRs, then both are dumped under /tmp/r16, and the rows and parameters go
 * to standard output. No row is compared with an expected one, so a pass shows that a statement
 * builds and runs, not that its figures are right.
 */
#include "cashier/reports/cashierreports.h"
#include "core/koneksi.h"
#include "management/servicereports.h"
#include "printenvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace Qt::Literals::StringLiterals;
using test::TestDatabase;

namespace {

QString readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

class ProbeTest : public ::testing::Test {
protected:
    // googletest calls this once before the first test of the class, so the loaded rows are shared
    // by its tests and are not put back between them. Without a database it returns before reading
    // any script.
    static void SetUpTestSuite()
    {
        const TestDatabase &d = TestDatabase::instance();
        if (!d.available())
            return;
        const QString source = qEnvironmentVariable("TALLYHOST_SOURCE_DIR");
        // QDir::Name sorts the scripts by file name, and that is the order they run in: a script
        // that needs another's tables or rows must sort after it. Each file goes to exec whole, as
        // one text.
        for (const QString &f : QDir(source + u"/tests/fixtures/demo"_s).entryList({u"*.sql"_s}, QDir::Files, QDir::Name))
            d.exec(readFile(source + u"/tests/fixtures/demo/"_s + f));
    }
    test::PrintEnvironment m_env;
};

} // namespace

TEST_F(ProbeTest, everyStatementRuns)
{
    Koneksi::ConnectionScope connection;
    Koneksi::loadHospitalProfile();
    // One map serves the whole table of builders, so it holds the arguments of them all together.
    // A builder that reads a new argument needs its entry here.
    printing::periodreport::Args a{
        {u"dateFrom"_s, u"2024-03-01"_s}, {u"dateTo"_s, u"2024-03-31 23:59:59"_s}, {u"monthDate"_s, u"2024-03-10"_s},
        {u"roomId"_s, u""_s}, {u"departmentId"_s, u""_s}, {u"patientGroupId"_s, u""_s}, {u"doctorId"_s, u""_s},
        {u"printedById"_s, u"160012"_s}, {u"printedBy"_s, u"Sinta"_s}, {u"confirmStatus"_s, u""_s}, {u"classId"_s, u""_s},
        {u"staffGroupId"_s, u""_s}, {u"reportId"_s, u"16001"_s}, {u"registrationNumbers"_s, u""_s},
        {u"cashierId"_s, u""_s}, {u"cashierIds"_s, u""_s}, {u"paymentKindId"_s, u""_s}, {u"registrationNo"_s, u""_s},
        {u"recordNo"_s, u""_s}, {u"patientName"_s, u""_s}, {u"cashBookId"_s, u"16001"_s}, {u"reportTitle"_s, u"BUKU KAS"_s},
        {u"minutesId"_s, u"16001"_s}, {u"minutesText1"_s, u"Senin"_s}, {u"minutesText2"_s, u"04-03-2024"_s},
        {u"minutesText3"_s, u"16:00"_s}, {u"attachmentId"_s, u"16001"_s}, {u"outpatientFlag"_s, u"1"_s},
        {u"employeeId"_s, u"160011"_s}};
    using namespace management::servicereports;
    namespace c = cashier::reports;
    // A copy, so that the cashier set on it does not narrow the reports built from the plain map.
    // The entries remun, ffs and receiptRecap take this one.
    auto withCashier = a;
    withCashier[u"cashierId"_s] = u"160011"_s;
    // Each entry defers its build to the loop, where an exception can be tied to its name. The
    // lambdas hold references to the two maps above, which must therefore outlive the loop. The
    // name is also the file name of the dumps, so it has to be unique: opening for writing
    // truncates, and a second entry of the same name would replace the first one's files.
    const std::pair<const char *, std::function<printing::periodreport::Prepared()>> builders[] = {
        {"register", [&] { return serviceRegister(a); }},
        {"reservations", [&] { return onlineReservations(a); }},
        {"clinicDetail", [&] { return clinicIncome(a, ClinicIncome::Detail); }},
        {"clinicRecap", [&] { return clinicIncome(a, ClinicIncome::Recap); }},
        {"rehabOut", [&] { return rehabilitationRecap(a, RehabRecap::Outpatients); }},
        {"rehabIn", [&] { return rehabilitationRecap(a, RehabRecap::Inpatients); }},
        {"rehabDrugs", [&] { return rehabilitationRecap(a, RehabRecap::Drugs); }},
        {"lab", [&] { return laboratoryRecap(a); }},
        {"volume", [&] { return volumeReport(a, VolumeReport::Plain); }},
        {"volumeClass", [&] { return volumeReport(a, VolumeReport::PerClass); }},
        {"volumeKsm", [&] { return volumeReport(a, VolumeReport::StaffGroup); }},
        {"doctorServices", [&] { return doctorServices(a); }},
        {"inpatientFees", [&] { return inpatientDoctorFees(a); }},
        {"kindRecap", [&] { return kindColumns(a, KindColumns::Recap); }},
        {"kindDaily", [&] { return kindColumns(a, KindColumns::DailyDetail); }},
        {"roomDetail", [&] { return roomIncome(a, RoomIncome::Detail); }},
        {"roomRecap", [&] { return roomIncome(a, RoomIncome::Recap); }},
        {"cRoomRecap", [&] { return c::roomIncome(a, c::RoomIncome::Recap); }},
        {"cRoomDetail", [&] { return c::roomIncome(a, c::RoomIncome::Detail); }},
        {"perDoctor", [&] { return c::incomePerDoctor(a); }},
        {"receipts", [&] { return c::receipts(a, c::Receipts::Base); }},
        {"receiptsList", [&] { return c::receipts(a, c::Receipts::CashierList); }},
        {"receiptsCafe", [&] { return c::receipts(a, c::Receipts::Cafe); }},
        {"receiptsApd", [&] { return c::receiptsPerVisitRoom(a); }},
        {"company", [&] { return c::companyReceipts(a); }},
        {"perTransaction", [&] { return c::receiptsPerTransaction(a); }},
        {"perTransactionDetail", [&] { return c::receiptsPerTransactionDetail(a); }},
        {"deposits", [&] { return c::dischargedDeposits(a); }},
        {"receiptReport", [&] { return c::receiptReport(a); }},
        {"remun", [&] { return c::receiptReportByTime(withCashier, c::FeeTime::InHoursOrWeekend); }},
        {"ffs", [&] { return c::receiptReportByTime(withCashier, c::FeeTime::WeekdayOutsideHours); }},
        {"receiptRecap", [&] { return c::receiptRecap(withCashier); }},
        {"cashBook", [&] { return c::cashBankBook(a); }},
        {"minutes", [&] { return c::handoverMinutes(a); }},
        {"attachment", [&] { return c::minutesAttachment(a); }},
        {"income", [&] { return c::incomeReport(a); }},
        {"feeRemun", [&] { return c::feeLineList(a, c::FeeTime::InHoursOrWeekend); }},
        {"feeFfs", [&] { return c::feeLineList(a, c::FeeTime::WeekdayOutsideHours); }},
        {"incomeRecap", [&] { return c::incomeRecap(a); }},
        {"financeRecap", [&] { return c::financeRecap(a); }},
        {"admin", [&] { return c::administrationCharges(a); }},
        {"ranap", [&] { return c::roomReceipts(a, c::RoomReceipts::Inpatient); }},
        {"poli", [&] { return c::roomReceipts(a, c::RoomReceipts::ClinicProcedures); }},
        {"konsul", [&] { return c::roomReceipts(a, c::RoomReceipts::RegistrationAndConsultation); }},
        {"discharged", [&] { return c::dischargedPatients(a); }},
        {"inCare", [&] { return c::patientsInCare(a); }},
    };
    for (const auto &[name, build] : builders) {
        // The try stands inside the loop, so a report that throws is recorded under its name and
        // the next one still runs.
        try {
            const printing::periodreport::Prepared p = build();
            const RowSet rows = Koneksi::ReadRs(p.data.text(), p.data.values());
            {
                // Reached only after ReadRs has returned, so a statement that throws writes no
                // dump in this run. The inner block closes both files before the rows are printed.
                // QFile creates a file but not its folder, so /tmp/r16 has to exist beforehand.
                QFile sql(u"/tmp/r16/"_s + QString::fromLatin1(name) + u".sql"_s);
                sql.open(QIODevice::WriteOnly);
                sql.write(p.data.text().toUtf8());
                QFile args(u"/tmp/r16/"_s + QString::fromLatin1(name) + u".args"_s);
                args.open(QIODevice::WriteOnly);
                // Bound values are written in the order of their placeholders, each on the line
                // after its own --param. The report's named parameters follow as key=value after
                // --parameter.
                for (const QVariant &v : p.data.values())
                    args.write("--param\n" + v.toString().toUtf8() + "\n");
                for (auto it = p.parameters.begin(); it != p.parameters.end(); ++it)
                    args.write("--parameter\n" + (it.key() + u'=' + it.value().toString()).toUtf8() + "\n");
            }
            std::printf("== %s: %d rows, columns %s\n", name, rows.rowCount(), qPrintable(rows.columnNames().join(u',')));
            for (const QVariantList &row : rows.rows()) {
                QStringList cells;
                // A null cell prints as NULL, which keeps it apart from an empty text.
                for (const QVariant &v : row)
                    cells << (v.isNull() ? u"NULL"_s : v.toString());
                std::printf("   %s\n", qPrintable(cells.join(u" | "_s)));
            }
            for (auto it = p.parameters.begin(); it != p.parameters.end(); ++it)
                std::printf("   {?%s} = %s\n", qPrintable(it.key()), qPrintable(it.value().toString()));
        } catch (const std::exception &e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

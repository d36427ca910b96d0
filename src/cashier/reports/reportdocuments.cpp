/*
 * Builds the table that ties each cashier report request to the layout, query and texts that print
 * it. An entry names the request's positional values through its args, and the queries and heading
 * texts then look those values up by these names, so an args list, its selector's calls and the
 * query behind it have to change together. Small helpers and shared constants fill in the parts
 * that entries have in common. The lists and strings at namespace level are filled at program
 * start, so reportDocuments() must not be called from another source file's static initialiser.
 */
#include "cashier/reports/reportdocuments.h"

#include "cashier/reports/cashierreports.h"
#include "printing/periodreport.h"

namespace tallyhost::cashier::reports {

namespace {

using doc::Document;
using doc::OnError;
using namespace printing::periodreport;
namespace periods = printing::reporttexts::period;

// Set on the selectors made by selector(). The three entries that spell out their selector, the
// two room income reports and the discharged list, leave this field at its default.
const QString kBy = QStringLiteral("mo@lumen");
// The printer key most entries share, so a change here moves all of them at once. It also serves
// as the preselection key of the entries that print on kPenerimaanKasir.
const QString kPenerimaan = QStringLiteral("LaporanPenerimaan");
// Used as printer key by the older, cafe and per-visit-room receipt lists and by the three room
// receipt reports. Each of them passes kPenerimaan as its preselection key, so the two keys have
// to be kept as a pair.
const QString kPenerimaanKasir = QStringLiteral("LaporanPenerimaanKasir");
// Besides the discharged list, the cash-bank handover minutes and their attachment use this key,
// so changing it for the patient list moves those two as well.
const QString kPasienPulang = QStringLiteral("LaporanPasienPulang");
// Shared by the receipt recap and both income recaps, although the income recaps have queries and
// designs of their own.
const QString kRekapPenerimaan = QStringLiteral("RekapPenerimaan");
// The status of several income reports as well as of the receipt reports. An entry that needs
// another wording passes its own text to selector() instead of changing this one.
const QString kReceiptStatus = QStringLiteral("Cetak Laporan Penerimaan Kasir");

// The preselection key stays empty unless an entry needs a second key beside the one it prints on.
printing::WindowSpec window(const char *name, const QString &printerKey, const QString &preselectionKey = {})
{
    // Designated initialisers must follow the order in which WindowSpec declares its fields, and a
    // field left out keeps its default.
    return {.name = QString::fromUtf8(name), .printerKey = printerKey, .preselectionKey = preselectionKey};
}

// The calls text says which request values fill the entry's args, in the order of that list. With
// "p0 to p2, p5, p4, p3, p6" the company receipts take doctorId from p5, roomId from p4 and unread
// from p3. Only four income entries pass true for reopen: the one per doctor, the income report
// and its two fee lists.
doc::Selector selector(const char *text, const QString &status, const char *calls, bool reopen = false)
{
    // The single calls text becomes a list of one element, because the field holds a list.
    return {.text = QString::fromUtf8(text), .status = status, .by = kBy, .calls = {QString::fromUtf8(calls)},
            .reopenConnection = reopen};
}

// Six names for "p1 to p6": dateFrom is p1 and view is p6. p0, the selector's own value, is
// skipped here, while most other lists start at p0. Adding a name in front would shift every later
// value by one.
const QList<doc::Arg> kRoomIncomeArgs = {"dateFrom", "dateTo", "roomId", "patientGroupId", "printedById", "view"};
// Nine names for "p0 to p8". The entry "unread" holds the place of p6: without it paymentKindId
// would take p6 instead of p7, and view would take p7 instead of p8.
const QList<doc::Arg> kCashierListArgs = {"printedBy", "dateFrom", "dateTo", "cashierIds", "departmentId", "roomId",
                                          "unread", "paymentKindId", "view"};
// Differs from kReceiptReportArgs only in its last two names: here view is p5 and printedBy is p6.
// Merging the two lists would read the printing person's name as the view flag.
const QList<doc::Arg> kTransactionArgs = {"cashierId", "dateFrom", "dateTo", "roomId", "doctorId", "view", "printedBy"};
// The receipt report, its two variants by fee time and the receipt recap share this order, with
// printedBy as p5 and view as p6.
const QList<doc::Arg> kReceiptReportArgs = {"cashierId", "dateFrom", "dateTo", "roomId", "doctorId", "printedBy", "view"};
// The same positions as kReceiptReportArgs, except that p0 is the selector's value and not a
// cashier. A query that filters by cashierId would therefore find no such argument under this
// list.
const QList<doc::Arg> kFeeListArgs = {"selectorValue", "dateFrom", "dateTo", "roomId", "doctorId", "printedBy", "view"};
// Shorter than kCashierListArgs: it has neither roomId nor the unread place, so paymentKindId is
// p5 here and p7 there. The room receipt queries look up cashierIds, departmentId and
// paymentKindId by exactly these names.
const QList<doc::Arg> kRoomReceiptArgs = {"printedBy", "dateFrom", "dateTo", "cashierIds", "departmentId", "paymentKindId", "view"};
// Shared by the deposits of discharged patients and the patients in care. The period comes first,
// as p0 and p1, and printedBy only as p7, unlike the receipt lists that begin with the printing
// person.
const QList<doc::Arg> kSearchArgs = {"dateFrom", "dateTo", "roomId", "patientGroupId", "registrationNo", "recordNo",
                                     "patientName", "printedBy", "view"};

// The room income's texts: whole days, the printing employee's name and the patient type.
QList<doc::Param> roomIncomeTexts()
{
    // The room income request carries the printing employee's id and no printedBy text, so the
    // argument to look up is named here. Both names in this function have to match entries of
    // kRoomIncomeArgs.
    return periodAndPrinterOf(periods::kWholeDays, QStringLiteral("printedById"))
           + QList<doc::Param>{{"PatientType", patientType(QStringLiteral("patientGroupId"))}};
}

// Used by the three room receipt reports, whose args include the comma-separated cashierIds that
// cashierNames() turns into employee names. An entry without that argument cannot use these texts.
QList<doc::Param> roomReceiptTexts()
{
    // The names go to the layout as the parameter CashierNames, next to the period and the
    // printing person that the plain receipt reports show too.
    return periodAndPrintedBy(periods::kAsReceived) + QList<doc::Param>{{"CashierNames", cashierNames()}};
}

// The discharged list's period shows a value that is no date as it came.
QList<doc::Param> dischargedTexts()
{
    // The discharged list has no printedBy argument, so the name is found from employeeId.
    // PatientType comes from the same patientGroupId argument name that the room income texts use.
    return {{"Period", text(periods::kSlashMinutes, printing::reporttexts::NotADate::ShownAsIs)},
            {"PatientType", patientType(QStringLiteral("patientGroupId"))},
            {"PrintedBy", printedByName(QStringLiteral("employeeId"))}};
}

} // namespace

// Makes a new list on each call. To add a report, give it a function name and selector text of its
// own, since many differ only in a suffix such as "-remun" or "-ffs". Then list its args in the
// order its calls text delivers them, and keep the fields in the order Document declares them,
// which designated initialisers require.
QList<doc::Document> reportDocuments()
{
    // An entry without onError keeps Document's default, and one without "after" has no follow-up
    // step to its main query. The layout crPenerimaanKasir1 serves two entries, the plain receipts
    // and the receipts per visit room, so a change to it has to suit both queries. The
    // remuneration and FFS variants come in pairs that call the same query function with the other
    // FeeTime value; change both entries of a pair together.
    return {
        {.function = "frmCRCetakLaporanPendapatanRuangan.CetakLaporanPendapatanRuangan",
         .args = kRoomIncomeArgs,
         .selectors = {{.text = "cetak-LaporanPendapatanRuangan", .status = "Cetak Laporan Pendapatan Ruangan", .calls = {"p1 to p6"}}},
         .window = window("frmCRCetakLaporanPendapatanRuangan", QStringLiteral("LaporanPendapatanRuangan")),
         .design = "crLaporanPendapatanRuangan",
         .query = roomIncome(RoomIncome::Recap),
         .params = roomIncomeTexts(),
         .onError = OnError::EndSilently},
        {.function = "frmCRCetakLaporanPendapatanRuanganDetail.CetakLaporanPendapatanRuanganDetail",
         .args = kRoomIncomeArgs,
         .selectors = {{.text = "cetak-LaporanPendapatanRuanganDetail", .status = "Cetak Laporan Pendapatan Ruangan Detail",
                        .calls = {"p1 to p6"}}},
         .window = window("frmCRCetakLaporanPendapatanRuanganDetail", QStringLiteral("LaporanPendapatanRuanganDetail")),
         .design = "crLaporanPendapatanRuanganDetail",
         .query = roomIncome(RoomIncome::Detail),
         .params = roomIncomeTexts(),
         .onError = OnError::EndSilently},
        {.function = "frmLaporanPendapatanPerDokter.CetakLaporanPendapatanPerDokter",
         .args = {"selectorValue", "dateFrom", "dateTo", "roomId", "doctorId", "patientGroupId", "printedBy", "view"},
         .selectors = {selector("cetak-laporan-pendapatan-perdokter", kReceiptStatus, "p0 to p7", true)},
         .window = window("frmLaporanPendapatanPerDokter", kPenerimaan),
         .design = "crLaporanPendapatanPerDokter",
         .query = incomePerDoctor(),
         .params = periodAndPrintedBy(periods::kAsReceived),
         .after = incomePerDoctorSummary()},
        {.function = "frmCRLaporanPenerimaanKasir.CetakLaporanPenerimaanKasir",
         .args = {"printedBy", "dateFrom", "dateTo", "cashierId", "departmentId", "roomId", "unread", "view"},
         .selectors = {selector("cetak-laporan-penerimaan-kasir", kReceiptStatus, "p0 to p7")},
         .window = window("frmCRLaporanPenerimaanKasir", kPenerimaan),
         .design = "crPenerimaanKasir1",
         .query = receipts(Receipts::Base),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        {.function = "frmLaporanPenerimaanKasirPerusahaan.CetakLaporanPenerimaanKasirPerusahaan",
         .args = {"printedBy", "dateFrom", "dateTo", "doctorId", "roomId", "unread", "view"},
         .selectors = {selector("cetak-laporan-penerimaan-kasir-perusahaan", QStringLiteral("Cetak Laporan Penerimaan Kasir Perusahaan"),
                                "p0 to p2, p5, p4, p3, p6")},
         .window = window("frmLaporanPenerimaanKasirPerusahaan", kPenerimaan),
         .design = "crPenerimaanKasirPerusahaan",
         .query = companyReceipts(),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        // The older layout and the cafe's print directly on their own key; Cetak in their preview
        // preselects the receipts' printer.
        {.function = "frmCRLaporanPenerimaanKasirLama.CetakLaporanPenerimaanKasirLama",
         .args = kCashierListArgs,
         .selectors = {selector("cetak-laporan-penerimaan-kasir-lama", kReceiptStatus, "p0 to p8")},
         .window = window("frmCRLaporanPenerimaanKasirLama", kPenerimaanKasir, kPenerimaan),
         .design = "crPenerimaanKasir2",
         .query = receipts(Receipts::CashierList),
         .params = periodAndPrintedBy(periods::kAsReceived),
         .onError = OnError::EndSilently},
        {.function = "frmCRLaporanPenerimaanKasircafe.CetakLaporanPenerimaanKasircafe",
         .args = kCashierListArgs,
         .selectors = {selector("cetak-laporan-penerimaan-kasir-cafe", kReceiptStatus, "p0 to p8")},
         .window = window("frmCRLaporanPenerimaanKasircafe", kPenerimaanKasir, kPenerimaan),
         .design = "crPenerimaanKasir3",
         .query = receipts(Receipts::Cafe),
         .params = periodAndPrintedBy(periods::kAsReceived),
         .onError = OnError::EndSilently},
        {.function = "frmCRLaporanPenerimaanKasirApd.Cetak",
         .args = kCashierListArgs,
         .selectors = {selector("cetak-laporan-penerimaan-kasir-apd", kReceiptStatus, "p0 to p8")},
         .window = window("frmCRLaporanPenerimaanKasirApd", kPenerimaanKasir, kPenerimaan),
         .design = "crPenerimaanKasir1",
         .query = receiptsPerVisitRoom(),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        {.function = "frmCRLaporanPenerimaanPertransaksi.CetakLaporanPenerimaanPertransaksi",
         .args = kTransactionArgs,
         .selectors = {selector("cetak-laporan-penerimaan-pertransaksi", kReceiptStatus, "p0 to p6")},
         .window = window("frmCRLaporanPenerimaanPertransaksi", kPenerimaan),
         .design = "crPenerimaanPertransaksi",
         .query = receiptsPerTransaction(),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        {.function = "frmPenerimaanPertransaksiDetail.Cetak",
         .args = kTransactionArgs,
         .selectors = {selector("cetak-lapporan-detailkasir-pertransaksi", QStringLiteral("Cetak Laporan Penerimaan Kasir Detail"),
                                "p0 to p6")},
         .window = window("frmPenerimaanPertransaksiDetail", kPenerimaan),
         .design = "crPenerimaanPertransaksiDetail",
         .query = receiptsPerTransactionDetail(),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        {.function = "frmCrPenerimaanDeposit.Cetak",
         .args = kSearchArgs,
         .selectors = {selector("cetak-penerimaan-deposit-pasienpulang", QStringLiteral("Cetak Laporan Penerimaan Deposit"), "p0 to p8")},
         .window = window("frmCrPenerimaanDeposit", kPenerimaan),
         .design = "crPenerimaanDepositPasien",
         .query = dischargedDeposits(),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        {.function = "frmCRLaporanPenerimaan.CetakLaporanPenerimaan",
         .args = kReceiptReportArgs,
         .selectors = {selector("cetak-laporan-penerimaan", kReceiptStatus, "p0 to p6")},
         .window = window("frmCRLaporanPenerimaan", kPenerimaan),
         .design = "crLaporanPenerimaan",
         .query = receiptReport(),
         .params = periodAndPrintedBy(periods::kAsReceivedQuoted),
         .after = receiptReportSummary()},
        {.function = "frmCRLaporanPenerimaanRemun.CetakLaporanPenerimaan",
         .args = kReceiptReportArgs,
         .selectors = {selector("cetak-laporan-penerimaan-remun", kReceiptStatus, "p0 to p6")},
         .window = window("frmCRLaporanPenerimaanRemun", kPenerimaan),
         .design = "crLaporanPenerimaanRemun",
         .query = receiptReportByTime(FeeTime::InHoursOrWeekend),
         .params = periodAndPrintedBy(periods::kAsReceivedQuoted)},
        {.function = "frmCRLaporanPenerimaanFFS.CetakLaporanPenerimaan",
         .args = kReceiptReportArgs,
         .selectors = {selector("cetak-laporan-penerimaan-ffs", kReceiptStatus, "p0 to p6")},
         .window = window("frmCRLaporanPenerimaanFFS", kPenerimaan),
         .design = "crLaporanPenerimaanFFS",
         .query = receiptReportByTime(FeeTime::WeekdayOutsideHours),
         .params = periodAndPrintedBy(periods::kAsReceivedQuoted)},
        {.function = "frmRekapPenerimaan.CetakRekapPenerimaan",
         .args = kReceiptReportArgs,
         .selectors = {selector("cetak-rekap-penerimaan", QStringLiteral("Cetak Rekap Penerimaan Kasir"), "p0 to p6")},
         .window = window("frmRekapPenerimaan", kRekapPenerimaan),
         .design = "crRekapPenerimaan",
         .query = receiptRecap(),
         .params = periodAndPrintedBy(periods::kAsReceived),
         .onError = OnError::ShowBox},
        // The cash-bank book takes its view flag fourth.
        {.function = "frmCRLaporanHarianKasBank.Cetak",
         .args = {"cashBookId", "dateFrom", "dateTo", "view", "printedBy", "reportTitle"},
         .selectors = {selector("cetak-laporan-harian-kasbank", QStringLiteral("Cetak Laporan Harian Kas Bank"), "p0 to p5")},
         .window = window("frmCRLaporanHarianKasBank", kPenerimaan),
         .design = "crLaporanHarianKasBank",
         .query = cashBankBook(),
         .params = periodAndPrintedBy(periods::kAsReceived) + QList<doc::Param>{{"Title", argument(QStringLiteral("reportTitle"))}}},
        {.function = "frmCRBeritaAcaraKasBank.Cetak",
         .args = {"minutesText1", "minutesText2", "minutesText3", "minutesId", "view"},
         .selectors = {selector("cetak-berita-acara-kasbank", QStringLiteral("Cetak Laporan Harian Kas Bank"), "p0 to p4")},
         .window = window("frmCRBeritaAcaraKasBank", kPasienPulang),
         .design = "cr_BeritaAcaraKasBank",
         .query = handoverMinutes(),
         .params = {{"MinutesText1", argument(QStringLiteral("minutesText1"))}, {"MinutesText2", argument(QStringLiteral("minutesText2"))},
                    {"MinutesText3", argument(QStringLiteral("minutesText3"))}},
         .onError = OnError::EndSilently,
         .after = handoverBankFigures()},
        {.function = "frmCRLampiranBeritaAcaraKasBank.Cetak",
         .args = {"attachmentId", "view"},
         .selectors = {selector("cetak-lampiran-berita-acara-kasbank", QStringLiteral("Cetak Lampiran Berita Acara"), "p0, p1")},
         .window = window("frmCRLampiranBeritaAcaraKasBank", kPasienPulang),
         .design = "cr_LampiranBeritaAcaraKasBank",
         .query = minutesAttachment(),
         .onError = OnError::EndSilently},
        {.function = "frmCRLaporanPendapatan.CetakLaporanPendapatan",
         .args = {"selectorValue", "dateFrom", "dateTo", "departmentId", "roomId", "doctorId", "patientGroupId", "printedBy", "view"},
         .selectors = {selector("cetak-laporan-pendapatan", kReceiptStatus, "p0 to p8", true)},
         .window = window("frmCRLaporanPendapatan", kPenerimaan),
         .design = "crLaporanPendapatan",
         .query = incomeReport(),
         .params = periodAndPrintedBy(periods::kAsReceived),
         .onError = OnError::ShowBox,
         .after = incomeReportSummary()},
        {.function = "frmCRLaporanPendapatanRemun.CetakLaporanPendapatan",
         .args = kFeeListArgs,
         .selectors = {selector("cetak-laporan-pendapatan-remun", kReceiptStatus, "p0 to p6", true)},
         .window = window("frmCRLaporanPendapatanRemun", kPenerimaan),
         .design = "crLaporanPendapatanRemun",
         .query = feeLineList(FeeTime::InHoursOrWeekend),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        {.function = "frmCRLaporanPendapatanFFS.CetakLaporanPendapatan",
         .args = kFeeListArgs,
         .selectors = {selector("cetak-laporan-pendapatan-ffs", kReceiptStatus, "p0 to p6", true)},
         .window = window("frmCRLaporanPendapatanFFS", kPenerimaan),
         .design = "crLaporanPendapatanFFS",
         .query = feeLineList(FeeTime::WeekdayOutsideHours),
         .params = periodAndPrintedBy(periods::kAsReceived)},
        // The income recap always previews.
        {.function = "frmRekapPendapatan.CetakRekapPendapatan",
         .args = {"selectorValue", "dateFrom", "dateTo", "departmentId", "roomId", "doctorId", "outpatientFlag", "patientGroupId",
                  "printedBy"},
         .selectors = {selector("cetak-rekap-pendapatan", QStringLiteral("Cetak Rekap Penerimaan Kasir"), "p0 to p8")},
         .window = window("frmRekapPendapatan", kRekapPenerimaan),
         .design = "crRekapPendapatan",
         .query = incomeRecap(),
         .params = periodAndPrintedBy(periods::kAsReceived),
         .after = incomeRecapSignatories()},
        {.function = "frmRekapPendapatanKeuangan.CetakRekapPendapatanKeuangan",
         .args = {"selectorValue", "dateFrom", "dateTo", "roomId", "patientGroupId", "printedBy", "view"},
         .selectors = {selector("cetak-rekap-pendapatan-keuangan", QStringLiteral("Cetak Rekap Pendapatan"), "p0 to p6")},
         .window = window("frmRekapPendapatanKeuangan", kRekapPenerimaan),
         .design = "crRekapPendapatanKeuangan",
         .query = financeRecap(),
         .params = periodAndPrintedBy(periods::kAsReceived),
         .onError = OnError::EndSilently},
        // The administration and stamp-duty list always previews.
        {.function = "frmCRLaporanPendapatanAdminMaterai.CetakLaporan",
         .args = {"selectorValue", "dateFrom", "dateTo", "printedBy", "unread1", "unread2", "unread3"},
         .selectors = {selector("cetak-laporan-pendapatan-adminmaterai", QStringLiteral("Cetak Laporan"), "p0 to p6")},
         .window = window("frmCRLaporanPendapatanAdminMaterai", kPenerimaan),
         .design = "crLaporanPendapatanAdminMaterai",
         .query = administrationCharges(),
         .params = periodAndPrintedBy(periods::kShortMonth)},
        {.function = "frmLaporanPenerimaanTindakanRanap.Cetak",
         .args = kRoomReceiptArgs,
         .selectors = {selector("cetak-laporan-penerimaan-tindakanRanap", kReceiptStatus, "p0 to p6")},
         .window = window("frmLaporanPenerimaanTindakanRanap", kPenerimaanKasir, kPenerimaan),
         .design = "crPenerimaanTindakanRanap",
         .query = roomReceipts(RoomReceipts::Inpatient),
         .params = roomReceiptTexts(),
         .onError = OnError::EndSilently},
        {.function = "frmLaporanPenerimaanTindakanPoli.Cetak",
         .args = kRoomReceiptArgs,
         .selectors = {selector("cetak-laporan-penerimaan-tindakanpoli", kReceiptStatus, "p0 to p6")},
         .window = window("frmLaporanPenerimaanTindakanPoli", kPenerimaanKasir, kPenerimaan),
         .design = "crPenerimaanTindakanPoli",
         .query = roomReceipts(RoomReceipts::ClinicProcedures),
         .params = roomReceiptTexts(),
         .onError = OnError::EndSilently},
        {.function = "frmLaporanPenerimaanPendaftaranKonsul.Cetak",
         .args = kRoomReceiptArgs,
         .selectors = {selector("cetak-laporan-penerimaan-pendaftarankonsul", kReceiptStatus, "p0 to p6")},
         .window = window("frmLaporanPenerimaanPendaftaranKonsul", kPenerimaanKasir, kPenerimaan),
         .design = "crPenerimaanKasirPendaftaranKonsul",
         .query = roomReceipts(RoomReceipts::RegistrationAndConsultation),
         .params = roomReceiptTexts(),
         .onError = OnError::EndSilently},
        // The discharged list's view flag is the selector's own value.
        {.function = "frmCRCetakLaporanPasienPulangTemp.CetakLaporanPasienPulang",
         .args = {"dateFrom", "dateTo", "reportId", "departmentId", "roomId", "patientGroupId", "employeeId", "companyId", "view"},
         .selectors = {{.text = "cetak-LaporanPasienPulang", .status = "Cetak Laporan Pasien Pulang", .calls = {"p1 to p8, p0"}}},
         .window = window("frmCRCetakLaporanPasienPulangTemp", kPasienPulang),
         .design = "crLaporanPasienPulang2",
         .query = dischargedPatients(),
         .params = dischargedTexts(),
         .onError = OnError::EndSilently},
        {.function = "frmCrPasienDalamPerawatan.Cetak",
         .args = kSearchArgs,
         .selectors = {selector("cetak-lap-pasien-dalam-perawatan", QStringLiteral("Cetak Laporan Pasien Dalam Perawatan"), "p0 to p8")},
         .window = window("frmCrPasienDalamPerawatan", kPenerimaan),
         .design = "crPasienDalamPerawatan",
         .query = patientsInCare(),
         .params = periodAndPrintedBy(periods::kAsReceived)},
    };
}

} // namespace tallyhost::cashier::reports

/*
 * Ties each report of this dispatcher to its argument order, window, design and the function that
 * prepares its data. A decoded query enters through laporanPelayanan and goes to the module's
 * table, where the selector text leads either straight to a document or to a route. The route of
 * the rehabilitation recap picks one of two documents by the department value. A document's before
 * step runs a function of servicereports, which looks its arguments up by the names given here, so
 * renaming an argument means changing both sides. The table is built once and shared by all calls.
 */
#include "management/laporanpelayanan/frmlaporanpelayanan.h"

#include "management/laporanpelayanan/servicereports.h"
#include "management/laporanpelayanan/unreachedbreakdowns.h"
#include "management/laporanpelayanan/unreachedfinance.h"
#include "management/laporanpelayanan/unreachedreports.h"
#include "printing/periodreport.h"
#include "printing/reporttexts.h"

namespace tallyhost::management {

namespace {

using doc::Document;
using doc::OnError;
using printing::periodreport::prepare;
namespace sr = servicereports;

// The printer keys of these reports: a few windows preselect under one key and print directly under
// another.
const QString kPenerimaan = QStringLiteral("LaporanPenerimaan");
// The windows in documents() that print under this key preselect under kPenerimaan, so a change to
// one key moves only that half of the printer choice.
const QString kPedapatan = QStringLiteral("LaporanPedapatan");
// Shared by the doctors' service reports and the room income reports, which name no separate
// preselection key.
const QString kPasienPulang = QStringLiteral("LaporanPasienPulang");

// Most windows name only a printer key; their preselection key then stays an empty string. Windows
// that need two keys pass both, the printing one first.
printing::WindowSpec window(const char *name, const QString &printerKey, const QString &preselectionKey = {})
{
    // Designated initialisers must follow the order in which WindowSpec declares its fields, or
    // this does not compile.
    return {.name = QString::fromUtf8(name), .printerKey = printerKey, .preselectionKey = preselectionKey};
}

// The period, the filters and the printed-by value most of these reports take, in their order.
const QList<doc::Arg> kVolumeArgs = {"selectorValue", "dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId",
                                     "printedBy", "view"};
// The names are matched by position to p0 to p8, so reportId is p3. doctorServices filters by that
// value alone, but the later names still hold the places of the values that are sent. There is no
// view argument.
const QList<doc::Arg> kDoctorServiceArgs = {"printedById", "dateFrom", "dateTo", "reportId", "departmentId", "roomId",
                                            "patientGroupId", "serviceId", "doctorId"};
// Seven names for p0 to p6. The printing employee comes first here, where kVolumeArgs has the
// selector's own value, so the two lists cannot be exchanged.
const QList<doc::Arg> kRoomIncomeArgs = {"printedById", "dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId",
                                         "doctorId"};
// Both documents of the rehabilitation route take this list, since the route passes the same p0 to
// p4 whichever one is chosen. The department must stay third: rehabilitationChoice reads it as p2
// before any document is picked.
const QList<doc::Arg> kRehabArgs = {"selectorValue", "monthDate", "departmentId", "printedBy", "view"};

// Each selector's calls text and the args list have to agree in number and order: "p1 to p5" with
// five names makes dateFrom p1 and view p5, while a range from p0 gives p0 to the first name. The
// two rehabilitation documents without selectors are reached through routes(), which refers to
// them by their function text.
QList<Document> documents()
{
    // Where one function serves several reports, a small lambda fixes the variant, because prepare
    // is handed a function of the arguments alone. An entry that names no onError keeps the
    // default of Document.
    return {
        {.function = "frmCRCetakBukuRegisterPelayanan.CetakBukuRegisterPelayanan",
         .args = {"dateFrom", "dateTo", "roomId", "departmentId", "patientGroupId", "doctorId", "printedById", "view"},
         .selectors = {{.text = "cetak-BukuRegisterPelayanan", .status = "Cetak Buku Register Pelayanan!!", .calls = {"p1 to p8"}}},
         .window = window("frmCRCetakBukuRegisterPelayanan", QStringLiteral("RegisterPelayanan")),
         .design = "crBukuRegisterPelayananPasien",
         .onError = OnError::EndSilently,
         .before = prepare(&sr::serviceRegister)},
        {.function = "frmCRCetakLaporanPendapatanPoli.CetakLaporanPendapatanPoli",
         .args = {"dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId", "doctorId", "printedById", "view"},
         .selectors = {{.text = "cetak-LaporanPendapatanPoli", .status = "Cetak Laporan Pendapatan Poli", .calls = {"p1 to p8"}}},
         .window = window("frmCRCetakLaporanPendapatanPoli", QStringLiteral("LaporanPendapatanPoli")),
         .design = "crLaporanPendapatanPoli",
         .onError = OnError::EndSilently,
         .before = prepare([](const sr::Args &a) { return sr::clinicIncome(a, sr::ClinicIncome::Detail); })},
        // The recap's seventh value serves as the printing employee and as the view flag alike, so it
        // previews unless that value is "false".
        {.function = "frmCRCetakRekapLaporanPendapatanPoli.CetakLaporanPendapatanPoli",
         .args = {"dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId", "doctorId", "printedById", "view"},
         .selectors = {{.text = "cetak-RekapLaporanPendapatanPoli", .status = "Cetak Rekap Laporan Pendapatan Poli",
                        .calls = {"p1 to p7, p7"}}},
         .window = window("frmCRCetakRekapLaporanPendapatanPoli", QStringLiteral("LaporanPendapatanPoli")),
         .design = "crRekapLaporanPendapatanPoli",
         .onError = OnError::EndSilently,
         .before = prepare([](const sr::Args &a) { return sr::clinicIncome(a, sr::ClinicIncome::Recap); })},
        {.function = "frmLaporanPendapatanInap.CetakLaporanPendapatan",
         .args = kVolumeArgs,
         .selectors = {{.text = "cetak-LaporanPendapatanInap", .status = "Cetak Laporan Volume Kegiatan dan Pendapatan",
                        .calls = {"p0 to p7"}}},
         .window = window("frmLaporanPendapatanInap", kPedapatan, kPenerimaan),
         .design = "crLaporanPendapatanInap",
         .onError = OnError::ShowBox,
         .before = prepare([](const sr::Args &a) { return sr::volumeReport(a, sr::VolumeReport::Plain); })},
        {.function = "frmCrRincianPendapatanHarianPerKelas.CetakLaporanPendapatan",
         .args = {"selectorValue", "dateFrom", "dateTo", "registrationNumbers", "departmentId", "roomId", "classId", "printedBy", "view"},
         .selectors = {{.text = "cetak-LaporanPendapatan-perkelas",
                        .status = "Cetak Laporan Volume Kegiatan dan Pendapatan Per Kelas", .calls = {"p0 to p8"}}},
         .window = window("frmCrRincianPendapatanHarianPerKelas", kPedapatan, kPenerimaan),
         .design = "crRncianPendapatanHarianPerkelas",
         .onError = OnError::ShowBox,
         .before = prepare([](const sr::Args &a) { return sr::kindColumns(a, sr::KindColumns::DailyDetail); })},
        {.function = "frmCrRekapPendapatanInap.CetakLaporanPendapatan",
         .args = {"selectorValue", "dateFrom", "dateTo", "departmentId", "roomId", "printedBy", "view"},
         .selectors = {{.text = "cetak-LaporanRekapPendapataninap",
                        .status = "Cetak Laporan Volume Kegiatan dan Pendapatan Per Kelas", .calls = {"p0 to p6"}}},
         .window = window("frmCrRekapPendapatanInap", kPedapatan, kPenerimaan),
         .design = "crRekapPendapatanInap",
         .onError = OnError::ShowBox,
         .before = prepare([](const sr::Args &a) { return sr::kindColumns(a, sr::KindColumns::Recap); })},
        // The web side chose the rows of the two doctors' service reports: they always preview.
        {.function = "frmCetakDetailLayananDokter.CetakDetailLayanan",
         .args = kDoctorServiceArgs,
         .selectors = {{.text = "cetak-detaillayanan", .status = "Cetak Laporan Rekap Layanan", .calls = {"p0 to p8"}}},
         .window = window("frmCetakDetailLayananDokter", kPasienPulang),
         .design = "crCetakDetailLayananDokter",
         .onError = OnError::EndSilently,
         .before = prepare(&sr::doctorServices)},
        {.function = "frmCetakRekapLayananDokter.CetakRekapLayanan",
         .args = kDoctorServiceArgs,
         .selectors = {{.text = "cetak-rekaplayanan", .status = "Cetak Laporan Rekap Layanan", .calls = {"p0 to p8"}}},
         .window = window("frmCetakRekapLayananDokter", kPasienPulang),
         .design = "crCetakRekapLayananDokter",
         .before = prepare(&sr::doctorServices)},
        {.function = "frmLaporanJasaMedisRI.CetakLaporan",
         .args = {"dateFrom", "dateTo", "printedBy", "doctorId", "view"},
         .selectors = {{.text = "cetak-rekapJasaMedisRI", .status = "Cetak Laporan Jasa Medis", .calls = {"p1 to p5"}}},
         .window = window("frmLaporanJasaMedisRI", kPenerimaan),
         .design = "crLaporanJasaMedisRI",
         .before = prepare(&sr::inpatientDoctorFees)},
        {.function = "frmCrRekapHarianPemeriksaanLaborat.Cetak",
         .args = {"dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId", "printedBy", "view"},
         .selectors = {{.text = "cetak-rekapLaboratorium", .status = "Cetak Laporan Rekap Pemeriksaan", .calls = {"p1 to p7"}}},
         .window = window("frmCrRekapHarianPemeriksaanLaborat", kPenerimaan),
         .design = "crRekapHarianPemeriksaanLaboratorium",
         .before = prepare(&sr::laboratoryRecap)},
        // One window, three designs: each print function fills the one it prints.
        {.function = "frmCrRekapHarianPemeriksaan.Cetak",
         .args = kRehabArgs,
         .window = window("frmCrRekapHarianPemeriksaan", kPenerimaan),
         .design = "crRekapPemeriksaanRehabMedik",
         .before = prepare([](const sr::Args &a) { return sr::rehabilitationRecap(a, sr::RehabRecap::Outpatients); })},
        {.function = "frmCrRekapHarianPemeriksaan.cetakinap",
         .args = kRehabArgs,
         .window = window("frmCrRekapHarianPemeriksaan", kPenerimaan),
         .design = "crRekapPemeriksaanRehabMedikInap",
         .before = prepare([](const sr::Args &a) { return sr::rehabilitationRecap(a, sr::RehabRecap::Inpatients); })},
        {.function = "frmCrRekapHarianPemeriksaan.cetakobat",
         .args = {"selectorValue", "monthDate", "printedBy", "view"},
         .selectors = {{.text = "cetak-rekapPendapatanObat", .status = "Cetak Pendapatan Obat", .calls = {"p0 to p3"}}},
         .window = window("frmCrRekapHarianPemeriksaan", kPenerimaan),
         .design = "crRekapPendapatanObatRehabMedik",
         .before = prepare([](const sr::Args &a) { return sr::rehabilitationRecap(a, sr::RehabRecap::Drugs); })},
        {.function = "frmLaporanPendapatanInapKsm.CetakLaporanPendapatan",
         .args = {"selectorValue", "dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId", "staffGroupId", "printedBy", "view"},
         .selectors = {{.text = "cetak-LaporanPendapatanksm", .status = "Cetak Laporan Volume Kegiatan dan Pendapatan",
                        .calls = {"p0 to p8"}}},
         .window = window("frmLaporanPendapatanInapKsm", kPedapatan, kPenerimaan),
         .design = "crLaporanPendapatanInapKsm",
         .before = prepare([](const sr::Args &a) { return sr::volumeReport(a, sr::VolumeReport::StaffGroup); })},
        {.function = "frmLaporanReservasiOnline.CetakLaporanPendapatan",
         .args = {"dateFrom", "dateTo", "confirmStatus", "printedBy", "view"},
         .selectors = {{.text = "cetak-LaporanReservasiOnline", .status = "Cetak Laporan Reservasi Online", .calls = {"p1 to p5"}}},
         .window = window("frmLaporanReservasiOnline", kPedapatan, kPenerimaan),
         .design = "crLaporanReservasiOnline",
         .before = prepare(&sr::onlineReservations)},
        {.function = "frmLaporanPendapatanInapPerKelas.CetakLaporanPendapatan",
         .args = {"selectorValue", "dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId", "classId", "printedBy", "view"},
         .selectors = {{.text = "cetak-LaporanPendapatanInapPerKelas", .status = "Cetak Laporan Volume Kegiatan dan Pendapatan",
                        .calls = {"p0 to p8"}}},
         .window = window("frmLaporanPendapatanInapPerKelas", kPedapatan, kPenerimaan),
         .design = "crLaporanPendapatanInapPerKelas",
         .onError = OnError::ShowBox,
         .before = prepare([](const sr::Args &a) { return sr::volumeReport(a, sr::VolumeReport::PerClass); })},
        // The room income reports of the income view always preview.
        {.function = "frmCetakRekapPendapatanRuangan.CetakRekapPendapatanRuangan",
         .args = kRoomIncomeArgs,
         .selectors = {{.text = "cetak-pendapatanruangan", .status = "Cetak Laporan Rekap Pendapatan Ruangan", .calls = {"p0 to p6"}}},
         .window = window("frmCetakRekapPendapatanRuangan", kPasienPulang),
         .design = "crCetakRekapPendapatanRuangan",
         .onError = OnError::EndSilently,
         .before = prepare([](const sr::Args &a) { return sr::roomIncome(a, sr::RoomIncome::Recap); })},
        {.function = "frmCetakDetailPendapatanRuangan.CetakDetailPendapatanRuangan",
         .args = kRoomIncomeArgs,
         .selectors = {{.text = "cetak-detailpendapatanruangan", .status = "Cetak Laporan Rekap Pendapatan Ruangan", .calls = {"p0 to p6"}},
                       {.text = "cetak-laporan-kunjungan", .status = "Cetak Laporan Rekap Pendapatan Ruangan", .calls = {"p0 to p6"}}},
         .window = window("frmCetakDetailPendapatanRuangan", kPasienPulang),
         .design = "crCetakDetailPendapatanRuangan",
         .onError = OnError::EndSilently,
         .before = prepare([](const sr::Args &a) { return sr::roomIncome(a, sr::RoomIncome::Detail); })},
    };
}

// The rehabilitation recap chooses by the department value p2 read as a number: 18 the outpatients'
// recap, 16 the inpatients'; another number neither, and no reply at all; a value that is no number
// the outpatients' recap.
std::optional<int> rehabilitationChoice(const dispatch::DispatchQuery &query)
{
    // A query without p2 is treated like one whose p2 is no number.
    const std::optional<QString> p2 = query.valueIfAny(2);
    const std::optional<double> department = p2 ? printing::reporttexts::numberOf(*p2) : std::nullopt;
    // The result is an index into the route's documents, so 0 is the first one listed there.
    // Testing for the empty optional first keeps the dereference valid. A text such as "abc" also
    // gets 0, and rehabilitationRecap then ends the print when it reads the same value as a
    // department.
    if (!department || *department == 18)
        return 0;
    // Index 1 is cetakinap, the second document of the route.
    if (*department == 16)
        return 1;
    // A number such as 5 must not fall back to a document: rehabDepartmentRule adds no condition
    // for it, so the recap would cover the registrations of every department.
    return std::nullopt;
}

// The order of a route's documents is tied to the numbers rehabilitationChoice returns; swapping
// the two names would print the inpatients' design for department 18. The names must match the
// function texts in documents() exactly.
QList<doc::Route> routes()
{
    return {
        {.selector = {.text = "cetak-rekapPemeriksaan", .status = "Cetak Laporan Rekap Pemeriksaan", .calls = {"p0 to p4"}},
         .documents = {"frmCrRekapHarianPemeriksaan.Cetak", "frmCrRekapHarianPemeriksaan.cetakinap"},
         .choose = &rehabilitationChoice},
        // No report belongs to the radiology recap: it answers its status and prints nothing.
        {.selector = {.text = "cetak-rekapRadiologi", .status = "Cetak Laporan Rekap Pemeriksaan"}},
    };
}

} // namespace

// The local static is built on the first call, and C++ lets only one thread build it; the returned
// reference stays valid until the program ends. The keys and argument lists above are filled
// during start-up, so another file's static initialiser must not call this.
const doc::Module &frmLaporanPelayanan::module()
{
    // The documents of this file are joined with the lists the other report files supply, so one
    // dispatcher path reaches them all. A new report list needs its term in this sum to become
    // part of the table.
    static const doc::Module table({.name = QStringLiteral("laporanPelayanan"),
                                    .dispatcher = {.path = QStringLiteral("\\printvb\\laporanPelayanan")}},
                                   documents() + unreachedServiceReports() + unreachedRecords() + unreachedFinanceReports()
                                       + unreachedResults() + unreachedBreakdowns(),
                                   routes());
    return table;
}

// Expects the query already decoded and returns the dispatcher's answer unchanged. The first call
// also pays for building the table.
QByteArray frmLaporanPelayanan::laporanPelayanan(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::management

// The daily revenue journals computed from the service lines through the journal account mapping:
// the out-patient and in-patient journal, their line-by-line detail, and the in-patient journals of
// the two administration products.
#include "management/akuntansi/documents.h"

#include "management/akuntansi/journalquery.h"
#include "management/journalprint.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;
using J = JournalQuery;

// The journals below share their arguments, window settings and parameters through this helper;
// the function, design, query settings and title vary. journalQuery runs while the table is being
// built, so a journal's settings are turned into its query then, not at each print.
Document revenueJournal(const char *function, const char *design, const JournalQuery &journal, const char *title)
{
    // The part before the dot names the window: "frmLaporanJurnalHarian.CetakLaporanJurnalInap"
    // gives "frmLaporanJurnalHarian", so the out-patient and in-patient forms of one report share
    // a window name. A function without a dot would give its whole text.
    const QString name = QString::fromUtf8(function).section(u'.', 0, 0);
    // Both designs get the same two parameters, the title and the start date; the end date is not
    // among them. Designated initialisers must follow the member order of Document, so a new field
    // has to go in its declared place.
    return {.function = QString::fromUtf8(function),
            .args = journalArgs(),
            .window = journalWindow(name),
            .design = QString::fromUtf8(design),
            .params = {{"Judul", title}, {"TglAwal", startDate()}},
            .onError = OnError::ShowBox,
            .before = printing::periodreport::prepare(journalQuery(journal))};
}

} // namespace

// Each entry pairs a function with its query settings. The out-patient journals count a missing
// price as zero, while the in-patient and administration ones leave the total empty. The two
// administration journals also map accounts by product in the last room instead of by product type
// in the visit room.
QList<Document> revenueJournalDocuments()
{
    // A design and the Columns setting must change together: entries on this design ask for
    // Columns::Daily, those on the other for Columns::Detail, and revenueJournal does not check
    // the pairing.
    const char *const daily = "crLaporanJurnalHarian";
    const char *const detail = "crLaporanJurnalDetail";
    // The braced settings are filled by position, so their order matters. Four entries end in
    // CetakLaporanJurnalInap, and the part before the dot tells them apart; its exact spelling, as
    // in "frmLaporanJurnaAdmin", also becomes the window name.
    return {
        revenueJournal("frmLaporanJurnalHarian.CetakLaporanJurnal", daily,
                       {J::Columns::Daily, J::Department::Outpatient, J::Products::Revenue, J::Room::Visit,
                        J::Mapping::ProductTypeInVisitRoom, J::PharmacyAccount::Outpatient, J::Price::NullAsZero,
                        J::Order::ProductName, true, "Pendapatan R.Jalan"},
                       "Pendapatan R. Jalan Tgl "),
        revenueJournal("frmLaporanJurnalHarian.CetakLaporanJurnalInap", daily,
                       {J::Columns::Daily, J::Department::InpatientWhenGiven, J::Products::Revenue, J::Room::Visit,
                        J::Mapping::ProductTypeInVisitRoom, J::PharmacyAccount::Inpatient, J::Price::NullLeavesTotalEmpty,
                        J::Order::None, false, "Pendapatan R.Inap"},
                       "Rekapitulasi Pendapatan R. Inap Tgl "),
        revenueJournal("frmLaporanJurnalDetail.CetakLaporanJurnal", detail,
                       {J::Columns::Detail, J::Department::Outpatient, J::Products::Revenue, J::Room::Visit,
                        J::Mapping::ProductTypeInVisitRoom, J::PharmacyAccount::Inpatient, J::Price::NullAsZero,
                        J::Order::PatientName, true, "Pendapatan R. Jalan"},
                       "RINCIAN JURNAL PENDAPATAN HARIAN RAWAT JALAN"),
        revenueJournal("frmLaporanJurnalDetail.CetakLaporanJurnalInap", detail,
                       {J::Columns::Detail, J::Department::InpatientWhenGiven, J::Products::Revenue,
                        J::Room::VisitPharmacyAsFarmasi, J::Mapping::ProductTypeInVisitRoom, J::PharmacyAccount::Inpatient,
                        J::Price::NullLeavesTotalEmpty, J::Order::None, true, "Pendapatan R.Inap"},
                       "RINCIAN JURNAL PENDAPATAN HARIAN RAWAT INAP"),
        revenueJournal("frmLaporanJurnaAdmin.CetakLaporanJurnalInap", daily,
                       {J::Columns::Daily, J::Department::ValueWhenGiven, J::Products::Administration, J::Room::LastRoom,
                        J::Mapping::ProductInLastRoom, J::PharmacyAccount::Inpatient, J::Price::NullLeavesTotalEmpty,
                        J::Order::None, false, "Pendapatan R.Inap"},
                       "Rekapitulasi Pendapatan R. Inap Tgl "),
        revenueJournal("frmLaporanJurnalAdminDetail.CetakLaporanJurnalInap", detail,
                       {J::Columns::Detail, J::Department::InpatientWhenGiven, J::Products::Administration,
                        J::Room::VisitPharmacyAsFarmasi, J::Mapping::ProductInLastRoom, J::PharmacyAccount::Inpatient,
                        J::Price::NullLeavesTotalEmpty, J::Order::None, true, "Pendapatan R.Inap"},
                       "RINCIAN JURNAL PENDAPATAN HARIAN RAWAT INAP"),
    };
}

} // namespace tallyhost::management

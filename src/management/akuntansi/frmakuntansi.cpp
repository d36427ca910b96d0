/*
 * Answers the accounting print requests: a decoded query goes to one shared table that joins three
 * groups of journal documents with six routes. A route ties a selector to documents named by their
 * function text, and its choose function turns the department in the query into a position in that
 * list, or into no answer. The names have to match the function of a document in the table, so a
 * rename has to be made in both places.
 */
#include "management/akuntansi/frmakuntansi.h"

#include "management/akuntansi/documents.h"
#include "management/departmentvalue.h"

namespace tallyhost::management {

namespace {

using doc::Route;

// The department test on value 4: the in-patient journal (the second document) for the number 16.
// A value that is missing or no number takes the first document; the administration journals take
// that first document only for it, and answer nothing at all for another number.
enum class Otherwise { FirstDocument, NoReply };

// The result is an index into the route's documents; an empty one means no reply. With
// FirstDocument, 16 gives 1 and 5 gives 0. With NoReply, 16 gives 0 and 5 gives nothing. A missing
// or non-numeric value gives 0 in both.
std::function<std::optional<int>(const dispatch::DispatchQuery &)> byDepartment(Otherwise otherwise)
{
    return [otherwise](const dispatch::DispatchQuery &query) -> std::optional<int> {
        const std::optional<QString> value = query.valueIfAny(3);
        const std::optional<double> department = value ? departmentNumber(*value) : std::nullopt;
        if (!department)
            return 0;
        if (otherwise == Otherwise::NoReply)
            return *department == kInpatientDepartment ? std::optional<int>(0) : std::nullopt;
        return *department == kInpatientDepartment ? 1 : 0;
    };
}

// The order of the documents has to fit byDepartment: out-patient at 0, in-patient at 1. The
// statuses follow the same order.
Route byCare(const char *selector, const char *status, const char *outpatient, const char *inpatient,
             const char *inpatientStatus = "")
{
    return {.selector = {.text = selector, .status = status, .calls = {"p0 to p6"}},
            .documents = {outpatient, inpatient},
            .choose = byDepartment(Otherwise::FirstDocument),
            .statuses = {QString(), QString::fromUtf8(inpatientStatus)}};
}

Route inpatientOnly(const char *selector, const char *inpatient)
{
    return {.selector = {.text = selector, .status = "Cetak Jurnal", .calls = {"p0 to p6"}},
            .documents = {inpatient},
            .choose = byDepartment(Otherwise::NoReply)};
}

QList<Route> routes()
{
    return {
        byCare("cetak-jurnal", "Cetak Jurnal", "frmLaporanJurnalHarian.CetakLaporanJurnal",
               "frmLaporanJurnalHarian.CetakLaporanJurnalInap"),
        byCare("cetak-jurnal-detail", "Cetak Jurnal", "frmLaporanJurnalDetail.CetakLaporanJurnal",
               "frmLaporanJurnalDetail.CetakLaporanJurnalInap"),
        byCare("cetak-jurnal-balik", "Cetak Jurnal", "frmLaporanJurnalBalik.CetakLaporanJurnalBalik",
               "frmLaporanJurnalBalik.CetakLaporanJurnalBalikInap", "Cetak Jurnal Inap"),
        byCare("cetak-jurnal-balik-detail", "Cetak Jurnal", "frmLaporanJurnalBalikDetail.CetakLaporanJurnalBalikDetail",
               "frmLaporanJurnalBalikDetail.CetakLaporanJurnalBalikDetailInap"),
        inpatientOnly("cetak-jurnal-administrasi", "frmLaporanJurnaAdmin.CetakLaporanJurnalInap"),
        inpatientOnly("cetak-jurnal-administrasi-detail", "frmLaporanJurnalAdminDetail.CetakLaporanJurnalInap"),
    };
}

} // namespace

const doc::Module &frmAkuntansi::module()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later requests reuse the table.
    static const doc::Module table({.name = "akuntansi", .dispatcher = {.path = "\\printvb\\akuntansi", .pairLimit = 7}},
                                   revenueJournalDocuments() + postedJournalDocuments() + nonCashJournalDocuments(), routes());
    return table;
}

QByteArray frmAkuntansi::akuntansi(const QString &decodedQuery)
{
    return module().dispatch(decodedQuery);
}

} // namespace tallyhost::management

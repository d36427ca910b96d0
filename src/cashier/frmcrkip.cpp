/*
 * Prints a card for one registration from a single joined row. The row is read first; if there is
 * none, the reason is reported and the function returns before a text is set or the report
 * presented. Otherwise its columns are copied into named texts of the report, which has no query
 * of its own. Any standard exception on the way is reported too and does not reach the caller.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrkip.h"

#include "printing/documenttexts.h"
#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "printing/dispatcher.h"

#include <QDateTime>

namespace tallyhost::cashier {

namespace {

// The registration with its patient, last room, patient group and recorded employee: without any of
// them there is no card.
constexpr auto kRegistrationSql = R"sql(
select pd.noregistrasi,
       pd.tglregistrasi,
       pd.tglpulang,
       ps.nocm,
       ps.namapasien,
       ps.objectjeniskelaminfk,
       ru.namaruangan,
       kp.kelompokpasien,
       pg.namalengkap
from pasiendaftar_t pd
inner join pasien_m ps on ps.id = pd.nocmfk
inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
inner join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
inner join pegawai_m pg on pg.id = pd.objectpegawaifk
where pd.noregistrasi = ?
)sql";

// Admission and discharge on the 24-hour clock; a patient not yet discharged has an empty time.
QString clockTime(const RowSet &rows, const QString &column)
{
    // A discharge at five past two in the afternoon of 19 December 2026 gives "19/12/2026 14:05".
    // Null is tested first so that it yields an empty text.
    const QVariant value = rows.value(column);
    return value.isNull() ? QString() : value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

void frmCRKIP::CetakKIP(const QString &strNoregistrasi, qint16, const QString &strIdPegawai, const QString &view)
{
    // The scope object lives inside the try block, so it is already destroyed when the handler
    // below reports the failure.
    try {
        LegacyScope<frmCRKIP> print;
        report::Report &r = print->addReport(QStringLiteral("crCetakKIP"));

        const RowSet rows = Koneksi::ReadRs(QString::fromUtf8(kRegistrationSql), {strNoregistrasi});
        // All joins are inner, so a null or dangling key to the patient, room, group or employee
        // empties the result just as an unknown registration number does.
        if (rows.isEmpty()) {
            dispatch::reportFailure(QStringLiteral("no card: the registration, its patient group or its employee is not found"));
            return;
        }
        using namespace printing::texts;
        setLetterheadTexts(r, {QStringLiteral("txtNamaRS"), QStringLiteral("txtAlamatRS"), QStringLiteral("txtKontakRS")});
        r.setText(QStringLiteral("txtNoRegistrasi"), requiredText(rows, QStringLiteral("noregistrasi")));
        r.setText(QStringLiteral("txtNoCM"), requiredText(rows, QStringLiteral("nocm")));
        r.setText(QStringLiteral("txtNamaPasien"), requiredText(rows, QStringLiteral("namapasien")));
        r.setText(QStringLiteral("txtRuangan"), requiredText(rows, QStringLiteral("namaruangan")));
        r.setText(QStringLiteral("txtPegawai"), requiredText(rows, QStringLiteral("namalengkap")));
        r.setText(QStringLiteral("txtTglMasuk"), clockTime(rows, QStringLiteral("tglregistrasi")));
        // Goes through clockTime rather than requiredText, since the discharge time may be null
        // for a patient still admitted.
        r.setText(QStringLiteral("txtTglPulang"), clockTime(rows, QStringLiteral("tglpulang")));
        // Nothing is put between city and date here; any separator has to come from the two calls.
        r.setText(QStringLiteral("txtTempatTanggal"), hospitalCity() + today());
        r.setText(QStringLiteral("txtUser"), strIdPegawai);
        print.present(view);
    } catch (const std::exception &e) {
        dispatch::reportFailure(e);
    }
}

} // namespace tallyhost::cashier

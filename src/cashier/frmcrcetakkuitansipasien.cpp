/*
 * Fills a receipt for a registration from a single row of its payments and presents it. The texts
 * are set on the report's objects one by one, and the amount appears both in words and in figures.
 * An empty result ends the print quietly, whereas a payment without a readable amount raises an
 * error.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrcetakkuitansipasien.h"

#include "cashier/kuitansipasien.h"
#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/report/report.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace texts = printing::texts;

namespace {

// The registration's payments with the patient, the last room and the employee who took the money.
constexpr auto kPaymentsSql = R"sql(
    select pd.noregistrasi, sbp.totaldibayar, ps.namapasien, sbp.keteranganlainnya, pd.nocmfk,
           ru.namaruangan, pg.namalengkap, ps.nocm
    from pasiendaftar_t pd
    join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
    join strukbuktipenerimaan_t sbp on sbp.nostrukfk = sp.norec
    join pasien_m ps on ps.id = pd.nocmfk
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join pegawai_m pg on pg.id = sbp.objectpegawaipenerimafk
    where pd.noregistrasi = ?
)sql";

} // namespace

void frmCRCetakKuitansiPasien::CetakUlangJenisKuitansi(const QString &strNoregistrasi, qint16, const QString &view)
{
    LegacyScope<frmCRCetakKuitansiPasien> print;
    report::Report &r = print->addReport(u"crJenisKuitansiPasien"_s);
    const RowSet rows = Koneksi::ReadRs(QString::fromUtf8(kPaymentsSql), {strNoregistrasi});
    // The query uses inner joins only, so the result is empty for an unknown registration, for one
    // without payments, and also when the payments lack their patient, last room or employee row.
    if (rows.isEmpty())
        return;

    // One payment is printed, as the database returns it first; the payments are not added up.
    const QString namapasien = texts::requiredText(rows, u"namapasien"_s, kuitansi::missingValue());
    // An amount that cannot be read as a number stops the print before any text is set; an amount
    // of 0 is still a value and goes on to be printed.
    const std::optional<double> paid = texts::fieldNumber(rows.value(u"totaldibayar"_s));
    if (!paid)
        throw AppError(AppError::TypeMismatch, u"the receipt's totaldibayar has no value"_s);
    const double amount = *paid;

    // The registration number doubles as the receipt number, so reprints for one registration
    // carry the same number.
    r.setText(u"txtNoKwitansi"_s, texts::requiredText(rows, u"noregistrasi"_s, kuitansi::missingValue()));
    r.setText(u"txtNamaPasien"_s, namapasien);
    r.setText(u"txtTerimaDari"_s, namapasien);
    r.setText(u"txtKeterangan"_s, texts::requiredText(rows, u"keteranganlainnya"_s, kuitansi::missingValue()));
    // The speller takes whole rupiah: a half goes to the even neighbour first.
    r.setText(u"txtTerbilang"_s, texts::framed(texts::amountInRupiahWords(amount)));
    r.setText(u"txtJumlah"_s, u"Jumlah : "_s + texts::rupiahInFigures(amount));
    r.setText(u"txtRuangan"_s, texts::requiredText(rows, u"namaruangan"_s, kuitansi::missingValue()));
    r.setText(u"txtNoRegistrasi"_s, texts::requiredText(rows, u"noregistrasi"_s, kuitansi::missingValue()));
    r.setText(u"txtNoCM"_s, texts::requiredText(rows, u"nocm"_s, kuitansi::missingValue()));
    // The date is the day of printing; the query does not read the payment's own date, so a later
    // reprint shows a later day.
    r.setText(u"txtTempatTanggal"_s, u"Talunjaya, "_s + texts::today());
    r.setText(u"txtKasir"_s, texts::requiredText(rows, u"namalengkap"_s, kuitansi::missingValue()));
    // Presenting comes last, once every text is on the report.
    print.present(view);
}

} // namespace tallyhost::cashier

/*
 * Prints one receipt for all vouchers that share a number. The query returns one row per voucher;
 * their amounts are added up, while the payer, purpose and receiver come from the first row alone.
 * These values are gathered in a kuitansi::Texts, which kuitansi::write puts on the report before
 * the window is presented.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcetakkuitansisbk.h"

#include "cashier/kuitansipasien.h"
#include "core/koneksi.h"
#include "platform/report/report.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace texts = printing::texts;

namespace {

// Every voucher of the number with its service record, the record's partner and the employee who paid.
constexpr auto kVoucherSql = R"sql(
    select sp.tglstruk, sp.tglstruk as tglstruk2, sp.nostruk, sp.nofaktur, pg.id as pgid, pg.namalengkap,
           rek.namarekanan, sbk.*
    from strukbuktipengeluaran_t sbk
    join strukpelayanan_t sp on sp.norec = sbk.nostrukfk
    left join rekanan_m rek on rek.id = sp.objectrekananfk
    left join loginuser_s lu on lu.id = sbk.objectpegawaipembayarfk
    left join pegawai_m pg on pg.id = lu.objectpegawaifk
    where sbk.nosbk = ?
)sql";

} // namespace

void frmCetakKuitansiSbk::CetakUlangJenisKuitansi(const QString &strNoSbk, qint16, const QString &strIdPegawai,
                                                   const QString &, const QString &view)
{
    LegacyScope<frmCetakKuitansiSbk> print;
    report::Report &r = print->addReport(u"crKuitansiPasien"_s);
    RowSet rows = Koneksi::ReadRs(QString::fromUtf8(kVoucherSql), {strNoSbk});
    const double total = kuitansi::sum(rows, u"totaldibayar"_s);
    // The join to the service record is an inner one, so a voucher without that record also ends
    // here, with nothing presented.
    if (rows.isEmpty())
        return;
    // The texts below are read from the current row, so the set is put back on its first row after
    // the summing.
    rows.moveFirst();

    const HospitalProfile &p = Koneksi::profile();
    kuitansi::Texts t;
    t.receiptNumber = texts::requiredText(rows, u"nosbk"_s, kuitansi::missingValue());
    // Partner and employee come through left joins and can be null on an existing voucher;
    // missingValue() is passed for that case.
    t.payer = texts::requiredText(rows, u"namarekanan"_s, kuitansi::missingValue()).toUpper();
    t.purpose = (u"Biaya "_s + rows.text(u"keterangan"_s)).toUpper();
    t.hospitalFullName = p.ProfileNamaLengkap;
    t.hospitalExternalName = p.ProfileNamaExternal;
    t.total = total;
    t.date = texts::today();
    t.receiver = texts::requiredText(rows, u"namalengkap"_s, kuitansi::missingValue());
    t.printingUser = strIdPegawai;
    kuitansi::write(r, t);
    print.present(view);
}

} // namespace tallyhost::cashier

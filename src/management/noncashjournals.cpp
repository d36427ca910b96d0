// The non-cash side of the income: the reversal journal of the guarantors' receivables, the service
// discounts and the in-patients' deposits (per day and account, and per registration), and the
// guarantor journal per registration day.
#include "management/financedocuments.h"

#include "management/departmentvalue.h"
#include "management/journalprint.h"
#include "management/querytext.h"
#include "platform/apperror.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;

enum class Care { Outpatient, Inpatient };

QString departmentTest(Care care, const char *column)
{
    return QString::fromUtf8(column) + (care == Care::Inpatient ? u" = {inpatientDepartment}"_s : u" <> {inpatientDepartment}"_s);
}

// ---- Reversal journal summary ------------------------------------------------------------------

// The receivables of the receipts by patient group, the discounts by the last room's reversal
// mapping rows and, for in-patients, the deposits; summed per day, account and moment.
Query reversalSummaryQuery(Care care)
{
    const QString deposits = care == Care::Inpatient ? uR"sql(
        union all
        select rl.objectdepartemenfk, pp.tglpelayanan, pp.hargajual, {depositDescription}, {depositAccount}
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where pp.hargajual > 0 and pp.produkfk = {deposit})sql"_s
                                                     : QString();
    return queryText(uR"sql(
    select kdPerkiraan, keterangan, to_char(tglregistrasi, 'YYYY-MM-DD') as tgl, sum(total) as total, tglregistrasi
    from (
        select rl.objectdepartemenfk as depart, sp.tglstruk as tglregistrasi, sp.totalprekanan as total,
               {receivableDescription} as keterangan, {receivableAccount} as kdPerkiraan
        from pasiendaftar_t pd
        join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
        where sp.totalprekanan is not null and sp.statusenabled is null
        union all
        select rl.objectdepartemenfk, pp.tglpelayanan, coalesce(pp.hargadiscount * pp.jumlah, 0), mj.namaperkiraan,
               mj.kdperkiraan
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        join mapjurnalmanual mj on mj.objectruanganfk = rl.id and mj.jenis = {reversalPosting}
        where pp.hargadiscount > 0%1
    ) lines
    where {days tglregistrasi ?start ?end} and %2
    group by to_char(tglregistrasi, 'YYYY-MM-DD'), kdPerkiraan, keterangan, tglregistrasi
    order by tgl, keterangan, tglregistrasi
)sql"_s.arg(deposits, departmentTest(care, "depart")));
}

// ---- Reversal journal detail -------------------------------------------------------------------

// Per registration and moment: its receipts' receivables by patient group (each receipt once), its
// discounts and, for in-patients, its deposits. The room limits the receivables only.
Query reversalDetailQuery(Care care)
{
    const bool inpatient = care == Care::Inpatient;
    // In-patient lines are all of the in-patient department; the out-patient ones keep their own.
    const QString department = inpatient ? u"case when rl.objectdepartemenfk <> {inpatientDepartment} then {outsideInpatient} "
                                           "else {inpatientDepartment} end"_s
                                         : u"rl.objectdepartemenfk"_s;
    const QString inDepartment = departmentTest(care, "rl.objectdepartemenfk");
    const QString deposits = inpatient ? uR"sql(
        union all
        select to_char(pp.tglpelayanan, 'YYYY-MM-DD'), pp.tglpelayanan, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id,
               rl.namaruangan, %1, 0, 0, 0, 0, sum(coalesce(pp.hargajual, 0)), 0
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join pasien_m ps on ps.id = pd.nocmfk
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where {days pp.tglpelayanan ?start ?end} and pp.hargajual <> 0 and pp.produkfk = {deposit} and %2
        group by pp.tglpelayanan, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id, rl.namaruangan, rl.objectdepartemenfk)sql"_s
                                             .arg(department, inDepartment)
                                       : QString();
    return queryText(uR"sql(
    select tgl, tglregistrasi, noregistrasi, nocm, namapasien, idruangan, namaruangan, iddepartemen,
           sum(umum) as umum, sum(perusahaan) as perusahaan, sum(bpjs) as bpjs, sum(diskon) as diskon, %3sum(total) as total
    from (
        select to_char(sp.tglstruk, 'YYYY-MM-DD') as tgl, sp.tglstruk as tglregistrasi, pd.noregistrasi, ps.nocm,
               ps.namapasien, rl.id as idruangan, rl.namaruangan, %1 as iddepartemen,
               {reversalColumns:sp.totalprekanan}, 0 as diskon, %4sum(sp.totalprekanan) as total
        from pasiendaftar_t pd
        join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
        left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
        left join pasien_m ps on ps.id = pd.nocmfk
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where {days sp.tglstruk ?start ?end} and sp.statusenabled is null and sp.totalprekanan <> 0 and %2
          and {id pd.objectruanganlastfk ?ruangan}
        group by sp.tglstruk, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id, rl.namaruangan, rl.objectdepartemenfk
        union all
        select to_char(pp.tglpelayanan, 'YYYY-MM-DD'), pp.tglpelayanan, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id,
               rl.namaruangan, %1, 0, 0, 0, sum(coalesce(pp.hargadiscount * pp.jumlah, 0)), %5
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join pasien_m ps on ps.id = pd.nocmfk
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where {days pp.tglpelayanan ?start ?end} and pp.hargadiscount <> 0 and %2
        group by pp.tglpelayanan, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id, rl.namaruangan, rl.objectdepartemenfk%6
    ) journal
    group by tgl, tglregistrasi, noregistrasi, nocm, namapasien, idruangan, namaruangan, iddepartemen
    order by tgl, tglregistrasi, noregistrasi
)sql"_s.arg(department, inDepartment, inpatient ? u"sum(uangmuka) as uangmuka, "_s : QString(),
            inpatient ? u"0 as uangmuka, "_s : QString(), inpatient ? u"0, 0"_s : u"0"_s, deposits));
}

// ---- Guarantor journal -------------------------------------------------------------------------

// Per registration day: the guarantors' parts of the receipts by patient group (each receipt once,
// however many visits or guarantor shares the registration has) and the discounts of its services.
const Query kGuarantorJournalQuery = queryText(R"sql(
    select tgl, coalesce(sum(umum), 0) as umum, coalesce(sum(perusahaan), 0) as perusahaan,
           coalesce(sum(bpjs), 0) as bpjs, coalesce(sum(diskon), 0) as diskon, coalesce(sum(total), 0) as total
    from (
        select to_char(pd.tglregistrasi, 'YYYY-MM-DD') as tgl, {guarantorColumns:sp.totalprekanan}, 0 as diskon,
               sum(sp.totalprekanan) as total
        from pasiendaftar_t pd
        left join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
        where exists (select 1 from antrianpasiendiperiksa_t apd where apd.noregistrasifk = pd.norec)
          and {days pd.tglregistrasi ?start ?end} and sp.statusenabled is null
          and {department rl.objectdepartemenfk ?departemen} and {id pd.objectruanganlastfk ?ruangan}
        group by pd.tglregistrasi
        union all
        select to_char(pd.tglregistrasi, 'YYYY-MM-DD'), 0, 0, 0, sum(coalesce(pp.hargadiscount * pp.jumlah, 0)), 0
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where {days pd.tglregistrasi ?start ?end} and {department rl.objectdepartemenfk ?departemen}
        group by pd.tglregistrasi
    ) journal
    group by tgl
    order by tgl
)sql");

// "Inap" for the in-patient department, "Jalan" for any other; a department that is no number (or
// none) ends the print: the journal names the care it covers.
Value careOfDepartment()
{
    return Value(
        [](const PrintCall &c) {
            const std::optional<double> department = departmentNumber(c.arg(u"departemen"_s));
            if (!department)
                throw AppError(AppError::TypeMismatch, u"the department is no number"_s);
            return QVariant(*department == kInpatientDepartment ? u"Inap"_s : u"Jalan"_s);
        },
        {u"departemen"_s});
}

Document reversalJournal(const char *function, const char *design, Query query, const QList<Param> &params)
{
    const QString name = QString::fromUtf8(function).section(u'.', 0, 0);
    return {.function = QString::fromUtf8(function),
            .args = journalArgs(),
            .window = journalWindow(name),
            .design = QString::fromUtf8(design),
            .query = std::move(query),
            .params = params,
            .onError = OnError::ShowBox};
}

} // namespace

QList<Document> nonCashJournalDocuments()
{
    // The summary is titled by the journal it prints, whatever text the department value holds.
    const Param dated{"TglAwal", startDate()};
    QList<Document> documents = {
        reversalJournal("frmLaporanJurnalBalik.CetakLaporanJurnalBalik", "crLaporanJurnalBalik2",
                        reversalSummaryQuery(Care::Outpatient), {{"Judul", "Pendapatan R. Jalan Non Tunai Tgl "}, dated}),
        reversalJournal("frmLaporanJurnalBalik.CetakLaporanJurnalBalikInap", "crLaporanJurnalBalik2",
                        reversalSummaryQuery(Care::Inpatient), {{"Judul", "Pendapatan R. Inap Non Tunai Tgl "}, dated}),
        reversalJournal("frmLaporanJurnalBalikDetail.CetakLaporanJurnalBalikDetail", "crLaporanJurnalBalikDetail",
                        reversalDetailQuery(Care::Outpatient), {dated}),
        reversalJournal("frmLaporanJurnalBalikDetail.CetakLaporanJurnalBalikDetailInap", "crLaporanJurnalBalikDetailInap",
                        reversalDetailQuery(Care::Inpatient), {dated}),
        reversalJournal("frmLaporanJurnalPenjamin.CetakLaporanJurnal", "crLaporanJurnalPenjamin2", kGuarantorJournalQuery,
                        {dated, {"Rawat", careOfDepartment()}}),
    };
    documents.last().selectors = {{.text = "cetak-jurnal-penjamin", .status = "Cetak Jurnal", .calls = {"p0 to p6"}}};
    return documents;
}

} // namespace tallyhost::management

// The non-cash side of the income: the reversal journal of the guarantors' receivables, the service
// discounts and the in-patients' deposits (per day and account, and per registration), and the
// guarantor journal per registration day.
#include "management/akuntansi/documents.h"

#include "management/departmentvalue.h"
#include "management/financecodes.h"
#include "management/financeconditions.h"
#include "management/journalprint.h"
#include "platform/apperror.h"
#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;
using namespace printing::periodreport::builder;
using conditions::finance;
using printing::periodreport::Builder;
using printing::periodreport::prepare;

// The side of the department test a reversal journal takes; it also decides whether deposits are
// part of the journal.
enum class Care { Outpatient, Inpatient };

// The text starts with a blank and an operator because it is set right behind a column name. A
// registration without a last room has a null department, for which both tests give null, so it
// appears in neither journal. The name in braces still has to be expanded by the caller.
const char *departmentTest(Care care)
{
    return care == Care::Inpatient ? " = {inpatientDepartment}" : " <> {inpatientDepartment}";
}

// The days of the journal, whole, on a column.
Statement onDays(const Args &a, const char *column)
{
    return conditions::days(QString::fromUtf8(column), arg(a, u"dateFrom"_s), arg(a, u"dateTo"_s));
}

// The three builders of the non-cash journals end here. The user's name travels as a report
// parameter beside the statement and is no part of the SQL.
Prepared printedBy(Statement data, const Args &a)
{
    Prepared p{std::move(data), {}};
    p.parameters.insert(u"PrintedBy"_s, arg(a, u"printedBy"_s));
    return p;
}

// ---- Reversal journal summary ------------------------------------------------------------------

// The receivables of the receipts by patient group, the discounts under the last room's reversal
// mapping row (its first by key, so a room with several rows counts each discount once) and, for
// in-patients, the deposits; summed per day, account and moment.
constexpr auto kSummarySql = R"sql(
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
        join lateral (select m.kdperkiraan, m.namaperkiraan from mapjurnalmanual m
                      where m.objectruanganfk = rl.id and m.jenis = {reversalPosting}
                      order by m.id limit 1) mj on true
        where pp.hargadiscount > 0)sql";

// A further branch for the still open subquery of kSummarySql. A union matches columns by
// position, so the order has to stay department, moment, amount, description, account; the names
// come from the first branch.
constexpr auto kSummaryDepositsSql = R"sql(
        union all
        select rl.objectdepartemenfk, pp.tglpelayanan, pp.hargajual, {depositDescription}, {depositAccount}
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where pp.hargajual > 0 and pp.produkfk = {deposit})sql";

// kSummarySql ends inside its "from (", so the pieces have to be appended in this order: the
// optional deposits, then the closing bracket with the conditions, then the grouping.
Builder reversalSummary(Care care)
{
    return [care](const Args &a) {
        Statement s = finance(kSummarySql);
        if (care == Care::Inpatient)
            s.append(finance(kSummaryDepositsSql));
        // The conditions stand outside the union and so hold for each branch alike. There
        // "tglregistrasi" is the receipt's moment for receivables and the service's moment for
        // discounts and deposits.
        s.append(u"\n    ) lines\n    where depart"_s).append(finance(departmentTest(care))).append(onDays(a, "tglregistrasi"));
        // The grouping includes the exact moment, not just the day: receipts at 08:00 and 09:00 of
        // one day give two rows with the same tgl.
        s.append(u"\n    group by to_char(tglregistrasi, 'YYYY-MM-DD'), kdPerkiraan, keterangan, tglregistrasi"
                 "\n    order by tgl, keterangan, tglregistrasi"_s);
        return printedBy(s, a);
    };
}

// ---- Reversal journal detail -------------------------------------------------------------------

// Per registration and moment: its receipts' receivables by patient group (each receipt once), its
// discounts and, for in-patients, its deposits. The room limits the receivables only. %1 is the
// department column, %2 the in-patient columns.
constexpr auto kDetailSql = R"sql(
    select tgl, tglregistrasi, noregistrasi, nocm, namapasien, idruangan, namaruangan, iddepartemen,
           sum(umum) as umum, sum(perusahaan) as perusahaan, sum(bpjs) as bpjs, sum(diskon) as diskon,%2 sum(total) as total
    from (
        select to_char(sp.tglstruk, 'YYYY-MM-DD') as tgl, sp.tglstruk as tglregistrasi, pd.noregistrasi, ps.nocm,
               ps.namapasien, rl.id as idruangan, rl.namaruangan, %1 as iddepartemen,
               {reversalColumns:sp.totalprekanan}, 0 as diskon,%3 sum(sp.totalprekanan) as total
        from pasiendaftar_t pd
        join strukpelayanan_t sp on sp.noregistrasifk = pd.norec
        left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
        left join pasien_m ps on ps.id = pd.nocmfk
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where sp.statusenabled is null and sp.totalprekanan <> 0 and rl.objectdepartemenfk %4)sql";

// Starts by closing the receivables branch with its "group by", so the conditions on the receipts
// have to be appended before this piece. The discounts branch then puts 0 in the three patient
// group columns and in the total: a discount shows in its own column and does not change the
// total. It ends in an open where, ready for its own days.
constexpr auto kDetailReceivablesGroupSql = R"sql(
        group by sp.tglstruk, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id, rl.namaruangan, rl.objectdepartemenfk
        union all
        select to_char(pp.tglpelayanan, 'YYYY-MM-DD'), pp.tglpelayanan, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id,
               rl.namaruangan, %1, 0, 0, 0, sum(coalesce(pp.hargadiscount * pp.jumlah, 0)),%3 0
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join pasien_m ps on ps.id = pd.nocmfk
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where pp.hargadiscount <> 0 and rl.objectdepartemenfk %4)sql";

// Puts the deposits in the column between discount and total. Only the in-patient form has that
// column, so adding this branch to the out-patient form would give the union unequal column
// counts.
constexpr auto kDetailDepositsSql = R"sql(
        union all
        select to_char(pp.tglpelayanan, 'YYYY-MM-DD'), pp.tglpelayanan, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id,
               rl.namaruangan, %1, 0, 0, 0, 0, sum(coalesce(pp.hargajual, 0)), 0
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join pasien_m ps on ps.id = pd.nocmfk
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where pp.hargajual <> 0 and pp.produkfk = {deposit} and rl.objectdepartemenfk %4)sql";

// Closes the discounts branch and the deposits branch alike, which works because both use the same
// table aliases. Services of one registration at the same moment fall together: discounts of 10
// times 2 and 5 times 1 give one row with 25.
constexpr auto kDetailGroupSql = R"sql(
        group by pp.tglpelayanan, pd.noregistrasi, ps.nocm, ps.namapasien, rl.id, rl.namaruangan, rl.objectdepartemenfk)sql";

// Prepares the SQL pieces once for the chosen care and returns a builder that joins them with the
// conditions of each request.
Builder reversalDetail(Care care)
{
    const bool inpatient = care == Care::Inpatient;
    // In-patient lines are all of the in-patient department; the out-patient ones keep their own.
    const QString department = inpatient ? u"case when rl.objectdepartemenfk <> {inpatientDepartment} then "
                                           "{outsideInpatient} else {inpatientDepartment} end"_s
                                         : u"rl.objectdepartemenfk"_s;
    // The outer sum, the zero column of the first two branches and the deposits branch belong
    // together: either all three are in the statement or none is.
    const QString depositSum = inpatient ? u" sum(uangmuka) as uangmuka,"_s : QString();
    const QString depositZero = inpatient ? u" 0 as uangmuka,"_s : QString();
    const QString test = QString::fromUtf8(departmentTest(care));
    // Each piece names the marks it uses; they are replaced by name, not by their count in the piece.
    const auto piece = [&](const char *sql) {
        QString text = QString::fromUtf8(sql);
        // The marks are replaced before codes::expand runs because the department and the test
        // bring names in braces of their own. None of the inserted texts holds a mark, so the
        // order of the replacements does not matter.
        text.replace(u"%1"_s, department).replace(u"%2"_s, depositSum).replace(u"%3"_s, depositZero).replace(u"%4"_s, test);
        return Statement(codes::expand(text));
    };
    // The pieces are kept in the builder and copied for each request. The group piece holds no
    // marks and needs only finance.
    return [inpatient, head = piece(kDetailSql), discounts = piece(kDetailReceivablesGroupSql),
            deposits = piece(kDetailDepositsSql), group = finance(kDetailGroupSql)](const Args &a) {
        Statement s = head;
        // Each branch has its own where, so a condition limits just the branch whose piece was
        // appended last. The receipts are limited by their own date and the room, the discounts by
        // the date of the service.
        s.append(onDays(a, "sp.tglstruk"))
            .append(equalsIfGiven(u"pd.objectruanganlastfk"_s, arg(a, u"ruangan"_s), u"room"_s))
            .append(discounts)
            .append(onDays(a, "pp.tglpelayanan"))
            .append(group);
        // The deposits follow the group that closes the discounts, and need their own days and the
        // same group once more.
        if (inpatient)
            s.append(deposits).append(onDays(a, "pp.tglpelayanan")).append(group);
        // Merges the branches' rows where registration, room and moment are equal. A receipt of
        // 300 and a discount of 20 at the same moment become one row with total 300 and diskon 20;
        // at different moments they stay two rows.
        s.append(u"\n    ) journal\n    group by tgl, tglregistrasi, noregistrasi, nocm, namapasien, idruangan, namaruangan, "
                 "iddepartemen\n    order by tgl, tglregistrasi, noregistrasi"_s);
        return printedBy(s, a);
    };
}

// ---- Guarantor journal -------------------------------------------------------------------------

// Per registration day: the guarantors' parts of the receipts by patient group (each receipt once,
// however many visits or guarantor shares the registration has) and the discounts of its services.
constexpr auto kGuarantorReceivablesSql = R"sql(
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
          and sp.statusenabled is null)sql";

// Closes the receivables branch and opens the discounts branch. "where true" gives the appended
// conditions something to join with "and". A visit without services counts 0 through the coalesce.
constexpr auto kGuarantorDiscountsSql = R"sql(
        group by pd.tglregistrasi
        union all
        select to_char(pd.tglregistrasi, 'YYYY-MM-DD'), 0, 0, 0, sum(coalesce(pp.hargadiscount * pp.jumlah, 0)), 0
        from pasiendaftar_t pd
        join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
        left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
        left join ruangan_m rl on rl.id = pd.objectruanganlastfk
        where true)sql";

// Both branches group by the exact registration moment and the outer query by the day, so
// registrations at 08:00 with 300 and at 09:00 with 200 become one row with 500. Receipts are left
// joined and the outer sums fall back to 0, so a day whose registrations have visits but no
// receipts still gets a row.
Prepared guarantorJournal(const Args &a)
{
    // The same department mapping as JournalQuery::Department::Outpatient. It is made once because
    // both branches take the same condition, while the request's days are appended to each.
    const Statement department = filters::idCondition(
        u"rl.objectdepartemenfk"_s, filters::mapValue(arg(a, u"departemen"_s), conditions::departments::outpatient(), u"department"_s));
    Statement s = finance(kGuarantorReceivablesSql);
    s.append(onDays(a, "pd.tglregistrasi"))
        .append(department)
        .append(equalsIfGiven(u"pd.objectruanganlastfk"_s, arg(a, u"ruangan"_s), u"room"_s))
        .append(finance(kGuarantorDiscountsSql))
        .append(onDays(a, "pd.tglregistrasi"))
        .append(department)
        .append(u"\n        group by pd.tglregistrasi\n    ) journal\n    group by tgl\n    order by tgl"_s);
    return printedBy(s, a);
}

// "Inap" for the in-patient department, "Jalan" for any other; a department that is no number (or
// none) ends the print: the journal names the care it covers.
Value careOfDepartment()
{
    return Value(
        [](const PrintCall &c) {
            const std::optional<double> department = departmentNumber(c.arg(u"departemen"_s));
            if (!department)
                throw AppError(AppError::TypeMismatch, u"the department is not a number"_s);
            // For department 16 the journal is headed "Inap", for 5 it is headed "Jalan".
            return QVariant(*department == kInpatientDepartment ? u"Inap"_s : u"Jalan"_s);
        },
        {u"departemen"_s});
}

// Fills in what the non-cash journals share. The window is named after the part of the function
// before the dot, so the out-patient and in-patient forms of one journal get the same window name.
// No query is set, because the statement comes from the builder through "before"; the builder
// reads its values by the names in journalArgs.
Document reversalJournal(const char *function, const char *design, Builder builder, const QList<Param> &params)
{
    const QString name = QString::fromUtf8(function).section(u'.', 0, 0);
    return {.function = QString::fromUtf8(function),
            .args = journalArgs(),
            .window = journalWindow(name),
            .design = QString::fromUtf8(design),
            .params = params,
            .onError = OnError::ShowBox,
            .before = prepare(std::move(builder))};
}

} // namespace

// The first four documents carry no selector of their own: the routes of frmAkuntansi reach them
// by function name and choose between the out-patient and in-patient form. The function texts
// therefore have to stay equal to the ones used there.
QList<Document> nonCashJournalDocuments()
{
    // The summary is titled by the journal it prints, whatever text the department value holds.
    const Param dated{"TglAwal", startDate()};
    // Both summaries share one design and are told apart by their title. The details need two
    // designs, since only the in-patient one has the deposit column.
    QList<Document> documents = {
        reversalJournal("frmLaporanJurnalBalik.CetakLaporanJurnalBalik", "crLaporanJurnalBalik2",
                        reversalSummary(Care::Outpatient), {{"Judul", "Pendapatan R. Jalan Non Tunai Tgl "}, dated}),
        reversalJournal("frmLaporanJurnalBalik.CetakLaporanJurnalBalikInap", "crLaporanJurnalBalik2",
                        reversalSummary(Care::Inpatient), {{"Judul", "Pendapatan R. Inap Non Tunai Tgl "}, dated}),
        reversalJournal("frmLaporanJurnalBalikDetail.CetakLaporanJurnalBalikDetail", "crLaporanJurnalBalikDetail",
                        reversalDetail(Care::Outpatient), {dated}),
        reversalJournal("frmLaporanJurnalBalikDetail.CetakLaporanJurnalBalikDetailInap", "crLaporanJurnalBalikDetailInap",
                        reversalDetail(Care::Inpatient), {dated}),
        reversalJournal("frmLaporanJurnalPenjamin.CetakLaporanJurnal", "crLaporanJurnalPenjamin2", guarantorJournal,
                        {dated, {"Rawat", careOfDepartment()}}),
    };
    // The guarantor journal has a selector of its own, as it has one form for every department. It
    // has to stay the last entry of the list, or the selector goes to another document.
    documents.last().selectors = {{.text = "cetak-jurnal-penjamin", .status = "Cetak Jurnal", .calls = {"p0 to p6"}}};
    return documents;
}

} // namespace tallyhost::management

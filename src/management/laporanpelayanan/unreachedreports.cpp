/*
 * Supplies six printable report entries, each tying arguments, window, printer key and design to
 * the query that fills them. The laboratory recap and the prescription receipt run fixed SQL; the
 * two discharge lists and the two pharmacy sales lists assemble theirs at print time, because the
 * arguments decide which conditions it holds. For those four, a prepare callback receives the
 * arguments, picks a variant through an enum and returns a Prepared value with the statement and
 * the header parameters. The statements are built front to back, so the pieces have to be appended
 * in the order in which the SQL reads.
 */
#include "management/laporanpelayanan/unreachedreports.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "printing/periodreport.h"
#include "printing/reporttexts.h"

namespace tallyhost::management {

namespace {

// The laboratory room's services of the span that have a bill in force and their fee-component rows:
// each service is summed once, its components beside it, and then the services are added up per
// product, quantity and price. A component counts its detail row's price times the service's quantity.
constexpr auto kLaboratoryDailySql = R"sql(
with services as (
    select pp.norec,
           pr.id,
           pr.reportdisplay as layanan,
           pp.jumlah,
           pp.hargajual,
           coalesce(pp.hargadiscount, 0) as diskon,
           sum(case when ppd.komponenhargafk = 38 then ppd.hargajual * pp.jumlah else 0 end) as jasasarana,
           sum(case when ppd.komponenhargafk = 35 then ppd.hargajual * pp.jumlah else 0 end) as jasamedis,
           sum(case when ppd.komponenhargafk = 25 then ppd.hargajual * pp.jumlah else 0 end) as jasaparamedis,
           sum(case when ppd.komponenhargafk = 30 then ppd.hargajual * pp.jumlah else 0 end) as jasaumum
    from produk_m pr
    join pelayananpasien_t pp on pp.produkfk = pr.id
    join strukpelayanan_t sp on sp.norec = pp.strukfk
    join pelayananpasiendetail_t ppd on ppd.produkfk = pr.id and ppd.pelayananpasien = pp.norec
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk and apd.norec = ppd.noregistrasifk
    where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp)
      and apd.objectruanganfk = 276
      and sp.statusenabled is null
    group by pp.norec, pr.id, pr.reportdisplay, pp.jumlah, pp.hargajual, pp.hargadiscount)
select id,
       layanan,
       sum(jumlah) as qty,
       hargajual as tarif,
       sum(diskon) as diskon,
       sum(jumlah * hargajual) as subtotal,
       0 as unitcost,
       sum(jasasarana) as jasasarana,
       sum(jasamedis) as jasamedis,
       sum(jasaparamedis) as jasaparamedis,
       sum(jasaumum) as jasaumum
from services
group by id, layanan, jumlah, hargajual
order by layanan, jumlah, hargajual)sql";

// Every service line of a prescription with its visit, registration, patient, product, room,
// packaging, display unit, sex and patient group. A sex without display text leaves the name alone.
constexpr auto kPharmacySaleSql = R"sql(
select pd.noregistrasi,
       ps.nocm,
       ps.namapasien || coalesce(' ( ' || jk.reportdisplay || ' )', '') as namapasienjk,
       ps.tgllahir,
       pd.tglregistrasi,
       ru.namaruangan as ruanganpasien,
       pp.rke,
       pr.namaproduk || ' / ' || ss.satuanstandar as namaprodukstandar,
       pp.jumlah,
       coalesce(pp.jasa, 0) as jasa,
       pp.hargasatuan,
       pp.jumlah as qtyhrg,
       pp.jumlah * (pp.hargasatuan - coalesce(pp.hargadiscount, 0)) + coalesce(pp.jasa, 0) as totalharga,
       jkm.jeniskemasan,
       coalesce(pp.hargadiscount, 0) * pp.jumlah as totaldiscound,
       pp.jumlah * pp.hargasatuan - coalesce(pp.hargadiscount, 0) * pp.jumlah + coalesce(pp.jasa, 0) as totalbiaya
from pelayananpasien_t pp
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pasien_m ps on ps.id = pd.nocmfk
join produk_m pr on pr.id = pp.produkfk
join ruangan_m ru on ru.id = apd.objectruanganfk
join jeniskemasan_m jkm on jkm.id = pp.jeniskemasanfk
join satuanstandar_m ss on ss.id = pp.satuanviewfk
join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
where pp.strukresepfk = ?
order by pp.rke, pp.norec)sql";

// The bills of the registrations discharged in a span, one row per bill. The amounts count each
// service line once: no join that repeats a line (the receipt's payment methods, the bill's
// guarantors) takes part. A line amount is (price - discount) x quantity + service charge.
// %1: the room's name; %2: the columns of the later layout; %3: the span and the filters.
constexpr auto kDischargedSql = R"sql(
select pd.tglregistrasi,
       pd.tglpulang,
       sp.tglstruk,
       ps.nocm || ' / ' || pd.noregistrasi as nodaftar,
       upper(ps.namapasien) as namapasien,
       sp.objectruanganfk,
       %1 as namaruangan,
       kl.namakelas,
       pd.noregistrasi as nobilling,
       sbm.nosbm as nokwitansi,
       sum(case when djp.objectjenisprodukfk = 97 then %2 else 0 end) as totalresep,
       sum(%3) as jumlahbiaya,
       sum(coalesce(pp.hargadiscount, 0) * pp.jumlah) as diskon,
       coalesce(rk.namarekanan, '-') as namarekanan,%4
       sp.totalharusdibayar,
       sp.totalharusdibayar as totalharusbayar,
       coalesce(sp.totalprekanan, 0) as totalppenjamin,
       coalesce(sp.totalbiayatambahan, 0) as pendapatanlainlain,
       pd.objectkelompokpasienlastfk as idkelompokpasien,
       kps.kelompokpasien,
       sbm.keteranganlainnya,
       case when rl.objectdepartemenfk in (16, 35) then 'Y' else 'N' end as inap,
       sep.nosep
from strukpelayanan_t sp
left join pelayananpasien_t pp on pp.strukfk = sp.norec
left join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
left join ruangan_m rb on rb.id = sp.objectruanganfk
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join ruangan_m rl on rl.id = pd.objectruanganlastfk
join produk_m pr on pr.id = pp.produkfk
join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
join pasien_m ps on ps.id = pd.nocmfk
join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join kelas_m kl on kl.id = pd.objectkelasfk
left join rekanan_m rk on rk.id = pd.objectrekananfk
left join lateral (select pa.nosep from pemakaianasuransi_t pa where pa.noregistrasifk = pd.norec
                   order by pa.norec limit 1) sep on true
where pd.tglpulang >= cast(? as timestamp) and pd.tglpulang < cast(? as timestamp))sql";

// Goes behind the last filter, because the filters still extend the where clause of
// kDischargedSql. The bill's key leads, so two bills of one registration stay two rows; the other
// columns are here because the select list uses them outside a sum. Both room names are listed
// since %1 may be either rb.namaruangan or rl.namaruangan. A plain column added to the select list
// should be added here too.
constexpr auto kDischargedGrouping = R"sql(
group by sp.norec, pd.tglregistrasi, pd.tglpulang, sp.tglstruk, ps.nocm, pd.noregistrasi, ps.namapasien, sp.objectruanganfk,
         rb.namaruangan, rl.namaruangan, kl.namakelas, sbm.nosbm, rk.namarekanan, sp.totalharusdibayar, sp.totalprekanan,
         sp.totalbiayatambahan, pd.objectkelompokpasienlastfk, kps.kelompokpasien, sbm.keteranganlainnya, rl.objectdepartemenfk,
         sep.nosep)sql";

// With a price of 10000, a discount of 1000, a quantity of 3 and a charge of 500 this gives 9000 x
// 3 + 500 = 27500; the charge is not multiplied. A null price, discount or charge counts as 0,
// while a null quantity makes the whole amount null, which sum() passes over. The outer brackets
// keep the expression whole wherever it is inserted.
const QString kLine = QStringLiteral("((coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0)) * pp.jumlah + coalesce(pp.jasa, 0))");

// Picks the layout of the discharge list. ToTheMinute also shows the registration's last room
// instead of the bill's room, sets the deposits apart, accepts a department and sorts differently.
enum class Discharged { WholeDays, ToTheMinute };

// Adds to the select, in this order, the department, room, patient group and company conditions,
// the grouping and the ordering. Conditions can simply follow the select because kDischargedSql
// ends inside its where clause. A bill without any service line gives no row: its lines are
// left-joined, but the inner join to apd needs the line's noregistrasifk.
printing::periodreport::Prepared dischargedPatients(const printing::periodreport::Args &a, Discharged which)
{
    using namespace printing::periodreport::builder;
    const bool minutes = which == Discharged::ToTheMinute;
    // Lines of product 402611 are the ones counted as deposits. kLine is inserted here already, so
    // this is a complete expression; it reaches the statement only in the layout to the minute.
    const QString deposit = QStringLiteral("case when pp.produkfk = 402611 then %1 else 0 end").arg(kLine);
    // To the minute, a line counts in one of the two sums only: a bill with 100000 of other
    // services and 20000 of product 402611 shows jumlahbiaya 100000 and jumlahdeposit 20000. In
    // whole days there is no deposit column and jumlahbiaya is 120000.
    const QString charges = minutes ? QStringLiteral("case when pp.produkfk = 402611 then 0 else %1 end").arg(kLine) : kLine;
    Prepared p;
    // To the minute, the period runs from the first minute to the end of the last one; else over whole days.
    const QString from = arg(a, QStringLiteral("dateFrom")), to = arg(a, QStringLiteral("dateTo"));
    // The two bounds fill a half-open comparison, tglpulang >= start and < end, so a discharge
    // exactly at the end belongs to the next span and is not listed in both of two adjoining ones.
    const PeriodBounds span = minutes ? PeriodBounds::fromRequest(from, to) : PeriodBounds::wholeDaysOf(from, to);
    // In the order of the arguments, %1 is the room's name, %2 the line amount of the prescription
    // total, %3 the line amount of jumlahbiaya and %4 the deposit column with its trailing comma,
    // or nothing. All four go into a single arg() call, which replaces them in one pass and does
    // not search the inserted text for further markers.
    p.data = Statement(QString::fromUtf8(kDischargedSql)
                           .arg(minutes ? QStringLiteral("rl.namaruangan") : QStringLiteral("rb.namaruangan"), kLine, charges,
                                minutes ? QStringLiteral("\n       sum(%1) as jumlahdeposit,").arg(deposit) : QString()),
                       span.values());
    // Only this layout filters by department; the whole-days entry declares no departmentId
    // argument.
    if (minutes) {
        const QString department = arg(a, QStringLiteral("departmentId"));
        if (!department.isEmpty()) {
            const std::optional<double> number = reporttexts::numberOf(department);
            // The trip through qint64 refuses fractions: 2.5 becomes 2, which differs from 2.5, so
            // it is rejected just like text that is no number. An empty department never gets here
            // and adds no condition.
            if (!number || *number != double(qint64(*number)))
                throw AppError(AppError::TypeMismatch, QStringLiteral("the department is not a number"));
            // Department 18 selects five departments at once. Any other number is compared for
            // equality, so 24 lists department 24 alone although it also belongs to the group of
            // 18. The test is on the parsed number, not on the text received.
            if (*number == 18)
                p.data.append(QStringLiteral(" and rl.objectdepartemenfk in (18, 3, 24, 27, 28)"));
            else
                p.data.append(equalsIfGiven(QStringLiteral("rl.objectdepartemenfk"), department, QStringLiteral("department")));
        }
    }
    // Filters on the same room that the row names: the registration's last room to the minute, the
    // bill's own room in whole days. The choice here and the one for %1 have to change together.
    p.data.append(equalsIfGiven(minutes ? QStringLiteral("rl.id") : QStringLiteral("sp.objectruanganfk"), arg(a, QStringLiteral("roomId")),
                                QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                QStringLiteral("patient group")));
    // The partner company is left-joined, so registrations without one are listed with "-". A
    // condition on rk.id drops them, because a null key equals nothing.
    p.data.append(equalsIfGiven(QStringLiteral("rk.id"), arg(a, QStringLiteral("companyId")), QStringLiteral("partner company")));
    p.data.append(QString::fromUtf8(kDischargedGrouping));
    // The bill's key comes last to give a fixed order to bills that tie on the other columns. To
    // the minute, rows without a nosep come at the end, as PostgreSQL sorts nulls last in
    // ascending order.
    p.data.append(minutes ? QStringLiteral(" order by sep.nosep, sp.tglstruk, sp.norec") : QStringLiteral(" order by ps.namapasien, sp.norec"));
    p.parameters.insert(QStringLiteral("Period"), fill(a, minutes ? period::kSlashMinutes : period::kWholeDays));
    // Takes the same argument as the patient group filter above, so the header describes the group
    // the rows were selected by.
    p.parameters.insert(QStringLiteral("PatientType"), reporttexts::patientType(arg(a, QStringLiteral("patientGroupId"))));
    // Here employeeId serves only the header and selects no bills, unlike in pharmacySales, where
    // it is a filter.
    p.parameters.insert(QStringLiteral("PrintedBy"), reporttexts::printedByName(arg(a, QStringLiteral("employeeId"))));
    return p;
}

// The pharmacy's sold lines of a span: the prescriptions of registered patients and the sales
// without registration numbered "OB...", without the detail kinds 1518 and 1519 (nor a product
// without detail kind). %1 and %2: each selection's filters.
constexpr auto kPrescriptionLinesSql = R"sql(
select sr.norec, to_char(sr.tglresep, 'DD-MM-YYYY') as tglresep, sr.noresep, upper(ps.namapasien) as namapasien, ps.nocm,
       ru.namaruangan as ruangan, pr.namaproduk, pp.jumlah, pp.hargajual, pg.namalengkap,
       coalesce(pp.hargadiscount, 0) as diskon, coalesce(pp.jasa, 0) as jasa, 0 as ppn
from strukresep_t sr
join pelayananpasien_t pp on pp.strukresepfk = sr.norec
join ruangan_m ru on ru.id = sr.ruanganfk
join produk_m pr on pr.id = pp.produkfk
join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pasien_m ps on ps.id = pd.nocmfk
left join pegawai_m pg on pg.id = sr.penulisresepfk
where sr.tglresep >= cast(? as timestamp) and sr.tglresep < cast(? as timestamp)
  and pr.objectdetailjenisprodukfk not in (1518, 1519))sql";

// Second half of the union, matched to kPrescriptionLinesSql by position: its thirteen columns
// must keep the same order and compatible types. These sales have no registration, so nocm is a
// plain "-" and the patient's name comes from the bill itself. The employee is inner-joined, so a
// sale needs its responsible employee to be listed, while a prescription without a writer stays in
// with an empty name.
constexpr auto kCounterLinesSql = R"sql(
select sp.norec, to_char(sp.tglstruk, 'DD-MM-YYYY') as tglresep, sp.nostruk as noresep, upper(sp.namapasien_klien) as namapasien,
       '-' as nocm, ru.namaruangan as ruangan, pr.namaproduk, spd.qtyproduk as jumlah, spd.hargasatuan as hargajual,
       pg.namalengkap, coalesce(spd.hargadiscount, 0) as diskon, coalesce(spd.hargatambahan, 0) as jasa, 0 as ppn
from strukpelayanan_t sp
join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
join produk_m pr on pr.id = spd.objectprodukfk
join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
join ruangan_m ru on ru.id = sp.objectruanganfk
where sp.tglstruk >= cast(? as timestamp) and sp.tglstruk < cast(? as timestamp)
  and left(sp.nostruk, 2) = 'OB'
  and pr.objectdetailjenisprodukfk not in (1518, 1519))sql";

// Detail lists the sold lines one by one; Recap adds up their quantities. Both read the same two
// selections with the same filters.
enum class Sales { Detail, Recap };

// Builds the prescription lines and the counter sales as two separate statements, filters each on
// its own columns, then joins them inside an outer select that sorts or sums them together. The
// header parameters are the same for both variants.
printing::periodreport::Prepared pharmacySales(const printing::periodreport::Args &a, Sales which)
{
    using namespace printing::periodreport::builder;
    const QString room = arg(a, QStringLiteral("roomId"));
    const QString employee = arg(a, QStringLiteral("employeeId"));
    Statement prescriptions(QString::fromUtf8(kPrescriptionLinesSql), bounds(a).values());
    prescriptions.append(equalsIfGiven(QStringLiteral("sr.penulisresepfk"), employee, QStringLiteral("employee")));
    prescriptions.append(equalsIfGiven(QStringLiteral("sr.ruanganfk"), room, QStringLiteral("room")));
    // Only the prescriptions lead to a registration and so to a patient group; the counter sales
    // have none to compare, and this choice does not narrow them.
    prescriptions.append(equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                       QStringLiteral("patient group")));
    // Has its own pair of bounds because each half of the union contains two placeholders of its
    // own. Both halves take them from the same arguments, so they cover the same span.
    Statement counter(QString::fromUtf8(kCounterLinesSql), bounds(a).values());
    counter.append(equalsIfGiven(QStringLiteral("sp.objectruanganfk"), room, QStringLiteral("room")));
    // The employee means the prescription's writer in the first half and the bill's responsible
    // employee here. In both halves it is the person whose name the row shows as namalengkap.
    counter.append(equalsIfGiven(QStringLiteral("sp.objectpegawaipenanggungjawabfk"), employee, QStringLiteral("employee")));

    Prepared p;
    if (which == Sales::Detail) {
        // The outer select is needed so that the ordering applies to both halves together, by the
        // column names they share.
        p.data = Statement(QStringLiteral("select * from ("));
        // With union all, equal lines stay apart. A plain union would merge two identical lines of
        // the same product on one prescription, and one sale would be lost. The prescriptions go
        // first, so their values must also be bound before those of the counter sales.
        p.data.append(prescriptions).append(QStringLiteral(" union all ")).append(counter);
        p.data.append(QStringLiteral(") lines order by tglresep, noresep, namaproduk"));
    } else {
        // Only the quantity is summed; price, discount and service charge are part of the group.
        // Lines of 10 and 5 of a product at 1000 without discount become one row of 15, while a
        // line of that product with a discount of 100 gets a row of its own. The constant ppn
        // never splits a group.
        p.data = Statement(QStringLiteral("select namaproduk, sum(jumlah) as jumlah, hargajual, diskon, jasa, ppn from ("));
        p.data.append(prescriptions).append(QStringLiteral(" union all ")).append(counter);
        p.data.append(QStringLiteral(") lines group by namaproduk, hargajual, diskon, jasa, ppn order by namaproduk, hargajual"));
    }
    p.parameters.insert(QStringLiteral("Period"), fill(a, period::kAsReceived));
    // Printed as it arrives, whereas the discharge lists look the name up from the employee's key.
    p.parameters.insert(QStringLiteral("PrintedBy"), arg(a, QStringLiteral("printedBy")));
    QString roomName;
    // The name is read from the room table and not from the sales, so the header can name the
    // chosen room even when nothing was sold in the span. Without a room it reads "Ruangan : SEMUA
    // DEPO".
    if (!room.isEmpty()) {
        // The key is turned into a whole number before it is bound, so text that is none does not
        // reach the query.
        const RowSet rows = Koneksi::ReadRs2(QStringLiteral("select namaruangan from ruangan_m where id = ?"),
                                             {reporttexts::requireWholeNumber(room, QStringLiteral("room"))});
        if (!rows.isEmpty())
            roomName = rows.at(0, 0).toString();
    }
    p.parameters.insert(QStringLiteral("Room"), QStringLiteral("Ruangan : ") + (roomName.isEmpty() ? QStringLiteral("SEMUA DEPO") : roomName));
    return p;
}

// Shared by the line list and the recap, since both end in pharmacySales, which looks up
// printedBy, roomId, patientGroupId and employeeId by exactly these names. A renamed argument has
// to be renamed there too.
const QList<doc::Arg> kSalesArgs = {"printedBy", "dateFrom", "dateTo", "roomId", "patientGroupId", "employeeId", "view"};

// Makes a parameter value that reads the given column from the first row. It suits columns that
// are the same on all rows of a print, such as the patient and visit on the receipt. A null there
// becomes an empty text.
doc::Value firstRowText(const char *column)
{
    // Converted here and captured by value, because the lambda runs later, at printing, when this
    // call has long returned.
    const QString name = QString::fromUtf8(column);
    return doc::Value([name](const doc::PrintCall &c) -> QVariant { return c.first(name).toString(); });
}

} // namespace

// Builds the list anew on each call. An entry either carries its query ready-made or has a before
// step that prepares the data from the arguments. The two discharge entries share one printer key
// and differ in design, arguments and the variant they pass on; the two sales entries share window
// name and arguments but have their own design and printer key.
QList<doc::Document> unreachedServiceReports()
{
    // The fields of each entry are designated initializers, which C++ accepts only in the order
    // the struct declares them; a field added to an entry has to go in its declared place.
    return {
        {.function = QStringLiteral("frmCRRekapHarianPemeriksaanLab.Cetak"),
         .args = {"idKasir", "tglAwal", "tglAkhir", "NamaKasir", "view"},
         .window = {.name = QStringLiteral("frmCRRekapHarianPemeriksaanLab"), .printerKey = QStringLiteral("LaporanPenerimaan")},
         .design = QStringLiteral("crRekapHarianPemeriksaanLab"),
         // The period line as the laboratory's recap has always ended it: a blank, an apostrophe, a blank.
         .params = {{.name = QStringLiteral("Periode"),
                     .value = doc::Value([](const doc::PrintCall &c) -> QVariant {
                                             // Both dates are printed as received, without
                                             // reformatting: for A and B the line reads "Periode :
                                             // A s/d B ' ". The list after the lambda names the
                                             // two arguments it reads and has to follow any change
                                             // to them.
                                             return QStringLiteral("Periode : ") + c.arg(QStringLiteral("tglAwal")) + QStringLiteral(" s/d ")
                                                    + c.arg(QStringLiteral("tglAkhir")) + QStringLiteral(" ' ");
                                         },
                                         {QStringLiteral("tglAwal"), QStringLiteral("tglAkhir")})}},
         .before = printing::periodreport::periodQuery({QString::fromUtf8(kLaboratoryDailySql), {}}, QStringLiteral("tglAwal"),
                                                       QStringLiteral("tglAkhir"))},
        // The pharmacy's sale receipt lists every line of the prescription; its header is the first
        // line's. A failure ends it without a word, as the pharmacy's window always did.
        {.function = QStringLiteral("frmCetakFarmasiApotikPenjualan.cetakStrukResep"),
         .args = {"strNores", "view", "strUser"},
         .window = {.name = QStringLiteral("frmCetakFarmasiApotikPenjualan"), .printerKey = QStringLiteral("CetakResep"),
                    .guardedButtons = true},
         .design = QStringLiteral("cr_RincianPenjualanFarmasi"),
         .query = {QString::fromUtf8(kPharmacySaleSql), {"strNores"}},
         .params = {{.name = QStringLiteral("NoRegistrasi"), .value = firstRowText("noregistrasi")},
                    {.name = QStringLiteral("NoCM"), .value = firstRowText("nocm")},
                    {.name = QStringLiteral("NamaPasien"), .value = firstRowText("namapasienjk")},
                    {.name = QStringLiteral("Ruangan"), .value = firstRowText("ruanganpasien")}},
         .required = {QStringLiteral("noregistrasi"), QStringLiteral("nocm"), QStringLiteral("namapasienjk"), QStringLiteral("ruanganpasien")},
         .withoutRows = {doc::WithoutRows::Fail, QStringLiteral("the prescription has no service line to print")},
         .onError = doc::OnError::EndSilently},
        // The discharged patients' bills in whole days (a failure ends it without a word) and to the
        // minute with the deposits apart (a failure goes to its caller).
        {.function = QStringLiteral("frmCRCetakLaporanPasienPulang.CetakLaporanPasienPulang"),
         .args = {"dateFrom", "dateTo", "roomId", "patientGroupId", "employeeId", "companyId", "view"},
         .window = {.name = QStringLiteral("frmCRCetakLaporanPasienPulang"), .printerKey = QStringLiteral("LaporanPasienPulang")},
         .design = QStringLiteral("crLaporanPasienPulang"),
         .onError = doc::OnError::EndSilently,
         .before = printing::periodreport::prepare(
             [](const printing::periodreport::Args &a) { return dischargedPatients(a, Discharged::WholeDays); })},
        {.function = QStringLiteral("frmCRCetakLaporanPasienPulang2.CetakLaporanPasienPulang"),
         .args = {"dateFrom", "dateTo", "departmentId", "roomId", "patientGroupId", "employeeId", "companyId", "view"},
         .window = {.name = QStringLiteral("frmCRCetakLaporanPasienPulang2"), .printerKey = QStringLiteral("LaporanPasienPulang")},
         .design = QStringLiteral("crLaporanPasienPulang2"),
         .before = printing::periodreport::prepare(
             [](const printing::periodreport::Args &a) { return dischargedPatients(a, Discharged::ToTheMinute); })},
        // The pharmacy's drug sales of a span, every line and the recap per product; the window
        // preselects the sales printer, the direct prints go to their own keys.
        {.function = QStringLiteral("frmLapKwitansiApotik.Cetak"),
         .args = kSalesArgs,
         .window = {.name = QStringLiteral("frmLapKwitansiApotik"), .printerKey = QStringLiteral("LaporanPenjualanObatPerDokter"),
                    .preselectionKey = QStringLiteral("LaporanPenjualan")},
         .design = QStringLiteral("crPenjualanObatDetail"),
         .before = printing::periodreport::prepare([](const printing::periodreport::Args &a) { return pharmacySales(a, Sales::Detail); })},
        {.function = QStringLiteral("frmLapKwitansiApotik.cetakRekap"),
         .args = kSalesArgs,
         .window = {.name = QStringLiteral("frmLapKwitansiApotik"), .printerKey = QStringLiteral("LaporanRekapPenjualanObat"),
                    .preselectionKey = QStringLiteral("LaporanPenjualan")},
         .design = QStringLiteral("crPenjualanObatRekap"),
         .before = printing::periodreport::prepare([](const printing::periodreport::Args &a) { return pharmacySales(a, Sales::Recap); })},
    };
}

} // namespace tallyhost::management

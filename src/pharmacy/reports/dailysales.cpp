// The pharmacy's sales over a period on the one daily-sales design: the sales on prescriptions and
// the counter sales of the daily report, the sales report of both together and the sales to employees;
// and the counter sales detail and the drug issue detail on designs of their own. Each binds its own
// columns to the design's objects, which are named by what they show.
#include "pharmacy/reports/documents.h"
#include "pharmacy/reports/salesrowsets.h"

#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace {

using namespace printing::periodreport::builder;

// The columns a caller shows in each object of crPenjualanHarianFarmasi; an empty one leaves the
// design's own source.
struct SalesRoles {
    // The defaults are the column names of kDailyPrescriptionSets, so that report binds with
    // bindRoles({}) and the others name only what differs. A default that is renamed must still be
    // a column there. The employees' report sets "tglstruk" here, as its rows have no tglresep.
    const char *date = "tglresep";
    const char *number = "noresep";
    const char *room = "namaruangan";
    const char *patientGroup = "kelompokpasien";
    const char *registration = "noregistrasi";
    const char *patient = "namapasien";
    const char *sex = "jeniskelamin";
    const char *staff = "namalengkap";
    // The quantity of one item line, not of the whole sale: the row sets join the items to their
    // prescription or sale, so each item comes as a row of its own.
    const char *quantity = "jumlah";
    const char *subtotal = "subtotal";
    // The quantity times the discount of one unit: 3 units at 500 give 1500. The product is taken
    // without coalesce, so a line with no discount stored has null here, while its "diskon" is 0.
    const char *discountTotal = "diskontotal";
    const char *fee = "jasa";
    // The row sets select a constant 0 for it, so the tax objects have a column to read although
    // no tax is computed here.
    const char *tax = "ppn";
    // The same column as the first quantity. The second group of objects has roles of its own so
    // that a report can give it other columns; none of the reports below changes this one.
    const char *secondQuantity = "jumlah";
    // The price of one unit in the daily prescription report. The other reports on this design set
    // "subtotal", the quantity times the price; the daily counter sales and the employees' sales
    // have no column called "harga", so for them the default would name nothing.
    const char *secondAmount = "harga";
    // The discount of one unit, or "diskontotal" where the second amount is the subtotal, so that
    // both stay on the same footing: unit price with unit discount, line amount with line
    // discount.
    const char *secondDiscount = "diskon";
    const char *secondFee = "jasa";
    const char *secondTax = "ppn";
    // Whether a payment receipt is linked: to the registration for a prescription, to the sale
    // itself for a counter sale. The daily prescription and sales report sets write small 'p' and
    // 'n', the daily counter and employees' sets capital 'P' and 'N'.
    const char *paid = "statuspaid";
    // The employee behind the login that took the payment, null while nothing is paid. The sales
    // report passes "" and so keeps the design's own source; the employees' sales call the column
    // "kasir" and put '-' for null.
    const char *cashier = "namakasir";
    // The counter and employees' sets call this column "resepke", so those reports must name it.
    // In the sales report the prescriptions call it "rke", and the default fits.
    const char *rNumber = "rke";
    // The daily counter report sets "ruangan", the name its rows give to the selling room; their
    // "namaruangan" is a plain '-', as these rows name no room of treatment.
    const char *pharmacyRoom = "ruanganapotik";
    // The key of the prescription or sale. It repeats on each of its item rows: a prescription
    // with three items gives three rows with one key.
    const char *recordId = "norec";
    const char *title = ""; // a title of the caller's own, or the design's
};

// Makes the step that points the design's objects at the caller's columns. The names must be those
// of the row set that the same document prepares in its "before"; nothing here checks that they
// exist.
doc::Step bindRoles(const SalesRoles &roles)
{
    // The roles are captured by value, because the step runs after this function has returned. The
    // copy still holds plain pointers, so callers must pass string literals or other text that
    // lives as long as the document.
    return {.name = u"the daily-sales design's objects"_s, .run = [roles](doc::PrintCall &call) {
                const std::pair<const char *, const char *> objects[] = {
                    {"fldTanggal", roles.date}, {"fldNoResep", roles.number}, {"fldRuangan", roles.room},
                    {"fldKelompokPasien", roles.patientGroup}, {"fldNoRegistrasi", roles.registration},
                    {"fldNamaPasien", roles.patient}, {"fldJenisKelamin", roles.sex}, {"fldNamaLengkap", roles.staff},
                    {"fldJumlah", roles.quantity}, {"fldSubtotal", roles.subtotal}, {"fldDiskonTotal", roles.discountTotal},
                    {"fldJasa", roles.fee}, {"fldPpn", roles.tax}, {"fldJumlah2", roles.secondQuantity},
                    {"fldHarga2", roles.secondAmount}, {"fldDiskon2", roles.secondDiscount}, {"fldJasa2", roles.secondFee},
                    {"fldPpn2", roles.secondTax}, {"fldStatusPaid", roles.paid}, {"fldKasir", roles.cashier},
                    {"fldRke", roles.rNumber}, {"fldRuanganApotik", roles.pharmacyRoom}, {"fldNorec", roles.recordId},
                };
                // An empty name is told by its first character, so a role may be "" but never a
                // null pointer. "tglresep" becomes the source "{ado.tglresep}"; for "" the object
                // is not touched at all.
                for (const auto &[object, column] : objects)
                    if (*column)
                        call.report().setDataSource(QString::fromLatin1(object), u"{ado."_s + QString::fromLatin1(column) + u"}"_s);
                if (*roles.title)
                    call.report().setText(u"txtJudul"_s, QString::fromUtf8(roles.title));
            }};
}

// ---- The daily report: sales on prescriptions ------------------------------------------------

constexpr auto kPrescriptionFrom = R"sql(from strukresep_t sr
    left join pelayananpasien_t pp on pp.strukresepfk = sr.norec
    left join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    left join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    left join pasien_m ps on ps.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join pegawai_m pg on pg.id = sr.penulisresepfk
    left join ruangan_m ru on ru.id = sr.ruanganfk
    left join ruangan_m ru2 on ru2.id = apd.objectruanganfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join strukbuktipenerimaan_t sbm on sbm.norec = pd.nosbmlastfk
    left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
    left join pegawai_m pg3 on pg3.id = lu.objectpegawaifk)sql";

// The item's R-number is "rke"; the prescription number joined with it comes as "rkeresep".
const SalesSets kDailyPrescriptionSets = {.prescriptions = {
    .columns = uR"sql(sr.norec, sr.tglresep, sr.noresep, pd.noregistrasi, upper(ps.namapasien) as namapasien,
           case jk.id when 1 then 'l' when 2 then 'p' else '-' end as jeniskelamin, kp.kelompokpasien, pg.namalengkap,
           ru2.namaruangan, ru.namaruangan as ruanganapotik, pp.jumlah, pp.hargajual as harga, pp.rke,
           pp.jumlah * pp.hargajual as subtotal, coalesce(pp.hargadiscount, 0) as diskon, coalesce(pp.jasa, 0) as jasa,
           0 as ppn, case when pd.nosbmlastfk is null then 'n' else 'p' end as statuspaid, pg3.namalengkap as namakasir,
           sr.noresep || pp.rke as rkeresep, pp.jumlah * pp.hargadiscount as diskontotal)sql"_s,
    .from = QString::fromUtf8(kPrescriptionFrom)}};

// ---- The daily report: counter sales ---------------------------------------------------------

constexpr auto kCounterColumns = R"sql(sp.norec, pg.namalengkap, ru.namaruangan as ruangan, '-' as namadepartemen,
           '-' as namaruangan, sp.tglstruk as tglresep, to_char(sp.tglstruk, 'HH24:MI:SS') as jamresep,
           sp.nostruk as noresep, pr.kdproduk, pr.id as idproduk, pr.namaproduk, ss.satuanstandar,
           spd.qtyproduk as jumlah, spd.hargasatuan as hargajual, coalesce(spd.hargadiscount, 0) as diskon,
           coalesce(spd.hargatambahan, 0) as jasa, 0 as ppn, spd.qtyproduk * spd.hargasatuan as subtotal,
           coalesce(jkm.jeniskemasan, '-') as jeniskemasan, case when sp.nosbmlastfk is null then 'N' else 'P' end as statuspaid,
           '-' as jenisracikan, '-' as kodefarmatologi, upper(sp.namapasien_klien) as namapasien, sp.tglfaktur as tgllahir,
           {nocm} as nocm, '-' as noregistrasi, '-' as jeniskelamin, 'umum/sendiri' as kelompokpasien,
           {address} as alamatlengkap, {mother} as namaibu, spd.resepke, pg3.namalengkap as namakasir,
           spd.qtyproduk * spd.hargadiscount as diskontotal)sql";

// The joins behind the names of staff, cashier and room, shared by the counter sets. The text
// starts with a line break, so it can follow a "from" text directly, and it needs that text to
// call the sale "sp". They are left joins: an unpaid sale stays in the list with no cashier.
constexpr auto kCounterPayment = R"sql(
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
    left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
    left join pegawai_m pg3 on pg3.id = lu.objectpegawaifk
    left join ruangan_m ru on ru.id = sp.objectruanganfk)sql";

// Fills the three places in which the two kinds of counter sale differ, so both keep the same
// columns in the same order. The arguments are SQL expressions pasted as they stand: a fixed text
// needs its own quotes, as in "'-'", and a value from a request must not come this way.
QString counterColumns(const char *nocm, const char *address, const char *mother)
{
    return QString::fromUtf8(kCounterColumns)
        .replace(u"{nocm}"_s, QString::fromUtf8(nocm))
        .replace(u"{address}"_s, QString::fromUtf8(address))
        .replace(u"{mother}"_s, QString::fromUtf8(mother));
}

// A registered buyer is listed once, with the first address by key, or with none. The daily report
// counts the sales of transaction group 2 only; the counter sales detail every counter sale.
SalesSets counterSets(const QString &condition)
{
    // The two sets treat missing rows differently. Without a record, the inner join on the item
    // lines leaves out a sale that has none; with a record, the left join keeps it with empty item
    // columns. The inner joins on patient and sex keep only sales whose nostruk_intern matches a
    // patient's nocm and whose patient has a sex on file.
    return {
        .anonymousSales = {.columns = counterColumns("'-'", "sp.namatempattujuan", "'-'"),
                           .from = uR"sql(from strukpelayanan_t sp
    join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join produk_m pr on pr.id = spd.objectprodukfk
    left join satuanstandar_m ss on ss.id = spd.objectsatuanstandarfk
    left join jeniskemasan_m jkm on jkm.id = spd.objectjeniskemasanfk)sql"_s + QString::fromUtf8(kCounterPayment),
                           .condition = condition},
        .patientSales = {.columns = counterColumns("ps.nocm", "al.alamatlengkap", "ps.namaibu"),
                         .from = uR"sql(from strukpelayanan_t sp
    left join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join produk_m pr on pr.id = spd.objectprodukfk
    left join satuanstandar_m ss on ss.id = spd.objectsatuanstandarfk
    left join jeniskemasan_m jkm on jkm.id = spd.objectjeniskemasanfk
    join pasien_m ps on ps.nocm = sp.nostruk_intern
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) al on true
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk)sql"_s + QString::fromUtf8(kCounterPayment),
                         .condition = condition},
    };
}

// The condition begins with " and" because it continues conditions that are already there; a text
// without it would break the statement.
const SalesSets kDailyCounterSets = counterSets(u" and sp.objectkelompoktransaksifk = 2"_s);
// Serves two reports: the counter sales detail uses it whole, and kIssueSets below copies one set
// from it.
const SalesSets kCounterDetailSets = counterSets({});

// ---- The drug issue detail: every line issued on a prescription or over the counter ------------

// In the counter sales' column order, so the sales without a record serve both kinds of sale: the
// issue detail shows no record number for either. The patient's first address by key, so a second
// address row doubles no line and a patient without one keeps his lines.
const SalesSet kIssuedPrescriptions = {
    .columns = uR"sql(sr.norec, pg.namalengkap, ru.namaruangan as ruangan, dp.namadepartemen, ru2.namaruangan, sr.tglresep,
           to_char(sr.tglresep, 'HH24:MI:SS') as jamresep, sr.noresep, pr.kdproduk, pr.id as idproduk, pr.namaproduk,
           ss.satuanstandar, pp.jumlah, pp.hargajual, coalesce(pp.hargadiscount, 0) as diskon, coalesce(pp.jasa, 0) as jasa,
           0 as ppn, pp.jumlah * pp.hargajual as subtotal, coalesce(jkm.jeniskemasan, '-') as jeniskemasan,
           case when pd.nosbmlastfk is null then 'n' else 'p' end as statuspaid, coalesce(jr.jenisracikan, '-') as jenisracikan,
           '-' as kodefarmatologi, ps.namapasien, ps.tgllahir, ps.nocm, pd.noregistrasi,
           case when jk.id = 1 then 'l' else 'p' end as jeniskelamin, kp.kelompokpasien, al.alamatlengkap, ps.namaibu,
           pp.rke as resepke, pg3.namalengkap as namakasir, pp.jumlah * pp.hargadiscount as diskontotal)sql"_s,
    .from = QString::fromUtf8(kPrescriptionFrom) + uR"sql(
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) al on true
    left join departemen_m dp on dp.id = ru2.objectdepartemenfk
    left join produk_m pr on pr.id = pp.produkfk
    left join satuanstandar_m ss on ss.id = pr.objectsatuanstandarfk
    left join jeniskemasan_m jkm on jkm.id = pp.jeniskemasanfk
    left join jenisracikan_m jr on jr.id = pp.jenisobatfk)sql"_s};

// The copies are taken when the constants are initialised, which goes from top to bottom within a
// file, so this must stay below kCounterDetailSets and kIssuedPrescriptions. A column added to
// kCounterColumns must be added to kIssuedPrescriptions at the same position, or the values of the
// two kinds of row no longer line up.
const SalesSets kIssueSets = {.prescriptions = kIssuedPrescriptions,
                              .anonymousSales = kCounterDetailSets.anonymousSales,
                              .patientSales = kCounterDetailSets.anonymousSales};

// ---- The sales report of prescriptions and counter sales --------------------------------------

constexpr auto kSalesColumns = R"sql(sp.norec, sp.tglstruk, sp.nostruk, '-', upper(sp.namapasien_klien), {sex},
           'umum/sendiri', pg.namalengkap, '-', ru.namaruangan, spd.qtyproduk, spd.hargasatuan, spd.resepke::text,
           spd.qtyproduk * spd.hargasatuan, coalesce(spd.hargadiscount, 0), coalesce(spd.hargatambahan, 0), 0,
           spd.qtyproduk * spd.hargasatuan, case when sp.nosbmlastfk is null then 'n' else 'p' end,
           pg3.namalengkap, spd.qtyproduk * spd.hargadiscount)sql";

// The left join keeps a sale without item lines. No line break ends the text, since the parts
// added to it bring their own.
constexpr auto kSalesFrom = R"sql(from strukpelayanan_t sp
    left join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec)sql";

// The expressions of kSalesColumns mostly have no names of their own; they match the 21
// prescription columns by position, so the third, sp.nostruk, stands where the prescriptions have
// noresep. Adding or moving a column means doing so in both lists. The R-number is cast to text on
// both sides to give that position one type.
const SalesSets kSalesSets = {
    .prescriptions = {
        .columns = uR"sql(sr.norec, sr.tglresep, sr.noresep, pd.noregistrasi, upper(ps.namapasien) as namapasien,
           case jk.id when 1 then 'l' when 2 then 'p' else '-' end as jeniskelamin, kp.kelompokpasien, pg.namalengkap,
           ru2.namaruangan, ru.namaruangan as ruanganapotik, pp.jumlah, pp.hargajual as harga, pp.rke::text as rke,
           pp.jumlah * pp.hargajual as subtotal, coalesce(pp.hargadiscount, 0) as diskon, coalesce(pp.jasa, 0) as jasa,
           0 as ppn, pp.jumlah * pp.hargajual as total, case when pd.nosbmlastfk is null then 'n' else 'p' end as statuspaid,
           pg3.namalengkap as namakasir, pp.jumlah * pp.hargadiscount as diskontotal)sql"_s,
        .from = QString::fromUtf8(kPrescriptionFrom)},
    .anonymousSales = {.columns = QString::fromUtf8(kSalesColumns).replace(u"{sex}"_s, u"'-'"_s),
                       .from = QString::fromUtf8(kSalesFrom) + QString::fromUtf8(kCounterPayment)},
    .patientSales = {.columns = QString::fromUtf8(kSalesColumns)
                                    .replace(u"{sex}"_s, u"case jk.id when 1 then 'l' when 2 then 'p' else '-' end"_s),
                     .from = QString::fromUtf8(kSalesFrom) + uR"sql(
    left join pasien_m ps on ps.nocm = sp.nostruk_intern
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk)sql"_s
                             + QString::fromUtf8(kCounterPayment)},
};

// ---- The employees' sales ----------------------------------------------------------------------

// Every sale of the period, "OB" or not. The sex is compared without regard to case, as the master
// spells it in capitals. A sale without a record and without a room is left out.
constexpr auto kEmployeeColumns = R"sql(sp.tglstruk, sp.nostruk, upper(sp.namapasien_klien) as namapasien,
           '-' as noregistrasi, {sex} as jeniskelamin, 'Umum/Sendiri' as kelompokpasien, pg.namalengkap,
           '-' as namaruangan, ru.namaruangan as ruanganapotik, spd.qtyproduk as jumlah, spd.hargasatuan,
           spd.resepke, spd.qtyproduk * spd.hargasatuan as subtotal, coalesce(spd.hargadiscount, 0) as diskon,
           coalesce(spd.hargatambahan, 0) as jasa, 0 as ppn, spd.qtyproduk * spd.hargasatuan as total,
           case when sp.nosbmlastfk is null then 'N' else 'P' end as statuspaid, coalesce(pg3.namalengkap, '-') as kasir,
           spd.qtyproduk * spd.hargadiscount as diskontotal, sp.norec)sql";

// {patient} stands right behind the join condition, so its text must begin with a line break, or
// be empty. {room} is the word before "join": empty makes an inner join, which drops a sale
// without a room, and "left" keeps it.
constexpr auto kEmployeeFrom = R"sql(from strukpelayanan_t sp
    left join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec{patient}
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    left join strukbuktipenerimaan_t sbm on sbm.norec = sp.nosbmlastfk
    left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
    left join pegawai_m pg3 on pg3.id = lu.objectpegawaifk
    {room} join ruangan_m ru on ru.id = sp.objectruanganfk)sql";

// Builds either the column list or the "from" text of an employees' set, as the last argument
// says. Each text holds only some of the marks, so callers pass "" for those that the chosen text
// lacks.
QString employeeSet(const char *sex, const char *patient, const char *room, bool columns)
{
    const QString text = QString::fromUtf8(columns ? kEmployeeColumns : kEmployeeFrom);
    // replace changes the string it is called on, hence the copy of the constant text.
    return QString(text).replace(u"{sex}"_s, QString::fromUtf8(sex))
        .replace(u"{patient}"_s, QString::fromUtf8(patient))
        .replace(u"{room}"_s, QString::fromUtf8(room));
}

// Only the set without a record passes an empty room word and so requires a room. In the other,
// "Laki-laki" gives 'L' and everything else 'P', also a missing sex, because a comparison with
// null takes the else branch.
const SalesSets kEmployeeSets = {
    .anonymousSales = {.columns = employeeSet("'-'", "", "", true), .from = employeeSet("", "", "", false)},
    .patientSales = {.columns = employeeSet("case when upper(jk.jeniskelamin) = 'LAKI-LAKI' then 'L' else 'P' end", "", "", true),
                     .from = employeeSet("", R"sql(
    left join pasien_m ps on ps.nocm = sp.nostruk_intern
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk)sql", "left", false)},
};

// The title names the kind of employee, when it is one of the two the report knows.
doc::Step employeeTitle()
{
    // Runs after bindRoles where a document has both, so a title set here would replace one from
    // the roles. The match is exact: "karyawan" in small letters leaves the title as it was.
    return {.name = u"the employees' sales title"_s, .run = [](doc::PrintCall &call) {
                const QString kind = call.arg(u"jenisKaryawan"_s);
                if (kind == QLatin1String("Karyawan"))
                    call.report().setText(u"txtJudul"_s, u"LAPORAN PENJUALAN OBAT KARYAWAN"_s);
                else if (kind == QLatin1String("Poli Karyawan"))
                    call.report().setText(u"txtJudul"_s, u"LAPORAN PENJUALAN OBAT POLI KARYAWAN"_s);
            }};
}

// The filters of a sales report: the patient group only where the report reads it.
SalesFilters filtersOf(const Args &a, bool patientGroup = true)
{
    // A report that does not read the patient group still receives the argument; it is replaced by
    // an empty text here, so the caller's value has no effect on the rows.
    return {.dateFrom = arg(a, u"tglAwal"_s), .dateTo = arg(a, u"tglAkhir"_s), .roomId = arg(a, u"idRuangan"_s),
            .patientGroupId = patientGroup ? arg(a, u"idKelompokPasien"_s) : QString(), .staffId = arg(a, u"idPegawai"_s)};
}

// Which sales an employee filter keeps: the employees' sales report compares the kind as it came;
// the counter sales detail takes "Karyawan" as it is and any other kind as the employees' clinic.
enum class EmployeeFilter { None, AsGiven, EmployeeOrClinic };

// Gives the builder that turns a request's arguments into the report's query. What sets the
// reports apart comes in as arguments: the row sets, whether the patient group counts, the sort
// order and the handling of the employee kind.
printing::periodreport::Builder salesReport(const SalesSets &sets, bool patientGroup, const char *order,
                                            EmployeeFilter employees = EmployeeFilter::None)
{
    // The sets are captured by reference and the order as a pointer, and the builder is called
    // long after this function returns. Pass only the constants of this file and string literals;
    // a temporary SalesSets would be gone by then.
    return [&sets, patientGroup, order, employees](const Args &a) {
        Prepared p;
        SalesFilters filters = filtersOf(a, patientGroup);
        // The employees' report takes in every sale of the period, so it switches counterSalesOnly
        // off; the other reports leave it as SalesFilters sets it. The kind goes into the filter
        // unchanged, even when it is empty.
        if (employees == EmployeeFilter::AsGiven) {
            filters.employeeKind = arg(a, u"jenisKaryawan"_s);
            filters.counterSalesOnly = false;
        } else if (employees == EmployeeFilter::EmployeeOrClinic) {
            const QString kind = arg(a, u"jenisKaryawan"_s);
            // An empty kind sets no filter. "Karyawan" stays, and any other text, say "Dokter",
            // becomes "Poli Karyawan".
            if (!kind.isEmpty())
                filters.employeeKind = kind == QLatin1String("Karyawan") ? kind : u"Poli Karyawan"_s;
        }
        p.data = salesRowSets(sets, filters);
        // The order goes behind the finished row sets, because it has to close the statement and
        // sort all rows together. The text needs its leading blank to stay apart from the last
        // word, and may only name a column of the result; "" adds no order.
        p.data.append(QString::fromUtf8(order));
        addSalesPeriod(p, a);
        return p;
    };
}

// The names are read by filtersOf, and their order gives the positions in the selectors: seven
// names, "p0 to p6". The reports with jenisKaryawan insert it before "view", which moves "view" to
// p7, so their selectors run "p0 to p7".
const QList<doc::Arg> kSalesArgs = {"petugas", "tglAwal", "tglAkhir", "idRuangan", "idKelompokPasien", "idPegawai", "view"};

// The reports that use this window differ in its name but share both keys. The drug issue detail
// has other keys and so writes out its window itself.
printing::WindowSpec salesWindow(const char *name)
{
    return {.name = QString::fromUtf8(name), .printerKey = u"LaporanPenjualanHarianFarmasi"_s,
            .preselectionKey = u"LaporanPenerimaan"_s, .maximized = true};
}

} // namespace

// Lists the six reports. In each entry the row sets, the roles and the order must agree: the
// employees' sales sort by nostruk because their rows have no tglresep, and bind the same column
// as the number. The two detail reports have no bindRoles step, so their designs keep their own
// sources, and the columns of those row sets must keep their names.
QList<doc::Document> dailySalesDocuments()
{
    // Shared by the first three reports; the other three have a status text of their own.
    const QString status = u"Cetak Rekap Penjualan Harian Farmasi"_s;
    return {
        {.function = "frmCRPenjualanHarianFarmasi.CetakPenjualanHarianFarmasi",
         .args = kSalesArgs,
         .selectors = {{.text = "cetak-RekapPenjualanHarian", .status = status, .calls = {"p0 to p6"}}},
         .window = salesWindow("frmCRPenjualanHarianFarmasi"),
         .design = "crPenjualanHarianFarmasi",
         .steps = {bindRoles({})},
         .before = printing::periodreport::prepare(salesReport(kDailyPrescriptionSets, true, ""))},
        {.function = "frmCRPenjualanHarianFarmasi.CetakPenjualanHarianFarmasiBebas",
         .args = kSalesArgs,
         .selectors = {{.text = "cetak-RekapPenjualanHarianBebas", .status = status, .calls = {"p0 to p6"}}},
         .window = salesWindow("frmCRPenjualanHarianFarmasi"),
         .design = "crPenjualanHarianFarmasi",
         .steps = {bindRoles({.secondAmount = "subtotal", .secondDiscount = "diskontotal", .rNumber = "resepke",
                              .pharmacyRoom = "ruangan", .title = "LAPORAN PENJUALAN OBAT BEBAS"})},
         .before = printing::periodreport::prepare(salesReport(kDailyCounterSets, false, " order by tglresep"))},
        {.function = "frmCRPenjualanFarmasi.CetakPenjualanFarmasi",
         .args = kSalesArgs,
         .selectors = {{.text = "cetak-RekapPenjualanFarmasi", .status = status, .calls = {"p0 to p6"}}},
         .window = salesWindow("frmCRPenjualanFarmasi"),
         .design = "crPenjualanHarianFarmasi",
         .steps = {bindRoles({.secondAmount = "subtotal", .secondDiscount = "diskontotal", .cashier = ""})},
         .before = printing::periodreport::prepare(salesReport(kSalesSets, true, " order by tglresep"))},
        {.function = "frmCRPenjualanKaryawanFarmasi.Cetak",
         .args = {"petugas", "tglAwal", "tglAkhir", "idRuangan", "idKelompokPasien", "idPegawai", "jenisKaryawan", "view"},
         .selectors = {{.text = "cetak-RekapPenjualanKaryawan", .status = "Cetak Penjualan Obat Non Layanan Karyawan", .calls = {"p0 to p7"}}},
         .window = salesWindow("frmCRPenjualanKaryawanFarmasi"),
         .design = "crPenjualanHarianFarmasi",
         .steps = {bindRoles({.date = "tglstruk", .number = "nostruk", .secondAmount = "subtotal", .secondDiscount = "diskontotal",
                              .cashier = "kasir", .rNumber = "resepke"}),
                   employeeTitle()},
         .before = printing::periodreport::prepare(salesReport(kEmployeeSets, false, " order by nostruk", EmployeeFilter::AsGiven))},
        {.function = "frmCRPenjualanObatBebas.Cetak",
         .args = {"petugas", "tglAwal", "tglAkhir", "idRuangan", "idKelompokPasien", "idPegawai", "jenisKaryawan", "view"},
         .selectors = {{.text = "cetak-DetailPengeluaranObatBebas", .status = "Cetak Detail Penjualan Obat Non Layanan", .calls = {"p0 to p7"}}},
         .window = salesWindow("frmCRPenjualanObatBebas"),
         .design = "crDetailPengeluaranObatBebas2",
         .steps = {employeeTitle()},
         .before = printing::periodreport::prepare(salesReport(kCounterDetailSets, false, " order by tglresep",
                                                              EmployeeFilter::EmployeeOrClinic))},
        {.function = "frmCRDetailPengeluaranObat.Cetak",
         .args = kSalesArgs,
         .selectors = {{.text = "cetak-DetailPengeluaranObat", .status = "Cetak Penjualan Obat Per Dokter", .calls = {"p0 to p6"}}},
         .window = {.name = u"frmCRDetailPengeluaranObat"_s, .printerKey = u"LaporanPenjualanObatPerDokter"_s,
                    .preselectionKey = u"LaporanPenjualan"_s, .maximized = true},
         .design = "crDetailPengeluaranObat2",
         .before = printing::periodreport::prepare(salesReport(kIssueSets, true, " order by tglresep"))},
    };
}

} // namespace tallyhost::pharmacy::reports

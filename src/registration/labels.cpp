// What the desk sticks and straps on: the patient card, the patient labels in their layouts, the
// Wi-Fi label and the wristbands. Labels and wristbands print as many copies as the request asks; the
// report repeats the rows of one copy, so the database is asked once whatever the count.
#include "registration/deskdocuments.h"

#include "registration/copies.h"
#include "registration/desktexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// One card per patient with an address (the first) and a known sex.
constexpr auto kCardSql = R"sql(
    select ps.namapasien || ' ( ' || jk.reportdisplay || ' ) ' as namapasien, ps.nocm, '*' || ps.nocm || '*' as barcodenocm,
           ps.tgllahir, trim(ps.noidentitas) as noidentitas, '*' || trim(ps.noidentitas) || '*' as barcodenoidentitas,
           ps.namaayah, coalesce(ps.namakeluarga, '-') as namakeluarga, ps.namasuamiistri, ps.objectjeniskelaminfk,
           ps.objectstatusperkawinanfk, alm.alamatlengkap
    from pasien_m ps
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    {first address of ps, inner}
    where ps.id = ?
)sql";

// The join on sex is an inner one, so a registration whose patient has no sex recorded yields no
// row and no label data. The column names are those bindLabelGroups binds; renaming one here
// breaks the binding there.
constexpr auto kLabelSql = R"sql(
    select pd.noregistrasi, pd.tglregistrasi, p.nocm, upper(p.namapasien) as namapasien, jk.reportdisplay as jk, p.tgllahir
    from pasiendaftar_t pd
    join pasien_m p on pd.nocmfk = p.id
    join jeniskelamin_m jk on jk.id = p.objectjeniskelaminfk
    where pd.noregistrasi = ?
)sql";

// The patient's age at registration as the label and wristbands write it.
constexpr auto kAgeAtRegistration = R"sql(extract(year from age(pd.tglregistrasi, {patient}.tgllahir))::int || ' Thn '
           || extract(month from age(pd.tglregistrasi, {patient}.tgllahir))::int || ' Bln '
           || extract(day from age(pd.tglregistrasi, {patient}.tgllahir))::int || ' Hr')sql";

// The label with visit details: one record per copy, with the first address and the first insurance
// use by key.
constexpr auto kVisitLabelSql = R"sql(
    select pm.noidentitas, ru.namaruangan, pd.noregistrasi, pd.tglregistrasi, pm.nocm, '*' || pm.nocm || '*' as nocmbarcode,
           upper(pm.namapasien) || ' [' || jk.reportdisplay || ']' as namapasien, jk.jeniskelamin as jk,
           upper(alm.alamatlengkap) as alamat, pm.tgllahir, coalesce(pg.namalengkap, '-') as namadokter,
           to_char(pm.tgllahir, 'DD-MM-YYYY') || '(' || {age} || ' )' as umur,
           case when ru.objectdepartemenfk in (18, 24, 3, 27, 28) then '[' || dep.namadepartemen || ']'
                when pk.nosep is null then ' [' || dep.namadepartemen || ']'
                else pk.nosep || ' [' || dep.namadepartemen || ']' end as shp,
           to_char(pd.tglregistrasi, 'HH24:MI') || ' | ' || to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglregis,
           case when pd.objectkelompokpasienlastfk in (2, 4, 10) then coalesce(pm.nobpjs, '') else '' end as nokartu
    from pasiendaftar_t pd
    join pasien_m pm on pd.nocmfk = pm.id
    join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    {first address of pm}
    left join lateral (select u.nosep from pemakaianasuransi_t u where u.noregistrasifk = pd.norec
                       order by u.norec limit 1) pk on true
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join departemen_m dep on dep.id = ru.objectdepartemenfk
    where pd.noregistrasi = ?
)sql";

// The registration number is returned twice under two names, so both columns hold the same value.
// An unknown registration gives no row.
constexpr auto kWifiSql = R"sql(
    select pd.noregistrasi, pd.noregistrasi as noreg1
    from pasiendaftar_t pd
    where pd.noregistrasi = ?
)sql";

// The wristbands; the baby's older band carries no identity number.
constexpr auto kWristbandSql = R"sql(
    select {identity} pd.noregistrasi, pd.tglregistrasi, p.nocm, jk.reportdisplay,
           upper(p.namapasien) || case jk.id when 1 then '(L)' when 2 then '(P)' else '' end as namapasiens,
           case jk.id when 1 then 'L' when 2 then 'P' else '-' end as jk,
           upper(alm.alamatlengkap) as alamat, to_char(p.tgllahir, 'DD-MM-YYYY') as tgllahirs, p.tgllahir,
           coalesce(pg.namalengkap, '-') as namadokter, '*' || p.nocm || '*' as barcode, {age} as umur
    from pasiendaftar_t pd
    join pasien_m p on pd.nocmfk = p.id
    join jeniskelamin_m jk on jk.id = p.objectjeniskelaminfk
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    {first address of p}
    where pd.noregistrasi = ?
)sql";

// The patient argument is the alias that the query gives pasien_m: "pm" in the visit label and "p"
// in the wristbands. A wrong alias leaves SQL that names an unknown table. The query must also
// call the registration pd, since the age is counted up to pd.tglregistrasi and not up to today.
// An age of 34 years, 2 months and 5 days reads "34 Thn 2 Bln 5 Hr"; a null birth date makes the
// whole text null.
QString withAge(const char *sql, const char *patient)
{
    return withFirstAddress(QString::fromUtf8(sql).replace(
        u"{age}"_s, QString::fromUtf8(kAgeAtRegistration).replace(u"{patient}"_s, QString::fromUtf8(patient))));
}

QString wristbandSql(bool identity)
{
    // The replaced text brings its own comma, so the column list is valid both ways: "select
    // p.noidentitas, pd.noregistrasi" with the identity and "select pd.noregistrasi" without.
    return withAge(kWristbandSql, "p").replace(u"{identity}"_s, identity ? u"p.noidentitas,"_s : QString());
}

// The order matters, since a caller passes its values by position. The older window's label hands
// over registration, view and count in just this order.
const QList<doc::Arg> kLabelArgs{"strNorec", "view", "jumlahCetak"};

// Two label selectors print and answer with an empty body.
doc::Selector noReply(const char *selector)
{
    return {.text = QString::fromUtf8(selector), .status = QString(), .calls = {u"p1 to p3"_s}, .noReply = true};
}

// The copies a print asks for; with the numeric check it runs before anything is read.
const doc::Check kNumericCopies{{u"jumlahCetak"_s}, [](const doc::PrintCall &call) {
                                    // The number returned is dropped: the call is made for its
                                    // check alone. printCopies works the count out again once the
                                    // rows are there.
                                    copies::count(call.arg(u"jumlahCetak"_s), copies::Check::Numeric);
                                }};

void printCopies(doc::PrintCall &call, copies::Check check)
{
    // The count multiplies the records of the report and not the print job, so the query runs once
    // for one copy or for fifty.
    call.report().setRecordCopies(copies::count(call.arg(u"jumlahCetak"_s), check));
}

// The label's groups, from the first, bound to the label's columns.
void bindLabelGroups(doc::PrintCall &call, int groups)
{
    // The %1 in an object name is the number of the group, so "fldNoCM%1" becomes "fldNoCM3" for
    // the third. The five sources have to exist as columns in every query that is printed with
    // this helper.
    const std::pair<const char16_t *, const char16_t *> fields[] = {
        {u"fldTglLahir%1", u"{ado.tgllahir}"}, {u"fldNoRegistrasi%1", u"{ado.noregistrasi}"}, {u"fldNoCM%1", u"{ado.nocm}"},
        {u"fldNamaPasien%1", u"{ado.namapasien}"}, {u"fldJK%1", u"{ado.jk}"},
    };
    // Groups count from 1 and all take the same row, so one record fills the whole strip. Four
    // groups make 20 bindings, and a request for 3 copies gives 3 records with four labels each.
    // The number must fit the groups the design holds.
    for (int group = 1; group <= groups; ++group)
        for (const auto &[object, source] : fields)
            call.report().setDataSource(QString::fromUtf16(object).arg(group), QString::fromUtf16(source));
}

// The label with visit details takes its texts from the first row; a null text is empty but for the
// barcode's, whose frame stays ("**").
void visitLabelTexts(doc::PrintCall &call)
{
    const bool found = !call.rows().isEmpty();
    if (found) {
        // These four objects read their columns straight from the record and are bound only when
        // there is one; the parameters below are set in either case.
        const std::pair<const char16_t *, const char16_t *> fields[] = {
            {u"fldNamaPasien", u"{ado.namapasien}"}, {u"fldNoCM", u"{ado.nocm}"},
            {u"fldNoIdentitas", u"{ado.noidentitas}"}, {u"fldNamaRuangan", u"{ado.namaruangan}"},
        };
        for (const auto &[object, source] : fields)
            call.report().setDataSource(QString::fromUtf16(object), QString::fromUtf16(source));
    }
    // The Departemen text is chosen in the query. Departments 18, 24, 3, 27 and 28 print the
    // department in brackets and ignore an eligibility number. Elsewhere the number stands in
    // front, as in "123 [name]", and without a number just a space and the brackets remain.
    // NoKartu is filled for patient groups 2, 4 and 10 and is empty for others.
    const std::pair<const char16_t *, const char16_t *> texts[] = {
        {u"Umur", u"umur"}, {u"NoKartu", u"nokartu"}, {u"Departemen", u"shp"}, {u"TglRegis", u"tglregis"},
    };
    for (const auto &[param, column] : texts)
        call.setParam(QString::fromUtf16(param), call.first(QString::fromUtf16(column)).toString());
    const QVariant barcode = call.first(u"nocmbarcode"_s);
    // The query builds the barcode with ||, which turns null as soon as nocm is null. A nocm of
    // 123 gives "*123*"; a row with a null nocm gets the bare frame; without a row no frame is put
    // in.
    call.setParam(u"NoCMBarcode"_s, found && barcode.isNull() ? u"**"_s : barcode.toString());
}

doc::Document label(const char *function, int groups, doc::OnError onError, bool numericCheck)
{
    // The desk's simple labels differ in function name, groups, error rule and check; window key,
    // design and query are fixed here for both.
    return patientLabels(QString::fromUtf8(function), deskWindow("LabelPasien"), QString::fromUtf8(kLabelSql), groups,
                         onError, numericCheck ? copies::Check::Numeric : copies::Check::None);
}

// The two flags are separate: identity decides whether the query selects the identity number,
// bindNumbers whether the design's objects are bound. bindNumbers needs identity as well, because
// it binds a column that is otherwise absent. The newer baby band selects the number but binds
// nothing here.
doc::Document wristband(const char *function, const char *selector, const char *design, const char *key,
                        bool identity, bool bindNumbers)
{
    return {.function = QString::fromUtf8(function),
            .args = kLabelArgs,
            .checks = {kNumericCopies},
            .selectors = {deskSelector(selector, "vtk@lumen", "p1 to p3")},
            .window = deskWindow(key),
            .design = QString::fromUtf8(design),
            .query = {wristbandSql(identity), {"strNorec"}},
            .after = [bindNumbers](doc::PrintCall &call) {
                // The numeric check has already run before the query through kNumericCopies; the
                // same mode is used here, so both calls judge the count alike.
                printCopies(call, copies::Check::Numeric);
                // The adult band shows the record and identity numbers; the baby's older band,
                // printed on the same design, leaves them out.
                if (bindNumbers) {
                    call.report().setDataSource(u"fldNoCM"_s, u"{ado.nocm}"_s);
                    call.report().setDataSource(u"fldNoIdentitas"_s, u"{ado.noidentitas}"_s);
                }
            }};
}

} // namespace

// The desk and the older window share this function, each with its own SQL. That SQL takes one
// bound value, the registration number, and must return tgllahir, noregistrasi, nocm, namapasien
// and jk.
doc::Document patientLabels(const QString &function, printing::WindowSpec window, const QString &sql, int groups,
                            doc::OnError onError, copies::Check check)
{
    return {.function = function,
            .args = kLabelArgs,
            .checks = check == copies::Check::Numeric ? QList<doc::Check>{kNumericCopies} : QList<doc::Check>{},
            .window = std::move(window),
            .design = u"Cr_cetakLabel"_s,
            .query = {sql, {"strNorec"}},
            .onError = onError,
            .after = [groups, check](doc::PrintCall &call) {
                // The check mode given by the caller is used twice: it decides whether a check
                // runs ahead of the query, and it is applied again when the count is read.
                printCopies(call, check);
                bindLabelGroups(call, groups);
            }};
}

// The card entry has no after hook, so its design must take what it prints directly from the
// query's columns, under the names used there.
QList<doc::Document> labelsAndBands()
{
    doc::Document standard = label("frmCetakPendaftaran.cetakLabelPasien", 4, doc::OnError::ShowBox, true);
    // This label has two groups per record where the standard one has four, and it accepts the
    // count without the numeric check.
    doc::Document zebra = label("frmCetakPendaftaran.cetakLabelPasienZebra", 2, doc::OnError::ShowBox, false);
    return {
        {.function = u"frmCetakPendaftaran.cetakKartuPasiennew"_s,
         .args = {"idPasien", "view"},
         .selectors = {deskSelector("cetak-kartupasien", "", "p1, p2")},
         .window = deskWindow("KartuPasien"),
         .design = u"Cr_KartuPasien"_s,
         .query = {withFirstAddress(QString::fromUtf8(kCardSql)), {"idPasien"}}},
        standard,
        zebra,
        {.function = u"frmCetakPendaftaran.cetakLabelPasien_3"_s,
         .args = kLabelArgs,
         .selectors = {noReply("cetak-labelpasien-satu")},
         .window = deskWindow("LabelPasien"),
         .design = u"Cr_cetakLabelFoto_New"_s,
         .query = {withAge(kVisitLabelSql, "pm"), {"strNorec"}},
         .after = [](doc::PrintCall &call) {
             // The count is taken without the numeric check here, which matches the entry: it
             // lists no check to run before the query.
             printCopies(call, copies::Check::None);
             visitLabelTexts(call);
         }},
        // The Wi-Fi label prints once, whatever count the request gives.
        {.function = u"frmCetakPendaftaran.cetakLabelWifi"_s,
         .args = kLabelArgs,
         .selectors = {noReply("cetak-labelwifi-satu")},
         .window = deskWindow("LabelPasien"),
         .design = u"Cr_cetakLabelWifi"_s,
         .query = {QString::fromUtf8(kWifiSql), {"strNorec"}}},
        wristband("frmCetakPendaftaran.cetakGelangPasien", "cetak-gelangpasien", "Cr_cetakLabel_3New", "GelangPasien", true, true),
        wristband("frmCetakPendaftaran.cetakGelangBayi", "cetak-gelangpasien-bayi", "Cr_cetakLabel_3New", "GelangPasienBayi",
                  false, false),
        wristband("frmCetakPendaftaran.cetakGelangPasienBayiNew", "cetak-gelangpasienbayi-new", "Cr_cetakLabelBayi_3New",
                  "GelangPasienBayiNew", true, false),
    };
}

} // namespace tallyhost::registration

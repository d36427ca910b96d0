// The older registration print window: the registration slip, tracer, eligibility letter, three
// service receipts, card, labels, summary list, admission sheet and general consent as an earlier
// window printed them, with queries of its own, in the designs the desk prints today. Each document
// binds the objects it names; a column of the shared design that the older window has no value for
// is given as an empty column of its rows, so it prints empty.
#include "registration/olderwindow.h"

#include "core/koneksi.h"
#include "platform/dialogs.h"
#include "printing/dispatcher.h"
#include "registration/deskdocuments.h"
#include "registration/desktexts.h"
#include "registration/frmpendaftaran.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The registration with its patient, the patient's first address, the last room, the group and each
// visit; one slip per visit.
constexpr auto kSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi, jk.reportdisplay as jk,
           alm.alamatlengkap, alm.mobilephone2, ru.namaruangan as "ruanganPeriksa", pg.namalengkap as namadokter,
           kp.kelompokpasien, apd.noantrian{more}
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    {first address of ps, inner}
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    where pd.noregistrasi = ?
    order by apd.norec
)sql";

// The text starts with a comma because {more} follows the last selected column directly. The
// slip's design expects three columns that this query has no value for, so they are given as
// nulls; the cast gives the reservation date the type of a date and time.
constexpr auto kSlipMore = ", null as dokter, null as statuspasien, cast(null as timestamp) as tanggalreservasi";
// The tracer uses the same base query but needs the real patient status, which the slip leaves
// null. Only kp is an empty column here.
constexpr auto kTracerMore = ", pd.statuspasien, ps.namaayah, null as kp";

// The registration's first use of an insurance by key, with the insured, the room and the diagnosis.
constexpr auto kSepSql = R"sql(
    select pa.nosep, pa.tanggalsep, pa.nokepesertaan, pa.norujukan, pa.ppkrujukan, asu.namapeserta, asu.tgllahir,
           asu.jenispeserta, asu.kdprovider, asu.nmprovider, jk.jeniskelamin, ru.namaruangan, ru.kodeexternal as "namapoliBpjs",
           case when ru.objectdepartemenfk = 16 then 'Rawat Inap' else 'Rawat Jalan' end as jenisrawat, dg.kddiagnosa,
           coalesce(dg.namadiagnosa, '-') as namadiagnosa, ps.nocm, kl.namakelas
    from pemakaianasuransi_t pa
    join asuransipasien_m asu on asu.id = pa.objectasuransipasienfk
    join pasiendaftar_t pd on pd.norec = pa.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join diagnosa_m dg on dg.id = pa.diagnosisfk
    left join kelas_m kl on kl.id = asu.objectkelasdijaminfk
    where pd.noregistrasi = ?
    order by pa.norec
)sql";

// Every service line of the registration's visits (a visit without services gives one row without
// them), by the time of service.
constexpr auto kServicesSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi, jk.reportdisplay as jk,
           ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir, pg.namalengkap as namadokter,
           kp.kelompokpasien, pp.produkfk, pr.namaproduk, pp.jumlah, coalesce(pp.hargasatuan, pp.hargajual) as hargasatuan,
           {total} kl.namakelas, ar.asalrujukan, coalesce(rk.namarekanan, '-') as namapenjamin, km.namakamar
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join ruangan_m ru2 on ru2.id = apd.objectruanganfk
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    left join produk_m pr on pr.id = pp.produkfk
    left join kelas_m kl on kl.id = apd.objectkelasfk
    left join asalrujukan_m ar on ar.id = apd.objectasalrujukanfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    left join kamar_m km on km.id = apd.objectkamarfk
    where pd.noregistrasi = ?{conditions}
    order by pp.tglpelayanan, pp.norec
)sql";

// The room receipts' total is the stored price times the quantity (null without a stored price);
// their design also prints a discount and the patient's address and doctor in charge, which this
// window has not.
constexpr auto kRoomTotal = "pp.hargasatuan * pp.jumlah as total, 0 as diskon, null as alamatlengkap, null as dktrdpjp,";

// The columns carry the names that bindLabelGroups binds, since the documents share that helper.
// Unlike the desk's label query, this one leaves the name in the case it is stored in.
constexpr auto kLabelSql = R"sql(
    select pd.noregistrasi, pd.tglregistrasi, ps.nocm, ps.namapasien, jk.reportdisplay as jk, ps.tgllahir
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    where pd.noregistrasi = ?
)sql";

// The patient is looked up by nocm, so no registration is needed. The joins are outer ones: a
// patient without address, religion or occupation still gets a list, with those fields empty.
// namakeluarga has no value in this query and is passed as a null column.
constexpr auto kSummarySql = R"sql(
    select ps.nocm, ps.namapasien, ps.namaayah, ps.tempatlahir, ps.tgllahir, jk.jeniskelamin, ps.noidentitas, ag.agama,
           pk.pekerjaan, kb.name as kebangsaan, alm.alamatlengkap, alm.kotakabupaten, alm.kecamatan,
           alm.namadesakelurahan, ps.notelepon as mobilephone1, sp.statusperkawinan, null as namakeluarga
    from pasien_m ps
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    {first address of ps}
    left join agama_m ag on ag.id = ps.objectagamafk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    left join kebangsaan_m kb on kb.id = ps.objectkebangsaanfk
    left join statusperkawinan_m sp on sp.id = ps.objectstatusperkawinanfk
    where ps.nocm = ?
)sql";

// One row per visit of the registration, with the patient's first address, the chamber and bed.
constexpr auto kAdmissionSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.namapasien, ps.namaayah as namakeluarga, ps.namaayah, ps.tempatlahir, ps.tgllahir,
           jk.jeniskelamin, ps.noidentitas, ag.agama, pk.pekerjaan, kb.name as kebangsaan, alm.alamatlengkap,
           alm.kotakabupaten, alm.kecamatan, alm.namadesakelurahan, ps.notelepon as mobilephone1, sp.statusperkawinan,
           km.namakamar || ' - ' || kl.namakelas as namakamar, tt.reportdisplay || ' - ' || tt.nomorbed as nomorbed,
           pd.tglregistrasi, pd.tglpulang, ps.namaibu, '-' as "ttlSuami", coalesce(ps.namasuamiistri, '-') as namasuamiistri,
           pg.namalengkap as namadokterpj, kp.kelompokpasien, '-' as "alamatPekerjaan", '-' as keldihubungi,
           '-' as "Hubungan", '-' as "alamatKeluarga", '-' as "NohpKeluarga",
           null as dpjp, null as hubungankeluargapj, null as kamar, null as namadiagnosa, null as penanggungjawab,
           null as pendidikan, null as teleponpenanggungjawab
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    {first address of ps, inner}
    join agama_m ag on ag.id = ps.objectagamafk
    join ruangan_m ru on ru.id = apd.objectruanganfk
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    join kelas_m kl on kl.id = apd.objectkelasfk
    left join pekerjaan_m pk on pk.id = ps.objectpekerjaanfk
    left join kebangsaan_m kb on kb.id = ps.objectkebangsaanfk
    left join statusperkawinan_m sp on sp.id = ps.objectstatusperkawinanfk
    left join kamar_m km on km.id = apd.objectkamarfk
    left join tempattidur_m tt on tt.id = apd.nobed
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    where pd.noregistrasi = ?
    order by apd.norec
)sql";

// The slip and the tracer share one query and differ in their extra columns. A change to the base
// joins therefore affects both: for instance, a patient without an address yields no row for
// either, because that join is an inner one.
QString slipSql(const char *more)
{
    return withFirstAddress(QString::fromUtf8(kSlipSql).replace(u"{more}"_s, QString::fromUtf8(more)));
}

// The service lines with the total a receipt prints; the registration's receipt restricts nothing,
// the room receipts restrict by the ids a request gives (roomRows).
QString servicesSql(const char *total, bool restricted)
{
    // The total text must end in a comma when it is not empty, because the class column follows
    // it. The registration's receipt passes an empty text and so has no total column at all.
    QString sql = QString::fromUtf8(kServicesSql).replace(u"{total}"_s, QString::fromUtf8(total));
    // A restricted query keeps its {conditions} mark for roomRows to fill through the places of
    // its doc::Query. For the registration's receipt nothing fills it later, so it has to be
    // removed here or the mark would reach the database.
    return restricted ? sql : sql.replace(u"{conditions}"_s, QString());
}

// The printer keys of the window's documents; the window preselects none, and "Cetak" asks for a
// printer and remembers none.
printing::WindowSpec olderWindow(const char *printerKey)
{
    // All documents of this window share the name and the guarded buttons; the printer key is what
    // tells them apart.
    return {.name = u"frmCRLabelFarmasi"_s, .printerKey = QString::fromUtf8(printerKey), .guardedButtons = true};
}

using Bindings = std::initializer_list<std::pair<const char16_t *, const char16_t *>>;

// The field objects a document names, given their sources.
doc::Hook bind(Bindings bindings)
{
    // The bindings are copied into strings at once. An initializer list refers to an array that
    // may end with the calling expression, while the hook runs much later, when a document is
    // printed.
    QList<std::pair<QString, QString>> sources;
    for (const auto &[object, source] : bindings)
        sources << std::pair{QString::fromUtf16(object), QString::fromUtf16(source)};
    // The hook captures the list by value and owns it, so it can be stored in a document and run
    // for any number of calls. It binds whether or not rows were found, because a source names a
    // column and not a value.
    return [sources](doc::PrintCall &call) {
        for (const auto &[object, source] : sources)
            call.report().setDataSource(object, source);
    };
}

// A text that stands for a null as empty.
QString text(const doc::PrintCall &call, const char *column)
{
    // A null QVariant converts to an empty string, so no test for null is needed here. Callers
    // that want a mark for a missing value use orDash in sepTexts.
    return call.first(QString::fromUtf8(column)).toString();
}

// A date of the first row as "dd/MM/yyyy"; empty for a null.
QString date(const doc::PrintCall &call, const char *column)
{
    // The null is caught before the formatting, so a missing date prints nothing whatever
    // texts::dayMonthYear makes of a null.
    const QVariant value = call.first(QString::fromUtf8(column));
    return value.isNull() ? QString() : texts::dayMonthYear(value);
}

// The eligibility letter's texts, from the first row when there is one; a null prints empty (or "-"
// where the letter has a mark for a missing value).
void sepTexts(doc::PrintCall &call)
{
    // Without a row the function leaves the parameters untouched, whereas the desk's own
    // eligibility letter sets each of them to an empty text. Both letters use the design
    // crCetakSJP, so a new parameter there has to be considered in both places.
    if (call.rows().isEmpty())
        return;
    // Three values get the mark: the card number, the provider and the kind of participant. The
    // other nulls print empty, apart from the diagnosis name, for which the query itself supplies
    // "-".
    const auto orDash = [&call](const char *column) {
        const QVariant value = call.first(QString::fromUtf8(column));
        return value.isNull() ? u"-"_s : value.toString();
    };
    // The clinic is joined from two columns, and a null part leaves its side empty: without an
    // external code it reads " / " followed by the room's name. The column namapoliBpjs is quoted
    // in the query because PostgreSQL would otherwise fold it to lower case. The note is a fixed
    // "-", as the query selects no note.
    const std::pair<const char16_t *, QString> texts[] = {
        {u"NoSEP", text(call, "nosep")},
        {u"TglSEP", date(call, "tanggalsep")},
        {u"NoKartu", orDash("nokepesertaan")},
        {u"NamaPeserta", text(call, "namapeserta")},
        {u"JK", text(call, "jeniskelamin")},
        {u"TglLahir", date(call, "tgllahir")},
        {u"Poli", text(call, "namapoliBpjs") + u" / "_s + text(call, "namaruangan")},
        {u"Faskes", orDash("nmprovider")},
        {u"JenisPeserta", orDash("jenispeserta")},
        {u"JenisRawat", text(call, "jenisrawat")},
        {u"NoCM", text(call, "nocm")},
        {u"Diagnosa", text(call, "namadiagnosa")},
        {u"Kelas", text(call, "namakelas")},
        {u"Catatan", u"-"_s},
    };
    for (const auto &[name, value] : texts)
        call.setParam(QString::fromUtf16(name), value);
}

// The age today ("-" without rows) and, on the receipts, the staff member's name, as the desk's
// service slips print them.
void ageText(doc::PrintCall &call)
{
    // The age is counted up to the day of printing, so a reprint can show a higher age than the
    // first print. The wristbands and the visit label count up to the registration instead.
    call.setParam(u"Umur"_s, call.rows().isEmpty() ? u"-"_s : ageToday(call.first(u"tgllahir"_s)));
}

// The returned hook does three things for a receipt: it sets the age, binds the objects and sets
// the staff name. The document needs a tgllahir column in its rows and an argument called
// strIdPegawai.
doc::Hook receiptTexts(Bindings bindings)
{
    // bind runs now, while the list is still alive, and the finished hook is moved into the
    // capture. Capturing the list itself would leave the hook with a view of an array that may be
    // gone.
    return [bound = bind(bindings)](doc::PrintCall &call) {
        ageText(call);
        bound(call);
        // The staff name comes from the request's argument and not from the rows, so it is set for
        // a receipt without services too.
        call.setParam(u"Petugas"_s, staffNameOrDash(call.arg(u"strIdPegawai"_s)));
    };
}

// The receipts of one room, and of one procedure in it: each id that is given restricts the rows.
doc::Query roomRows(bool byProduct)
{
    // Each clause starts with " and" because it is added behind the registration's condition. An
    // empty strIdRuangan adds nothing, so the receipt then covers all rooms of the registration.
    // ru2 is the room of the visit, while ru is the registration's last room.
    QList<doc::Clause> conditions{doc::Clause::ifGiven(u"strIdRuangan"_s, u" and ru2.id = ?"_s, {"strIdRuangan"})};
    // The procedure clause also removes the rows of visits without services, since their produkfk
    // is null and never equals an id.
    if (byProduct)
        conditions << doc::Clause::ifGiven(u"strIdProduk"_s, u" and pp.produkfk = ?"_s, {"strIdProduk"});
    // The values are bound by position: the registration first, as its mark stands first in the
    // SQL, then the values of those clauses that were added. With room 5 and product 9 the query
    // ends in "and ru2.id = ? and pp.produkfk = ?" and takes the registration, 5 and 9.
    return {.sql = servicesSql(kRoomTotal, true), .binds = {"strNoregistrasi"}, .places = {{u"conditions"_s, conditions}}};
}

// A source can be a formula as well as a plain column. This one tests for null first because a
// visit may have no chamber (an outer join), and it then shows " - ".
constexpr auto kRoomFormula = u"if isnull({ado.namakamar}) then \" - \" else {ado.namakamar} ";
// Only the room receipts use this formula; the registration's receipt binds the class column
// directly, so there a missing class does not get the mark.
constexpr auto kClassFormula = u"if isnull({ado.namakelas}) then \" - \" else {ado.namakelas} ";

// What the two room receipts bind (their designs name the objects alike).
constexpr std::initializer_list<std::pair<const char16_t *, const char16_t *>> kRoomBindings = {
    {u"fldTglRegistrasi", u"{ado.tglregistrasi}"}, {u"fldNoRegistrasi", u"{ado.noregistrasi}"},
    {u"fldNoCM", u"{ado.nocm}"}, {u"fldNamaPasien", u"{ado.namapasien}"}, {u"fldJK", u"{ado.jk}"},
    {u"fldRuanganPeriksa", u"{ado.ruanganperiksa}"}, {u"fldKelompokPasien", u"{ado.kelompokpasien}"},
    {u"fldAsalRujukan", u"{ado.asalrujukan}"}, {u"fldRuangAkhir", u"{ado.ruangakhir}"}, {u"fldJumlah2", u"{ado.jumlah}"},
    {u"fldKamar", kRoomFormula}, {u"fldKelas", kClassFormula}, {u"fldPenjamin", u"{ado.namapenjamin}"},
    {u"fldNamaProduk", u"{ado.namaproduk}"}, {u"fldTotalBaris", u"{ado.total}"},
};

} // namespace

// The two room receipts are built ahead of the list because their hooks wrap the shared one and
// add a binding. The function names given here are the ones printDocument looks up, with the
// prefix "frmCRLabelFarmasi.", so renaming an entry means changing its method below as well. The
// argument names must match those that the queries bind and the hooks read.
QList<doc::Document> olderPrintWindow()
{
    // Documents that need nothing but a registration share this list. The same order is used by
    // the methods below when they pass their values.
    const QList<doc::Arg> byRegistration{"strNoregistrasi", "view"};
    // No onError is set for this receipt or for the one per procedure, unlike the other documents
    // of the window, so both keep the default rule of doc::Document.
    doc::Document roomReceipt{
        .function = u"frmCRLabelFarmasi.cetakBuktiLayananRuangan"_s,
        .args = {"strNoregistrasi", "strIdPegawai", "strIdRuangan", "view"},
        .window = olderWindow("BuktiLayananRuangan"),
        .design = u"Cr_cetakbuktilayananruangan"_s,
        .query = roomRows(false)};
    // The shared hook is created once and captured by value, so the document stays complete after
    // this function has returned.
    roomReceipt.after = [bound = receiptTexts(kRoomBindings)](doc::PrintCall &call) {
        bound(call);
        // The doctor is bound apart from kRoomBindings because the two designs name that object
        // differently: fldDokterBaris here and fldDokter on the receipt per procedure.
        call.report().setDataSource(u"fldDokterBaris"_s, u"{ado.namadokter}"_s);
    };
    // This receipt takes one argument more, the product id, placed between the room and the view.
    // Its query reads that argument only because roomRows is asked for the product clause.
    doc::Document procedureReceipt{
        .function = u"frmCRLabelFarmasi.cetakBuktiLayananRuanganPerTindakan"_s,
        .args = {"strNoregistrasi", "strIdPegawai", "strIdRuangan", "strIdProduk", "view"},
        .window = olderWindow("BuktiLayananRuanganPerTindakan"),
        .design = u"Cr_cetakbuktilayananruanganpertindakan"_s,
        .query = roomRows(true)};
    procedureReceipt.after = [bound = receiptTexts(kRoomBindings)](doc::PrintCall &call) {
        bound(call);
        // Both receipts show the registration's doctor in this object, not a doctor of the single
        // service: the query joins pegawai_m through pd.objectpegawaifk.
        call.report().setDataSource(u"fldDokter"_s, u"{ado.namadokter}"_s);
    };

    return {
        {.function = u"frmCRLabelFarmasi.cetakBuktiPendaftaran"_s,
         .args = byRegistration,
         .window = olderWindow("BuktiPendaftaran"),
         .design = u"Cr_cetakBuktiPendaftaran"_s,
         .query = {slipSql(kSlipMore), {"strNoregistrasi"}},
         .onError = doc::OnError::EndSilently,
         .after = bind({{u"fldNoAntrian", u"{ado.noantrian}"}, {u"fldTglRegistrasi", u"{ado.tglregistrasi}"},
                        {u"fldNoRegistrasi", u"{ado.noregistrasi}"}, {u"fldNoCM", u"{ado.nocm}"},
                        {u"fldNamaPasien", u"{ado.namapasien}"}, {u"fldJK", u"{ado.jk}"}, {u"fldTglLahir", u"{ado.tgllahir}"},
                        {u"fldAlamat", u"{ado.alamatlengkap}"}, {u"fldTelepon", u"{ado.mobilephone2}"},
                        {u"fldKelompokPasien", u"{ado.kelompokpasien}"}, {u"fldRuanganPeriksa", u"{ado.ruanganPeriksa}"},
                        {u"fldNamaDokter", u"{ado.namadokter}"}})},
        {.function = u"frmCRLabelFarmasi.cetakTracer"_s,
         .args = byRegistration,
         .window = olderWindow("Tracer1"),
         .design = u"Cr_cetakLabelTracer"_s,
         .query = {slipSql(kTracerMore), {"strNoregistrasi"}},
         .onError = doc::OnError::EndSilently,
         .after = bind({{u"fldNoAntrian", u"{ado.noantrian}"}, {u"fldNoRegistrasi", u"{ado.noregistrasi}"},
                        {u"fldNoCM", u"{ado.nocm}"}, {u"fldNamaPasien", u"{ado.namapasien}"}, {u"fldJK", u"{ado.jk}"},
                        {u"fldStatusPasien", u"{ado.statuspasien}"}, {u"fldTglRegistrasi", u"{ado.tglregistrasi}"},
                        {u"fldNamaDokter", u"{ado.namadokter}"}, {u"fldRuanganPeriksa", u"{ado.ruanganPeriksa}"}})},
        {.function = u"frmCRLabelFarmasi.cetakSep"_s,
         .args = byRegistration,
         .window = olderWindow("CetakSep"),
         .design = u"crCetakSJP"_s,
         .query = {QString::fromUtf8(kSepSql), {"strNoregistrasi"}},
         .onError = doc::OnError::EndSilently,
         .after = sepTexts},
        {.function = u"frmCRLabelFarmasi.cetakBuktiLayanan"_s,
         .args = {"strNoregistrasi", "strIdPegawai", "view"},
         .window = olderWindow("BuktiLayanan"),
         .design = u"Cr_cetakbuktilayanan"_s,
         .query = {servicesSql("", false), {"strNoregistrasi"}},
         .onError = doc::OnError::EndSilently,
         .after = receiptTexts({{u"fldTglRegistrasi", u"{ado.tglregistrasi}"}, {u"fldNoRegistrasi", u"{ado.noregistrasi}"},
                                {u"fldNoCM", u"{ado.nocm}"}, {u"fldNamaPasien", u"{ado.namapasien}"}, {u"fldJK", u"{ado.jk}"},
                                {u"fldRuanganPeriksa", u"{ado.ruanganperiksa}"}, {u"fldKelompokPasien", u"{ado.kelompokpasien}"},
                                {u"fldAsalRujukan", u"{ado.asalrujukan}"}, {u"fldRuanganPeriksa2", u"{ado.ruanganPeriksa}"},
                                {u"fldKamar", kRoomFormula}, {u"fldKelas", u"{ado.namakelas}"},
                                {u"fldPenjamin", u"{ado.namapenjamin}"}, {u"fldDokter", u"{ado.namadokter}"},
                                {u"fldNamaProduk", u"{ado.namaproduk}"}, {u"fldHargaSatuan", u"{ado.hargasatuan}"}})},
        roomReceipt,
        // The card prints its design's own content: it reads none of its first four arguments.
        {.function = u"frmCRLabelFarmasi.cetakKartuPasien"_s,
         .args = {"a1", "a2", "a3", "a4", "view"},
         .window = olderWindow("KartuPasien"),
         .design = u"Cr_cetakKartuPasien"_s,
         .onError = doc::OnError::EndSilently},
        patientLabels(u"frmCRLabelFarmasi.cetakLabelPasien"_s, olderWindow("LabelPasien"), QString::fromUtf8(kLabelSql), 4,
                      doc::OnError::EndSilently, copies::Check::None),
        {.function = u"frmCRLabelFarmasi.cetakSummaryList"_s,
         .args = {"strNocm", "view"},
         .window = olderWindow("SummaryList"),
         .design = u"Cr_cetakSummaryList"_s,
         .query = {withFirstAddress(QString::fromUtf8(kSummarySql)), {"strNocm"}},
         .onError = doc::OnError::ShowBox,
         .after = [bound = bind({{u"fldNamaPasien", u"{ado.namapasien}"}, {u"fldNamaAyah", u"{ado.namaayah}"},
                                 {u"fldTglLahir", u"{ado.tglLahir}"}, {u"fldJK", u"{ado.jeniskelamin}"},
                                 {u"fldNoCM", u"{ado.nocm}"}, {u"fldAlamat", u"{ado.alamatlengkap}"},
                                 {u"fldKota", u"{ado.kotakabupaten}"}, {u"fldKelurahan", u"{ado.namadesakelurahan}"},
                                 {u"fldKecamatan", u"{ado.kecamatan}"}, {u"fldTelepon", u"{ado.mobilephone1}"},
                                 {u"fldTempatLahir", u"{ado.tempatlahir}"}, {u"fldAgama", u"{ado.agama}"},
                                 {u"fldKebangsaan", u"{ado.kebangsaan}"}, {u"fldPekerjaan", u"{ado.pekerjaan}"},
                                 {u"fldStatusPerkawinan", u"{ado.statusperkawinan}"},
                                 {u"fldNoIdentitas", u"{ado.noidentitas}"}})](doc::PrintCall &call) {
             // The summary list needs the age but has no staff argument, so it combines the age
             // with its bindings here and does not go through receiptTexts.
             ageText(call);
             bound(call);
         }},
        {.function = u"frmCRLabelFarmasi.cetakLembarMasuk"_s,
         .args = byRegistration,
         .window = olderWindow("CetakRMK"),
         .design = u"Cr_cetakRMKcb"_s,
         .query = {withFirstAddress(QString::fromUtf8(kAdmissionSql)), {"strNoregistrasi"}},
         .onError = doc::OnError::EndSilently,
         .after = bind({{u"fldNoCM", u"{ado.nocm}"}, {u"fldNamaPasien", u"{ado.namapasien}"},
                        {u"fldAlamat", u"{ado.alamatlengkap}"}, {u"fldJK", u"{ado.jeniskelamin}"},
                        {u"fldStatusPerkawinan", u"{ado.statusperkawinan}"}, {u"fldAgama", u"{ado.agama}"},
                        {u"fldPekerjaan", u"{ado.pekerjaan}"}})},
        {.function = u"frmCRLabelFarmasi.cetakPersetujuan"_s,
         .args = byRegistration,
         .window = olderWindow("CetakGeneral"),
         .design = u"Cr_cetakLembarGC"_s,
         .query = {consentSql(), {"strNoregistrasi"}},
         .onError = doc::OnError::EndSilently,
         .after = [](doc::PrintCall &call) {
             // The texts are set only when the registration was found; otherwise the parameters
             // are left as they are. The date format is passed in, so it can be chosen for this
             // window without touching consentTexts.
             if (!call.rows().isEmpty())
                 consentTexts(call, u"dd/MM/yyyy"_s);
         }},
        procedureReceipt,
    };
}

namespace {

// Prints one of the window's documents with the arguments in the order its function takes them. The
// room receipts' failures end with the box "error"; the others' rules live in their entries.
void printDocument(const char *function, const QStringList &args)
{
    // The scope is declared outside the try block, so it lasts until the function returns and
    // still covers the reporting of a failure.
    Koneksi::ConnectionScope connection;
    // The name must match an entry of olderPrintWindow exactly, including its case, because the
    // pointer found is used directly.
    const doc::Document *document = frmPendaftaran::module().document(u"frmCRLabelFarmasi."_s + QString::fromUtf8(function));
    try {
        // The values are matched to the entry's arguments by position, which is why each method
        // below lists them in the entry's order and not always in an obvious one.
        doc::print(*document, dispatch::CallArgs(args, 0));
    } catch (const std::exception &e) {
        // The failure is reported before the box opens, so the report does not wait for the user
        // to close it. Exceptions not derived from std::exception are not caught here and pass on
        // to the caller.
        dispatch::reportFailure(e);
        dialogs::message(u"error"_s);
    }
}

} // namespace

// A registration with several visits gives one slip for each, in the order of the visits' keys.
void frmCRLabelFarmasi::cetakBuktiPendaftaran(const QString &strNoregistrasi, const QString &view)
{
    printDocument("cetakBuktiPendaftaran", {strNoregistrasi, view});
}

// The tracer reads the same visits as the slip, so it also yields one record per visit.
void frmCRLabelFarmasi::cetakTracer(const QString &strNoregistrasi, const QString &view)
{
    printDocument("cetakTracer", {strNoregistrasi, view});
}

// Its query uses inner joins for the insured person, the patient, the sex and the room, so a use
// that lacks one of them leaves the letter without that row.
void frmCRLabelFarmasi::cetakSep(const QString &strNoregistrasi, const QString &view)
{
    printDocument("cetakSep", {strNoregistrasi, view});
}

// This receipt covers all visits and services of the registration; the two room receipts can
// narrow that down.
void frmCRLabelFarmasi::cetakBuktiLayanan(const QString &strNoregistrasi, const QString &strIdPegawai, const QString &view)
{
    printDocument("cetakBuktiLayanan", {strNoregistrasi, strIdPegawai, view});
}

// An empty strIdRuangan is allowed and lifts the restriction to one room.
void frmCRLabelFarmasi::cetakBuktiLayananRuangan(const QString &strNoregistrasi, const QString &strIdPegawai,
                                                 const QString &strIdRuangan, const QString &view)
{
    printDocument("cetakBuktiLayananRuangan", {strNoregistrasi, strIdPegawai, strIdRuangan, view});
}

// The four leading values are passed on only to keep the positions right, since view is the fifth
// argument of the entry.
void frmCRLabelFarmasi::cetakKartuPasien(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                                         const QString &view)
{
    printDocument("cetakKartuPasien", {a1, a2, a3, a4, view});
}

// The count comes last, after view, because the entry uses the label argument list shared with the
// desk. It is read without the numeric check.
void frmCRLabelFarmasi::cetakLabelPasien(const QString &strNoregistrasi, const QString &view, const QString &jumlahCetak)
{
    printDocument("cetakLabelPasien", {strNoregistrasi, view, jumlahCetak});
}

// This method takes the patient's nocm, not a registration number; a registration number would be
// compared with ps.nocm.
void frmCRLabelFarmasi::cetakSummaryList(const QString &strNocm, const QString &view)
{
    printDocument("cetakSummaryList", {strNocm, view});
}

// The query joins address, sex, religion, room, group and class with inner joins, so a visit that
// lacks one of these gives no row. Occupation, marital status, chamber and bed may be missing.
void frmCRLabelFarmasi::cetakLembarMasuk(const QString &strNoregistrasi, const QString &view)
{
    printDocument("cetakLembarMasuk", {strNoregistrasi, view});
}

// The rows come from consentSql, so the consent form follows any change made to that query.
void frmCRLabelFarmasi::cetakPersetujuan(const QString &strNoregistrasi, const QString &view)
{
    printDocument("cetakPersetujuan", {strNoregistrasi, view});
}

// The room and the product restrict the rows independently: either may be empty, and with both
// empty the receipt lists all services of the registration.
void frmCRLabelFarmasi::cetakBuktiLayananRuanganPerTindakan(const QString &strNoregistrasi, const QString &strIdPegawai,
                                                            const QString &strIdRuangan, const QString &strIdProduk,
                                                            const QString &view)
{
    printDocument("cetakBuktiLayananRuanganPerTindakan", {strNoregistrasi, strIdPegawai, strIdRuangan, strIdProduk, view});
}

// The handler must be registered before the design is formatted to have a part in it. Its body is
// empty, so it changes nothing about Section10.
void registerIdleLabelHandlers()
{
    // The label design the older window holds and no window prints formats its Section10 with
    // nothing to do.
    report::registerFormatHandler(u"Cr_cetakLabelPelindra"_s, u"Section10"_s, [](report::SectionFormat &) {});
}

} // namespace tallyhost::registration

// The result prints of the imaging and pathology departments: the radiology result of a set of
// services, and the histopathology and cytology results of one laboratory service.
#include "bridge/bridging/documents.h"

#include "bridge/keylist.h"
#include "core/mdterbilang.h"
#include "printing/documenttexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::bridge {

namespace {

using namespace doc;

// ---- Radiology result -----------------------------------------------------------------------

// One row per written result of the listed services: the patient's first address and the service's
// first staff member by key, so neither a second address nor a second staff row repeats a result.
// A service without an enabled, non-empty result gives no row.
constexpr auto kRadiologySql = R"sql(
    select ps.nocm, ps.namapasien, coalesce(alm.alamatlengkap, '') as alamatlengkap, kp.kelompokpasien,
           ro.namaruangan as poli, dr.namalengkap as dokterperujuk, so.noorder,
           to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
           to_char(hr.tanggal, 'DD-MM-YYYY HH24:MI:SS') as tglexpertise,
           to_char(pp.tglpelayanan, 'DD-MM-YYYY HH24:MI:SS') as tglverifikasi,
           to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglmasuk,
           to_char(pd.tglpulang, 'DD-MM-YYYY') as tglkeluar,
           ru.namaruangan, pr.namaproduk, hr.keterangan,
           coalesce(rd.namalengkap, '') as dokterrd, pt.namalengkap as dokterexp
    from pelayananpasien_t pp
    join hasilradiologi_t hr on hr.pelayananpasienfk = pp.norec and hr.statusenabled
    left join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    left join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    left join pasien_m ps on ps.id = pd.nocmfk
    left join produk_m pr on pr.id = pp.produkfk
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    left join strukorder_t so on so.norec = pp.strukorderfk
    left join pegawai_m dr on dr.id = so.objectpegawaiorderfk
    left join ruangan_m ro on ro.id = so.objectruanganfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join pegawai_m rd on rd.id = hr.pegawaifk
    left join lateral (select pg.namalengkap from pelayananpasienpetugas_t ppp
                       left join pegawai_m pg on pg.id = ppp.objectpegawaifk
                       where ppp.pelayananpasien = pp.norec order by ppp.norec limit 1) pt on true
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                       order by a.id limit 1) alm on true
    where pp.kdprofile = 21 and hr.keterangan <> '' and pp.norec = any(string_to_array(?, ','))
    order by pp.tglpelayanan, pp.norec, hr.tanggal, hr.norec
)sql";

// The service keys come as "'k1','k2'," (a trailing comma).
const Query kRadiologyQuery{QString::fromUtf8(kRadiologySql), {Bind::made({u"strNorec"_s}, [](const PrintCall &call) -> QVariantList {
                                QString list = call.arg(u"strNorec"_s);
                                list.chop(1);
                                return {keyParameter(quotedKeys(list))};
                            })}};

// The age, the numbered result text and the signer. The visit's room tells who signs: outside the
// radiology room the radiologist who wrote the result, in it the staff member on the service.
void fillResults(PrintCall &call)
{
    const RowSet &rows = call.rows();
    if (rows.isEmpty())
        return;
    const QString birth = call.first(u"tgllahir"_s).toString();
    const QString visit = call.first(u"tglmasuk"_s).toString();
    call.setParam(u"umur"_s, mdTerbilang::HitungUmur(birth, visit.isEmpty() ? printing::texts::databaseToday().toString(Qt::ISODate) : visit));
    call.setParam(u"hasil"_s, radiologyResultText(rows));
    const QVariant room = call.first(u"namaruangan"_s);
    const QString signer = !room.isNull() && room.toString() != u"RADIOLOGI"_s ? u"dokterrd"_s : u"dokterexp"_s;
    call.setParam(u"dokter"_s, rows.at(rows.rowCount() - 1, rows.columnIndex(signer)).toString());
}

// ---- Pathology results ----------------------------------------------------------------------

// The result of a laboratory service with the patient, the order, reception, payment and answer
// times and the doctors: one row per result, the newest first. The payment time is that of the
// earliest receipt of the service's bill.
QString pathologySql(bool histopathology)
{
    const QString findings = histopathology
        ? u"coalesce(hl.topografi, '') as topografi, coalesce(hl.morfologi, '') as morfologi,"
          " coalesce(hl.diagnosapb, '') as diagnosapb, coalesce(hl.keteranganpb, '') as keteranganpb,"
          " coalesce(pj.namalengkap, '') as namapenanggungjawab, coalesce(pj.nippns, '') as nippns,"_s
        : u"pj.namalengkap as namapenanggungjawab, pj.nippns,"_s;
    return uR"sql(
    select pd.noregistrasi, ps.nocm, ps.namapasien,
           jk.jeniskelamin || '/ ' || extract(year from age(pd.tglregistrasi, ps.tgllahir)) || ' Thn '
               || extract(month from age(pd.tglregistrasi, ps.tgllahir)) || ' Bln '
               || extract(day from age(pd.tglregistrasi, ps.tgllahir)) || ' Hr'
               || '(' || to_char(ps.tgllahir, 'DD-MM-YYYY') || ')' as umur,
           to_char(so.tglorder, 'DD-MM-YYYY HH24:MI:SS') as tglorder,
           to_char(hl.tanggal, 'DD-MM-YYYY HH24:MI:SS') as tgljawab,
           to_char(pp.tglpelayanan, 'DD-MM-YYYY HH24:MI:SS') as tglterima,
           to_char(rc.tglsbm, 'DD-MM-YYYY HH24:MI:SS') as tglbayar,
           dr.namalengkap,
           coalesce(hl.diagnosaklinik, '') as diagnosaklinik, coalesce(hl.keteranganklinik, '') as keteranganklinik,
           coalesce(hl.makroskopik, '') as makroskopik, coalesce(hl.mikroskopik, '') as mikroskopik,
           coalesce(hl.kesimpulan, '') as kesimpulan, coalesce(hl.anjuran, '') as anjuran,
           %1
           hl.nomorpa
    from hasilpemeriksaanlab_t hl
    join pasiendaftar_t pd on pd.norec = hl.noregistrasifk
    join pelayananpasien_t pp on pp.norec = hl.pelayananpasienfk
    left join strukorder_t so on so.norec = pp.strukorderfk
    left join lateral (select sbm.tglsbm from strukbuktipenerimaan_t sbm where sbm.nostrukfk = pp.strukfk
                       order by sbm.tglsbm, sbm.norec limit 1) rc on true
    join produk_m pr on pr.id = pp.produkfk
    join pasien_m ps on ps.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join pegawai_m dr on dr.id = so.objectpegawaiorderfk
    left join pegawai_m pj on pj.id = hl.pegawaifk
    where pp.norec = ?
    order by hl.tanggal desc nulls last, hl.norec
)sql"_s.arg(findings);
}

// The pathology windows preselect the printer of "PasienDaftar" and print on their own key.
Document pathology(const char *function, const char *selector, const char *window, const char *printerKey,
                   const char *design, bool histopathology)
{
    return {.function = QString::fromUtf8(function),
            .args = {"strNorec", "strUser", "view"},
            .selectors = {{.text = QString::fromUtf8(selector), .status = u"Sedang Dicetak!!"_s, .by = u"@lumen"_s,
                           .calls = {u"p1, p2, p3"_s}}},
            .window = {.name = QString::fromUtf8(window), .printerKey = QString::fromUtf8(printerKey),
                       .preselectionKey = u"PasienDaftar"_s, .caption = u"Velmora"_s},
            .design = QString::fromUtf8(design),
            .query = {pathologySql(histopathology), {"strNorec"}},
            .withoutRows = nothingToPrint("the service has no pathology result")};
}

} // namespace

// All examinations in one text: each numbered under its product between rule lines, its result
// below the heading, a line mark "~" of the result read as a line break. The department's form
// leaves six more line breaks after the third examination.
QString radiologyResultText(const RowSet &rows)
{
    const QString rule(93, u'=');
    const QString nl = u"\r\n"_s;
    QString text;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const int n = i + 1;
        const QString product = rows.at(i, rows.columnIndex(u"namaproduk"_s)).toString();
        const QString body = rows.at(i, rows.columnIndex(u"keterangan"_s)).toString().replace(u'~', nl);
        const QString block = rule + nl + QString::number(n) + u". "_s + product + nl + rule + nl + u"<= Hasil Expertise =>"_s + nl;
        if (n == 1)
            text = block + body;
        else
            text += nl + nl + block + nl + body + (n == 3 ? nl.repeated(6) : QString());
    }
    return text;
}

QList<Document> resultDocuments()
{
    return {
        {.function = u"frmExpertiseRadiologi.Cetak"_s,
         .args = {"strNorec", "strUser", "view"},
         .selectors = {{.text = u"cetak-expertise-radiologi"_s, .status = u"Sedang Dicetak!!"_s, .by = u"ri@lumen"_s,
                        .calls = {u"p1, p2, p3"_s}}},
         .window = {.name = u"frmExpertiseRadiologi"_s, .printerKey = u"ExpertiseRadiologi"_s,
                    .preselectionKey = u"PasienDaftar"_s, .caption = u"Velmora"_s},
         .design = u"Cr_cetakExpertiseRadiologi"_s,
         .query = kRadiologyQuery,
         .after = fillResults},
        pathology("frmExpertiseLaboratoriumNonPapSmear.Cetak", "cetak-hasil-lab-nonpapsmear",
                  "frmExpertiseLaboratoriumNonPapSmear", "HasilLaboratoriumSistologi", "crHasilLabNonPapSmear", false),
        pathology("frmExpertiseLaboratoriumHistopatologi.Cetak", "cetak-hasil-lab-histopatologi",
                  "frmExpertiseLaboratoriumHistopatologi", "HasilLaboratoriumHispatologi", "crHasilLabHispatologi", true),
    };
}

} // namespace tallyhost::bridge

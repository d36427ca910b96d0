// The service slips: the services of a registration, of a room or a visit, of one procedure, of a
// chosen list of service rows, their fee components and the theatre's fee totals. All six follow one
// sequence (the rows, the age, the hospital's lines, the staff member's name, the print); each entry
// below states only where it differs.
#include "registration/deskdocuments.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "registration/desktexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The staff member of role 4 (the doctor) on a service row.
constexpr auto kServiceDoctor = R"sql((select pg.namalengkap from pelayananpasienpetugas_t p3
            join pegawai_m pg on pg.id = p3.objectpegawaifk
            where p3.pelayananpasien = tp.norec and p3.objectjenispetugaspefk = 4
            order by p3.norec limit 1))sql";

// The service lines of the visits of a registration with what a slip prints about them: the patient,
// the visit's room and doctor, the product, class, referral, guarantor and bed room.
constexpr auto kVisitLines = R"sql(from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    join kelompokpasien_m kp on pd.objectkelompokpasienlastfk = kp.id
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    join ruangan_m ru on apdp.objectruanganfk = ru.id
    left join pegawai_m pp on apdp.objectpegawaifk = pp.id
    {service lines})sql";

// A visit's service lines with the product, the visit's class, the referral, the guarantor, the bed
// room and the visit's room.
constexpr auto kServiceLines = R"sql(left join pelayananpasien_t tp on tp.noregistrasifk = apdp.norec
    left join produk_m pro on tp.produkfk = pro.id
    left join kelas_m ks on apdp.objectkelasfk = ks.id
    left join asalrujukan_m ar on apdp.objectasalrujukanfk = ar.id
    left join rekanan_m rek on rek.id = pd.objectrekananfk
    left join kamar_m kmr on apdp.objectkamarfk = kmr.id
    join ruangan_m ru2 on ru2.id = apdp.objectruanganfk)sql";

// The service rows a request lists (one array of keys), the deposit left out, by the time of service.
constexpr auto kListedRows = R"sql(where tp.norec = any(string_to_array(?, ',')) and pro.id <> 402611
    order by tp.tglpelayanan, tp.norec)sql";

// A line's unit price is its stored price, or its selling price when none is stored; its total is
// that same price times the quantity, so a line never shows a price it does not count.
constexpr auto kUnitPrice = "coalesce(tp.hargasatuan, tp.hargajual)";

constexpr auto kRegistrationSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi, jk.reportdisplay as jk,
           ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir, pp.namalengkap as namadokter,
           kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah, {unit price} as hargasatuan, ks.namakelas,
           ar.asalrujukan, coalesce(rek.namarekanan, '-') as namapenjamin, kmr.namakamar
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    join ruangan_m ru on pd.objectruanganlastfk = ru.id
    join kelompokpasien_m kp on pd.objectkelompokpasienlastfk = kp.id
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    left join pegawai_m pp on apdp.objectpegawaifk = pp.id
    {service lines}
    where pd.noregistrasi = ? and pro.id <> 402611
    order by tp.tglpelayanan, tp.norec
)sql";

constexpr auto kRoomSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as "tglKelahiran", ps.namapasien,
           to_char(apdp.tglregistrasi, 'DD-MM-YYYY') as "tglRegis", apdp.tglregistrasi, jk.reportdisplay as jk,
           ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir, {service doctor} as namadokter,
           kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah, {unit price} as hargasatuan,
           coalesce(tp.hargadiscount, 0) * tp.jumlah as diskon, {unit price} * tp.jumlah as total,
           ks.namakelas, ar.asalrujukan, coalesce(rek.namarekanan, '-') as namapenjamin, kmr.namakamar,
           pg1.namalengkap as dktrdpjp, alm.alamatlengkap
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    left join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    left join kelompokpasien_m kp on pd.objectkelompokpasienlastfk = kp.id
    left join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    left join ruangan_m ru on pd.objectruanganasalfk = ru.id
    {service lines}
    left join pegawai_m pg1 on pg1.id = pd.objectpegawaifk
    {first address of ps}
    where pd.noregistrasi = ? {conditions} and pro.id <> 402611
    order by tp.tglpelayanan, tp.norec
)sql";

constexpr auto kProcedureSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, pd.tglregistrasi, jk.reportdisplay as jk,
           ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir, pp.namalengkap as namadokter,
           kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah, {unit price} as hargasatuan,
           coalesce(tp.hargadiscount, 0) * tp.jumlah as diskon, {unit price} * tp.jumlah as total,
           ks.namakelas, ar.asalrujukan, coalesce(rek.namarekanan, '-') as namapenjamin, kmr.namakamar
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    left join pegawai_m pp on pd.objectpegawaifk = pp.id
    join kelompokpasien_m kp on pd.objectkelompokpasienlastfk = kp.id
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    join ruangan_m ru on apdp.objectruanganfk = ru.id
    {service lines}
    where pd.noregistrasi = ? and pro.id <> 402611 {conditions}
    order by tp.tglpelayanan, tp.norec
)sql";

constexpr auto kListSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as "tglKelahiran", ps.namapasien,
           apdp.tglregistrasi, jk.reportdisplay as jk, ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir,
           {service doctor} as namadokter, kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah,
           {unit price} as hargasatuan, coalesce(tp.hargadiscount, 0) as diskon, {unit price} * tp.jumlah as total,
           ks.namakelas, ar.asalrujukan, tp.tglpelayanan, coalesce(rek.namarekanan, '-') as namapenjamin,
           kmr.namakamar, pg1.namalengkap as dktrdpjp, ks1.namakelas as namakelas_pd, alm.alamatlengkap
    from pasiendaftar_t pd
    join pasien_m ps on pd.nocmfk = ps.id
    join jeniskelamin_m jk on ps.objectjeniskelaminfk = jk.id
    join kelompokpasien_m kp on pd.objectkelompokpasienlastfk = kp.id
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    join ruangan_m ru on pd.objectruanganlastfk = ru.id
    {service lines}
    left join kelas_m ks1 on pd.objectkelasfk = ks1.id
    left join pegawai_m pg1 on pg1.id = pd.objectpegawaifk
    {first address of ps}
    {listed rows}
)sql";

// The fee component of a service (component 94) in place of its price.
constexpr auto kFeeSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as "tglKelahiran", ps.namapasien,
           apdp.tglregistrasi, jk.reportdisplay as jk, ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir,
           {service doctor} as namadokter, kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah,
           (select coalesce(d.hargajual, 0) from pelayananpasiendetail_t d
            where d.pelayananpasien = tp.norec and d.komponenhargafk = 94 order by d.norec limit 1) as hargasatuan,
           (select coalesce(d.hargadiscount, 0) from pelayananpasiendetail_t d
            where d.pelayananpasien = tp.norec and d.komponenhargafk = 94 order by d.norec limit 1) as diskon,
           ks.namakelas, ar.asalrujukan, tp.tglpelayanan, coalesce(rek.namarekanan, '-') as namapenjamin,
           coalesce(kmr.namakamar, '-') as namakamar, alm.alamatlengkap, coalesce(pp.namalengkap, '') as dpjp
    {visit lines}
    {first address of ps}
    {listed rows}
)sql";

// In a ward the doctor of a theatre line is the staff member of role 4 on it, elsewhere the visit's.
constexpr auto kTheatreSlipSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, ps.namapasien, apdp.tglregistrasi, jk.reportdisplay as jk,
           ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir,
           case when ru.objectdepartemenfk = 16 then {service doctor} else pp.namalengkap end as namadokter,
           kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah, {unit price} as hargasatuan,
           coalesce(tp.hargadiscount, 0) as diskon, {unit price} * tp.jumlah as total, ks.namakelas, ar.asalrujukan,
           tp.tglpelayanan, coalesce(rek.namarekanan, '-') as namapenjamin, kmr.namakamar
    {visit lines}
    {listed rows}
)sql";

// The eight fee components of the listed theatre lines: each the sum of price times quantity of its
// detail rows (null when there is none; a row without a price or a quantity adds nothing).
constexpr auto kTheatreFeesSql = R"sql(
    select {fee sums}
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    left join pelayananpasien_t tp on tp.noregistrasifk = apdp.norec
    left join pelayananpasiendetail_t ppd on ppd.pelayananpasien = tp.norec
    left join produk_m pro on tp.produkfk = pro.id
    where tp.norec = any(string_to_array(?, ',')) and pro.id <> 402611
)sql";

struct FeeComponent {
    const char16_t *column;
    int component;
    const char16_t *object;
};
constexpr FeeComponent kFees[] = {
    {u"jasasarana", 38, u"fldJasaSarana"},         {u"jasamedis", 35, u"fldJasaMedis"},
    {u"jasaparamedis", 25, u"fldJasaParamedis"},   {u"jasaumum", 30, u"fldJasaUmum"},
    {u"anestesidr", 21, u"fldAnestesiDr"},         {u"jasaspesialis", 22, u"fldJasaSpesialis"},
    {u"jasaperawatanastesi", 26, u"fldJasaPerawatAnestesi"}, {u"jasaperawatinstr", 27, u"fldJasaPerawatInstr"},
};

QString slipSql(const char *sql)
{
    return withFirstAddress(QString::fromUtf8(sql)
                                .replace(u"{visit lines}"_s, QString::fromUtf8(kVisitLines))
                                .replace(u"{service lines}"_s, QString::fromUtf8(kServiceLines))
                                .replace(u"{listed rows}"_s, QString::fromUtf8(kListedRows))
                                .replace(u"{service doctor}"_s, QString::fromUtf8(kServiceDoctor))
                                .replace(u"{unit price}"_s, QString::fromUtf8(kUnitPrice)));
}

QString theatreFeesSql()
{
    QStringList sums;
    for (const FeeComponent &fee : kFees)
        sums << u"sum(case when ppd.komponenhargafk = %1 then ppd.hargajual * ppd.jumlah end) as %2"_s
                    .arg(fee.component)
                    .arg(QString::fromUtf16(fee.column));
    return QString::fromUtf8(kTheatreFeesSql).replace(u"{fee sums}"_s, sums.join(u",\n           "_s));
}

// How a slip chooses its rows.
enum class Rows { Registration, RoomOrVisit, Procedure, List };

struct Slip {
    const char *function;
    const char *selector;
    const char *by;
    const char *notation;
    QList<doc::Arg> args;
    const char *design;
    const char *printerKey;
    QString sql;
    Rows rows;
    AgeUnits age = AgeUnits::Days;
    bool hospitalTexts = false;
    doc::OnError onError = doc::OnError::ShowBox;
    doc::Hook own = {};   // what only this slip does, after the shared steps
    QList<doc::Step> steps = {};
};

// The rows of the slip: the request's values always bound, the optional conditions chosen from a
// fixed set of texts.
doc::Query rowsOf(const Slip &slip)
{
    switch (slip.rows) {
    case Rows::Registration:
        break;
    case Rows::RoomOrVisit: {
        // "ORDERRADIOLOGI" before a visit's key asks for that one visit (the radiology order's); any
        // other filter is a room.
        const QString filter = u"strIdRuangan"_s;
        const doc::Clause condition = doc::Clause::made({filter}, [filter](const doc::PrintCall &call) {
            const QString value = call.arg(filter);
            if (value.startsWith(u"ORDERRADIOLOGI"_s))
                return doc::Fragment{u"and apdp.norec = ?"_s, {QString(value).remove(u"ORDERRADIOLOGI"_s)}};
            if (!value.isEmpty())
                return doc::Fragment{u"and ru2.id = ?"_s, {value}};
            return doc::Fragment{};
        });
        return {.sql = slip.sql, .binds = {"strNorec"}, .places = {{u"conditions"_s, {condition}}}};
    }
    case Rows::Procedure:
        return {.sql = slip.sql,
                .binds = {"strNorec"},
                .places = {{u"conditions"_s,
                            {doc::Clause::ifGiven(u"strIdRuangan"_s, u" and ru2.id = ?"_s, {"strIdRuangan"}),
                             doc::Clause::ifGiven(u"strIdProduk"_s, u" and tp.produkfk = ?"_s, {"strIdProduk"})}}}};
    case Rows::List:
        return {slip.sql, {doc::Bind::made({u"strList"_s}, [](const doc::PrintCall &call) -> QVariantList {
                    return {texts::serviceRowKeys(call.arg(u"strList"_s))};
                })}};
    }
    return {slip.sql, {"strNorec"}};
}

// The steps every slip shares once its rows are there.
void sharedTexts(doc::PrintCall &call, const Slip &slip)
{
    call.setParam(u"Umur"_s, call.rows().isEmpty() ? u"-"_s : ageToday(call.first(u"tgllahir"_s), slip.age));
    if (slip.hospitalTexts)
        slipHospitalTexts(call.report());
    if (slip.own)
        slip.own(call);
    call.setParam(u"Petugas"_s, staffNameOrDash(call.arg(u"idPegawai"_s)));
}

doc::Document document(const Slip &slip)
{
    return {.function = QString::fromUtf8(slip.function),
            .args = slip.args,
            .selectors = {deskSelector(slip.selector, slip.by, slip.notation)},
            .window = deskWindow(slip.printerKey),
            .design = QString::fromUtf8(slip.design),
            .query = rowsOf(slip),
            .steps = slip.steps,
            .onError = slip.onError,
            .after = [slip](doc::PrintCall &call) { sharedTexts(call, slip); }};
}

// The build tag at the foot of the procedure and theatre slips.
doc::Step buildTag()
{
    return doc::sectionHandler(u"build tag"_s, u"Section7"_s, [](report::SectionFormat &f) {
        f.setText(u"txtBuildTag"_s, printing::texts::buildTag());
    });
}

QString guarded(const char *column)
{
    return u"if isnull({ado.%1}) then \" - \" else {ado.%1} "_s.arg(QString::fromUtf8(column));
}

// The list slip fills, in the design it shares with the procedure slip, what the procedure slip has no
// column for: the service date, the registration's class, its doctor and the patient's address.
void listSlipFields(doc::PrintCall &call)
{
    report::Report &r = call.report();
    r.setDataSource(u"fldKelas"_s, guarded("namakelas_pd"));
    r.setDataSource(u"fldTglPelayanan"_s, u"{ado.tglpelayanan}"_s);
    r.setDataSource(u"fldDokterDPJP"_s, u"{ado.dktrdpjp}"_s);
    r.setDataSource(u"fldAlamat"_s, u"{ado.alamatlengkap}"_s);
}

// The theatre fees as plain numerals ("." before decimals, no grouping), "0.00" for a component
// without detail rows.
void theatreFees(doc::PrintCall &call)
{
    const RowSet fees = Koneksi::ReadRs3(theatreFeesSql(), {texts::serviceRowKeys(call.arg(u"strList"_s))});
    if (fees.isEmpty())
        return;
    for (const FeeComponent &fee : kFees) {
        const QVariant sum = fees.value(QString::fromUtf16(fee.column));
        call.report().setDataSource(QString::fromUtf16(fee.object),
                                    sum.isNull() ? u"0.00"_s : printing::texts::plainNumber(sum.toDouble()));
    }
}

} // namespace

QList<doc::Document> serviceSlips()
{
    const QList<doc::Arg> byList{"strList", "idPegawai", "strTidakDibaca", "view"};
    return {
        document({"frmCetakPendaftaran.cetakBuktiLayanan", "cetak-buktilayanan", "vtk@lumen", "p1 to p3",
                  {"strNorec", "idPegawai", "view"}, "Cr_cetakbuktilayanan", "BuktiLayanan",
                  slipSql(kRegistrationSlipSql), Rows::Registration}),
        document({"frmCetakPendaftaran.cetakBuktiLayananRuangan", "cetak-buktilayanan-ruangan", "vtk@lumen", "p1 to p4",
                  {"strNorec", "idPegawai", "strIdRuangan", "view"}, "Cr_cetakbuktilayananruangan", "BuktiLayananRuangan",
                  slipSql(kRoomSlipSql), Rows::RoomOrVisit, AgeUnits::Days, true}),
        document({"frmCetakPendaftaran.cetakBuktiLayananRuanganPerTindakan", "cetak-buktilayanan-ruangan-pertindakan",
                  "vtk@lumen", "p1 to p5", {"strNorec", "idPegawai", "strIdRuangan", "strIdProduk", "view"},
                  "Cr_cetakbuktilayananruanganpertindakan", "BuktiLayananRuanganPerTindakan", slipSql(kProcedureSlipSql),
                  Rows::Procedure, AgeUnits::Days, false, doc::OnError::ShowBox,
                  // Its query has no service date: the date's object is left out of the slip.
                  [](doc::PrintCall &call) { call.report().reportObject(u"fldTglPelayanan"_s).setSuppress(true); },
                  {buildTag()}}),
        document({"frmCetakPendaftaran.cetakBuktiLayananRuanganPerTindakanByNorec", "cetak-buktilayanan-norec_apd",
                  "mo@lumen", "p1 to p4", byList, "Cr_cetakbuktilayananruanganpertindakan", "BuktiLayananRuanganPerTindakan",
                  slipSql(kListSlipSql), Rows::List, AgeUnits::Days, true, doc::OnError::PassOn, listSlipFields, {buildTag()}}),
        document({"frmCetakPendaftaran.cetakBuktiLayananJasa", "cetak-buktilayanan-jasa-norec_apd", "n@lumen", "p1 to p4",
                  byList, "Cr_cetakbuktilayananruanganpertindakanJasa", "BuktiLayananRuanganPerTindakan",
                  slipSql(kFeeSlipSql), Rows::List, AgeUnits::Short, true, doc::OnError::PassOn}),
        document({"frmCetakPendaftaran.cetakBuktiLayananRuanganBedah", "cetak-buktilayananBedah-norec_apd", "mo@lumen",
                  "p1 to p4", byList, "Cr_cetakbuktilayananruanganbedah", "BuktiLayananRuanganPerTindakan",
                  slipSql(kTheatreSlipSql), Rows::List, AgeUnits::Days, false, doc::OnError::ShowBox, theatreFees,
                  {buildTag()}}),
    };
}

} // namespace tallyhost::registration

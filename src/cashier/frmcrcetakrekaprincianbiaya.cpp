/*
 * Prints the condensed breakdown of one registration on the design crRekapBiaya. Cetak makes sure
 * the section handler is registered, adds the report and fills it from two queries on the
 * registration number: the grouped billing lines become the report's data, while the patient's age
 * and address are set as plain texts. The grand total in words is not set by Cetak; a handler
 * derives it from the report's own total when Section11 is formatted. Presenting comes last, once
 * the data, texts and field bindings are in place.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmcrcetakrekaprincianbiaya.h"

#include "cashier/costrecap.h"
#include "core/koneksi.h"
#include "platform/report/report.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

const QString kDesign = u"crRekapBiaya"_s;

// The lines of the condensed breakdown. Inpatient and theatre services (departments 16 and 25) give a
// line per product, the other departments a line each, and the drugs and supplies one line, a chronic
// item of a BPJS patient counted for seven days of a month. Equal lines count once. A drug or supply
// counts in the pharmacy line only, never in its room's department as well: counted in both it would
// bill the patient twice in the grand total.
constexpr auto kLinesSql = R"sql(
placed as (
    select distinct l.tglstruk, l.nobilling, l.nokwitansi, l.noregistrasi, l.nocm, l.namapasienjk, l.unit,
           l.objectdepartemenfk, l.namakelas, l.dokterpj, l.tglregistrasi, l.tglpulang, l.namarekanan,
           l.tglpelayanan, l.ruangantindakan, l.namaproduk, l.penulisresep, l.jenisproduk, l.jumlah, l.hargajual,
           l.diskon, l.total, l.namakamar, l.tipepasien, l.totalharusdibayar, l.totalprekanan, l.totalppenjamin,
           l.totalbiayatambahan, l.namakelaspd, l.nama_kelasasal, l.hargajual_kelasasal, l.total_kelasasal,
           dp.namadepartemen, dp.id as departemen, l.namauser
    from lines l
    left join ruangan_m ru on ru.namaruangan = l.ruangantindakan
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    where not (l.jenisprodukmaster is not distinct from 'Jenis Barang Farmasi'
               and exists (select 1 from pelayananpasien_t pp where pp.norec = l.norec_pp))
), pharmacy as (
    select distinct l.tglstruk, l.nobilling, l.nokwitansi, l.noregistrasi, l.nocm, l.namapasienjk, l.unit,
           l.objectdepartemenfk, l.namakelas, l.dokterpj, l.tglregistrasi, l.tglpulang, l.namarekanan,
           l.tglpelayanan, l.ruangantindakan, l.namaproduk, l.penulisresep, l.jenisproduk, l.jumlah, l.hargajual,
           l.diskon,
           case when pp.iskronis and l.tipepasien = 'BPJS' then l.jumlah * 7 / 30 * l.hargajual
                else l.total end as total,
           l.namakamar, l.tipepasien, l.totalharusdibayar, l.totalprekanan, l.totalppenjamin,
           l.totalbiayatambahan, l.namakelaspd, l.nama_kelasasal, l.hargajual_kelasasal, l.total_kelasasal,
           pp.iskronis, l.namauser
    from lines l
    join pelayananpasien_t pp on pp.norec = l.norec_pp
    where l.jenisprodukmaster = 'Jenis Barang Farmasi'
)
select '-'::text as norec_pp, x.*
from (
    select nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
           tglregistrasi, tglpulang, namarekanan, namakelaspd, namaproduk, '-'::text as penulisresep,
           '-'::text as jenisproduk, sum(jumlah) as jumlah, sum(total) as total, '-'::text as namakamar,
           tipepasien, namauser, 'RAWAT INAP'::text as "GROUPING"
    from placed
    where departemen in (16, 25)
    group by nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
             tglregistrasi, tglpulang, namarekanan, namakelaspd, tipepasien, namauser, namaproduk
    union all
    select nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
           tglregistrasi, tglpulang, namarekanan, namakelaspd, namadepartemen, '-'::text, '-'::text,
           sum(jumlah), sum(total), '-'::text, tipepasien, namauser, 'RAWAT JALAN'::text
    from placed
    where departemen not in (16, 25)
    group by nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
             tglregistrasi, tglpulang, namarekanan, namakelaspd, tipepasien, namauser
    union all
    select nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, 'Instalasi Farmasi'::text, dokterpj,
           tglregistrasi, tglpulang, namarekanan, namakelaspd, 'Pemakaian Obat & Alkes'::text, '-'::text,
           '-'::text, 0::numeric, sum(total), '-'::text, tipepasien, namauser, 'FARMASI'::text
    from pharmacy
    group by nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, dokterpj, tglregistrasi, tglpulang,
             namarekanan, tipepasien, namauser, namakelaspd
) x
)sql";

// The patient's age at registration and the first address by its key.
constexpr auto kPatientSql = R"sql(
select extract(year from a.umur)::int || ' Thn ' || extract(month from a.umur)::int || ' Bln '
           || extract(day from a.umur)::int || ' Hr' as umur,
       coalesce(al.alamatlengkap, '') as alamat
from pasiendaftar_t pd
join pasien_m ps on ps.id = pd.nocmfk
cross join lateral (select age(pd.tglregistrasi, ps.tgllahir) as umur) a
left join lateral (select alamatlengkap from alamat_m where nocmfk = ps.id order by id limit 1) al on true
where pd.noregistrasi = ?
order by pd.norec
)sql";

// The position decides the field: Field1 takes namapasienjk, Field9 and Field10 both take jumlah,
// Field11 takes total. A column put in the middle shifts every later field of the design. The
// union takes its column names from its first branch, so namaproduk holds a department's name on
// the lines of the other departments.
const QStringList kColumns = {u"namapasienjk"_s, u"nocm"_s, u"tipepasien"_s, u"tglregistrasi"_s,
                              u"noregistrasi"_s, u"unit"_s, u"dokterpj"_s, u"namaproduk"_s, u"jumlah"_s,
                              u"jumlah"_s, u"total"_s};

// The grand total in words, rounded to whole rupiah (a half to the even neighbour).
void Section11_Format(report::SectionFormat &f)
{
    using namespace printing::texts;
    // Cetak does not bind FieldTotal, so the words follow the value the report holds at this
    // moment and need no second sum here.
    f.setText(u"TextTerbilang"_s, framed(amountInRupiahWords(toAmount(f.fieldValue(u"FieldTotal"_s)))));
}

// Handlers are found by design and section name, so both must match the design exactly. The
// static's initialiser runs on the first call only, and C++ guards it when threads meet there; if
// it throws, the next call tries again. The returned true merely gives the static a value.
void registerHandlers()
{
    static const bool registered = [] {
        report::registerFormatHandler(kDesign, u"Section11"_s, Section11_Format);
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace


void frmCRCetakRekapRincianBiaya::Cetak(const QString &strNoregistrasi, const QString &, const QString &,
                                        const QString &strIdPegawai, const QString &view)
{
    registerHandlers();
    LegacyScope<frmCRCetakRekapRincianBiaya> print;
    report::Report &r = print->addReport(kDesign);

    // The address comes through a left join, so a patient without one still gives a row, with an
    // empty address. A patient aged 34 years, 2 months and 5 days at registration reads "34 Thn 2
    // Bln 5 Hr"; a null birth date makes the whole age null.
    const RowSet patient = Koneksi::ReadRs5(QString::fromUtf8(kPatientSql), {strNoregistrasi});
    // kLinesSql starts inside a WITH clause and reads from "lines", which it does not define, so
    // it runs only after withChargedLines has completed it. A drug line with a service record goes
    // to pharmacy; one without stays in placed, as the pharmacy join would lose it. "Is not
    // distinct from" keeps lines whose product kind is null. A chronic BPJS item of 30 pieces at
    // 1,000 counts 30 * 7 / 30 * 1,000 = 7,000.
    breakdown::addReportData(r, recap::withChargedLines(kLinesSql), {strNoregistrasi});
    // Without a patient row both texts stay as the design has them, and the breakdown is still
    // presented.
    if (!patient.isEmpty()) {
        r.setText(u"TextUmur"_s, printing::texts::textOrDash(patient, u"umur"_s));
        r.setText(u"TextAlamat"_s, printing::texts::textOrDash(patient, u"alamat"_s));
    }
    // These values go by position: name, address, contact, city.
    printing::texts::setLetterheadTexts(r, {u"TextNamaRS"_s, u"TextAlamatRS"_s, QString(), u"TextKota"_s,
                                            printing::texts::HospitalName::External, false});
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kColumns));
    breakdown::setBuildTagAndUser(r, QString(), {u"TextUser1"_s, u"TextUser2"_s}, strIdPegawai,
                                  breakdown::UserCase::AsGiven);
    print.present(view);
}

} // namespace tallyhost::cashier

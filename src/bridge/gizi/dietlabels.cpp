// The diet labels the kitchen sticks on each ordered meal: one per order line, as many copies of each
// as the ward asks for.
#include "bridge/gizi/documents.h"

#include "bridge/keylist.h"
#include "printing/dispatcher.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::bridge {

namespace {

using namespace doc;

// The listed order lines that have their registration, room, patient, order, meal time and diet
// category, in the order of the list. A patient without a recorded sex shows the name alone.
constexpr auto kLabelSql = R"sql(
    select pd.noregistrasi, sk.nokirim, sk.qtyproduk as qtykirim, op.keteranganlainnya as keteranganlainnyakirim,
           op.qtyprodukinuse as cc, op.jumlah as volume, pd.tglregistrasi,
           ps.namapasien || coalesce(' [' || jk.reportdisplay || ']', '') as namapasien, ps.nocm,
           ru.namaruangan as ruanganasal, jw.jeniswaktu, jd.jenisdiet, op.qtyproduk, kl.namakelas, kd.kategorydiet,
           to_char(so.tglorder, 'DD-MM-YYYY') as tglorder,
           case jw.jeniswaktu when 'Pagi' then '09:00' when 'Siang' then '14:00' when 'Sore' then '19:00'
                              when 'Snack Pagi' then '12:00' when 'Snack Sore' then '19:00' else '' end as jammakan,
           jd.jenisdiet || ', ' || coalesce(op.keteranganlainnya, '-') as keterangan,
           to_char(ps.tgllahir, 'DD-MM-YYYY') || '(' || extract(year from age(pd.tglregistrasi, ps.tgllahir)) || ' Thn '
               || extract(month from age(pd.tglregistrasi, ps.tgllahir)) || ' Bln '
               || extract(day from age(pd.tglregistrasi, ps.tgllahir)) || ' Hr' || ' )' as umur,
           op.arrjenisdiet,
           coalesce(nullif(kd.kategorydiet, ''), '-') || ','
               || (select string_agg(d.jenisdiet, ', ' order by d.id) from jenisdiet_m d
                   where d.id::text in (select btrim(item) from unnest(string_to_array(op.arrjenisdiet, ',')) item))
               as arrjenisdietket
    from orderpelayanan_t op
    join pasiendaftar_t pd on pd.norec = op.noregistrasifk
    join ruangan_m ru on ru.id = op.objectruanganfk
    join pasien_m ps on ps.id = op.nocmfk
    join strukorder_t so on so.norec = op.strukorderfk
    join jeniswaktu_m jw on jw.id = op.objectjeniswaktufk
    join kategorydiet_m kd on kd.id = op.objectkategorydietfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join strukkirim_t sk on sk.norec = op.strukkirimfk
    left join jenisdiet_m jd on jd.id = op.objectjenisdietfk
    left join kelas_m kl on kl.id = op.objectkelasfk
    where op.norec = any(string_to_array(?, ','))
    order by array_position(string_to_array(?, ','), op.norec)
)sql";

} // namespace

int labelCopies(const QString &copyCount)
{
    // k is the leading number less one, rounded half to even: the labels print k + 1 times when k is
    // 1 or more, else once. A k outside the 16-bit range prints nothing.
    const double k = dispatch::roundHalfEven(dispatch::leadingNumber(copyCount) - 1);
    if (!(k >= std::numeric_limits<qint16>::min() && k <= std::numeric_limits<qint16>::max() - 1))
        throw dispatch::PlainError(AppError::InvalidArgument, u"the number of label copies is out of range"_s);
    return k >= 1 ? int(k) + 1 : 1;
}

QList<Document> dietDocuments()
{
    return {
        {.function = u"frmCetakLabelGizi.Cetak"_s,
         .args = {"strNorec", "view", "jumlahCetak"},
         .selectors = {{.text = u"cetak-label-gizi"_s, .status = u"Cetak Label Gizi"_s, .by = u"vtk@lumen"_s,
                        .calls = {u"p0, p1, p2"_s}}},
         // The kitchen picks the label printer in a preview: nothing is preselected.
         .window = {.name = u"frmCetakLabelGizi"_s, .printerKey = u"LabelGizi"_s, .guardedButtons = true, .maximized = true},
         .design = u"Cr_cetakLabelGiziKNG"_s,
         .withoutRows = nothingToPrint("none of the listed order lines makes a label"),
         // The list comes as ",'k1','k2'" (one character before the keys); the copies are counted first.
         .before =
             [](PrintCall &call) {
                 labelCopies(call.arg(u"jumlahCetak"_s));
                 const QString keys = keyParameter(quotedKeys(call.arg(u"strNorec"_s).mid(1)));
                 call.setQuery({QString::fromUtf8(kLabelSql), {Bind::value(keys), Bind::value(keys)}});
             },
         .after = [](PrintCall &call) { call.report().setRecordCopies(labelCopies(call.arg(u"jumlahCetak"_s))); }},
    };
}

} // namespace tallyhost::bridge

/*
 * Prepares the monthly rehabilitation recaps and the laboratory recap of a period. A
 * rehabilitation recap joins a column list to the shared from and where text, whose placeholder
 * names the registration's room column that supplies the department, and then adds its own
 * conditions. The outpatients' recap also runs a second query over the same sources and hands the
 * ticket sums over as parameters. The laboratory recap appends its filters to one statement and
 * closes it with the grouping. Department texts are read as numbers, and a text that is none ends
 * the print with an error.
 */
#include "management/laporanpelayanan/servicereports.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "printing/documenttexts.h"

namespace tallyhost::management::servicereports {

namespace {

using namespace printing::periodreport::builder;

// The registrations' services in the rehabilitation rooms of the month, with the bill (a service
// without one passes; a bill that is marked does not).
constexpr auto kRehabSources = R"sql(
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
left join ruangan_m rl on rl.id = pd.%1
left join departemen_m dl on dl.id = rl.objectdepartemenfk
left join ruangan_m rv on rv.id = apd.objectruanganfk
left join departemen_m dv on dv.id = rv.objectdepartemenfk
left join produk_m pr on pr.id = pp.produkfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join strukpelayanan_t sp on sp.norec = pp.strukfk
where pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp)
  and sp.statusenabled is null)sql";

// The department comes from the registration's room (rl), not from the room of treatment. The
// subtotal is price times quantity before any discount: 3 at 50000 give 150000.
constexpr auto kServiceColumns = R"sql(
select pp.tglpelayanan, dl.namadepartemen, kps.kelompokpasien, pr.id, pr.namaproduk, pp.hargajual, pp.jumlah,
       pp.hargajual * pp.jumlah as subtotal)sql";

// A ticket counts on one side only: 2 at 15000 for patient group 3 give qtynonbpjs 2 and
// totalnonbpjs 30000, with 0 in the BPJS columns. A group outside 1 to 5 gives 0 on both sides.
constexpr auto kTicketColumns = R"sql(
select pp.tglpelayanan, dl.namadepartemen, kps.kelompokpasien, pr.id, pr.namaproduk,
       case when kps.id in (2, 4) then pp.hargajual else 0 end as tarif,
       case when kps.id in (2, 4) then pp.jumlah else 0 end as qtybpjs,
       case when kps.id in (2, 4) then pp.jumlah * pp.hargajual else 0 end as totalbpjs,
       case when kps.id in (1, 3, 5) then pp.jumlah else 0 end as qtynonbpjs,
       case when kps.id in (1, 3, 5) then pp.jumlah * pp.hargajual else 0 end as totalnonbpjs)sql";

constexpr auto kDrugColumns = R"sql(
select pp.tglpelayanan, dl.namadepartemen, pr.id, pr.namaproduk, pp.hargajual, pp.jumlah,
       pp.hargajual * pp.jumlah as subtotal)sql";

// The laboratory services of a period with their fee components, per registration, time, department,
// room, group, product, price, quantity and discount.
constexpr auto kLaboratorySql = R"sql(
select pd.noregistrasi, pp.tglpelayanan, dl.namadepartemen, rv.namaruangan, kps.kelompokpasien, pr.id, pr.namaproduk,
       pp.hargajual, pp.jumlah, pp.hargajual * pp.jumlah as subtotal,
       coalesce(pp.hargadiscount, 0) as diskon,
       0 as unitcost,
       sum(case when ppd.komponenhargafk = 38 then ppd.hargajual * ppd.jumlah end) as jasasarana,
       sum(case when ppd.komponenhargafk = 35 then ppd.hargajual * ppd.jumlah end) as jasamedis,
       sum(case when ppd.komponenhargafk = 25 then ppd.hargajual * ppd.jumlah end) as jasaparamedis,
       sum(case when ppd.komponenhargafk = 30 then ppd.hargajual * ppd.jumlah end) as jasaumum
from pasiendaftar_t pd
left join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
left join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
left join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
left join ruangan_m rv on rv.id = apd.objectruanganfk
left join ruangan_m rl on rl.id = pd.objectruanganlastfk
left join departemen_m dl on dl.id = rl.objectdepartemenfk
left join produk_m pr on pr.id = pp.produkfk
left join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
left join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
left join kelompokproduk_m kp on kp.id = jp.objectkelompokprodukfk
left join pasien_m ps on ps.id = pd.nocmfk
left join kelompokpasien_m kps on kps.id = pd.objectkelompokpasienlastfk
left join strukpelayanan_t sp on sp.norec = pp.strukfk
where pr.objectdepartemenfk = 3
  and pp.tglpelayanan >= cast(? as timestamp) and pp.tglpelayanan < cast(? as timestamp)
  and sp.statusenabled is null
  and djp.objectjenisprodukfk <> 97)sql";

// The component rows of one service fold into one line with each fee in its own column. Price,
// quantity and discount are selected without a sum, so they have to be grouped by.
constexpr auto kLaboratoryGrouping = R"sql(
group by pd.noregistrasi, pp.tglpelayanan, dl.namadepartemen, rv.namaruangan, kps.kelompokpasien, pr.id, pr.namaproduk,
         pp.hargajual, pp.jumlah, pp.hargadiscount
order by pp.tglpelayanan)sql";

// The department of a recap read as a number; empty is none.
std::optional<double> departmentNumber(const QString &departmentId)
{
    // Callers tell "no department" from a number by the empty optional, which equals neither 18
    // nor 16 in their comparisons.
    if (departmentId.isEmpty())
        return std::nullopt;
    const std::optional<double> number = reporttexts::numberOf(departmentId);
    // Returning none here instead would drop the department filter and print the registrations of
    // every department.
    if (!number)
        throw AppError(AppError::TypeMismatch, QStringLiteral("the department is not a number"));
    return number;
}

// The rehabilitation rooms' department rule: outpatients (18) come from departments 18 and 28 and were
// treated in 28, inpatients (16) from 16; no department keeps every registration.
QString rehabDepartmentRule(const std::optional<double> &department)
{
    // rl is the registration's room and rv the visited one: a patient registered in department 18
    // and treated in 28 passes, one treated in 18 does not.
    if (department == 18.0)
        return QStringLiteral(" and rl.objectdepartemenfk in (18, 28) and rv.objectdepartemenfk = 28");
    if (department == 16.0)
        return QStringLiteral(" and rl.objectdepartemenfk = 16 and rv.objectdepartemenfk = 28");
    // Other numbers end here too: 5 adds no condition.
    return QString();
}

// The month of the recap, from any day of it: the whole month.
PeriodBounds reportMonth(const Args &a)
{
    // The time of day is dropped, so 1 March 00:00 and 15 March 23:59 give the same bounds.
    return PeriodBounds::month(reporttexts::requireDateTime(arg(a, QStringLiteral("monthDate")), QStringLiteral("month")).date());
}

// These recaps carry a single monthDate instead of two period dates, so they set their texts here
// and not through addPeriodAndPrintedBy.
void addRehabTexts(Prepared &p, const Args &a)
{
    p.parameters.insert(QStringLiteral("PrintedBy"), arg(a, QStringLiteral("printedBy")));
    p.parameters.insert(QStringLiteral("Month"), fill(a, period::kMonth));
}

// The month sums of the registration tickets: the tariff of the first ticket row (0 for a null, none
// without tickets), the BPJS and the other patients' counts and totals.
void addTicketSums(Prepared &p, const QString &sources, const QVariantList &values)
{
    // The first ticket is the month's earliest: its tariff stands for all of them.
    const RowSet tickets = Koneksi::ReadRs3(
        QString::fromUtf8(kTicketColumns) + sources + QStringLiteral(" and pr.id = 395 order by pp.tglpelayanan, pp.norec"), values);
    using printing::texts::toAmount;
    // Row 0 exists only when there are tickets, so the empty set is tested before it is read.
    const QVariant tariff = tickets.isEmpty() ? QVariant() : QVariant(toAmount(tickets.at(0, tickets.columnIndex(QStringLiteral("tarif")))).toDouble());
    // The sums stay Decimal over all rows and become double once, when they are handed to the
    // design.
    Decimal counts[4];
    // The position in this list decides which parameter a sum reaches below; reordering the names
    // would swap the printed figures.
    const char *columns[4] = {"qtybpjs", "totalbpjs", "qtynonbpjs", "totalnonbpjs"};
    // With one ticket at 15000 for group 2 and two at 15000 for group 1, the sums end as 1, 15000,
    // 2 and 30000.
    for (int row = 0; row < tickets.rowCount(); ++row)
        for (int i = 0; i < 4; ++i)
            counts[i] += toAmount(tickets.at(row, tickets.columnIndex(QLatin1String(columns[i]))));
    p.parameters.insert(QStringLiteral("BpjsCount"), counts[0].toDouble());
    p.parameters.insert(QStringLiteral("BpjsTariff"), tariff);
    p.parameters.insert(QStringLiteral("BpjsTotal"), counts[1].toDouble());
    p.parameters.insert(QStringLiteral("NonBpjsCount"), counts[2].toDouble());
    p.parameters.insert(QStringLiteral("NonBpjsTariff"), tariff);
    p.parameters.insert(QStringLiteral("NonBpjsTotal"), counts[3].toDouble());
}

} // namespace

// Outpatients and Inpatients run the same service query; the department argument decides their
// rows, and the variant only decides whether the ticket sums are added.
Prepared rehabilitationRecap(const Args &a, RehabRecap which)
{
    // One span serves both the service lines and the ticket query, which keeps the two on the same
    // month.
    const QVariantList span = reportMonth(a).values();
    Prepared p;
    addRehabTexts(p, a);
    // The drug recap leaves before the department is read: its document passes no departmentId,
    // and its rows are fixed to department 28.
    if (which == RehabRecap::Drugs) {
        // Here the department column comes from the registration's objectruanganasalfk room; the
        // other recaps use objectruanganlastfk.
        const QString sources = QString::fromUtf8(kRehabSources).arg(QStringLiteral("objectruanganasalfk"));
        p.data = Statement(QString::fromUtf8(kDrugColumns) + sources
                               + QStringLiteral(" and djp.objectjenisprodukfk = 97 and rv.objectdepartemenfk = 28"),
                           span);
        return p;
    }
    const std::optional<double> department = departmentNumber(arg(a, QStringLiteral("departmentId")));
    // The department rule belongs to the sources and not just to the statement, so that the ticket
    // query is limited in the same way. The sources end inside the where clause, which is why each
    // addition starts with " and".
    const QString sources = QString::fromUtf8(kRehabSources).arg(QStringLiteral("objectruanganlastfk")) + rehabDepartmentRule(department);
    // Product 395, the tickets, stays out of the lines; for the outpatients addTicketSums adds it
    // up instead.
    p.data = Statement(QString::fromUtf8(kServiceColumns) + sources + QStringLiteral(" and pr.objectdepartemenfk = 28 and pr.id <> 395"),
                       span);
    // Other departments keep the design's own label.
    p.parameters.insert(QStringLiteral("DepartmentLabel"), department == 18.0   ? QVariant(QStringLiteral("Rawat Jalan"))
                                                           : department == 16.0 ? QVariant(QStringLiteral("Rawat Inap"))
                                                                                : QVariant());
    // This query runs at once, while p.data only holds the text and values of the main one.
    if (which == RehabRecap::Outpatients)
        addTicketSums(p, sources, span);
    return p;
}

Prepared laboratoryRecap(const Args &a)
{
    Prepared p;
    p.data = Statement(QString::fromUtf8(kLaboratorySql), bounds(a).values());
    const std::optional<double> department = departmentNumber(arg(a, QStringLiteral("departmentId")));
    // Here 18 means every department but 16, unlike the rehabilitation rule. A registration
    // without a known room has a null department and passes neither condition.
    if (department == 18.0)
        p.data.append(QStringLiteral(" and rl.objectdepartemenfk <> 16"));
    else if (department == 16.0)
        p.data.append(QStringLiteral(" and rl.objectdepartemenfk = 16"));
    // The room is the visited one, while the department above is that of the registration's room,
    // so the two filters can name different places.
    p.data.append(equalsIfGiven(QStringLiteral("apd.objectruanganfk"), arg(a, QStringLiteral("roomId")), QStringLiteral("room")));
    p.data.append(equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), arg(a, QStringLiteral("patientGroupId")),
                                QStringLiteral("patient group")));
    // Nothing may be appended after this, because a condition cannot follow the group by and order
    // by.
    p.data.append(QString::fromUtf8(kLaboratoryGrouping));
    addPeriodAndPrintedBy(p, a, period::kAsReceivedQuoted);
    // Other departments keep the design's own label.
    p.parameters.insert(QStringLiteral("DepartmentLabel"), !department          ? QVariant(QStringLiteral("SEMUA INSTALASI"))
                                                           : *department == 18 ? QVariant(QStringLiteral("RAWAT JALAN"))
                                                           : *department == 16 ? QVariant(QStringLiteral("RAWAT INAP"))
                                                                               : QVariant());
    return p;
}

} // namespace tallyhost::management::servicereports

#include "management/laporanpelayanan/servicereports.h"

#include "platform/apperror.h"
#include "printing/documenttexts.h"

namespace tallyhost::management::servicereports {

namespace {

namespace filters = printing::reportfilters;
namespace reporttexts = printing::reporttexts;
namespace periods = printing::reporttexts::period;
using namespace printing::periodreport;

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

constexpr auto kServiceColumns = R"sql(
select pp.tglpelayanan, dl.namadepartemen, kps.kelompokpasien, pr.id, pr.namaproduk, pp.hargajual, pp.jumlah,
       pp.hargajual * pp.jumlah as subtotal)sql";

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
  and djp.objectjenisprodukfk <> 97{filters}
group by pd.noregistrasi, pp.tglpelayanan, dl.namadepartemen, rv.namaruangan, kps.kelompokpasien, pr.id, pr.namaproduk,
         pp.hargajual, pp.jumlah, pp.hargadiscount
order by pp.tglpelayanan)sql";

// The department of a recap read as a number; empty is none.
std::optional<double> departmentNumber(const QString &departmentId)
{
    if (departmentId.isEmpty())
        return std::nullopt;
    const std::optional<double> number = reporttexts::numberOf(departmentId);
    if (!number)
        throw AppError(AppError::TypeMismatch, QStringLiteral("the department is not a number"));
    return number;
}

// The rehabilitation rooms' department rule: outpatients (18) come from departments 18 and 28 and were
// treated in 28, inpatients (16) from 16; no department keeps every registration.
doc::Clause rehabDepartmentRule()
{
    return doc::Clause::made({QStringLiteral("departmentId")}, [](const doc::PrintCall &call) {
        const std::optional<double> department = departmentNumber(call.arg(QStringLiteral("departmentId")));
        if (department == 18.0)
            return doc::Fragment{QStringLiteral(" and rl.objectdepartemenfk in (18, 28) and rv.objectdepartemenfk = 28")};
        if (department == 16.0)
            return doc::Fragment{QStringLiteral(" and rl.objectdepartemenfk = 16 and rv.objectdepartemenfk = 28")};
        return doc::Fragment{};
    });
}

// The month of the recap, from any day of it: the whole month.
doc::Bind reportMonth()
{
    return month(QStringLiteral("monthDate"), QStringLiteral("month"));
}

// The services of the recaps of one department.
QString departmentSources()
{
    return QString::fromUtf8(kRehabSources).arg(QStringLiteral("objectruanganlastfk")) + QStringLiteral("{department}");
}

// The month sums of the registration tickets: the tariff of the first ticket row (0 for a null, none
// without tickets), the BPJS and the other patients' counts and totals. The first ticket is the
// month's earliest: its tariff stands for all of them.
const doc::Query &ticketQuery()
{
    static const doc::Query query{
        .sql = QString::fromUtf8(kTicketColumns) + departmentSources() + QStringLiteral(" and pr.id = 395 order by pp.tglpelayanan, pp.norec"),
        .binds = {reportMonth()},
        .places = {{"department", {rehabDepartmentRule()}}}};
    return query;
}

// A label by the department read as a number: for none, for 18 and for 16; other departments keep
// the design's own.
doc::Value departmentLabel(const char *none, const char *outpatients, const char *inpatients)
{
    const QString argument = QStringLiteral("departmentId");
    const QVariant noneText = none ? QVariant(QString::fromUtf8(none)) : QVariant();
    return doc::Value::ofArguments(
        [=](const doc::PrintCall &call) -> QVariant {
            const std::optional<double> department = departmentNumber(call.arg(argument));
            return !department          ? noneText
                   : *department == 18 ? QVariant(QString::fromUtf8(outpatients))
                   : *department == 16 ? QVariant(QString::fromUtf8(inpatients))
                                       : QVariant();
        },
        {argument});
}

} // namespace

doc::Query rehabilitationRecap(RehabRecap which)
{
    if (which == RehabRecap::Drugs)
        return {QString::fromUtf8(kDrugColumns) + QString::fromUtf8(kRehabSources).arg(QStringLiteral("objectruanganasalfk"))
                    + QStringLiteral(" and djp.objectjenisprodukfk = 97 and rv.objectdepartemenfk = 28"),
                {reportMonth()}};
    return {.sql = QString::fromUtf8(kServiceColumns) + departmentSources() + QStringLiteral(" and pr.objectdepartemenfk = 28 and pr.id <> 395"),
            .binds = {reportMonth()},
            .places = {{"department", {rehabDepartmentRule()}}}};
}

QList<doc::Param> rehabilitationTexts(RehabRecap which)
{
    QList<doc::Param> texts{{"PrintedBy", argument(QStringLiteral("printedBy"))}, {"Month", text(periods::kMonth)}};
    if (which != RehabRecap::Drugs)
        texts << doc::Param{"DepartmentLabel", departmentLabel(nullptr, "Rawat Jalan", "Rawat Inap")};
    return texts;
}

doc::Hook rehabilitationTicketSums()
{
    return [](doc::PrintCall &call) {
        const RowSet tickets = call.read(ticketQuery());
        using printing::texts::toAmount;
        const QVariant tariff =
            tickets.isEmpty() ? QVariant() : QVariant(toAmount(tickets.at(0, tickets.columnIndex(QStringLiteral("tarif")))).toDouble());
        Decimal counts[4];
        const char *columns[4] = {"qtybpjs", "totalbpjs", "qtynonbpjs", "totalnonbpjs"};
        for (int row = 0; row < tickets.rowCount(); ++row)
            for (int i = 0; i < 4; ++i)
                counts[i] += toAmount(tickets.at(row, tickets.columnIndex(QLatin1String(columns[i]))));
        call.setParam(QStringLiteral("BpjsCount"), counts[0].toDouble());
        call.setParam(QStringLiteral("BpjsTariff"), tariff);
        call.setParam(QStringLiteral("BpjsTotal"), counts[1].toDouble());
        call.setParam(QStringLiteral("NonBpjsCount"), counts[2].toDouble());
        call.setParam(QStringLiteral("NonBpjsTariff"), tariff);
        call.setParam(QStringLiteral("NonBpjsTotal"), counts[3].toDouble());
    };
}

doc::Query laboratoryRecap()
{
    const doc::Clause department = doc::Clause::made({QStringLiteral("departmentId")}, [](const doc::PrintCall &call) {
        const std::optional<double> department = departmentNumber(call.arg(QStringLiteral("departmentId")));
        if (department == 18.0)
            return doc::Fragment{QStringLiteral(" and rl.objectdepartemenfk <> 16")};
        if (department == 16.0)
            return doc::Fragment{QStringLiteral(" and rl.objectdepartemenfk = 16")};
        return doc::Fragment{};
    });
    return {.sql = QString::fromUtf8(kLaboratorySql),
            .binds = {period()},
            .places = {{"filters",
                        {department, filters::equalsIfGiven(QStringLiteral("apd.objectruanganfk"), QStringLiteral("roomId"), QStringLiteral("room")),
                         filters::equalsIfGiven(QStringLiteral("pd.objectkelompokpasienlastfk"), QStringLiteral("patientGroupId"),
                                                QStringLiteral("patient group"))}}}};
}

QList<doc::Param> laboratoryTexts()
{
    return periodAndPrintedBy(periods::kAsReceivedQuoted)
           + QList<doc::Param>{{"DepartmentLabel", departmentLabel("SEMUA INSTALASI", "RAWAT JALAN", "RAWAT INAP")}};
}

} // namespace tallyhost::management::servicereports

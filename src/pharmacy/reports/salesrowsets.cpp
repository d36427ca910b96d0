#include "pharmacy/reports/salesrowsets.h"

#include "core/koneksi.h"
#include "printing/periodreport.h"
#include "printing/reportfilters.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace filters = printing::reportfilters;

namespace {

enum class Kind { Prescription, AnonymousSale, PatientSale };

// One set's text, its conditions in the place of its name.
QString oneSet(const SalesSet &set, const QString &place)
{
    QString text = u"select "_s + set.columns + u" "_s + set.from + u" where true{"_s + place + u"}"_s + set.condition;
    if (!set.groupBy.isEmpty())
        text += u" group by "_s + set.groupBy;
    return text;
}

QList<doc::Clause> conditionsOf(Kind kind, const SalesFilters &f)
{
    const bool prescription = kind == Kind::Prescription;
    QList<doc::Clause> c{printing::periodreport::within(prescription ? u"sr.tglresep"_s : u"sp.tglstruk"_s, f.dateFrom, f.dateTo)};
    if (prescription) {
        c << filters::equalsIfGiven(u"sr.penulisresepfk"_s, f.staffId, u"staff member"_s)
          << filters::equalsIfGiven(u"sr.ruanganfk"_s, f.roomId, u"room"_s);
        if (!f.patientGroupId.isEmpty())
            c << filters::equalsIfGiven(u"pd.objectkelompokpasienlastfk"_s, f.patientGroupId, u"patient group"_s);
    } else {
        c << (kind == Kind::AnonymousSale ? u" and sp.nostruk_intern = '-'"_s : u" and sp.nostruk_intern <> '-'"_s);
        if (f.counterSalesOnly)
            c << u" and left(sp.nostruk, 2) = 'OB'"_s;
        if (f.employeeKind)
            c << *f.employeeKind;
        c << filters::equalsIfGiven(u"sp.objectpegawaipenanggungjawabfk"_s, f.staffId, u"staff member"_s)
          << filters::equalsIfGiven(u"sp.objectruanganfk"_s, f.roomId, u"room"_s);
    }
    return c;
}

} // namespace

doc::Query salesRowSets(const SalesSets &sets, const SalesFilters &f, const QString &head, const QString &tail)
{
    doc::Query query{.sql = head};
    const std::tuple<const SalesSet &, Kind, QString> each[] = {{sets.prescriptions, Kind::Prescription, u"prescriptions"_s},
                                                                {sets.anonymousSales, Kind::AnonymousSale, u"anonymousSales"_s},
                                                                {sets.patientSales, Kind::PatientSale, u"patientSales"_s}};
    bool first = true;
    for (const auto &[set, kind, place] : each) {
        if (set.columns.isEmpty())
            continue;
        if (!first)
            query.sql += u"\n union all\n "_s;
        first = false;
        query.sql += oneSet(set, place);
        query.places << doc::Place{place, conditionsOf(kind, f)};
    }
    query.sql += tail;
    return query;
}

doc::Value roomText(const QString &roomArgument)
{
    return doc::Value::ofArguments(
        [roomArgument](const doc::PrintCall &call) -> QVariant {
            QString name;
            if (!call.arg(roomArgument).isEmpty()) {
                const RowSet rows = call.read({.sql = u"select namaruangan from ruangan_m where true{room}"_s,
                                               .places = {{u"room"_s, {filters::equalsIfGiven(u"id"_s, roomArgument, u"room"_s)}}}});
                if (!rows.isEmpty())
                    name = rows.at(0, 0).toString();
            }
            return u"Ruangan : "_s + (name.isEmpty() ? u"SEMUA DEPO"_s : name);
        },
        {roomArgument});
}

QList<doc::Param> salesPeriod()
{
    namespace periodreport = printing::periodreport;
    return {{"Period", periodreport::text(printing::reporttexts::period::kAsReceived, printing::reporttexts::NotADate::Fails,
                                          {{u"dateFrom"_s, u"tglAwal"_s}, {u"dateTo"_s, u"tglAkhir"_s}})},
            {"PrintedBy", periodreport::argument(u"petugas"_s)}};
}

} // namespace tallyhost::pharmacy::reports

/*
 * Builds one SQL statement from up to three selects, and the heading texts printed with it.
 * salesRowSets has oneSet finish each set in turn: period, filters of its kind, own condition,
 * grouping. Text and bound values grow together, so a value must be appended along with its
 * placeholder.
 */
#include "pharmacy/reports/salesrowsets.h"

#include "core/koneksi.h"
#include "printing/periodbounds.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace filters = printing::reportfilters;
using filters::Statement;

namespace {

enum class Kind { Prescription, AnonymousSale, PatientSale };

Statement oneSet(const SalesSet &set, Kind kind, const SalesFilters &f)
{
    const bool prescription = kind == Kind::Prescription;
    // "where true" lets every later condition start with " and", whichever of them are added.
    Statement s(u"select "_s + set.columns + u" "_s + set.from + u" where true"_s);
    s.append(printing::PeriodBounds::fromRequest(f.dateFrom, f.dateTo).condition(prescription ? u"sr.tglresep"_s : u"sp.tglstruk"_s));
    if (prescription) {
        s.append(filters::equalsIfGiven(u"sr.penulisresepfk"_s, f.staffId, u"staff member"_s));
        s.append(filters::equalsIfGiven(u"sr.ruanganfk"_s, f.roomId, u"room"_s));
        s.append(filters::equalsIfGiven(u"pd.objectkelompokpasienlastfk"_s, f.patientGroupId, u"patient group"_s));
    } else {
        // A null internal number satisfies neither comparison, so such a sale is in neither set,
        // and no sale is in both.
        s.append(kind == Kind::AnonymousSale ? u" and sp.nostruk_intern = '-'"_s : u" and sp.nostruk_intern <> '-'"_s);
        if (f.counterSalesOnly)
            s.append(u" and left(sp.nostruk, 2) = 'OB'"_s);
        if (!f.employeeKind.isEmpty())
            s.append(u" and sp.namakurirpengirim = ?"_s, {f.employeeKind});
        s.append(filters::equalsIfGiven(u"sp.objectpegawaipenanggungjawabfk"_s, f.staffId, u"staff member"_s));
        s.append(filters::equalsIfGiven(u"sp.objectruanganfk"_s, f.roomId, u"room"_s));
    }
    // Still part of the where clause, so it must come before the grouping.
    s.append(set.condition);
    if (!set.groupBy.isEmpty())
        s.append(u" group by "_s + set.groupBy);
    return s;
}

} // namespace

Statement salesRowSets(const SalesSets &sets, const SalesFilters &f)
{
    Statement all;
    // Prescriptions come first because a union takes its column names from its first select: the
    // sales' bare '-' gets its name there.
    const std::pair<const SalesSet &, Kind> each[] = {{sets.prescriptions, Kind::Prescription},
                                                      {sets.anonymousSales, Kind::AnonymousSale},
                                                      {sets.patientSales, Kind::PatientSale}};
    for (const auto &[set, kind] : each) {
        if (set.columns.isEmpty())
            continue;
        // Tests the text so far, not the position, so a skipped first set leaves no leading "union
        // all".
        if (!all.isEmpty())
            all.append(u"\n union all\n "_s);
        all.append(oneSet(set, kind, f));
    }
    return all;
}

QString roomText(const QString &roomId)
{
    QString name;
    // Without this check an empty id would add no condition, and the lookup would return some
    // arbitrary room's name.
    if (!roomId.isEmpty()) {
        const Statement lookup = Statement(u"select namaruangan from ruangan_m where true"_s)
                                     .append(filters::equalsIfGiven(u"id"_s, roomId, u"room"_s));
        const RowSet rows = Koneksi::ReadRs(lookup.text(), lookup.values());
        if (!rows.isEmpty())
            name = rows.at(0, 0).toString();
    }
    return u"Ruangan : "_s + (name.isEmpty() ? u"SEMUA DEPO"_s : name);
}

void addSalesPeriod(printing::periodreport::Prepared &p, const printing::periodreport::Args &args)
{
    using namespace printing::periodreport;
    Args named = args;
    named.insert(u"dateFrom"_s, arg(args, u"tglAwal"_s));
    named.insert(u"dateTo"_s, arg(args, u"tglAkhir"_s));
    named.insert(u"printedBy"_s, arg(args, u"petugas"_s));
    addPeriodAndPrintedBy(p, named, printing::reporttexts::period::kAsReceived);
}

} // namespace tallyhost::pharmacy::reports

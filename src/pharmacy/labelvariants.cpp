/*
 * Builds the option sets from which the prescription label query is generated, one function for
 * each label form. A function appends columns in the order they are selected and then sets the
 * join switches that those columns and the label's row rules need. Columns and switches must
 * agree, because an expression may use an alias such as aa, jk or sn only when its join is
 * switched on. The recap label also takes its constant columns and its item condition from a row
 * of the table of times of taking.
 */
#include "pharmacy/labelvariants.h"

namespace tallyhost::pharmacy {

using namespace labelcolumns;

namespace {

// The compounded value stays empty, which makes the query use the one expression in both of its
// parts.
LabelColumn same(const char *alias, const QString &value)
{
    return {QString::fromLatin1(alias), value};
}

LabelColumn same(const char *alias, const char *value)
{
    return {QString::fromLatin1(alias), QString::fromLatin1(value)};
}

// 'Paracetamol 500 (10)' and ' Racikan (N)'.
LabelColumn nameWithAmount(const QString &count)
{
    // The count is an SQL expression set into the compounded name: a count of 5 gives ' Racikan
    // (5)'. Joining with || gives null as soon as one operand is null, so a null count makes the
    // whole name null.
    return {QStringLiteral("namaproduk"), QStringLiteral("pr.namaproduk || ' (' || pp.jumlah || ')'"),
            QStringLiteral("' Racikan (' || %1 || ')'").arg(count)};
}

// 'Paracetamol 500' and 'rke-2 Racikan'.
LabelColumn nameOrRecipe()
{
    // The compounded name is made from pp.rke alone, so it doesn't need a product row.
    return {QStringLiteral("namaproduk"), QStringLiteral("pr.namaproduk"), QStringLiteral("'rke-' || pp.rke || ' Racikan'")};
}

LabelColumn amount(const QString &count)
{
    return {QStringLiteral("jumlah"), QStringLiteral("pp.jumlah"), count};
}

} // namespace

PrescriptionLabelOptions smallLabel(SmallLabel form)
{
    const bool checklist = form == SmallLabel::Checklist;
    // The same count expression serves the product name and the amount column, so both show the
    // same number. A product without a strength counts as strength 1 here.
    const QString n = compoundedCount(checklist ? Division::Fractional : Division::WholeNumbers, WithoutStrength::CountsOne);
    PrescriptionLabelOptions o;
    if (!checklist)
        o.columns << same("noidentitas", "ps.noidentitas");
    o.columns << same("nocm", "ps.nocm") << same("namapasien", "ps.namapasien") << same("tgllahir", birthDateText())
              << same("noresep", "sr.noresep") << same("tglresep", prescriptionDateText()) << nameWithAmount(n)
              << same("aturanpakai", "pp.aturanpakai") << same("rke", "pp.rke") << same("alamat", address());
    if (checklist)
        o.columns << same("notelepon", "ps.notelepon");
    o.columns << standardUnit() << amount(n) << timesOfTaking()
              << same("keteranganpakai", "coalesce(pp.keteranganpakai, '')") << same("umur", ageText())
              << same("tglkadaluarsa", expiryText(WithoutExpiry::Empty)) << prescriptionUnitOrStandard();
    // The stock join drops items without a matching stock row, so the checklist form can list
    // items that the stocked form leaves out.
    o.stockRequired = !checklist;
    return o;
}

PrescriptionLabelOptions blueRecapLabel()
{
    // These columns are also the base of the dispensing label, so a change here changes that label
    // too.
    PrescriptionLabelOptions o;
    o.columns << same("noidentitas", "ps.noidentitas") << same("nocm", "ps.nocm") << same("namapasien", "ps.namapasien")
              << same("tgllahir", birthDateText()) << same("noresep", "sr.noresep")
              << same("tglresep", prescriptionDateText()) << nameOrRecipe() << same("aturanpakai", "pp.aturanpakai")
              << same("rke", "pp.rke") << same("alamat", address()) << same("notelepon", "coalesce(ps.notelepon, '')")
              << standardUnit() << amount(compoundedCount(Division::WholeNumbers, WithoutStrength::GivesNull))
              << same("keteranganpakai", "coalesce(pp.keteranganpakai, '')") << same("waktuminum", "'-'")
              << same("waktu", "'-'") << same("umur", ageText()) << same("tglkadaluarsa", expiryText(WithoutExpiry::Empty))
              << timesOfTaking() << prescriptionUnitOrStandard();
    // With the product join optional, a compounded item without a product row keeps its 'rke-'
    // name, while its amount becomes null because the strength is null.
    o.compoundedProductOptional = true;
    return o;
}

PrescriptionLabelOptions dispensingLabel()
{
    // Starts from a copy of the blue recap options, including the optional product join, and
    // changes only the name and the room.
    PrescriptionLabelOptions o = blueRecapLabel();
    for (LabelColumn &c : o.columns) {
        // The sex's display text follows the name where there is one; without it the name stands alone.
        if (c.alias == QLatin1String("namapasien"))
            c.readyMade = QStringLiteral("ps.namapasien || coalesce(' ( ' || jk.reportdisplay || ' )', '')");
    }
    // The room table is joined only in the ready-made part, so the compounded value has to be a
    // constant. Using ru there would make the query fail.
    o.columns.prepend({QStringLiteral("namaruangan"), QStringLiteral("ru.namaruangan"), QStringLiteral("'-'")});
    // Needed by both changes above: it joins ru for the room and jk for the sex.
    o.roomAndSex = true;
    return o;
}

PrescriptionLabelOptions outpatientRecapLabel()
{
    const QString n = compoundedCount(Division::WholeNumbers, WithoutStrength::GivesNull);
    PrescriptionLabelOptions o;
    // With a queue row of jenis 'A' and noantri 12, noresep reads 'A-12'; without a queue number
    // it is the prescription number.
    o.columns << same("nocm", "ps.nocm") << same("namapasien", "ps.namapasien") << same("tgllahir", birthDateText())
              << same("noresep", "case when aa.noantri is null then sr.noresep else concat(aa.jenis, '-', aa.noantri) end")
              << same("tglresep", prescriptionDateText()) << nameWithAmount(n) << same("aturanpakai", "pp.aturanpakai")
              << same("rke", "pp.rke") << same("alamat", address()) << same("notelepon", "ps.notelepon")
              << standardUnit() << amount(n) << timesOfTaking()
              << same("keteranganpakai", "coalesce(nullif(pp.keteranganpakai, ''), '-')");
    o.unitsRequired = true;
    // No column here uses sn, so its join is left out. Adding prescriptionUnitOrStandard() to this
    // label would need the join back.
    o.prescriptionUnit = false;
    o.queueNumber = true;
    return o;
}

const QList<TimeOfTaking> &timesOfTheDay()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The values in each row follow the member order of TimeOfTaking: word, flag, waktuminum,
    // waktu, labelText.
    static const QList<TimeOfTaking> times = {
        {QStringLiteral("Pagi"), QStringLiteral("ispagi"), QStringLiteral("Pagi"), QStringLiteral("Pagi : 06:00"),
         QStringLiteral("Pagi : 06:00")},
        {QStringLiteral("Siang"), QStringLiteral("issiang"), QStringLiteral("Siang"), QStringLiteral("Siang : 14:00"),
         QStringLiteral("Siang : 14:00")},
        {QStringLiteral("Sore"), QStringLiteral("issore"), QStringLiteral("Sore"), QStringLiteral("Sore : 18:00"),
         QStringLiteral("Sore : 18:00")},
        {QStringLiteral("Malam"), QStringLiteral("ismalam"), QStringLiteral("Malam"), QStringLiteral("Malam : 22:00"),
         QStringLiteral("Malam : 22:00")},
        {QStringLiteral("-"), QString(), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("- -")},
    };
    return times;
}

std::optional<TimeOfTaking> timeOfTaking(const QString &word)
{
    // Returns a copy of the row found. The word "-" is a row of its own with an empty flag, so it
    // gives a value and not nullopt.
    for (const TimeOfTaking &t : timesOfTheDay())
        if (t.word == word)
            return t;
    return std::nullopt;
}

// The time sets the constant columns, the item condition and two small differences: the phone's
// null handling for "-" and the compounded unit for "Siang".
PrescriptionLabelOptions recapLabel(const TimeOfTaking &time, WithIdentity identity)
{
    // Makes an SQL literal by putting quotes around the text, without escaping. The texts must
    // therefore contain no apostrophe, which holds for the table above.
    const auto constant = [](const QString &text) { return QStringLiteral("'%1'").arg(text); };
    const bool everyItem = time.flag.isEmpty();
    const bool noon = time.word == QLatin1String("Siang");
    PrescriptionLabelOptions o;
    if (identity == WithIdentity::Yes)
        o.columns << same("noidentitas", "ps.noidentitas");
    // substr starts at the third character, so '3x1' gives '1'. In the ready-made aturanpakai,
    // concat skips nulls, so a missing unit or note leaves the rest of the text standing, whereas
    // || would make it all null.
    o.columns << same("snsatuanresep", "sn.satuanresep") << same("aturanpakaisubstr", "substr(pp.aturanpakai, 3, 100)")
              << same("keteranganpakaii", "pp.keteranganpakai") << same("nocm", "ps.nocm")
              << same("namapasien", "ps.namapasien") << same("tgllahir", birthDateText()) << same("noresep", "sr.noresep")
              << same("tglresep", prescriptionDateText()) << nameOrRecipe()
              << LabelColumn{QStringLiteral("aturanpakai"),
                             QStringLiteral("concat(pp.aturanpakai, sn.satuanresep, '(', pp.keteranganpakai, ')')"),
                             QStringLiteral("pp.aturanpakai")}
              << same("rke", "pp.rke") << same("alamat", address())
              << same("notelepon", everyItem ? "coalesce(ps.notelepon, '')" : "ps.notelepon") << standardUnit()
              << amount(compoundedCount(Division::WholeNumbers, WithoutStrength::GivesNull))
              << same("keteranganpakai", "coalesce(left(pp.keteranganpakai, 1), '')")
              << same("waktuminum", constant(time.waktuminum)) << same("waktu", constant(time.waktu))
              << same("umur", ageText()) << same("tglkadaluarsa", expiryText(WithoutExpiry::Null));
    LabelColumn unit = prescriptionUnitOrStandard();
    // The noon label reads a compounded item's unit as a ready-made item's.
    if (noon)
        unit.compounded = QStringLiteral("coalesce(sn.satuanresep, ss.satuanstandar)");
    o.columns << unit;
    // "ispagi" adds " and pp.ispagi = true" to both parts of the query, which leaves out items
    // whose flag is false or null. The empty flag of "-" adds no condition.
    o.takenAtFlag = time.flag;
    return o;
}

} // namespace tallyhost::pharmacy

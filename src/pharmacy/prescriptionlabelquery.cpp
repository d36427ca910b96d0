/*
 * Generates the SQL of the prescription label query from a set of options. The query has two
 * parts, ready-made and compounded, which go through the same builder and are joined with union
 * all. The column list is shared, so both parts select the same aliases in the same order, as the
 * union requires. The labelcolumns functions supply expressions that rely on the aliases joined
 * here, and some of those joins depend on the options or on the part.
 */
#include "pharmacy/prescriptionlabelquery.h"

#include <QStringList>

namespace tallyhost::pharmacy {

namespace {

// One address per patient, the first by key, so a second address row never doubles a label.
constexpr auto kFirstAddress =
    "left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) alm on true";

// Chooses the kind of packing, the starting table, the visit and the column values of one half of
// the query.
enum class Part { ReadyMade, Compounded };

QString selectList(const QList<LabelColumn> &columns, Part part)
{
    QStringList items;
    for (const LabelColumn &c : columns) {
        // The compounded expression is used only in the compounded part and only when one is
        // given. standardUnit() thus reads ss.satuanstandar in the first part and jr.jenisracikan
        // in the second.
        const QString value = part == Part::Compounded && !c.compounded.isEmpty() ? c.compounded : c.readyMade;
        items << QStringLiteral("%1 as %2").arg(value, c.alias);
    }
    return items.join(QStringLiteral(",\n       "));
}

// The order matters: the registration is found through the visit, the patient through the
// registration, and the address subquery refers to ps.id. The aliases pp, sr, pr and apd must
// already be joined by the caller.
QStringList commonJoins(const PrescriptionLabelOptions &o, Part part)
{
    QStringList joins;
    joins << QStringLiteral("inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk")
          << QStringLiteral("inner join pasien_m ps on ps.id = pd.nocmfk")
          << QString::fromLatin1(kFirstAddress);
    // One switch governs the standard unit and the kind of compounding: an inner join drops items
    // that lack them, a left join keeps them with nulls.
    const QString unitJoin = o.unitsRequired ? QStringLiteral("inner join") : QStringLiteral("left join");
    joins << unitJoin + QStringLiteral(" satuanstandar_m ss on ss.id = pp.satuanviewfk");
    if (o.prescriptionUnit)
        joins << QStringLiteral("left join satuanresep_m sn on sn.id = pp.satuanresepfk");
    // The alias jr exists only in this part, so a ready-made expression must not use it.
    if (part == Part::Compounded)
        joins << unitJoin + QStringLiteral(" jenisracikan_m jr on jr.id = pp.jenisobatfk");
    // Several stock rows can match one item. No spd column is among the shared column values, so
    // the select distinct folds such repeats into one row.
    if (o.stockRequired)
        joins << QStringLiteral("inner join stokprodukdetail_t spd on spd.nostrukterimafk = pp.strukterimafk"
                                " and spd.objectprodukfk = pp.produkfk and spd.objectruanganfk = sr.ruanganfk");
    if (o.queueNumber)
        joins << QStringLiteral("left join antrianapotik_t aa on aa.noresep = sr.noresep");
    if (o.roomAndSex) {
        // A compounded row gets no room join, so a room column needs a compounded value that
        // doesn't use ru. The sex is joined in both parts.
        if (part == Part::ReadyMade)
            joins << QStringLiteral("left join ruangan_m ru on ru.id = apd.objectruanganfk");
        joins << QStringLiteral("left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk");
    }
    return joins;
}

QString part(const PrescriptionLabelOptions &o, Part part)
{
    QStringList lines;
    // Distinct works on the selected columns only, so two items that agree in all of them give a
    // single row.
    lines << QStringLiteral("select distinct ") + selectList(o.columns, part);
    if (part == Part::ReadyMade) {
        // Here the visit is found through the item's own noregistrasifk.
        lines << QStringLiteral("from pelayananpasien_t pp")
              << QStringLiteral("inner join strukresep_t sr on sr.norec = pp.strukresepfk")
              << QStringLiteral("inner join produk_m pr on pr.id = pp.produkfk")
              << QStringLiteral("inner join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk");
    } else {
        // A compounded medicine belongs to the prescription's own visit, not to its lines' visits.
        lines << QStringLiteral("from strukresep_t sr")
              << QStringLiteral("inner join pelayananpasien_t pp on pp.strukresepfk = sr.norec")
              << QStringLiteral("inner join antrianpasiendiperiksa_t apd on apd.norec = sr.pasienfk")
              << (o.compoundedProductOptional ? QStringLiteral("left join") : QStringLiteral("inner join"))
                     + QStringLiteral(" produk_m pr on pr.id = pp.produkfk");
    }
    lines << commonJoins(o, part);
    // Only %1 is filled in here, with 2 or 1 for the kind of packing. The {products} mark stays in
    // the text as the place where the product clauses go, right after the key condition.
    QString where = QStringLiteral("where pp.jeniskemasanfk = %1 and sr.norec = ?{products}")
                        .arg(part == Part::ReadyMade ? 2 : 1);
    // The flag is a column name and becomes part of the SQL text, so it can't be a bound value. It
    // has to come from a fixed list such as the times of taking.
    if (!o.takenAtFlag.isEmpty())
        where += QStringLiteral(" and pp.%1 = true").arg(o.takenAtFlag);
    lines << where;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

doc::Query prescriptionLabelQuery(const PrescriptionLabelOptions &options, const doc::Bind &prescription,
                                  const QList<doc::Clause> &products)
{
    // Each part has its own ? for the prescription key, which is why the same bind is listed
    // twice. Union all removes no duplicates between the parts; the kind of packing already keeps
    // their items apart.
    return {.sql = part(options, Part::ReadyMade) + QStringLiteral("\nunion all\n") + part(options, Part::Compounded),
            .binds = {prescription, prescription},
            .places = {{QStringLiteral("products"), products}}};
}

namespace labelcolumns {

QString birthDateText()
{
    return QStringLiteral("to_char(ps.tgllahir, 'DD-MM-YYYY')");
}

QString prescriptionDateText()
{
    return QStringLiteral("to_char(sr.tglresep, 'DD-MM-YYYY')");
}

QString address()
{
    return QStringLiteral("coalesce(alm.alamatlengkap, '-')");
}

QList<LabelColumn> timesOfTaking()
{
    const auto time = [](const char *alias, const char *flag, const char *word) {
        // A null flag falls to the else branch and shows "-", just like false.
        return LabelColumn{QString::fromLatin1(alias),
                           QStringLiteral("case when pp.%1 then '%2' else '-' end")
                               .arg(QLatin1String(flag), QLatin1String(word))};
    };
    return {time("siang", "issiang", "Siang"), time("pagi", "ispagi", "Pagi"), time("malam", "ismalam", "Malam"),
            time("sore", "issore", "Sore")};
}

QString ageText()
{
    // The dates are cut to whole days first. A birth on 2000-01-15 and a registration on
    // 2024-03-30 give 24 years, 2 months and 15 days. The one arg() call fills all three places of
    // %1.
    const QString age = QStringLiteral("age(pd.tglregistrasi::date, ps.tgllahir::date)");
    return QStringLiteral("'(' || date_part('year', %1) || 'Thn ' || date_part('month', %1) || ' Bln ' || "
                          "date_part('day', %1) || ' Hr)'")
        .arg(age);
}

QString expiryText(WithoutExpiry without)
{
    // Expiry is a clinical time: always on the 24-hour clock.
    const QString text = QStringLiteral("to_char(pp.tglkadaluarsa, 'DD-MM-YYYY HH24:MI')");
    // A missing expiry makes to_char give null, which coalesce turns into an empty text where that
    // is asked for.
    return without == WithoutExpiry::Empty ? QStringLiteral("coalesce(%1, '')").arg(text) : text;
}

// The division comes before the multiplication, so whole numbers lose the remainder early.
// Quantity 15, dose 10 and strength 3 give 15 / 10 = 1, times 3 = 3, while the fractional form
// gives 1.5 times 3 = 4.5. Without a strength the result is the bare quotient or null, as asked.
QString compoundedCount(Division division, WithoutStrength without)
{
    if (division == Division::WholeNumbers) {
        const QString strength = without == WithoutStrength::CountsOne ? QStringLiteral("coalesce(pr.kekuatan::int, 1)")
                                                                        : QStringLiteral("pr.kekuatan::int");
        return QStringLiteral("(pp.qtydetailresep::int / pp.dosis::int * %1)").arg(strength);
    }
    const QString strength = without == WithoutStrength::CountsOne ? QStringLiteral("coalesce(pr.kekuatan::float8, 1)")
                                                                    : QStringLiteral("pr.kekuatan::float8");
    return QStringLiteral("(pp.qtydetailresep::float8 / pp.dosis::float8 * %1)").arg(strength);
}

LabelColumn standardUnit()
{
    // The compounded value reads jr, which is joined in that part alone, and an item without a
    // kind of compounding shows an empty text.
    return {QStringLiteral("satuanstandar"), QStringLiteral("ss.satuanstandar"), QStringLiteral("coalesce(jr.jenisracikan, '')")};
}

LabelColumn prescriptionUnitOrStandard()
{
    // Both values read sn, so a label with this column must keep prescriptionUnit on. With neither
    // unit present a ready-made row gives null, while a compounded row ends with an empty text.
    return {QStringLiteral("satuanresep"), QStringLiteral("coalesce(sn.satuanresep, ss.satuanstandar)"),
            QStringLiteral("coalesce(sn.satuanresep, jr.jenisracikan, '')")};
}

} // namespace labelcolumns

} // namespace tallyhost::pharmacy

/*
 * Supplies what the desk's documents share: window and selector settings, pieces of sql, and texts
 * for slips and receipts. The sql helpers only build text before a query runs; they fix the
 * aliases a query has to use, alm for the address row and, in ageSql, ps for the patient. The
 * value helpers settle what a missing value prints, while slipHospitalTexts writes straight into
 * the report it is handed.
 */
#include "registration/deskdocuments.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "printing/documenttexts.h"
#include "printing/reporttexts.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

printing::WindowSpec deskWindow(const char *printerKey)
{
    return {.name = u"frmCetakPendaftaran"_s,
            .printerKey = QString::fromUtf8(printerKey),
            .guardedButtons = true,
            .perUserPrinter = true,
            .rememberPerUserPrinter = true};
}

doc::Selector deskSelector(const char *selector, const char *by, const char *notation)
{
    return {QString::fromUtf8(selector), u"Sedang Dicetak!!"_s, QString::fromUtf8(by), {QString::fromUtf8(notation)}};
}

QString withFirstAddress(const QString &sql)
{
    static const QRegularExpression mark(u"\\{first address of (\\w+)(, inner)?\\}"_s);
    QString text = sql;
    QRegularExpressionMatch m;
    // Each pass searches from the start again; the join put in holds no mark, so the loop ends
    // once all are replaced. The alias is alm every time, so two marks in one from clause would
    // clash.
    while ((m = mark.match(text)).hasMatch()) {
        const QString join = u"%1 join lateral (select a.* from alamat_m a where a.nocmfk = %2.id order by a.id limit 1) alm on true"_s
                                 .arg(m.capturedLength(2) ? u""_s : u"left"_s, m.captured(1))
                                 .trimmed();
        text.replace(m.capturedStart(), m.capturedLength(), join);
    }
    return text;
}

QString firstOrDash(const doc::PrintCall &call, const QString &column)
{
    const QVariant value = call.first(column);
    return value.isNull() ? u"-"_s : value.toString();
}

QString ageToday(const QVariant &birthDate, AgeUnits units)
{
    const QString birth = birthDate.toDate().toString(u"yyyy/MM/dd"_s);
    const QString reference = printing::texts::databaseToday().toString(Qt::ISODate);
    return units == AgeUnits::Days ? mdTerbilang::HitungUmurHari(birth, reference) : mdTerbilang::HitungUmur(birth, reference);
}

QString ageSql(const QString &at, const char *years, const char *months, const char *days)
{
    const auto part = [&at](const char *field, const char *unit) {
        return u"extract(%1 from age(%2, ps.tgllahir))::int || '%3'"_s.arg(QLatin1String(field), at, QString::fromUtf8(unit));
    };
    // In sql a null part makes the whole concatenation null, so bare units never print without
    // numbers. The units are placed between single quotes unescaped and must contain none.
    return part("year", years) + u" || "_s + part("month", months) + u" || "_s + part("day", days);
}

QString staffNameOrDash(const QString &staffId)
{
    return printing::reporttexts::printedByName(staffId);
}

void slipHospitalTexts(report::Report &r)
{
    const HospitalProfile &p = Koneksi::profile();
    r.setText(u"txtNamaRS"_s, p.ProfileNamaLengkap);
    // Empty parts keep their separators: without a fax number the line ends in a comma and a
    // blank.
    r.setText(u"txtAlamatRS"_s, QStringList{p.ProfileAlamat, p.ProfileKodePos, p.ProfileTelp, p.ProfileFax}.join(u", "_s));
    r.setText(u"txtKontakRS"_s, p.ProfileEmail + u", "_s + p.ProfileWebsite);
}

} // namespace tallyhost::registration

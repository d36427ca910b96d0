/*
 * Turns a Label entry into the document that the printing code runs, and builds the steps, clause
 * and bind that label entries are put together from. The record check, the field sources and the
 * label's own hook are wrapped around what the entry gives. The functions here mostly return
 * lambdas that get the PrintCall later, so argument values and hospital texts are read for each
 * print and not when the entry is built.
 */
#include "pharmacy/labelsequence.h"

#include "core/koneksi.h"
#include "platform/apperror.h"

#include <QStringList>

namespace tallyhost::pharmacy {

namespace {

// The section of the label designs that prints one row.
const QString kRowSection = QStringLiteral("Section10");

// Postcode, phone and fax appear only in AddressLine. The return after the switch is reached only
// by a value outside the enum and gives a null string.
QString hospitalText(HospitalText text)
{
    const HospitalProfile &p = Koneksi::profile();
    switch (text) {
    case HospitalText::FullName:
        return p.ProfileNamaLengkap;
    case HospitalText::Address:
        return p.ProfileAlamat;
    case HospitalText::AddressLine:
        return QStringList{p.ProfileAlamat, p.ProfileKodePos, p.ProfileTelp, p.ProfileFax}.join(QStringLiteral(", "));
    case HospitalText::PharmacyHeading:
        return QStringLiteral("INSTALASI FARMASI ") + p.ProfileNamaExternal.toUpper();
    }
    return QString();
}

} // namespace

doc::Document labelDocument(const Label &label)
{
    // The lambdas below outlive this call, and the label may be a temporary, as in the laboratory
    // order label. They therefore capture these copies and never the label itself.
    const QString record = label.record;
    const auto fields = label.fields;
    const auto after = label.after;
    return {
        .function = QString::fromUtf8(label.function),
        .args = label.args,
        .checks = (record.isEmpty() ? QList<doc::Check>{} : QList<doc::Check>{{{record}, [record](const doc::PrintCall &call) {
                       // Trimming makes an argument of blanks alone count as missing. This check
                       // stands before the label's own checks in the list.
                       if (call.arg(record).trimmed().isEmpty())
                           throw AppError(AppError::InvalidArgument, QStringLiteral("no label: the request names no %1").arg(record));
                   }}}) + label.checks,
        .selectors = {label.selector},
        .window = label.window,
        .output = label.output,
        .design = label.design,
        .query = label.query,
        .queryByArgument = label.queryByArgument,
        .steps = label.steps,
        .withoutRows = label.withoutRows == Label::WithoutRows::Fail
                           ? doc::WithoutRows{doc::WithoutRows::Fail, QStringLiteral("nothing to label: the query gives no row")}
                           : doc::WithoutRows{},
        .onError = doc::OnError::PassOn,
        .after = [fields, after](doc::PrintCall &call) {
            // The field sources are set before the label's own hook, so the hook finds them in
            // place and can still replace one.
            for (const auto &[object, source] : fields)
                call.report().setDataSource(object, source);
            if (after)
                after(call);
        },
    };
}

doc::Step hospitalTexts(QList<TextObject> objects)
{
    return {QStringLiteral("hospital texts"), [objects](doc::PrintCall &call) {
                for (const TextObject &o : objects)
                    call.report().setText(QString::fromUtf8(o.object), hospitalText(o.text));
            }};
}

doc::Step fixedText(const QString &name, const char *object, const QString &text)
{
    return {name, [target = QString::fromUtf8(object), text](doc::PrintCall &call) { call.report().setText(target, text); }};
}

doc::Step joinedDosageLine(const DosageLineObjects &objects, BlankRuns runs)
{
    return doc::sectionHandler(QStringLiteral("dosage line"), kRowSection, joinedDosageLineHandler(objects, runs));
}

doc::Step parsedDosageLine(const DosageLineObjects &objects)
{
    return doc::sectionHandler(QStringLiteral("dosage line"), kRowSection, parsedDosageLineHandler(objects));
}

doc::Clause productsOf(const QString &argument, LeadingSeparator separator)
{
    return doc::Clause::made({argument}, [argument, separator](const doc::PrintCall &call) {
        const ProductFilter products = parseProductList(call.arg(argument), separator);
        // Without a restriction the fragment is empty and adds neither condition nor value.
        // Otherwise its single ? goes with a single bound value, however many ids there are, and
        // the leading " and " lets it follow the key condition directly.
        if (!products.restricts())
            return doc::Fragment{};
        return doc::Fragment{QStringLiteral(" and pp.produkfk = any(string_to_array(?, ',')::int[])"), {products.boundValue()}};
    });
}

doc::Bind trimmedKey(const QString &argument)
{
    return doc::Bind::made({argument}, [argument](const doc::PrintCall &call) -> QVariantList { return {call.arg(argument).trimmed()}; });
}

} // namespace tallyhost::pharmacy

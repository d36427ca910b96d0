// Every field a form defines has its place on the printed form: for each built-in description, each
// field of its forms (the demo hospital's field rows, and the numbers the description itself lists)
// is either passed over on purpose or written into objects its design holds where the rules look
// them up. A field without an object would print its value only in the overflow list at the end,
// far from its label.

#include "medrectest.h"

#include "core/koneksi.h"
#include "medical_records/formcatalogue.h"
#include "platform/report/design.h"

#include <QMap>
#include <QSet>

namespace tallyhost::test {

using namespace medical_records;

namespace {

struct Field {
    qint64 id = 0;
    qint64 nourut = -1;
    QString type;
    bool typeIsNull = false;
};

// The numbers a description names one by one as the fields of its form: the fields its routing
// places and its signers. A range names a band of numbers, not fields, and a field rule tells how a
// field prints when the form has it; the fields of those are the ones the form defines.
QList<qint64> listedFields(const FormDescription &d)
{
    QList<qint64> numbers;
    auto add = [&](const NumberSet &set) {
        for (const auto &[from, to] : set.ranges())
            if (from == to)
                numbers << from;
    };
    for (const RouteEntry &entry : d.routing)
        add(entry.numbers);
    for (const Signer &signer : d.signers)
        add(signer.numbers);
    if (d.only)
        add(*d.only);
    return numbers;
}

// The fields of the description's forms: those the demo hospital defines for them or fills in them,
// and the listed ones no row defines (typed as a rule that names them asks, a signer as a combobox,
// else as a text).
QList<Field> fieldsOf(const FormDescription &d)
{
    QList<Field> fields;
    QSet<qint64> seen;
    QStringList forms;
    for (int form : d.forms)
        forms << QString::number(form);
    const RowSet rows = Koneksi::ReadRs(QStringLiteral(
        "select ed.id, ed.nourut, ed.type from emrd_t ed\n"
        "where ed.emrfk = any(string_to_array(?, ',')::int[])\n"
        "   or ed.id in (select emrdfk from emrpasiend_t where emrfk = any(string_to_array(?, ',')::int[]))\n"
        "order by ed.id"), {forms.join(QLatin1Char(',')), forms.join(QLatin1Char(','))});
    for (const QVariantList &r : rows.rows()) {
        Field f{r.at(0).toLongLong(), r.at(1).isNull() ? -1 : r.at(1).toLongLong(), r.at(2).toString(), r.at(2).isNull()};
        fields << f;
        seen.insert(d.values.keyNourut ? f.nourut : f.id);
    }
    if (d.values.keyNourut)
        return fields; // its lists count places on the form, not field ids
    for (qint64 n : listedFields(d)) {
        if (seen.contains(n))
            continue;
        seen.insert(n);
        Field f{n, -1, d.signerFor(n, false) ? QStringLiteral("combobox") : QStringLiteral("textarea"), false};
        for (const FieldRule &rule : d.fieldRules)
            if (rule.numbers.contains(n) && !rule.types.isEmpty()) {
                f.type = rule.types.first();
                break;
            }
        fields << f;
    }
    return fields;
}

// The objects a field of the description writes and that the design lacks where they are looked up.
QStringList missingObjects(const FormDescription &d, const report::Design &design, const Field &f)
{
    QMap<QString, QString> sectionOf; // object name in lower case -> its section
    for (const report::SectionDesign &s : design.sections)
        for (const report::ObjectDesign &o : s.objects)
            sectionOf.insert(o.name.toLower(), s.name);
    const QString formSection = d.formSection.isEmpty() ? design.sections.first().name : d.formSection;
    const qint64 number = d.values.keyNourut ? f.nourut : f.id;
    const FormDescription::Placement at = d.place(number, f.type, f.typeIsNull, false, formSection);
    if (!at.writes)
        return {}; // skipped, routed nowhere or outside the printed numbers: on purpose
    QStringList wanted;
    for (const Write &w : *at.writes)
        if (w.what != Write::What::Points && w.what != Write::What::Overflow) // an overflow write needs no object
            wanted << d.objectName(w.object, f.id, f.nourut, at.section);
    if (!f.typeIsNull && f.type == QLatin1String("combobox"))
        if (const Signer *signer = d.signerFor(number, at.routed); signer && signer->licence != Signer::Licence::None)
            wanted << d.objectName(signer->licenceObject, f.id, f.nourut, at.section);
    QStringList missing;
    for (const QString &object : std::as_const(wanted)) {
        const auto it = sectionOf.constFind(object.toLower());
        if (it == sectionOf.constEnd())
            missing << object;
        else if (at.inSection && it->compare(at.section, Qt::CaseInsensitive) != 0)
            missing << object + QStringLiteral(" (in ") + *it + QStringLiteral(", not ") + at.section + QStringLiteral(")");
    }
    return missing;
}

class FieldObjectsTest : public MedicalRecordsTest {};

TEST_F(FieldObjectsTest, EveryFieldOfEveryFormHasItsObjectOrIsPassedOverOnPurpose)
{
    Koneksi::ConnectionScope connection;
    int checked = 0;
    for (const FormDescription *d : FormCatalogue::instance().all()) {
        SCOPED_TRACE(d->fileName.toStdString());
        const std::shared_ptr<const report::Design> design = report::findDesign(d->design);
        QStringList faults;
        for (const Field &f : fieldsOf(*d)) {
            ++checked;
            const QStringList missing = missingObjects(*d, *design, f);
            if (!missing.isEmpty())
                faults << QStringLiteral("field %1 (%2): %3").arg(f.id).arg(f.typeIsNull ? QStringLiteral("no type") : f.type,
                                                                     missing.join(QStringLiteral(", ")));
        }
        EXPECT_TRUE(faults.isEmpty()) << d->design.toStdString() << " lacks\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_GT(checked, 0) << "no field was checked: the demo rows hold no field of any form";
}

// The check itself: a listed field without its object is found; one skipped, routed nowhere or sent to
// the overflow list on purpose is not.
TEST_F(FieldObjectsTest, AFieldWithoutItsObjectIsFoundAndOneLeftOutOnPurposeIsNot)
{
    const FormDescription d = description(QStringLiteral(R"({"skip": [149197],
        "fieldRules": [{"ids": [149198], "writes": ["overflow"]}],
        "routing": [{"ids": [149101, 149196, 149197, 149198], "section": "Section1"}],
        "signers": [{"ids": [149115]}]})"));
    const std::shared_ptr<const report::Design> design = report::findDesign(d.design);
    QMap<qint64, QStringList> missing;
    {
        Koneksi::ConnectionScope connection;
        for (const Field &f : fieldsOf(d))
            if (const QStringList objects = missingObjects(d, *design, f); !objects.isEmpty())
                missing.insert(f.id, objects);
    }
    const QMap<qint64, QStringList> expected{{149196, {QStringLiteral("txt149196")}}};
    EXPECT_EQ(missing, expected);
}

} // namespace

} // namespace tallyhost::test

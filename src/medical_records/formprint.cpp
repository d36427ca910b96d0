#include "medical_records/formprint.h"

#include "core/koneksi.h"
#include "medical_records/formcatalogue.h"
#include "medical_records/formvalues.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "printing/dispatcher.h"
#include "printing/signatures.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tallyhost::medical_records {

using printing::SignatureFolder;

namespace {

// The profile texts a header text may name as {ProfileKota} and the like.
QString expandProfile(QString text)
{
    const HospitalProfile &p = Koneksi::profile();
    const std::pair<const char *, QString> names[] = {
        {"{ProfileNamaExternal}", p.ProfileNamaExternal}, {"{ProfileNamaLengkap}", p.ProfileNamaLengkap},
        {"{ProfileNamaPemerintahan}", p.ProfileNamaPemerintahan}, {"{ProfileAlamat}", p.ProfileAlamat},
        {"{ProfileTelp}", p.ProfileTelp}, {"{ProfileFax}", p.ProfileFax}, {"{ProfileWebsite}", p.ProfileWebsite},
        {"{ProfileKodePos}", p.ProfileKodePos}, {"{ProfileEmail}", p.ProfileEmail}, {"{ProfileKota}", p.ProfileKota},
    };
    for (const auto &[name, value] : names)
        text.replace(QLatin1String(name), value);
    return text;
}

// The malformed values one print tolerated, once per kind: the first field and how many rows. The print
// went on around them, so they are logged; the reply's "Error" is for a print that failed.
class Problems {
public:
    void add(const QString &kind, qint64 number)
    {
        auto it = m_kinds.find(kind);
        if (it == m_kinds.end())
            m_kinds.insert(kind, {number, 1});
        else
            ++it->second;
    }

    void report() const
    {
        for (auto it = m_kinds.begin(); it != m_kinds.end(); ++it) {
            const auto &[first, count] = it.value();
            dispatch::noteTolerated(count == 1 ? QStringLiteral("%1 (field %2)").arg(it.key()).arg(first)
                                               : QStringLiteral("%1 (field %2 and %3 more)").arg(it.key()).arg(first).arg(count - 1));
        }
    }

private:
    QMap<QString, std::pair<qint64, int>> m_kinds;
};

// One value row as the rules see it.
struct Row {
    qint64 field = 0;     // the field id
    qint64 nourut = -1;
    qint64 number = 0;    // what rules and skips test: the field id or nourut
    QString type;
    bool typeIsNull = false;
    QString value;
    bool valueIsNull = false;
    QString caption;
    QString section;      // where its objects are looked up and its overflow goes
    bool routed = false;  // placed by the routing
    bool inSection = false; // its objects are looked up in its section only
    int index = 0;        // its place in the value rows
};

class FormFill {
public:
    FormFill(const FormDescription &form, report::Report &report, const RowSet &values)
        : m_form(form), m_report(report), m_values(values)
    {
        const report::Design &design = report.design();
        for (const report::SectionDesign &section : design.sections)
            for (const report::ObjectDesign &object : section.objects)
                m_objectSection.insert(object.name.toLower(), section.name);
        m_formSection = form.formSection.isEmpty() && !design.sections.isEmpty() ? design.sections.first().name
                                                                                : form.formSection;
        m_valueColumn = values.columnIndex(QStringLiteral("value"));
        m_fieldColumn = values.columnIndex(QStringLiteral("emrdfk"));
        m_typeColumn = values.columnIndex(QStringLiteral("type"));
        m_nourutColumn = values.columnIndex(QStringLiteral("nourut"));
        m_captionColumn = values.columnIndex(QStringLiteral("caption"));
        m_routedSigner = std::any_of(form.signers.begin(), form.signers.end(), [](const Signer &s) { return s.routed; });
        for (const report::SectionDesign &section : design.sections)
            for (const report::ObjectDesign &object : section.objects)
                if (object.sectionSignature)
                    m_signatureSections.insert(section.key);
    }

    void walk()
    {
        const QList<QVariantList> &rows = m_values.rows();
        QHash<QString, int> scores;
        for (const QString &score : m_form.scores)
            scores.insert(score, 0);
        m_scores = &scores;
        for (int i = 0; i < int(rows.size()); ++i)
            visit(rowAt(i));
        m_scores = nullptr;
        // A filled form without rows leaves the scores as the design shows them.
        if (rows.isEmpty())
            return;
        for (const QString &score : m_form.scores) {
            if (hasObject(score, QString(), false))
                m_report.setText(score, QString::number(scores.value(score)));
            else
                dispatch::reportFailure(QStringLiteral("the design %1 has no score text %2").arg(m_report.name(), score));
        }
    }

    // Sets every section's overflow list, or hides it when the section has none; with empty sections
    // hidden, leaves out every routed section no row wrote into.
    void finishOverflow()
    {
        QStringList sections{m_formSection};
        for (const RouteEntry &entry : m_form.routing)
            if (!sections.contains(entry.section))
                sections << entry.section;
        for (const FieldRule &rule : m_form.fieldRules)
            if (!rule.section.isEmpty() && !sections.contains(rule.section))
                sections << rule.section;
        for (const QString &section : sections) {
            const QString object = overflowObject(section);
            const QStringList lines = m_overflow.value(section);
            if (!hasObject(object, section, true)) {
                if (!lines.isEmpty())
                    dispatch::reportFailure(QStringLiteral("the design %1 has no overflow text %2: %3 values not printed")
                                                .arg(m_report.name(), object).arg(lines.size()));
                continue;
            }
            m_report.reportObject(object).setText(lines.join(QLatin1Char('\n')));
            m_report.reportObject(object).setSuppress(lines.isEmpty());
        }
        if (m_form.hideEmptySections)
            for (const QString &section : std::as_const(sections))
                if (section != m_formSection && !m_written.contains(section) && m_report.hasSection(section))
                    m_report.section(section).setSuppress(true);
        m_problems.report();
    }

private:
    Row rowAt(int i) const
    {
        const QVariantList &r = m_values.rows().at(i);
        Row row;
        row.index = i;
        row.field = r.value(m_fieldColumn).toLongLong();
        const QVariant nourut = r.value(m_nourutColumn);
        row.nourut = nourut.isNull() ? -1 : nourut.toLongLong();
        row.number = m_form.values.keyNourut ? row.nourut : row.field;
        const QVariant type = r.value(m_typeColumn);
        row.typeIsNull = type.isNull();
        row.type = type.toString();
        const QVariant value = r.value(m_valueColumn);
        row.valueIsNull = value.isNull();
        row.value = value.toString();
        const QVariant caption = r.value(m_captionColumn);
        row.caption = caption.isNull() || caption.toString().isEmpty() ? objectName(row) : caption.toString();
        row.section = m_formSection;
        return row;
    }

    QString objectName(const Row &row) const
    {
        return m_form.objectName(QStringLiteral("{name}"), row.field, row.nourut, row.section);
    }

    QString expand(const QString &pattern, const Row &row) const
    {
        return m_form.objectName(pattern, row.field, row.nourut, row.section);
    }

    // A routed row's objects lie in its section; other rows reach the design's objects wherever
    // they stand (the time text, a dedicated object).
    bool hasObject(const QString &name, const QString &section, bool inSection) const
    {
        const auto it = m_objectSection.constFind(name.toLower());
        if (it == m_objectSection.constEnd())
            return false;
        return !inSection || it->compare(section, Qt::CaseInsensitive) == 0;
    }

    void put(const Row &row, const QString &object, const QString &text)
    {
        if (!text.isEmpty())
            m_written.insert(row.section);
        if (hasObject(object, row.section, row.inSection)) {
            m_report.setText(object, text);
            return;
        }
        if (!text.isEmpty())
            m_overflow[row.section] << row.caption + QStringLiteral(": ") + text;
    }

    // Columns of the value row into objects; a null column writes nothing and is said once.
    void writeColumns(const QList<std::pair<QString, QString>> &writes, const Row &row)
    {
        for (const auto &[object, column] : writes) {
            const QVariant v = m_values.rows().at(row.index).value(m_values.columnIndex(column));
                if (v.isNull())
                m_problems.add(QStringLiteral("the filled form has no %1").arg(column), row.field);
            else
                put(row, expand(object, row), v.toString());
        }
    }

    void visit(Row row)
    {
        using Stage = FormDescription::Placement::Stage;
        if (!row.valueIsNull)
            writeColumns(m_form.values.everyRowWrites, row);
        const FormDescription::Placement at = m_form.place(row.number, row.type, row.typeIsNull, row.valueIsNull, m_formSection);
        switch (at.stage) {
        case Stage::Skipped:
        case Stage::NullValue:
            return;
        case Stage::FieldRule:
            row.section = at.section;
            row.inSection = at.inSection;
            apply(*at.writes, row);
            signIfSigner(row);
            return;
        case Stage::RouteMiss:
        case Stage::OutsideOnly:
        case Stage::TypeRule:
            break;
        }
        // The row writes (the note's time and author) stand wherever the design has them.
        writeColumns(m_form.values.rowWrites, row);
        if (at.stage == Stage::RouteMiss)
            return; // the routing prints only the fields of its table
        row.section = at.section;
        row.inSection = at.inSection;
        row.routed = at.routed;
        // A routed print that signs has its signature folder once its first row is routed.
        if (row.routed && m_routedSigner)
            makeFolder();
        if (at.stage == Stage::OutsideOnly)
            return;
        // A routed row names its type to be written by it; without one it prints as stored.
        if (row.typeIsNull && row.routed)
            m_problems.add(QStringLiteral("a routed field without a type, printed as stored"), row.field);
        apply(*at.writes, row);
        signIfSigner(row);
    }

    // The signature folder, made when missing the first time this print needs it.
    void makeFolder()
    {
        if (m_folderMade)
            return;
        SignatureFolder::HapusBuatFolder(0);
        m_folderMade = true;
    }

    void apply(const Writes &writes, const Row &row)
    {
        for (const Write &w : writes)
            applyOne(w, row);
    }

    void applyOne(const Write &w, const Row &row)
    {
        const QString object = expand(w.object, row);
        if (row.valueIsNull) {
            // A null value writes nothing; only a mark that shows for the number 1 is hidden.
            if (w.what == Write::What::Mark && !w.always && hasObject(object, row.section, row.inSection))
                m_report.reportObject(object).setSuppress(true);
            return;
        }
        if ((w.whenOne && row.value != QLatin1String("1")) || (w.whenNotEmpty && row.value.isEmpty()))
            return;
        switch (w.what) {
        case Write::What::Value:
            put(row, object, row.value);
            return;
        case Write::What::Text:
            put(row, object, w.text);
            return;
        case Write::What::Label:
            if (const std::optional<QString> label = values::label(row.value))
                put(row, object, *label);
            else
                m_problems.add(row.value.isEmpty() ? QStringLiteral("an empty combobox value")
                                                   : QStringLiteral("a combobox value without a tilde"), row.field);
            return;
        case Write::What::Date:
        case Write::What::Time:
        case Write::What::DateTime: {
            bool read = true;
            const QString text = w.what == Write::What::Date ? values::datePart(row.value, w.chars, w.text, &read)
                : w.what == Write::What::Time                ? values::timePart(row.value, w.text, &read)
                                                             : values::dateTimePart(row.value, w.chars, w.text, &read);
            if (w.part && !read)
                // A part of a split date and time that holds none stays empty, as its other parts do.
                m_problems.add(QStringLiteral("a split date and time that holds none"), row.field);
            put(row, object, w.part && !read ? QString() : text);
            return;
        }
        case Write::What::Staff:
            put(row, object, staffColumn(w, row));
            return;
        case Write::What::Points:
            if (m_scores)
                (*m_scores)[w.text] += w.points;
            return;
        case Write::What::Overflow:
            if (!row.value.isEmpty()) {
                m_written.insert(row.section);
                m_overflow[row.section] << row.caption + QStringLiteral(": ") + row.value;
            }
            return;
        case Write::What::Column: {
            const QVariant v = m_values.rows().at(row.index).value(m_values.columnIndex(w.text));
            if (v.isNull())
                m_problems.add(QStringLiteral("the filled form has no %1").arg(w.text), row.field);
            else
                put(row, object, v.toString());
            return;
        }
        case Write::What::Mark: {
            bool show = w.always;
            if (!show) {
                const std::optional<double> n = values::number(row.value);
                if (!n)
                    m_problems.add(QStringLiteral("a mark value that is no number"), row.field);
                show = n && *n == 1;
            }
            if (show)
                m_written.insert(row.section);
            if (hasObject(object, row.section, row.inSection))
                m_report.reportObject(object).setSuppress(!show);
            else if (show)
                m_overflow[row.section] << row.caption + QStringLiteral(": V");
            return;
        }
        case Write::What::Strike:
            m_written.insert(row.section);
            if (hasObject(object, row.section, row.inSection))
                m_report.reportObject(object).setStrikeOut(true);
            else
                m_overflow[row.section] << row.caption + QStringLiteral(": V");
            return;
        }
    }

    // The column of the employee the combobox value names, or the write's null text.
    QString staffColumn(const Write &w, const Row &row)
    {
        bool isNumber = false;
        const qint64 id = values::idPart(row.value).trimmed().toLongLong(&isNumber);
        if (!isNumber) {
            m_problems.add(QStringLiteral("an employee whose id is no number"), row.field);
            return w.nullText;
        }
        const BoundQuery query = employeeColumnQuery(w.text, id);
        const RowSet employee = Koneksi::ReadRs4(query.sql, query.values);
        if (employee.isEmpty()) {
            m_problems.add(QStringLiteral("an employee without an employee record"), row.field);
            return w.nullText;
        }
        const QVariant column = employee.at(0, 0);
        return column.isNull() ? w.nullText : column.toString();
    }

    void signIfSigner(const Row &row)
    {
        if (row.typeIsNull || row.type != QLatin1String("combobox") || row.valueIsNull)
            return;
        const Signer *signer = m_form.signerFor(row.number, row.routed);
        if (!signer)
            return;
        makeFolder();
        bool isNumber = false;
        const qint64 id = values::idPart(row.value).trimmed().toLongLong(&isNumber);
        if (!isNumber) {
            m_problems.add(QStringLiteral("a signer whose id is no number"), row.field);
            return;
        }
        const SignerRecord &record = signerRecord(id, signer->licence != Signer::Licence::None);
        const RowSet &picture = record.picture;
        if (picture.isEmpty() || picture.at(0, 0).isNull())
            return; // no picture: the row shows its own text only
        if (signer->licence != Signer::Licence::None) {
            const RowSet &employee = *record.employee;
            // The licence text is always this signer's, as the picture is: a signer without an
            // employee record writes the text of an unknown name and number, so a section never shows
            // one signer's name under another's picture.
            QVariant name, nosip;
            if (employee.isEmpty()) {
                m_problems.add(QStringLiteral("a signer without an employee record"), row.field);
            } else {
                name = employee.at(0, 0);
                nosip = employee.at(0, 1);
            }
            QString licence;
            switch (signer->licence) {
            case Signer::Licence::Nosip:
                licence = nosip.toString();
                break;
            case Signer::Licence::NosipOrDash:
                licence = nosip.isNull() ? QStringLiteral("-") : nosip.toString();
                break;
            case Signer::Licence::NameAndNosip:
                licence = name.toString() + QStringLiteral("\r\r") + nosip.toString();
                break;
            case Signer::Licence::None:
                break;
            }
            put(row, expand(signer->licenceObject, row), licence);
        }
        SignatureFolder::writePicture(expand(signer->picture, row), picture);
        m_written.insert(row.section);
        keepSectionSignature(row, id, picture.at(0, 0).toByteArray());
    }

    // One print reads each signer once: a note of 144 entries signed by a few people asks the database
    // for a few pictures and names, not for 288 rows.
    struct SignerRecord {
        RowSet picture;
        std::optional<RowSet> employee;
    };
    const SignerRecord &signerRecord(qint64 id, bool withEmployee)
    {
        auto it = m_signers.find(id);
        if (it == m_signers.end()) {
            const BoundQuery pictureQuery = signaturePictureQuery(id);
            it = m_signers.insert(id, SignerRecord{Koneksi::ReadRs2(pictureQuery.sql, pictureQuery.values), std::nullopt});
        }
        SignerRecord &record = *it;
        if (withEmployee && !record.employee && !record.picture.isEmpty() && !record.picture.at(0, 0).isNull()) {
            const BoundQuery staff = employeeQuery(id);
            record.employee = Koneksi::ReadRs3(staff.sql, staff.values);
        }
        return record;
    }

    // A section whose design marks a picture as its signature shows the last signer's picture of this
    // print; the report keeps it, whatever later prints write to the signature folder.
    void keepSectionSignature(const Row &row, qint64 employee, const QByteArray &bytes)
    {
        if (!m_signatureSections.contains(row.section.toLower()))
            return;
        auto it = m_decoded.find(employee);
        if (it == m_decoded.end())
            it = m_decoded.insert(employee, QImage::fromData(bytes));
        if (it->isNull()) {
            m_problems.add(QStringLiteral("a signature picture that cannot be read"), row.field);
            return;
        }
        m_report.setSectionSignature(row.section, *it);
    }

    const FormDescription &m_form;
    report::Report &m_report;
    const RowSet &m_values;
    QHash<QString, QString> m_objectSection; // object name in lower case -> its section
    QString m_formSection;
    QHash<QString, QStringList> m_overflow;
    Problems m_problems;
    QSet<QString> m_written;              // sections a row wrote a text or a signature into
    QSet<QString> m_signatureSections;    // lower case: sections with a picture marked as their signature
    QHash<qint64, QImage> m_decoded;      // signature pictures of this print, by employee
    QHash<qint64, SignerRecord> m_signers; // signers of this print, by employee
    int m_valueColumn = -1, m_fieldColumn = -1, m_typeColumn = -1, m_nourutColumn = -1, m_captionColumn = -1;
    bool m_routedSigner = false;
    bool m_folderMade = false;
    QHash<QString, int> *m_scores = nullptr; // the scores of the rows being walked
};

// Each picture of a design loads on its own when its section is formatted: a missing first
// signature never hides the next.
void setPictureHandlers(report::Report &report, const QList<DesignPicture> &pictures)
{
    QHash<QString, QList<DesignPicture>> bySection;
    QStringList order;
    for (const DesignPicture &p : pictures) {
        if (!bySection.contains(p.section))
            order << p.section;
        bySection[p.section] << p;
    }
    for (const QString &section : order) {
        const QList<DesignPicture> list = bySection.value(section);
        report.setFormatHandler(section, [list](report::SectionFormat &f) {
            for (const DesignPicture &p : list)
                f.loadPicture(p.object, SignatureFolder::pictureFile(p.file));
        });
    }
}

QString windowRequestText(const FormDescription &form)
{
    return QStringLiteral("%1 (form %2)").arg(form.window).arg(form.forms.value(0));
}

} // namespace

QString overflowObject(const QString &section)
{
    return QStringLiteral("txtOverflow") + section;
}

void setLetterhead(report::Report &report, bool withCity)
{
    const HospitalProfile &p = Koneksi::profile();
    const QString comma = QStringLiteral(", ");
    report.setText(QStringLiteral("txtNamaPemerintahan"), p.ProfileNamaPemerintahan);
    report.setText(QStringLiteral("txtNamaRS"), p.ProfileNamaLengkap);
    report.setText(QStringLiteral("txtAlamatRS"), p.ProfileAlamat + comma + p.ProfileKodePos);
    report.setText(QStringLiteral("txtTeleponRS"), p.ProfileTelp + comma + p.ProfileFax);
    report.setText(QStringLiteral("txtEmailRS"), p.ProfileEmail + comma + p.ProfileWebsite);
    if (withCity)
        report.setText(QStringLiteral("txtKotaRS"), p.ProfileKota + comma);
}

void setHeaderTexts(report::Report &report, const HeaderSpec &header)
{
    const HospitalProfile &p = Koneksi::profile();
    const QString comma = QStringLiteral(", ");
    for (const HeaderText &t : header.texts) {
        switch (t.kind) {
        case HeaderText::Kind::Set:
            if (t.name == QLatin1String("letterhead")) {
                setLetterhead(report, true);
                break;
            }
            report.setText(QStringLiteral("txtNamaPemerintahan"), p.ProfileNamaPemerintahan);
            report.setText(QStringLiteral("txtNamaRS"), p.ProfileNamaLengkap);
            report.setText(QStringLiteral("txtAlamatRS"),
                           t.name == QLatin1String("threeWithFullAddress") ? p.ProfileAlamatLengkap : p.ProfileAlamat);
            if (t.name == QLatin1String("template") || t.name == QLatin1String("five")) {
                report.setText(QStringLiteral("txtTeleponRS"), p.ProfileTelp + comma + p.ProfileFax);
                report.setText(QStringLiteral("txtEmailRS"), p.ProfileEmail);
            }
            break;
        case HeaderText::Kind::Text:
            report.setText(t.name, expandProfile(t.text));
            break;
        case HeaderText::Kind::Today:
            report.setText(t.name, report::textformat::date(QDate::currentDate(), t.text));
            break;
        }
    }
}

QStringList headerTextObjects(const HeaderSpec &header)
{
    QStringList objects;
    for (const HeaderText &t : header.texts) {
        if (t.kind != HeaderText::Kind::Set) {
            objects << t.name;
            continue;
        }
        objects << QStringLiteral("txtNamaPemerintahan") << QStringLiteral("txtNamaRS") << QStringLiteral("txtAlamatRS");
        if (t.name != QLatin1String("three") && t.name != QLatin1String("threeWithFullAddress"))
            objects << QStringLiteral("txtTeleponRS") << QStringLiteral("txtEmailRS");
        if (t.name == QLatin1String("letterhead"))
            objects << QStringLiteral("txtKotaRS");
    }
    return objects;
}

printing::WindowSpec windowSpec(const FormDescription &form)
{
    printing::WindowSpec spec;
    spec.name = form.window;
    spec.printerKey = form.printerKey;
    spec.preselectionKey = form.preselectionKey;
    spec.caption = form.caption;
    spec.perUserPrinter = form.perUserPrinter;
    spec.maximized = form.maximised;
    return spec;
}

void printForm(const FormDescription &form, const FormRequest &given, const QString &view)
{
    printing::PrintScope print(windowSpec(form));
    if (form.clearSignatures)
        SignatureFolder::HapusBuatFolder(-1);
    report::Report &report = print->addReport(form.design);
    setPictureHandlers(report, form.pictures.isEmpty() ? FormCatalogue::instance().pictures(form.design) : form.pictures);

    FormRequest request = given;
    const BoundQuery valueSql = valueQuery(form, request);
    const RowSet values = Koneksi::ReadRs(valueSql.sql, valueSql.values);
    if (form.header.registration == HeaderSpec::RegistrationSource::Form) {
        // The header's registration is the one the filled form belongs to.
        request.registration.clear();
        if (!values.isEmpty()) {
            const QVariant number = values.at(0, values.columnIndex(QStringLiteral("noregistrasifk")));
            if (number.isNull())
                dispatch::noteTolerated(QStringLiteral("the filled form has no registration number")); // the patient heads it alone
            request.registration = number.toString();
        }
    } else if (form.header.registration == HeaderSpec::RegistrationSource::FormOrLatest && !values.isEmpty()) {
        // A form without a registration of its own is headed by the patient's latest.
        request.registration = values.at(0, values.columnIndex(QStringLiteral("noregistrasifk"))).toString();
    }
    if (form.header.birthDateWithAge && !values.isEmpty()) {
        // The age is the one at the date the filled form's visit was registered.
        const QVariant time = values.at(0, values.columnIndex(QStringLiteral("tglregistrasi")));
        if (time.isNull())
            dispatch::noteTolerated(QStringLiteral("the filled form has no registration time")); // the birth date stands alone
        request.referenceDate = time.toDateTime().date();
    }

    const BoundQuery headerSql = headerQuery(form.header, request);
    const RowSet header = Koneksi::ReadRs(headerSql.sql, headerSql.values);
    if (header.isEmpty()) {
        dispatch::reportFailure(form.header.kind == HeaderSpec::Kind::Visit
                                    ? QStringLiteral("%1: no such visit of an enabled patient").arg(windowRequestText(form))
                                    : QStringLiteral("%1: no enabled patient of this number").arg(windowRequestText(form)));
        return;
    }
    if (form.header.registration == HeaderSpec::RegistrationSource::Argument
        && header.at(0, header.columnIndex(QStringLiteral("noregistrasi"))).isNull()) {
        // A registration the request names heads the form only when it is this patient's: another
        // patient's name and age above these values would be a wrong record.
        dispatch::reportFailure(QStringLiteral("%1: the registration the request names is not this patient's")
                                    .arg(windowRequestText(form)));
        return;
    }
    report.setRows(header);
    setHeaderTexts(report, form.header);
    for (const QString &column : form.header.fields)
        report.setDataSource(QStringLiteral("fld") + column, QStringLiteral("{Ado.%1}").arg(column));

    FormFill fill(form, report, values);
    fill.walk();
    fill.finishOverflow();
    print.present(view);
}

} // namespace tallyhost::medical_records

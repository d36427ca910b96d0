/*
 * Loads the form descriptions built into the program, keeps them by window name and answers
 * lookups by window or by design. The first call of instance() reads the whole folder: ordinary
 * files go through parseDescription() and check() into m_forms, the picture table fills m_table,
 * and the header variants are tried out and dropped. An unreadable or contradictory file throws
 * DescriptionError out of that call. add() and resetToBuiltIn() alter these tables later, so
 * pointers from find() and all() should not be kept across them.
 */
#include "medical_records/formcatalogue.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tallyhost::medical_records {

namespace {

const QString kBuiltIn = QStringLiteral(":/medical-records/forms");
const QString kPictureTable = QStringLiteral("design-pictures.json");
const QString kHeaderVariants = QStringLiteral("header-variants.json");

// Throws where a file cannot be opened, so a missing file is not mistaken for an empty one.
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DescriptionError(fileName, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    return file.readAll();
}

} // namespace

FormCatalogue &FormCatalogue::instance()
{
    static FormCatalogue catalogue;
    return catalogue;
}

FormCatalogue::FormCatalogue()
{
    loadBuiltIn();
}

void FormCatalogue::loadBuiltIn()
{
    m_forms.clear();
    m_table.clear();
    const QDir folder(kBuiltIn);
    // Sorted by name, so the files load in the same order on each start and the first fault
    // reported is the same.
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (name == kPictureTable) {
            m_table = parseDesignPictures(readAll(path), path);
            continue;
        }
        if (name == kHeaderVariants) {
            checkHeaderVariants(path);
            continue;
        }
        FormDescription d = parseDescription(readAll(path), path);
        if (m_forms.contains(d.window))
            throw DescriptionError(path, QStringLiteral("window %1 is described twice").arg(d.window));
        check(d);
        m_forms.insert(d.window, std::move(d));
    }
}

// Every variant reads with each of its options, so a broken one stops the service at start-up
// even before a description uses it.
void FormCatalogue::checkHeaderVariants(const QString &path)
{
    const HeaderVariants &variants = HeaderVariants::builtIn();
    for (const QString &variant : variants.names()) {
        // The empty entry stands for the variant without options: options a and b give three
        // rounds, a, b and none. Options are tried singly, not combined.
        const QStringList options = variants.options(variant) << QString();
        for (const QString &option : options) {
            const QString header = option.isEmpty() ? QStringLiteral("{\"variant\": \"%1\"}").arg(variant)
                                                    : QStringLiteral("{\"variant\": \"%1\", \"options\": [\"%2\"]}").arg(variant, option);
            const QJsonObject composed = variants.compose(QJsonDocument::fromJson(header.toUtf8()).object(), path);
            // Arguments chosen to suit the composed header, because the parser refuses a visit
            // kind or a registration by argument without its matching argument list.
            const QString arguments = composed.value(QStringLiteral("registration")) == QLatin1String("argument")
                ? QStringLiteral(R"(["nocm", "emr", "registration", "view"])")
                : composed.value(QStringLiteral("kind")) == QLatin1String("visit") ? QStringLiteral(R"(["nocm", "visit", "emr", "view"])")
                                                                                    : QStringLiteral(R"(["nocm", "emr", "view"])");
            // Parsed for the exception alone; the result is thrown away and nothing enters
            // m_forms.
            parseDescription(QStringLiteral(R"({"window": "frmVariant", "design": "crVariant", "forms": [1], "arguments": %1, "header": %2})")
                                 .arg(arguments, header).toUtf8(),
                             path);
        }
    }
}

void FormCatalogue::check(const FormDescription &d) const
{
    // A design's pictures are listed once: by its description or by the table, never both.
    if (!d.pictures.isEmpty() && m_table.contains(d.design))
        throw DescriptionError(d.fileName, QStringLiteral("the pictures of %1 are also in %2").arg(d.design, kPictureTable));
    // Two windows may share a design as long as no more than one of them lists pictures.
    for (const FormDescription &other : m_forms)
        if (other.window != d.window && other.design == d.design && !other.pictures.isEmpty() && !d.pictures.isEmpty())
            throw DescriptionError(d.fileName, QStringLiteral("the pictures of %1 are also given by %2").arg(d.design, other.fileName));
}

const FormDescription *FormCatalogue::find(const QString &window) const
{
    const auto it = m_forms.constFind(window);
    return it == m_forms.constEnd() ? nullptr : &*it;
}

QList<const FormDescription *> FormCatalogue::all() const
{
    QList<const FormDescription *> list;
    for (const FormDescription &d : m_forms)
        list << &d;
    // The hash has no order of its own.
    std::sort(list.begin(), list.end(), [](auto *a, auto *b) { return a->window < b->window; });
    return list;
}

// The table is asked first, then the first description of this design that has pictures; a design
// known to neither gives an empty list.
QList<DesignPicture> FormCatalogue::pictures(const QString &design) const
{
    if (const auto it = m_table.constFind(design); it != m_table.constEnd())
        return *it;
    for (const FormDescription &d : m_forms)
        if (d.design == design && !d.pictures.isEmpty())
            return d.pictures;
    return {};
}

const FormDescription &FormCatalogue::addFile(const QString &fileName)
{
    FormDescription d = parseDescription(readAll(fileName), fileName);
    // Copied out first, because d is moved from on the next line.
    const QString window = d.window;
    add(std::move(d));
    return m_forms[window];
}

void FormCatalogue::add(FormDescription description)
{
    m_forms.remove(description.window);
    check(description);
    m_forms.insert(description.window, std::move(description));
}

void FormCatalogue::resetToBuiltIn()
{
    loadBuiltIn();
}

} // namespace tallyhost::medical_records

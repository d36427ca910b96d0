#include "medical_records/formcatalogue.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tallyhost::medical_records {

namespace {

const QString kBuiltIn = QStringLiteral(":/medical-records/forms");
const QString kPictureTable = QStringLiteral("design-pictures.json");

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
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (name == kPictureTable) {
            m_table = parseDesignPictures(readAll(path), path);
            continue;
        }
        FormDescription d = parseDescription(readAll(path), path);
        if (m_forms.contains(d.window))
            throw DescriptionError(path, QStringLiteral("window %1 is described twice").arg(d.window));
        check(d);
        m_forms.insert(d.window, std::move(d));
    }
}

void FormCatalogue::check(const FormDescription &d) const
{
    // A design's pictures are listed once: by its description or by the table, never both.
    if (!d.pictures.isEmpty() && m_table.contains(d.design))
        throw DescriptionError(d.fileName, QStringLiteral("the pictures of %1 are also in %2").arg(d.design, kPictureTable));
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
    std::sort(list.begin(), list.end(), [](auto *a, auto *b) { return a->window < b->window; });
    return list;
}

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

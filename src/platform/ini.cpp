#include "platform/ini.h"

#include "platform/replacefile.h"

#include <QFile>
#include <QHash>
#include <QStringConverter>
#include <QStringList>

#include <optional>
#include <vector>

namespace tallyhost::ini {

namespace {

struct Document {
    QStringList lines;
    QString lineEnd = QStringLiteral("\r\n");
};

bool readDocument(const QString &fileName, Document &doc)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError()) {
        // A file carried over from a Windows workstation is in its ANSI code page.
        auto ansi = QStringDecoder("windows-1252");
        text = ansi.isValid() ? QString(ansi(bytes)) : QString::fromLatin1(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (!text.isEmpty() && !text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        doc.lineEnd = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    doc.lines = text.split(QLatin1Char('\n'));
    if (!doc.lines.isEmpty() && doc.lines.constLast().isEmpty())
        doc.lines.removeLast();
    return true;
}

// The section name of a "[name]" line, or a null text for any other line.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return name.isNull() ? QStringLiteral("") : name;
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char(';'));
}

// Splits "key = value"; false for a line without "=".
bool splitEntry(const QString &line, QString *key, QString *value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first line of the section's header, or -1.
int findSection(const Document &doc, const QString &section)
{
    for (int i = 0; i < doc.lines.size(); ++i) {
        const QString name = sectionName(doc.lines.at(i));
        if (!name.isNull() && sameName(name, section.trimmed()))
            return i;
    }
    return -1;
}

// One past the last line that belongs to the section starting at header.
int sectionEnd(const Document &doc, int header)
{
    int i = header + 1;
    while (i < doc.lines.size() && sectionName(doc.lines.at(i)).isNull())
        ++i;
    return i;
}

int findKey(const Document &doc, int header, const QString &key)
{
    const int end = sectionEnd(doc, header);
    for (int i = header + 1; i < end; ++i) {
        QString k, v;
        if (!isComment(doc.lines.at(i)) && splitEntry(doc.lines.at(i), &k, &v) && sameName(k, key.trimmed()))
            return i;
    }
    return -1;
}

QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool oneLine(const QString &text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && !text.contains(QChar(0));
}

// The files the read scopes of this thread have read, innermost scope last; a file that was missing
// is kept as such.
using ReadFiles = QHash<QString, std::optional<Document>>;
thread_local std::vector<ReadFiles> t_scopes;

// The file's lines, from the innermost scope when one is open; null when the file cannot be read.
const Document *document(const QString &fileName, Document &own)
{
    if (t_scopes.empty())
        return readDocument(fileName, own) ? &own : nullptr;
    ReadFiles &files = t_scopes.back();
    auto it = files.find(fileName);
    if (it == files.end()) {
        Document doc;
        it = files.insert(fileName, readDocument(fileName, doc) ? std::optional<Document>(std::move(doc)) : std::nullopt);
    }
    return it->has_value() ? &**it : nullptr;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString readValue(const QString &fileName, const QString &section, const QString &key,
                  const QString &defaultValue, int bufferSize)
{
    QString result = defaultValue;
    Document own;
    if (const Document *doc = document(fileName, own)) {
        const int header = findSection(*doc, section);
        const int line = header < 0 ? -1 : findKey(*doc, header, key);
        if (line >= 0) {
            QString k, v;
            splitEntry(doc->lines.at(line), &k, &v);
            result = unquote(v);
        }
    }
    const int limit = qMax(0, bufferSize - 1);
    if (result.size() > limit) {
        int cut = limit;
        if (cut > 0 && result.at(cut - 1).isHighSurrogate())
            --cut; // never leave half a character behind
        result.truncate(cut);
    }
    return result;
}

bool writeValue(const QString &fileName, const QString &section, const QString &key, const QString &value,
                QString *error)
{
    const QString sec = section.trimmed(), k = key.trimmed();
    if (sec.isEmpty() || k.isEmpty() || !oneLine(sec) || !oneLine(k) || !oneLine(value)
        || sec.contains(QLatin1Char(']')) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('['))
        || k.startsWith(QLatin1Char(';'))) {
        setError(error, QStringLiteral("a section, key or value that cannot be stored in an INI line"));
        return false;
    }
    Document doc;
    if (QFile::exists(fileName) && !readDocument(fileName, doc)) {
        setError(error, QStringLiteral("cannot read %1").arg(fileName));
        return false;
    }
    const QString entry = k + QLatin1Char('=') + value;
    const int header = findSection(doc, sec);
    if (header < 0) {
        if (!doc.lines.isEmpty() && !doc.lines.constLast().trimmed().isEmpty())
            doc.lines << QString();
        doc.lines << QLatin1Char('[') + sec + QLatin1Char(']') << entry;
    } else if (const int line = findKey(doc, header, k); line >= 0) {
        doc.lines[line] = entry;
    } else {
        int at = sectionEnd(doc, header);
        while (at - 1 > header && doc.lines.at(at - 1).trimmed().isEmpty())
            --at; // keep the blank line that parts this section from the next one
        doc.lines.insert(at, entry);
    }
    // Every scope reads the files again: one file may be named by more than one path.
    for (ReadFiles &read : t_scopes)
        read.clear();
    return files::replaceFile(fileName, (doc.lines.join(doc.lineEnd) + doc.lineEnd).toUtf8(), error);
}

ReadScope::ReadScope()
{
    t_scopes.emplace_back();
}

ReadScope::~ReadScope()
{
    t_scopes.pop_back();
}

} // namespace tallyhost::ini

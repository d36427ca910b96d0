#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace tallyhost::progressnotes {

// The inpatient progress notes are two form descriptions and two designs of 196 and 52 sections whose
// routes, sections and objects all follow from a few facts: the eight section-name tables, each
// layout's runs of field ids and the fields of one entry. Those facts are progress-notes.json beside
// this file; everything else is written from them, so no one edits 196 sections by hand.

struct GeneratedFile {
    QString path;       // inside the source tree: "reports/crEmrCpptRanapFixx.json"
    QByteArray content;
};

class GeneratorError : public std::runtime_error {
public:
    explicit GeneratorError(const QString &reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

// The files the input describes: per layout its form description and its design. Throws
// GeneratorError naming what is wrong with the input (a table without 24 names, a name twice, routes
// that overlap, an entry that does not get as many field ids as it has fields).
QList<GeneratedFile> generate(const QByteArray &input);

// Where the input lives in the source tree.
inline QString inputPath()
{
    return QStringLiteral("tools/progress-notes/progress-notes.json");
}

} // namespace tallyhost::progressnotes

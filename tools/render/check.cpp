#include "check.h"

#include "columncheck.h"

#include "platform/jsonreader.h"
#include "platform/replacefile.h"
#include "platform/report/designstyle.h"
#include "platform/report/layoutcheck.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <cstdio>

namespace tallyhost::render {

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The files named: a folder gives its designs and the blocks of its blocks/ folder.
QStringList filesOf(const QStringList &names, QStringList *missing)
{
    QStringList out;
    for (const QString &name : names) {
        const QFileInfo info(name);
        if (info.isDir()) {
            const QDir dir(name);
            for (const QString &f : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
                out << dir.filePath(f);
            const QDir blocks(dir.filePath(QStringLiteral("blocks")));
            for (const QString &f : blocks.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
                out << blocks.filePath(f);
        } else if (info.isFile()) {
            out << name;
        } else {
            bool found = false;
            for (const QString &folder : report::designFolders()) {
                const QString path = QDir(folder).filePath(name + QStringLiteral(".json"));
                if (QFileInfo(path).isFile()) {
                    out << path;
                    found = true;
                    break;
                }
            }
            if (!found)
                *missing << name;
        }
    }
    return out;
}

bool isBlock(const QString &file)
{
    return QFileInfo(QFileInfo(file).absolutePath()).fileName() == QLatin1String("blocks");
}

bool readJson(const QString &file, QByteArray *bytes, QJsonObject *object, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    *bytes = f.readAll();
    try {
        *object = json::parseObject(*bytes, QStringLiteral("the file must hold one JSON object"));
    } catch (const json::Fault &fault) {
        *error = fault.text();
        return false;
    }
    return true;
}

// A block is checked as a design holding nothing else: a section of it, or its objects in a section.
std::shared_ptr<const report::Design> blockDesign(const QString &file, const QJsonObject &block)
{
    const QString name = QFileInfo(file).completeBaseName();
    const QString folder = QFileInfo(QFileInfo(file).absolutePath()).absolutePath();
    const QByteArray json = block.contains(QStringLiteral("kind"))
        ? QStringLiteral(R"({"name": "block %1", "sections": [{"name": "Block", "include": "%1"}]})").arg(name).toUtf8()
        : QStringLiteral(R"({"name": "block %1", "sections": [{"name": "Block", "kind": "detail", "height": 10, "objects": [{"include": "%1"}]}]})")
              .arg(name).toUtf8();
    return report::parseDesign(json, QDir(folder).filePath(QStringLiteral("block-%1.json").arg(name)));
}

// Each parameter the report reads and nobody gave, as a placeholder that names it.
void givePlaceholders(report::Report &report, const report::Design &design)
{
    for (const QString &parameter : report::parametersOf(design))
        if (!report.hasParameterValue(parameter))
            report.setParameterValue(parameter, QStringLiteral("{?%1}").arg(parameter));
}

QStringList checkOne(const QString &file, const Feed &feed)
{
    QByteArray bytes;
    QJsonObject object;
    QString error;
    if (!readJson(file, &bytes, &object, &error))
        return {error};
    QStringList faults;
    try {
        const std::shared_ptr<const report::Design> design =
            isBlock(file) ? blockDesign(file, object) : report::loadDesignFile(file);
        report::Report report(design);
        givePlaceholders(report, *design);
        if (!report.fill(&error))
            return {error};
        faults << amountColumnFaults(*design);
        if (feed && !isBlock(file)) {
            report::Report fed(design);
            feed(fed);
            givePlaceholders(fed, *design);
            if (!fed.fill(&error))
                return {error};
            for (const report::LayoutFault &fault : report::layoutFaults(fed.pages().contents()))
                faults << fault.describe();
        }
    } catch (const report::DesignError &e) {
        return {e.message()};
    }
    if (report::styledDesign(object) != bytes)
        faults << QStringLiteral("not written in the design style; tallyhost-render --format %1 writes it so").arg(file);
    return faults;
}

} // namespace

int checkDesigns(const QStringList &designs, const Feed &feed)
{
    const bool wasStrict = report::strictMode();
    report::setStrictMode(true);
    QStringList missing;
    const QStringList files = filesOf(designs, &missing);
    int failed = int(missing.size());
    for (const QString &name : std::as_const(missing))
        say(QStringLiteral("%1: no such design or file").arg(name));
    for (const QString &file : files) {
        const QStringList errors = checkOne(file, feed);
        if (!errors.isEmpty())
            ++failed;
        for (const QString &error : errors)
            say(error.startsWith(file) ? error : file + QStringLiteral(": ") + error);
    }
    report::setStrictMode(wasStrict);
    std::printf("%lld design file(s) checked, %d failed\n", qlonglong(files.size() + missing.size()), failed);
    return failed == 0 ? 0 : 1;
}

int formatDesigns(const QStringList &names)
{
    QStringList missing;
    const QStringList files = filesOf(names, &missing);
    int failed = int(missing.size());
    for (const QString &name : std::as_const(missing))
        say(QStringLiteral("%1: no such file").arg(name));
    for (const QString &file : files) {
        QByteArray bytes;
        QJsonObject object;
        QString error;
        if (!readJson(file, &bytes, &object, &error)) {
            say(file + QStringLiteral(": ") + error);
            ++failed;
            continue;
        }
        const QByteArray styled = report::styledDesign(object);
        if (styled == bytes)
            continue;
        if (QString reason; !files::replaceFile(file, styled, &reason)) {
            say(reason);
            ++failed;
            continue;
        }
        std::printf("%s: written in the design style\n", qPrintable(file));
    }
    return failed == 0 ? 0 : 1;
}

} // namespace tallyhost::render

// tallyhost-progress-notes: writes the two inpatient progress-note descriptions and designs from
// tools/progress-notes/progress-notes.json into the source tree (the one this program was built from,
// or the folder given), or with --check only says which of them differ from what the input gives.
#include "generator.h"

#include "platform/replacefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

using namespace tallyhost;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    if (args.contains(QStringLiteral("--help")) || args.size() > 1) {
        std::fputs("usage: tallyhost-progress-notes [--check] [SOURCE-DIR]\n", stderr);
        return args.contains(QStringLiteral("--help")) ? 0 : 2;
    }
    const QDir source(args.isEmpty() ? QStringLiteral(PROGRESS_NOTES_SOURCE_DIR) : args.first());
    QFile input(source.filePath(progressnotes::inputPath()));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tallyhost-progress-notes: %s: %s\n", qPrintable(input.fileName()), qPrintable(input.errorString()));
        return 1;
    }
    QList<progressnotes::GeneratedFile> files;
    try {
        files = progressnotes::generate(input.readAll());
    } catch (const progressnotes::GeneratorError &e) {
        std::fprintf(stderr, "tallyhost-progress-notes: %s: %s\n", qPrintable(progressnotes::inputPath()), qPrintable(e.reason()));
        return 1;
    }
    int stale = 0;
    for (const progressnotes::GeneratedFile &f : files) {
        QFile current(source.filePath(f.path));
        if (current.open(QIODevice::ReadOnly) && current.readAll() == f.content)
            continue;
        ++stale;
        if (check) {
            std::printf("stale: %s\n", qPrintable(f.path));
            continue;
        }
        if (QString reason; !files::replaceFile(source.filePath(f.path), f.content, &reason)) {
            std::fprintf(stderr, "tallyhost-progress-notes: %s\n", qPrintable(reason));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(f.path));
    }
    return check && stale ? 1 : 0;
}

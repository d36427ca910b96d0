/*
 * Asks the installed card-printer libraries for their version numbers and turns the answers into
 * display text. The two version functions each give callVersion two spellings of a library name
 * and the function to look up, then decide what an all-zero answer means. The tooltip is built
 * from finished strings and loads nothing.
 */
#include "core/cardprintersdk.h"

#include "core/startupscript.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace tallyhost::cardprintersdk {

namespace {

using GetSdkVer = void (*)(int *major, int *minor, int *engLevel);

struct Version {
    bool found = false;
    int major = 0, minor = 0, level = 0;
};

// Tries the program folder first, as the workstation's installation put the libraries beside the
// program, then the system's search path.
Version callVersion(const QString &programDir, const QStringList &baseNames, const char *function)
{
    QStringList candidates;
    for (const QString &base : baseNames) {
        const QString local = QDir(programDir).filePath(QStringLiteral("lib%1.so").arg(base));
        if (QFileInfo::exists(local) && startupscript::isTrusted(local))
            candidates << local;
    }
    // Bare names go last, so a library beside the program wins; QLibrary adds the platform's
    // prefix and suffix to them itself.
    candidates += baseNames;
    for (const QString &name : candidates) {
        QLibrary library(name);
        if (!library.load())
            continue;
        // Nothing checks this cast: the signature must match the library's function exactly.
        auto call = reinterpret_cast<GetSdkVer>(library.resolve(function));
        if (!call)
            continue;
        Version v;
        // Tells a library that answered 0.0.0 from no answer at all, which printerVersion reports
        // differently.
        v.found = true;
        call(&v.major, &v.minor, &v.level);
        return v; // the library stays loaded: unloading a vendor library at start-up gains nothing
    }
    return {};
}

QString joined(const Version &v)
{
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.level);
}

} // namespace

QString graphicsVersion(const QString &programDir)
{
    const Version v = callVersion(programDir, {QStringLiteral("ZBRGraphics"), QStringLiteral("zbrgraphics")},
                                  "ZBRGDIGetSDKVer");
    if (!v.found || v.major + v.minor + v.level == 0)
        return QString();
    return joined(v);
}

QString printerVersion(const QString &programDir)
{
    const Version v = callVersion(programDir, {QStringLiteral("ZBRPrinter"), QStringLiteral("zbrprinter")},
                                  "ZBRPRNGetSDKVer");
    if (!v.found)
        return QString();
    // Must follow the found test: a default Version is all zeros too, so a missing library would
    // otherwise read as "None".
    if (v.major + v.minor + v.level == 0)
        return QStringLiteral("None");
    return joined(v);
}

QString tooltip(const QString &graphics, const QString &printer)
{
    QString text;
    if (!graphics.isEmpty())
        text += QStringLiteral("Graphics: ") + graphics + QStringLiteral("; ");
    if (!printer.isEmpty())
        text += QStringLiteral("Printer: ") + printer + QStringLiteral("; ");
    // The trailing "; " stays even when only one part is present.
    return text;
}

} // namespace tallyhost::cardprintersdk

#include "printing/documentindex.h"

#include "printing/documents.h"

#include <QStringList>

namespace tallyhost::doc {

namespace {

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Report: return QStringLiteral("report");
    case Kind::RawJob: return QStringLiteral("raw job");
    case Kind::FileExport: return QStringLiteral("file export");
    case Kind::Custom: return QStringLiteral("custom");
    case Kind::Pending: return QStringLiteral("not available yet");
    }
    return QString();
}

// The kind, and for a report that ignores its view flag how it always goes out.
QString kindOf(const Document &document)
{
    QString kind = kindName(document.kind);
    if (document.kind == Kind::Report && document.output == Output::Direct)
        kind += QStringLiteral(", always printed");
    if (document.kind == Kind::Report && document.output == Output::Preview)
        kind += QStringLiteral(", always previewed");
    return kind;
}

QString cell(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : QString(text).replace(QLatin1Char('|'), QStringLiteral("\\|"));
}

QString code(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : QLatin1Char('`') + text + QLatin1Char('`');
}

QString line(const QString &selector, const Document *document,
             const QString &without = QStringLiteral("(answers its status, prints nothing)"))
{
    QStringList cells{code(selector)};
    if (!document) {
        cells << without << QStringLiteral("-") << QStringLiteral("-")
              << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-");
    } else {
        const printing::WindowSpec &w = document->window;
        QStringList steps;
        for (const Step &step : document->steps)
            steps << step.name;
        QString keys = code(w.printerKey);
        if (!w.preselectionKey.isEmpty() && w.preselectionKey != w.printerKey)
            keys += QStringLiteral(" (preview preselects %1)").arg(code(w.preselectionKey));
        if (w.defaultPrinterFallback)
            keys += QStringLiteral(" (else the default printer)");
        cells << cell(document->function) << cell(w.name) << kindOf(*document) << code(document->design) << keys
              << cell(steps.join(QStringLiteral(", ")));
    }
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
}

} // namespace

QString documentIndex(const QList<const Module *> &modules)
{
    QStringList out;
    out << QStringLiteral("# Document index") << QString()
        << QStringLiteral("Which selector of which request path prints which document, in which window, from which design,")
        << QStringLiteral("on which printer key of section \"Printer\" of `Setting.ini`. Made from the document tables by")
        << QStringLiteral("`tallyhost-render --list`; a test keeps this file equal to what the tables say.")
        << QString()
        << QStringLiteral("A request's view argument (exactly \"false\": print directly, anything else: preview) decides")
        << QStringLiteral("how most reports go out. The kind says where a document does not read it: \"always printed\"")
        << QStringLiteral("goes straight to its printer key whatever the view argument holds (the pharmacy's labels),")
        << QStringLiteral("\"always previewed\" opens its preview whatever it holds.");
    for (const Module *module : modules) {
        out << QString() << QStringLiteral("## `%1`").arg(module->options().dispatcher.path) << QString()
            << QStringLiteral("| selector | document | window | kind | design | printer key | shared steps |")
            << QStringLiteral("|---|---|---|---|---|---|---|");
        for (const Document &document : module->documents())
            for (const Selector &selector : document.selectors)
                out << line(selector.text, &document);
        for (const Route &route : module->routes()) {
            if (route.custom) {
                out << line(route.selector.text, nullptr, QStringLiteral("(opens a window, prints nothing)"));
                continue;
            }
            if (route.documents.isEmpty()) {
                out << line(route.selector.text, nullptr);
                continue;
            }
            for (const QString &function : route.documents)
                out << line(route.selector.text, module->document(function));
        }
        // Documents no selector or route reaches are printed from a window of the module ("-").
        QStringList routed;
        for (const Route &route : module->routes())
            routed << route.documents;
        for (const Document &document : module->documents())
            if (document.selectors.isEmpty() && document.kind != Kind::Pending && !routed.contains(document.function))
                out << line(QString(), &document);
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace tallyhost::doc

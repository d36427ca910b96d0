// tallyhost-render: fills a report design with sample rows or real ones and writes PDF or PNG, so a
// developer can look at what a design prints.
#include "check.h"
#include "rowsfile.h"

#include "app/wiring.h"
#include "platform/report/report.h"
#include "printing/documentindex.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <tuple>

using namespace tallyhost;

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "tallyhost-render: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tallyhost-render"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills a report design and writes it as PDF or PNG; checks designs (--check) or writes them in the "
        "design style (--format)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DESIGN"), QStringLiteral("a design file (.json) or a design name in the design folders; "
                                                                         "--check and --format take several, and folders"));
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("rows from a JSON file"), QStringLiteral("FILE"));
    const QCommandLineOption sqlOption(QStringLiteral("sql"), QStringLiteral("a file holding the query"), QStringLiteral("FILE"));
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("the ODBC connection text"), QStringLiteral("ODBC-TEXT"));
    const QCommandLineOption paramOption(QStringLiteral("param"), QStringLiteral("a value bound to the next \"?\" of the query (repeat)"), QStringLiteral("VALUE"));
    const QCommandLineOption textOption(QStringLiteral("text"), QStringLiteral("sets a text object: NAME=TEXT (repeat)"), QStringLiteral("NAME=TEXT"));
    const QCommandLineOption parameterOption(QStringLiteral("parameter"), QStringLiteral("sets a report parameter {?NAME}: NAME=VALUE (repeat)"), QStringLiteral("NAME=VALUE"));
    const QCommandLineOption pdfOption(QStringLiteral("pdf"), QStringLiteral("write a PDF"), QStringLiteral("OUT"));
    const QCommandLineOption pngOption(QStringLiteral("png"), QStringLiteral("write page-001.png ... into a folder"), QStringLiteral("DIR"));
    const QCommandLineOption dpiOption(QStringLiteral("dpi"), QStringLiteral("PNG resolution (default 150)"), QStringLiteral("N"), QStringLiteral("150"));
    const QCommandLineOption reportsOption(QStringLiteral("reports"), QStringLiteral("design folder for names"), QStringLiteral("DIR"));
    const QCommandLineOption functionsOption(QStringLiteral("functions"), QStringLiteral("print the formula functions as docs/report-designs.md lists them"));
    const QCommandLineOption checkOption(QStringLiteral("check"), QStringLiteral("check designs: they load, fill in strict mode and are in the design style; "
                                                                                "with --rows or --sql also filled with those rows, every text printed whole and none over another"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QStringLiteral("write design and block files in the design style"));
    parser.addOptions({rowsOption, sqlOption, dbOption, paramOption, textOption, parameterOption, pdfOption, pngOption, dpiOption,
                       reportsOption, functionsOption, checkOption, formatOption});
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("print the document index: selector, window, design, printer key"));
    parser.addOption(listOption);
    parser.process(app);
    if (parser.isSet(listOption)) {
        std::fputs(doc::documentIndex(app::documentModules()).toUtf8().constData(), stdout);
        return 0;
    }
    if (parser.isSet(functionsOption)) {
        std::fputs(report::formulaFunctionsMarkdown().toUtf8().constData(), stdout);
        return 0;
    }
    if (parser.isSet(rowsOption) && parser.isSet(sqlOption))
        return fail(QStringLiteral("give --rows or --sql, not both"));
    if (parser.isSet(sqlOption) != parser.isSet(dbOption))
        return fail(QStringLiteral("--sql needs --db and --db needs --sql"));

    // What the command line gives a report: its rows or its query, texts and parameters.
    RowSet rows;
    QString query;
    QVariantList params;
    QList<std::pair<QString, QString>> texts, parameters;
    if (parser.isSet(rowsOption)) {
        QString error;
        if (!render::readRowsFile(parser.value(rowsOption), &rows, &error))
            return fail(error);
    } else if (parser.isSet(sqlOption)) {
        QFile sql(parser.value(sqlOption));
        if (!sql.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(sql.fileName(), sql.errorString()));
        query = QString::fromUtf8(sql.readAll());
        for (const QString &p : parser.values(paramOption))
            params << p;
    }
    for (const auto &[option, list, what] : {std::tuple{&textOption, &texts, "--text wants NAME=TEXT"},
                                            std::tuple{&parameterOption, &parameters, "--parameter wants NAME=VALUE"}}) {
        for (const QString &assignment : parser.values(*option)) {
            const qsizetype eq = assignment.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return fail(QStringLiteral("%1, not \"%2\"").arg(QLatin1String(what), assignment));
            list->append({assignment.left(eq), assignment.mid(eq + 1)});
        }
    }
    const QString db = parser.value(dbOption);
    const bool fed = parser.isSet(rowsOption) || parser.isSet(sqlOption);
    const render::Feed feed = [&](report::Report &r) {
        if (parser.isSet(rowsOption))
            r.setRows(rows);
        else if (parser.isSet(sqlOption))
            r.addCommand({query, params, db});
        for (const auto &[name, text] : texts)
            r.setText(name, text);
        for (const auto &[name, value] : parameters)
            r.setParameterValue(name, value);
    };

    if (parser.isSet(checkOption) || parser.isSet(formatOption)) {
        if (parser.positionalArguments().isEmpty())
            return fail(QStringLiteral("name the designs, files or folders to %1").arg(parser.isSet(checkOption) ? "check" : "format"));
        if (parser.isSet(reportsOption))
            report::setDesignFolders({parser.value(reportsOption)});
        if (parser.isSet(checkOption) && fed)
            app::documentModules(); // the section handlers the tables register fill the design as in the service
        return parser.isSet(checkOption) ? render::checkDesigns(parser.positionalArguments(), fed ? feed : render::Feed())
                                         : render::formatDesigns(parser.positionalArguments());
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("name one design (see --help)"));
    // The document tables register their designs' section handlers when they are made, so a design no
    // window creates is drawn as its handlers format it.
    app::documentModules();
    if (parser.isSet(pdfOption) == parser.isSet(pngOption))
        return fail(QStringLiteral("give either --pdf OUT or --png DIR"));

    std::unique_ptr<report::Report> rpt;
    try {
        const QString design = positional.first();
        if (design.endsWith(QLatin1String(".json")) || QFileInfo(design).isFile()) {
            rpt = std::make_unique<report::Report>(report::loadDesignFile(design));
        } else {
            if (parser.isSet(reportsOption))
                report::setDesignFolders({parser.value(reportsOption)});
            rpt = report::Report::fromDesign(design);
        }
    } catch (const report::DesignError &e) {
        return fail(e.message());
    }
    feed(*rpt);

    QString error;
    if (!rpt->fill(&error))
        return fail(error);
    bool ok = false;
    if (parser.isSet(pdfOption)) {
        ok = rpt->exportPdf(parser.value(pdfOption), &error);
    } else {
        bool dpiOk = false;
        const int dpi = parser.value(dpiOption).toInt(&dpiOk);
        if (!dpiOk || dpi < 10 || dpi > 1200)
            return fail(QStringLiteral("--dpi is a number from 10 to 1200"));
        ok = rpt->exportPng(parser.value(pngOption), dpi, &error);
    }
    if (!ok)
        return fail(error);
    std::printf("%d page(s)\n", rpt->pages().pageCount());
    return 0;
}

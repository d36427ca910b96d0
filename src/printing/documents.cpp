#include "printing/documents.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/replacefile.h"
#include "platform/report/design.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace tallyhost::doc {

namespace {

// Raised by PrintCall::end: the print stops without output and without an error.
struct EndOfPrint {};

const QString kView = QStringLiteral("view");

int argIndex(const Document &document, const QString &name)
{
    for (qsizetype i = 0; i < document.args.size(); ++i)
        if (document.args.at(i).name == name)
            return int(i);
    return -1;
}

QString nameOf(const Document &document)
{
    return document.function.isEmpty() ? document.design : document.function;
}

} // namespace

// ---- Small constructors -----------------------------------------------------------------------

Arg copies(const char *name)
{
    return Arg(QString::fromUtf8(name), true);
}

Bind Bind::value(const QVariant &value)
{
    Bind bind{QString()};
    bind.constant = value;
    return bind;
}

Value::Value(const char *text)
    : compute([fixed = QString::fromUtf8(text)](const PrintCall &) { return QVariant(fixed); })
{
}

Value::Value(QVariant constant) : compute([constant](const PrintCall &) { return constant; }) {}

Value::Value(std::function<QVariant(const PrintCall &)> compute, QStringList reads)
    : compute(std::move(compute)), reads(std::move(reads))
{
}

Value upperArg(const char *argument)
{
    const QString name = QString::fromUtf8(argument);
    return Value([name](const PrintCall &call) { return QVariant(call.arg(name).toUpper()); }, {name});
}

QByteArray zplValue(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('^'), QLatin1Char(' ')).replace(QLatin1Char('~'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.toUtf8();
}

Step sectionHandler(const QString &name, const QString &section, report::FormatHandler handler)
{
    return Step{name, [section, handler](PrintCall &call) { call.report().setFormatHandler(section, handler); }};
}

Document pending(const char *function, Selector selector)
{
    Document document;
    document.function = QString::fromUtf8(function);
    // A pending document's arguments are whatever its selector passes; it reads none of them.
    for (const QString &notation : selector.calls)
        if (const auto items = dispatch::parseNotation(notation); items && document.args.isEmpty())
            for (qsizetype i = 0; i < items->size(); ++i)
                document.args << Arg(QStringLiteral("p%1").arg(i), items->at(i).copyCount);
    if (!selector.text.isEmpty())
        document.selectors = {std::move(selector)};
    document.kind = Kind::Pending;
    return document;
}

Route connectionCheck()
{
    return {.selector = {.text = "cek-konek", .status = "Ok!!"}, .check = [](const dispatch::DispatchQuery &) {
                if (!Koneksi::isOpen())
                    dispatch::reportFailure(QStringLiteral("the database cannot be reached"));
            }};
}

// ---- PrintCall --------------------------------------------------------------------------------

PrintCall::PrintCall(const Document &document, const dispatch::CallArgs &args)
    : m_document(document), m_args(args), m_query(document.query)
{
}

QString PrintCall::arg(const QString &name) const
{
    const int i = argIndex(m_document, name);
    if (i < 0)
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("%1 has no argument named %2").arg(nameOf(m_document), name));
    return m_args[i];
}

QString PrintCall::view() const
{
    return argIndex(m_document, kView) >= 0 ? arg(kView) : QString();
}

bool PrintCall::printsDirectly() const
{
    switch (m_document.output) {
    case Output::Direct:
        return true;
    case Output::Preview:
        return false;
    case Output::ByView:
        break;
    }
    return view() == QLatin1String("false");
}

printing::PrintWindow &PrintCall::window() const
{
    if (!m_window)
        throw AppError(AppError::InvalidArgument, QStringLiteral("%1 has no window").arg(nameOf(m_document)));
    return *m_window;
}

report::Report &PrintCall::report() const
{
    if (!m_report)
        throw AppError(AppError::InvalidArgument, QStringLiteral("%1 has no report").arg(nameOf(m_document)));
    return *m_report;
}

void PrintCall::setQuery(const Query &query)
{
    m_query = query;
}

QVariantList PrintCall::values(const QList<Bind> &binds) const
{
    QVariantList values;
    for (const Bind &bind : binds)
        values << (bind.argument.isEmpty() ? bind.constant : QVariant(arg(bind.argument)));
    return values;
}

const RowSet &PrintCall::rows() const
{
    return m_rows;
}

QVariant PrintCall::first(const QString &column) const
{
    if (m_rows.isEmpty())
        return QVariant();
    return m_rows.at(0, m_rows.columnIndex(column));
}

Decimal PrintCall::sum(const QString &column) const
{
    const int index = m_rows.columnIndex(column);
    Decimal total;
    for (int row = 0; row < m_rows.rowCount(); ++row)
        total += printing::texts::toAmount(m_rows.at(row, index));
    return total;
}

void PrintCall::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name, value);
    if (m_report)
        m_report->setParameterValue(name, value);
}

QVariant PrintCall::param(const QString &name) const
{
    return m_params.value(name);
}

void PrintCall::end() const
{
    throw EndOfPrint{};
}

// ---- The template -----------------------------------------------------------------------------

class PrintRun {
public:
    PrintRun(const Document &document, const dispatch::CallArgs &args) : m_document(document), m_call(document, args) {}

    void run()
    {
        switch (m_document.kind) {
        case Kind::Pending:
            dispatch::notAvailable(m_document.function);
        case Kind::Custom:
            m_document.custom(m_call);
            return;
        case Kind::Report:
            printReport();
            return;
        case Kind::RawJob:
            printRaw();
            return;
        case Kind::FileExport:
            exportFile();
            return;
        }
    }

private:
    void runSteps(Step::When when)
    {
        for (const Step &step : m_document.steps)
            if (step.when == when)
                step.run(m_call);
    }

    // The rows of the document's query, fetched once on the request's connection; the lookups' and
    // arguments' parameters.
    void fetch()
    {
        if (m_document.before)
            m_document.before(m_call);
        for (const auto &[text, query] : m_document.queryByArgument.cases) {
            if (m_call.arg(m_document.queryByArgument.argument) == text) {
                m_call.m_query = query;
                break;
            }
        }
        if (!m_call.m_query.isEmpty())
            m_call.m_rows = Koneksi::ReadRs(m_call.m_query.sql, m_call.values(m_call.m_query.binds), m_call.m_query.plan);
        if (m_call.m_rows.isEmpty() && !m_call.m_query.isEmpty()) {
            if (m_document.withoutRows.action == WithoutRows::End)
                m_call.end();
            if (m_document.withoutRows.action == WithoutRows::Fail)
                throw AppError(AppError::InvalidArgument, m_document.withoutRows.reason);
        }
        if (!m_call.m_rows.isEmpty())
            for (const QString &column : m_document.required)
                printing::texts::requiredText(m_call.m_rows, column, m_document.nullError);

        for (qsizetype i = 0; i < m_document.args.size(); ++i)
            if (!m_document.args.at(i).copyCount)
                m_call.setParam(m_document.args.at(i).name, m_call.m_args[int(i)]);
        for (const Lookup &lookup : m_document.lookups) {
            const RowSet rows = Koneksi::ReadRs(lookup.query.sql, m_call.values(lookup.query.binds));
            if (rows.isEmpty() && !lookup.withoutRow.isEmpty())
                throw AppError(AppError::InvalidArgument, lookup.withoutRow);
            for (const QString &column : rows.columnNames())
                m_call.setParam(column, rows.isEmpty() ? QVariant() : rows.at(0, rows.columnIndex(column)));
        }
        for (const Param &param : m_document.params)
            m_call.setParam(param.name, param.value.compute(m_call));
    }

    // The rows, the parameters, the steps and the document's own code after them.
    void prepare()
    {
        fetch();
        runSteps(Step::AfterRows);
        if (m_document.after)
            m_document.after(m_call);
    }

    void printReport()
    {
        runSteps(Step::BeforeWindow);
        printing::PrintScope scope(m_document.window);
        m_call.m_window = &scope.window();
        m_call.m_report = &scope->addReport(m_document.design);
        prepare();
        report::Report &report = *m_call.m_report;
        // A parameter the document gives no value (a receipt without a patient) reads as null.
        for (const QString &name : report::parametersOf(report.design()))
            if (!report.hasParameterValue(name))
                m_call.setParam(name, QVariant());
        if (!m_call.m_query.isEmpty())
            report.setRows(m_call.m_rows);
        for (const Subreport &sub : m_document.subreports) {
            const RowSet rows = Koneksi::ReadRs(sub.query.sql, m_call.values(sub.query.binds));
            report::ReportSubreport subreport = report.subreport(sub.name);
            subreport.setSuppress(sub.hideWhenEmpty && rows.isEmpty());
            subreport.setRows(rows);
        }
        scope.present(m_call.printsDirectly() ? QStringLiteral("false") : QString(), m_call.m_directJobs);
    }

    void printRaw()
    {
        prepare();
        const QByteArray bytes = m_document.raw(m_call);
        const QString key = m_document.window.printerKey;
        const QString printer = SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), key);
        if (printer.isEmpty())
            throw printing::noPrinterFor(key);
        QString error;
        if (!printing::activePrinter().printRaw(bytes, printer, nameOf(m_document), &error))
            throw AppError(AppError::InvalidArgument, error);
    }

    void exportFile()
    {
        prepare();
        const ExportFile file = m_document.file(m_call);
        static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_.-]{1,120}$"));
        if (!safeName.match(file.name).hasMatch() || file.name.startsWith(QLatin1Char('.')))
            throw AppError(AppError::InvalidArgument, QStringLiteral("an export file name may hold only letters, digits, \"_\", \"-\" and \".\""));
        const QString folder = QDir::cleanPath(paths::driveFile(file.folder));
        const QString root = QDir::cleanPath(paths::driveFile(QString()));
        if (folder != root && !folder.startsWith(root + QLatin1Char('/')))
            throw AppError(AppError::InvalidArgument, QStringLiteral("an export folder must lie under the drive root"));
        if (!QDir().mkpath(folder))
            throw AppError(AppError::InvalidArgument, QStringLiteral("the export folder cannot be made"));
        // Written whole or not at all: an earlier file of the name stays as it was when the disk is
        // full, and a link at the name is replaced, never written through.
        QString reason;
        if (!files::replaceFile(QDir(folder).filePath(file.name), file.bytes, &reason))
            throw AppError(AppError::InvalidArgument, QStringLiteral("the export file cannot be written: %1").arg(reason));
    }

    const Document &m_document;
    PrintCall m_call;
};

void print(const Document &document, const dispatch::CallArgs &args)
{
    try {
        PrintRun(document, args).run();
    } catch (const EndOfPrint &) {
        return;
    } catch (const std::exception &e) {
        switch (document.onError) {
        case OnError::PassOn:
            throw;
        case OnError::EndSilently:
            dispatch::reportFailure(e);
            return;
        case OnError::ShowBox:
            printing::showPrintError(e);
            return;
        }
    }
}

QStringList printOutsideRequest(const Document &document, const dispatch::CallArgs &args)
{
    return dispatch::callOutsideRequest([&] { print(document, args); });
}

// ---- The table check and the module -----------------------------------------------------------

namespace {

void check(bool ok, const Document &document, const QString &fault)
{
    if (!ok)
        throw TableError(QStringLiteral("%1: %2").arg(nameOf(document), fault));
}

void checkReads(const Document &document, const QList<Bind> &binds, const QString &where)
{
    for (const Bind &bind : binds)
        check(bind.argument.isEmpty() || argIndex(document, bind.argument) >= 0, document,
              QStringLiteral("%1 binds \"%2\", which is no argument").arg(where, bind.argument));
}

void checkNotation(const Document &document, const QString &selector, const QString &notation)
{
    const std::optional<QList<dispatch::NotationItem>> items = dispatch::parseNotation(notation);
    check(items.has_value(), document, QStringLiteral("selector \"%1\": bad notation \"%2\"").arg(selector, notation));
    if (document.kind == Kind::Pending)
        return; // it reads none of its arguments
    check(items->size() == document.args.size(), document,
          QStringLiteral("selector \"%1\": \"%2\" gives %3 argument(s), the document takes %4")
              .arg(selector, notation)
              .arg(items->size())
              .arg(document.args.size()));
    for (qsizetype i = 0; i < items->size(); ++i)
        check(items->at(i).copyCount == document.args.at(i).copyCount, document,
              QStringLiteral("selector \"%1\": argument %2 (%3) is %4 the copy count in \"%5\"")
                  .arg(selector)
                  .arg(i + 1)
                  .arg(document.args.at(i).name, items->at(i).copyCount ? QStringLiteral("given") : QStringLiteral("not"),
                       notation));
}

void checkDocument(const Document &document)
{
    check(!document.function.isEmpty(), document, QStringLiteral("names no function"));
    QSet<QString> names;
    for (const Arg &arg : document.args) {
        check(!arg.name.isEmpty() && !names.contains(arg.name), document,
              QStringLiteral("argument \"%1\" is empty or given twice").arg(arg.name));
        names.insert(arg.name);
    }
    for (const Selector &selector : document.selectors)
        for (const QString &notation : selector.calls)
            checkNotation(document, selector.text, notation);

    switch (document.kind) {
    case Kind::Report:
        check(!document.design.isEmpty(), document, QStringLiteral("a report document names its design"));
        check(!document.window.name.isEmpty(), document, QStringLiteral("a report document names its window"));
        break;
    case Kind::RawJob:
        check(bool(document.raw), document, QStringLiteral("a raw job gives its bytes (.raw)"));
        check(!document.window.printerKey.isEmpty(), document, QStringLiteral("a raw job names its printer key"));
        break;
    case Kind::FileExport:
        check(bool(document.file), document, QStringLiteral("a file export gives its file (.file)"));
        break;
    case Kind::Custom:
        check(bool(document.custom), document, QStringLiteral("a custom document gives its code (.custom)"));
        break;
    case Kind::Pending:
        break;
    }
    if (document.kind != Kind::Pending && document.kind != Kind::Custom) {
        checkReads(document, document.query.binds, QStringLiteral("the query"));
        if (!document.queryByArgument.argument.isEmpty()) {
            check(argIndex(document, document.queryByArgument.argument) >= 0, document,
                  QStringLiteral("the query is chosen by \"%1\", which is no argument").arg(document.queryByArgument.argument));
            for (const auto &[text, query] : document.queryByArgument.cases)
                checkReads(document, query.binds, QStringLiteral("the query for \"%1\"").arg(text));
        }
        for (const Subreport &sub : document.subreports)
            checkReads(document, sub.query.binds, QStringLiteral("subreport %1").arg(sub.name));
        for (const Lookup &lookup : document.lookups)
            checkReads(document, lookup.query.binds, QStringLiteral("a lookup"));
        for (const Param &param : document.params) {
            check(bool(param.value.compute), document, QStringLiteral("parameter %1 has no value").arg(param.name));
            for (const QString &read : param.value.reads)
                check(argIndex(document, read) >= 0, document,
                      QStringLiteral("parameter %1 reads \"%2\", which is no argument").arg(param.name, read));
        }
        check(document.required.isEmpty() || !document.query.isEmpty() || !document.queryByArgument.cases.isEmpty()
                  || bool(document.before),
              document, QStringLiteral("required columns need a query"));
    }
    if (document.withoutRows.action == WithoutRows::Fail)
        check(!document.withoutRows.reason.isEmpty(), document, QStringLiteral("a print that fails without rows says why"));
}

} // namespace

Module::Module(ModuleOptions options, QList<Document> documents, QList<Route> routes)
    : m_options(std::move(options)), m_documents(std::move(documents)), m_routes(std::move(routes))
{
    QSet<QString> selectors;
    QSet<QString> functions;
    QHash<QString, const Document *> windows;
    const auto claim = [&](const QString &selector, const QString &owner) {
        if (selector.isEmpty() || selectors.contains(selector))
            throw TableError(QStringLiteral("%1: selector \"%2\" is empty or given twice").arg(owner, selector));
        selectors.insert(selector);
    };

    QList<dispatch::SelectorRow> rows;
    for (const Document &document : std::as_const(m_documents)) {
        checkDocument(document);
        check(!functions.contains(document.function), document, QStringLiteral("is given twice"));
        functions.insert(document.function);
        if (!document.window.name.isEmpty()) {
            // One window, one behaviour: documents that share a window share its caption and variants.
            if (const Document *other = windows.value(document.window.name)) {
                const printing::WindowSpec &a = other->window, &b = document.window;
                check(a.caption == b.caption && a.guardedButtons == b.guardedButtons && a.perUserPrinter == b.perUserPrinter
                          && a.rememberPerUserPrinter == b.rememberPerUserPrinter && a.ownConnection == b.ownConnection
                          && a.maximized == b.maximized && a.viewerOnly == b.viewerOnly && a.optionRefreshesOnly == b.optionRefreshesOnly,
                      document, QStringLiteral("window %1 differs from %2's").arg(b.name, other->function));
            }
            windows.insert(document.window.name, &document);
        }
        const Document *target = &document;
        for (const Selector &selector : document.selectors) {
            claim(selector.text, document.function);
            dispatch::SelectorRow row{selector.text, selector.status, selector.by};
            row.reopenConnection = selector.reopenConnection;
            if (selector.noReply) {
                // Whatever the call did, the client gets an empty body; a failure is still logged.
                row.custom = [target, calls = selector.calls](const dispatch::DispatchQuery &query) {
                    for (const QString &notation : calls) {
                        try {
                            print(*target, dispatch::gatherArgs(query, notation));
                        } catch (const std::exception &e) {
                            dispatch::reportFailure(e);
                        }
                    }
                    return false;
                };
            }
            for (const QString &notation : selector.calls)
                if (!selector.noReply)
                    row.calls << dispatch::Call{notation, [target](const dispatch::CallArgs &args) { print(*target, args); }};
            rows << row;
        }
    }
    for (const Route &route : std::as_const(m_routes)) {
        claim(route.selector.text, QStringLiteral("route"));
        dispatch::SelectorRow row{route.selector.text, route.selector.status, route.selector.by};
        row.reopenConnection = route.selector.reopenConnection;
        if (route.custom) {
            if (!route.documents.isEmpty() || route.choose || route.check)
                throw TableError(QStringLiteral("selector \"%1\" runs its own code and calls no document").arg(route.selector.text));
            row.custom = route.custom;
            rows << row;
            continue;
        }
        QList<const Document *> targets;
        for (const QString &function : route.documents) {
            const Document *target = document(function);
            if (!target)
                throw TableError(QStringLiteral("selector \"%1\" calls %2, which the table does not have")
                                     .arg(route.selector.text, function));
            for (const QString &notation : route.selector.calls)
                checkNotation(*target, route.selector.text, notation);
            targets << target;
        }
        if (route.choose) {
            if (targets.isEmpty() || route.selector.calls.size() != 1)
                throw TableError(QStringLiteral("selector \"%1\" chooses among documents with one notation").arg(route.selector.text));
            row.custom = [targets, choose = route.choose, notation = route.selector.calls.first()](const dispatch::DispatchQuery &query) {
                const std::optional<int> choice = choose(query);
                if (!choice)
                    return false;
                print(*targets.at(*choice), dispatch::gatherArgs(query, notation));
                return true;
            };
            if (!route.statuses.isEmpty())
                row.statusOf = [choose = route.choose, statuses = route.statuses, status = route.selector.status](const dispatch::DispatchQuery &query) {
                    const std::optional<int> choice = choose(query);
                    const QString chosen = choice ? statuses.value(*choice) : QString();
                    return chosen.isEmpty() ? status : chosen;
                };
        } else if (route.check) {
            if (!targets.isEmpty() || !route.selector.calls.isEmpty())
                throw TableError(QStringLiteral("selector \"%1\" with a check prints nothing").arg(route.selector.text));
            row.custom = [check = route.check](const dispatch::DispatchQuery &query) {
                check(query);
                return true;
            };
        } else {
            if (targets.size() > 1 || (targets.isEmpty() && !route.selector.calls.isEmpty()))
                throw TableError(QStringLiteral("selector \"%1\" without a choice calls one document").arg(route.selector.text));
            for (const QString &notation : route.selector.calls)
                row.calls << dispatch::Call{notation, [target = targets.first()](const dispatch::CallArgs &args) { print(*target, args); }};
        }
        rows << row;
    }
    m_dispatcher = std::make_shared<dispatch::Dispatcher>(m_options.dispatcher, std::move(rows));
}

const Document *Module::document(const QString &function) const
{
    for (const Document &d : m_documents)
        if (d.function == function)
            return &d;
    return nullptr;
}

const Document *Module::documentOf(const QString &selector) const
{
    for (const Document &d : m_documents)
        for (const Selector &s : d.selectors)
            if (s.text == selector)
                return &d;
    for (const Route &route : m_routes)
        if (route.selector.text == selector && !route.documents.isEmpty())
            return document(route.documents.first());
    return nullptr;
}

QStringList Module::printerKeys() const
{
    QStringList keys;
    for (const Document &d : m_documents) {
        for (const QString &key : {d.window.printerKey, d.window.preselectionKey})
            if (!key.isEmpty() && !keys.contains(key))
                keys << key;
    }
    return keys;
}

} // namespace tallyhost::doc

#include "printing/documents.h"

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/apperror.h"
#include "platform/diaglog.h"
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

// A query's text read as the server reads it: the "?" marks and the places ("{name}" of a declared
// place) outside quoted texts, quoted names and comments, and the text between them.
struct QueryPiece {
    enum Kind { Text, Mark, Place };
    Kind kind;
    QString text; // the text, or the place's name
};

QList<QueryPiece> readQuery(const QString &sql, const QList<Place> &places)
{
    const auto isPlace = [&places](QStringView name) {
        for (const Place &place : places)
            if (place.name == name)
                return true;
        return false;
    };
    QList<QueryPiece> pieces;
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            pieces.append({QueryPiece::Text, std::exchange(text, QString())});
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            text += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            text += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            text += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'?') {
            flush();
            pieces.append({QueryPiece::Mark, QString()});
        } else if (c == u'{' && !places.isEmpty()) {
            const qsizetype end = sql.indexOf(u'}', i + 1);
            const QStringView name = end < 0 ? QStringView() : QStringView(sql).mid(i + 1, end - i - 1);
            if (!name.isEmpty() && isPlace(name)) {
                flush();
                pieces.append({QueryPiece::Place, name.toString()});
                i = end;
            } else {
                text += c;
            }
        } else {
            text += c;
        }
    }
    flush();
    return pieces;
}

int marksOf(const QList<Bind> &binds)
{
    int marks = 0;
    for (const Bind &bind : binds)
        marks += bind.marks;
    return marks;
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

Bind Bind::made(QStringList reads, std::function<QVariantList(const PrintCall &)> values, int marks)
{
    Bind bind{QString()};
    bind.make = std::move(values);
    bind.reads = std::move(reads);
    bind.marks = marks;
    return bind;
}

Clause Clause::ifGiven(const QString &argument, QString sql, QList<Bind> binds)
{
    Clause clause(std::move(sql), std::move(binds));
    clause.given = argument;
    return clause;
}

Clause Clause::made(QStringList reads, std::function<Fragment(const PrintCall &)> make)
{
    Clause clause{QString()};
    clause.make = std::move(make);
    clause.reads = std::move(reads);
    return clause;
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

Value Value::ofArguments(std::function<QVariant(const PrintCall &)> compute, QStringList reads)
{
    Value value(std::move(compute), std::move(reads));
    value.beforeRows = true;
    return value;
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

namespace {

QVariantList valuesOf(const PrintCall &call, const Bind &bind)
{
    if (!bind.argument.isEmpty())
        return {call.arg(bind.argument)};
    if (!bind.make)
        return {bind.constant};
    QVariantList values = bind.make(call);
    if (values.size() != bind.marks)
        throw AppError(AppError::InvalidArgument, QStringLiteral("%1: a bind made %2 value(s) for %3 mark(s)")
                                                      .arg(nameOf(call.document()))
                                                      .arg(values.size())
                                                      .arg(bind.marks));
    return values;
}

} // namespace

QVariantList PrintCall::values(const QList<Bind> &binds) const
{
    QVariantList values;
    for (const Bind &bind : binds)
        values += valuesOf(*this, bind);
    return values;
}

Fragment PrintCall::clause(const Clause &clause) const
{
    if (clause.make)
        return clause.make(*this);
    if (!clause.given.isEmpty() && arg(clause.given).isEmpty())
        return {};
    return {clause.sql, values(clause.binds)};
}

Fragment PrintCall::statement(const Query &query) const
{
    if (query.places.isEmpty())
        return {query.sql, values(query.binds)};
    // The values are made in the order the text binds them, so a value that fails is the first one
    // the statement reads.
    Fragment out;
    qsizetype nextBind = 0;
    QVariantList made;
    for (const QueryPiece &piece : readQuery(query.sql, query.places)) {
        switch (piece.kind) {
        case QueryPiece::Text:
            out.sql += piece.text;
            break;
        case QueryPiece::Mark:
            if (made.isEmpty()) {
                if (nextBind >= query.binds.size())
                    throw AppError(AppError::InvalidArgument, QStringLiteral("%1: a query has more marks than binds").arg(nameOf(m_document)));
                made = valuesOf(*this, query.binds.at(nextBind++));
            }
            out.sql += u'?';
            out.values << made.takeFirst();
            break;
        case QueryPiece::Place:
            for (const Place &place : query.places)
                if (place.name == piece.text)
                    for (const Clause &c : place.clauses) {
                        const Fragment f = clause(c);
                        out.sql += f.sql;
                        out.values += f.values;
                    }
            break;
        }
    }
    return out;
}

RowSet PrintCall::read(const Query &query) const
{
    const Fragment s = statement(query);
    return Koneksi::ReadRs(s.sql, s.values, query.plan);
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
        for (const Check &check : m_document.checks)
            check.test(m_call);
        if (m_document.before)
            m_document.before(m_call);
        const QueryChoice &choice = m_document.queryByArgument;
        for (const auto &[text, query] : choice.cases) {
            const QString value = m_call.arg(choice.argument);
            if (choice.match == QueryChoice::Prefix ? value.startsWith(text, Qt::CaseSensitive) : value == text) {
                m_call.m_query = query;
                break;
            }
        }
        if (!m_call.m_query.isEmpty()) {
            const Fragment statement = m_call.statement(m_call.m_query);
            setParams(true);
            m_call.m_rows = Koneksi::ReadRs(statement.sql, statement.values, m_call.m_query.plan);
        } else {
            setParams(true);
        }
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
            const RowSet rows = m_call.read(lookup.query);
            if (rows.isEmpty() && !lookup.withoutRow.isEmpty())
                throw AppError(AppError::InvalidArgument, lookup.withoutRow);
            for (const QString &column : rows.columnNames())
                m_call.setParam(column, rows.isEmpty() ? QVariant() : rows.at(0, rows.columnIndex(column)));
        }
        setParams(false);
    }

    // The parameters made before the rows (of the arguments alone) or after them.
    void setParams(bool beforeRows)
    {
        for (const Param &param : m_document.params)
            if (param.value.beforeRows == beforeRows)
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
            const RowSet rows = m_call.read(sub.query);
            report::ReportSubreport subreport = report.subreport(sub.name);
            subreport.setSuppress(sub.hideWhenEmpty && rows.isEmpty());
            subreport.setRows(rows);
        }
        scope.present(m_call.printsDirectly() ? QStringLiteral("false") : QString(), m_call.m_directJobs);
    }

    void printRaw()
    {
        prepare();
        const RawRows &perRow = m_document.rawRows;
        if (!perRow.job) {
            send(m_document.raw(m_call), rawPrinter(), nameOf(m_document));
            return;
        }
        const int copies = perRow.copies ? perRow.copies(m_call) : m_call.copies();
        if (m_call.m_rows.isEmpty() || copies < 1)
            return;
        const QString printer = rawPrinter();
        const QString title = perRow.title.isEmpty() ? nameOf(m_document) : perRow.title;
        for (int row = 0; row < m_call.m_rows.rowCount(); ++row) {
            const QByteArray job = perRow.job(m_call.m_rows, row);
            for (int copy = 0; copy < copies; ++copy)
                send(job, printer, title);
        }
    }

    // The printer under the window's key; with the default-printer fallback, the installed printer of
    // exactly that name, else the default printer, with a warning. The choice lasts for this print.
    QString rawPrinter() const
    {
        const QString key = m_document.window.printerKey;
        const QString configured = SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), key);
        if (!m_document.window.defaultPrinterFallback) {
            if (configured.isEmpty())
                throw printing::noPrinterFor(key);
            return configured;
        }
        const QString document = nameOf(m_document);
        QString printer;
        if (configured.isEmpty()) {
            printer = printing::currentPrinter(key);
        } else if (printing::printsOnConfigured(configured)) {
            printer = configured;
        } else {
            printer = printing::defaultPrinter();
            const QString why = QStringLiteral("printer \"%1\" of key \"%2\" is not installed").arg(configured, key);
            if (printer.isEmpty())
                diaglog::failure(QStringLiteral("printer"), document, why + QStringLiteral(" and there is no default printer"));
            else
                diaglog::note(QStringLiteral("printer %1: warning: %2; printing on the default printer \"%3\"").arg(document, why, printer));
        }
        if (printer.isEmpty())
            throw AppError(AppError::InvalidArgument,
                           QStringLiteral("no printer takes %1: key \"%2\" names none and there is no default printer").arg(document, key));
        return printer;
    }

    static void send(const QByteArray &bytes, const QString &printer, const QString &title)
    {
        QString error;
        if (!printing::activePrinter().printRaw(bytes, printer, title, &error))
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

void checkBinds(const Document &document, const QList<Bind> &binds, const QString &where)
{
    for (const Bind &bind : binds) {
        check(bind.argument.isEmpty() || argIndex(document, bind.argument) >= 0, document,
              QStringLiteral("%1 binds \"%2\", which is no argument").arg(where, bind.argument));
        for (const QString &read : bind.reads)
            check(argIndex(document, read) >= 0, document, QStringLiteral("%1 reads \"%2\", which is no argument").arg(where, read));
        check(bind.marks >= 1 && (bind.marks == 1 || bind.make), document, QStringLiteral("%1 has a bind of no mark").arg(where));
    }
}

int marksIn(const QList<QueryPiece> &pieces)
{
    int marks = 0;
    for (const QueryPiece &piece : pieces)
        marks += piece.kind == QueryPiece::Mark ? 1 : 0;
    return marks;
}

// The query's binds and clauses read arguments of the document, its marks are as many as its binds
// fill, every place its text names is declared and every declared place stands in its text.
void checkQuery(const Document &document, const Query &query, const QString &where)
{
    checkBinds(document, query.binds, where);
    const QList<QueryPiece> pieces = readQuery(query.sql, query.places);
    const int marks = marksIn(pieces);
    check(marks == marksOf(query.binds), document,
          QStringLiteral("%1 has %2 mark(s) and binds %3").arg(where).arg(marks).arg(marksOf(query.binds)));
    for (const Place &place : query.places) {
        bool stands = false;
        for (const QueryPiece &piece : pieces)
            stands = stands || (piece.kind == QueryPiece::Place && piece.text == place.name);
        check(stands, document, QStringLiteral("%1 declares place \"%2\", which its text does not name").arg(where, place.name));
        for (const Clause &clause : place.clauses) {
            const QString in = QStringLiteral("%1, place %2").arg(where, place.name);
            check(clause.given.isEmpty() || argIndex(document, clause.given) >= 0, document,
                  QStringLiteral("%1 stands by \"%2\", which is no argument").arg(in, clause.given));
            for (const QString &read : clause.reads)
                check(argIndex(document, read) >= 0, document, QStringLiteral("%1 reads \"%2\", which is no argument").arg(in, read));
            if (clause.make)
                continue;
            checkBinds(document, clause.binds, in);
            const int clauseMarks = marksIn(readQuery(clause.sql, {}));
            check(clauseMarks == marksOf(clause.binds), document,
                  QStringLiteral("%1 has %2 mark(s) and binds %3").arg(in).arg(clauseMarks).arg(marksOf(clause.binds)));
        }
    }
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
        check(bool(document.raw) != bool(document.rawRows.job), document,
              QStringLiteral("a raw job gives its bytes (.raw) or its rows' jobs (.rawRows), one of them"));
        check(!document.rawRows.job || !document.query.isEmpty(), document, QStringLiteral("a raw job by rows needs a query"));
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
    for (const Check &c : document.checks) {
        check(bool(c.test), document, QStringLiteral("a check has no test"));
        for (const QString &read : c.reads)
            check(argIndex(document, read) >= 0, document, QStringLiteral("a check reads \"%1\", which is no argument").arg(read));
    }
    if (document.kind != Kind::Pending && document.kind != Kind::Custom) {
        checkQuery(document, document.query, QStringLiteral("the query"));
        if (!document.queryByArgument.argument.isEmpty()) {
            check(argIndex(document, document.queryByArgument.argument) >= 0, document,
                  QStringLiteral("the query is chosen by \"%1\", which is no argument").arg(document.queryByArgument.argument));
            for (const auto &[text, query] : document.queryByArgument.cases)
                checkQuery(document, query, QStringLiteral("the query for \"%1\"").arg(text));
        }
        for (const Subreport &sub : document.subreports)
            checkQuery(document, sub.query, QStringLiteral("subreport %1").arg(sub.name));
        for (const Lookup &lookup : document.lookups)
            checkQuery(document, lookup.query, QStringLiteral("a lookup"));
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

#pragma once

// A module's documents as data. Each module (the cashier, the registration desk, ...) describes its
// documents in one table of `doc::Document` entries: the selectors that reach a document, its
// arguments by name, its window, its kind, its design, its queries, the texts that are not columns,
// the shared steps it uses and what it does when it fails. The template below turns an entry into a
// print: it fetches the rows once, hands them to the report, sets the parameters, runs the steps and
// prints or previews. A common document is a few lines of data; code appears only where a document's
// own logic needs it (a hook or a step).
//
// Write entries with designated initializers, in the order the members are declared below:
//
//     {.function = "frmCRCetakBilling.CetakBilling",
//      .args = {"strNoregistrasi", copies("jumlahCetak"), "view"},
//      .selectors = {{.text = "cetak-billing", .status = "Cetak Billing!!", .calls = {"p1, copy, p2"}}},
//      .window = {.name = "frmCRCetakBilling", .printerKey = "Billing"},
//      .design = "crBilling",
//      .query = {kBillSql, {"strNoregistrasi"}},
//      .onError = OnError::EndSilently}
//
// A table is checked when its module is built (at start-up, and by every test that dispatches): an
// argument list that does not fit a selector's notation, a bind or a parameter naming no argument, a
// selector given twice, a kind without what it needs: the module refuses to build and names the fault.

#include "platform/dbpool.h"
#include "platform/report/report.h"
#include "platform/rowset.h"
#include "printing/documenttexts.h"
#include "printing/dispatcher.h"
#include "printing/printwindow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace tallyhost::doc {

class PrintCall;

// ---- Arguments -------------------------------------------------------------------------------

// One argument of a print function, by the name the document gives it. Every argument is a text except
// the copy count (a 16-bit whole number made from p0, "copy" in a notation). An argument named "view"
// is the view flag: exactly "false" prints directly, anything else previews; a document without one
// always previews. Every text argument is also a design parameter of that name ({?strIdPegawai}).
struct Arg {
    Arg(const char *name) : name(QString::fromUtf8(name)) {}
    Arg(QString name, bool copyCount = false) : name(std::move(name)), copyCount(copyCount) {}
    QString name;
    bool copyCount = false;
};
// The copy count: `copies("jumlahCetak")`.
Arg copies(const char *name);

// ---- Selectors -------------------------------------------------------------------------------

// A selector that reaches a document: its text, the reply it answers ("Status", and "by" when given)
// and one notation per call of the document ("p1, copy, p2 to p4"; a row that calls twice lists two).
// Each notation must give exactly the document's arguments, the copy count where the document has it.
struct Selector {
    QString text = {};
    QString status = {};
    QString by = {};
    QStringList calls = {};
    bool reopenConnection = false; // test the connection again right before the call
    bool noReply = false;          // the call is made, but no reply is built: the body is empty
};

// ---- Queries ---------------------------------------------------------------------------------

// What one "?" of a query binds: an argument by name, or a value of the query's own.
struct Bind {
    Bind(const char *argument) : argument(QString::fromUtf8(argument)) {}
    Bind(QString argument) : argument(std::move(argument)) {}
    static Bind value(const QVariant &value);
    QString argument;   // empty for a value
    QVariant constant;
};

// SQL text with "?" marks and what they bind, in order. Values from a request are always bound,
// never pasted into the text. A query read by its key, whose best plan is the same for every key, says
// `.plan = dbpool::Plan::Once`: the server then plans it once for the connection instead of at every
// print.
struct Query {
    QString sql = {};
    QList<Bind> binds = {};
    dbpool::Plan plan = dbpool::Plan::PerRun;
    bool isEmpty() const { return sql.isEmpty(); }
};

// A query chosen by an argument's value, compared exactly (case-sensitive): the first case whose text
// equals the argument, else the document's own query.
struct QueryChoice {
    QString argument = {};
    QList<std::pair<QString, Query>> cases = {};
};

// A subreport's own rows. Without rows it shows empty, or not at all when hideWhenEmpty.
struct Subreport {
    QString name = {};
    Query query = {};
    bool hideWhenEmpty = false;
};

// A side query whose first row gives design parameters: each column becomes {?column}. Without a row
// the parameters are null, or the print fails with `withoutRow` when that is given.
struct Lookup {
    Query query = {};
    QString withoutRow = {};
};

// ---- Parameters ------------------------------------------------------------------------------

// A text that is no column of the rows: a computed amount, a fixed text of the document, a request value
// changed, given to the design as {?name}. `reads` names the arguments the value reads, so the table
// check can refuse a name the document lacks.
struct Value {
    Value() = default;
    Value(const char *text);          // a fixed text
    Value(QVariant constant);
    Value(std::function<QVariant(const PrintCall &)> compute, QStringList reads = {});
    std::function<QVariant(const PrintCall &)> compute = {};
    QStringList reads = {};
};
struct Param {
    QString name = {};
    Value value = {};
};
// An argument's text in upper case.
Value upperArg(const char *argument);

// ---- Steps -----------------------------------------------------------------------------------

// A step several documents share (a deposit total, the cashier's signature, an amount in words),
// named for the document index. It runs after the rows are fetched and the parameters set, before
// the report is presented; a step that must act before the window is made (clearing the signature
// folder) says so.
struct Step {
    enum When { AfterRows, BeforeWindow };
    QString name = {};
    std::function<void(PrintCall &)> run = {};
    When when = AfterRows;
};

// A format handler for one section of the document's report, as a step.
Step sectionHandler(const QString &name, const QString &section, report::FormatHandler handler);

// ---- Kinds and policies ----------------------------------------------------------------------

enum class Kind {
    Report,     // a report design filled with the rows, printed or previewed in the document's window
    RawJob,     // bytes (ZPL, label or ticket commands) sent unchanged to the printer of the key
    FileExport, // a file written into a folder
    Custom,     // the document's own code, for what the others cannot say
    Pending,    // a document this service does not print yet: its selectors answer with "Error"
};

// What a print does when its main query gives no row: prints the report without rows, ends quietly
// (nothing printed or shown, no error), or fails with the reason.
struct WithoutRows {
    enum Action { Print, End, Fail };
    Action action = Print;
    QString reason = {};
};

// How a report document is presented: by its view flag (an argument named "view", or a preview
// when it has none), or always the one way whatever its arguments say, for the print functions that
// take a view argument and never read it.
enum class Output { ByView, Direct, Preview };

// How a failing print ends, as the document's rule says: the error goes to the dispatcher (whose reply then
// carries "Error"), the print ends silently (the reply still learns of it), or a box shows the error
// number and description.
enum class OnError { PassOn, EndSilently, ShowBox };

// A file a document exports: its name (letters, digits, "_", "-", "."), its bytes, and the folder it
// goes to (a path under the drive root). It is written under a temporary name and renamed when whole.
struct ExportFile {
    QString folder = {};
    QString name = {};
    QByteArray bytes = {};
};

using Hook = std::function<void(PrintCall &)>;

// A value from the database or the request placed into ZPL: its command characters ("^" and "~")
// become blanks, so data can never become a command, and so does a line end (CR LF, CR or LF), so a
// format keeps its lines; UTF-8 bytes.
QByteArray zplValue(const QString &value);

// ---- The entry -------------------------------------------------------------------------------

struct Document {
    QString function = {};                 // "frmCRCetakBilling.CetakBilling": names it in the index and errors
    QList<Arg> args = {};
    QList<Selector> selectors = {};
    printing::WindowSpec window = {};      // .name keys the window's one instance
    Output output = Output::ByView;
    Kind kind = Kind::Report;
    QString design = {};
    Query query = {};                      // the main query: its rows are the report's, fetched once
    QueryChoice queryByArgument = {};
    QList<Subreport> subreports = {};
    QList<Lookup> lookups = {};
    QList<Param> params = {};
    QList<Step> steps = {};
    QStringList required = {};             // columns of the first row that may not be null: a null ends the print
    printing::texts::NullError nullError = {};
    WithoutRows withoutRows = {};
    OnError onError = OnError::PassOn;
    Hook before = {};                      // code before the query (choose it, end the print)
    Hook after = {};                       // code after the rows and steps (parameters by the document's own rules)
    std::function<QByteArray(PrintCall &)> raw = {};      // RawJob: the bytes
    std::function<ExportFile(PrintCall &)> file = {};     // FileExport: the file
    Hook custom = {};                                     // Custom: the whole print
};

// A selector that belongs to no single document: it answers its status and calls nothing, or calls one
// of several documents of the module chosen by the request (`choose` gives the index into `documents`,
// or nothing when no reply is built at all).
struct Route {
    Selector selector = {};
    QStringList documents = {};
    std::function<std::optional<int>(const dispatch::DispatchQuery &)> choose = {};
    // The status each chosen document answers, by the order of `documents`; an empty or missing one
    // answers the selector's.
    QStringList statuses = {};
    // A selector that prints nothing may run a check of its own before its reply is built (the
    // connection check reports an unreachable database); what it reports joins the reply's "Error".
    std::function<void(const dispatch::DispatchQuery &)> check = {};
    // A selector that opens a window rather than printing: the module's own code, given the request;
    // it returns false when no reply is built at all. It calls no document.
    dispatch::CustomStep custom = {};
};

// A pending document: the selectors reach it and answer with "Error" saying it is not available yet.
Document pending(const char *function, Selector selector);

// The connection check "cek-konek": it answers "Status" "Ok!!" and prints nothing; a database that
// cannot be reached is told in "Error".
Route connectionCheck();

// ---- One print -------------------------------------------------------------------------------

// What a hook or a step sees of the print it takes part in.
class PrintCall {
public:
    PrintCall(const Document &document, const dispatch::CallArgs &args);
    PrintCall(const PrintCall &) = delete;
    PrintCall &operator=(const PrintCall &) = delete;

    const Document &document() const { return m_document; }

    // An argument's text by name. A name the document does not have throws AppError: no unknown name
    // ever reads as an empty text.
    QString arg(const QString &name) const;
    qint16 copies() const { return m_args.copies(); }
    // The view flag; empty for a document without one.
    QString view() const;
    // Whether the report goes straight to the printer: the view flag, or the document's fixed output.
    bool printsDirectly() const;
    // How many jobs a direct print sends, each the whole report (one by default; a document that prints
    // its copies as jobs of their own sets it, 0 printing nothing).
    void setDirectJobs(int jobs) { m_directJobs = jobs; }

    // The window and report of a report document (made by the template before the hooks run).
    printing::PrintWindow &window() const;
    report::Report &report() const;

    // Before the rows: the query to run in place of the entry's.
    void setQuery(const Query &query);
    const Query &query() const { return m_query; }
    // The bound values of a query's binds.
    QVariantList values(const QList<Bind> &binds) const;

    // The main query's rows, and a column of the first row (null without a row).
    const RowSet &rows() const;
    QVariant first(const QString &column) const;
    // The exact sum of a column over every row, each row once; a null or a value that is no number
    // counts 0.
    Decimal sum(const QString &column) const;

    // Design parameters: {?name}.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    // The print ends here: nothing is printed or shown, and no error is reported.
    [[noreturn]] void end() const;

private:
    friend class PrintRun;
    const Document &m_document;
    const dispatch::CallArgs &m_args;
    Query m_query;
    printing::PrintWindow *m_window = nullptr;
    report::Report *m_report = nullptr;
    RowSet m_rows;
    QHash<QString, QVariant> m_params;
    int m_directJobs = 1;
};

// ---- A module ------------------------------------------------------------------------------

struct ModuleOptions {
    QString name = {};                 // "kasir": names the module in the index
    dispatch::DispatcherOptions dispatcher = {};
};

// One module's table and its dispatcher. Building it checks the table; a table with a fault throws
// TableError naming the document and the fault.
class Module {
public:
    Module(ModuleOptions options, QList<Document> documents, QList<Route> routes = {});

    // The module's dispatcher: the URL-decoded query in, the reply bytes out.
    QByteArray dispatch(const QString &decodedQuery) const { return m_dispatcher->dispatch(decodedQuery); }

    const ModuleOptions &options() const { return m_options; }
    const QList<Document> &documents() const { return m_documents; }
    const QList<Route> &routes() const { return m_routes; }
    const dispatch::Dispatcher &dispatcher() const { return *m_dispatcher; }
    const Document *document(const QString &function) const;
    // The document a selector reaches (the first one for a route that chooses); null for a selector
    // that prints nothing or is no selector of the module.
    const Document *documentOf(const QString &selector) const;

    // Every printer key a document of the module reads: its direct print's and its preselection's.
    QStringList printerKeys() const;

private:
    ModuleOptions m_options;
    QList<Document> m_documents;
    QList<Route> m_routes;
    std::shared_ptr<dispatch::Dispatcher> m_dispatcher;
};

class TableError : public std::logic_error {
public:
    explicit TableError(const QString &text) : std::logic_error(text.toStdString()) {}
};

// Prints one document with the arguments a call gathered (what the dispatcher calls).
void print(const Document &document, const dispatch::CallArgs &args);

// Prints one document as its window's own code calls it, outside any request (a window no request
// reaches, a sample, a test): the failures it reported, empty when it printed or previewed.
QStringList printOutsideRequest(const Document &document, const dispatch::CallArgs &args);

} // namespace tallyhost::doc

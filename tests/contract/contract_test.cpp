// What every printing row of every dispatcher promises, whatever its document prints: the reply its
// selector answers (from an expectation written apart from the tables), a direct print on the
// document's printer key, a preview for any view but exactly "false" (a document whose rule fixes
// its output prints or previews whatever the view), "Error" naming a key that is not set (a ticket or
// label prints on the default printer instead, with a warning), and two windows for two previews.
// Each request comes from reports/samples/requests.txt,
// the line every new document adds. Every table of the service's module list is contracted, each by
// its expected replies.
#include "documenttest.h"

#include "../../tools/samples/requestsfile.h"

#include "app/wiring.h"
#include "printing/documentindex.h"

#include <QComboBox>
#include <QHash>
#include <QSettings>

#include <algorithm>
#include <cctype>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// Every document table of the service's module list that has a selector of its own to answer; a
// module's expected replies are tests/contract/replies/<module name>.txt. A table whose one selector
// opens a window (the outpatient form's dental chart editor) has no row these rules speak of: its
// documents print from that window, and its own tests hold what it promises.
std::vector<const doc::Module *> contracted()
{
    std::vector<const doc::Module *> out;
    for (const doc::Module *module : app::documentModules()) {
        const bool answers = std::any_of(module->documents().begin(), module->documents().end(),
                                         [](const doc::Document &d) { return !d.selectors.isEmpty(); })
            || std::any_of(module->routes().begin(), module->routes().end(), [](const doc::Route &r) { return !r.custom; });
        if (answers)
            out.push_back(module);
    }
    return out;
}

// A test name of a module's name: its letters and digits, "_" for anything else.
std::string testName(const doc::Module *module)
{
    std::string name = module->options().name.toStdString();
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace

namespace tallyhost::doc {

// A test's parameter printed by its module's name.
void PrintTo(const Module *module, std::ostream *os)
{
    *os << module->options().name.toStdString();
}

} // namespace tallyhost::doc

namespace {

// The expected reply's JSON text of each selector.
QHash<QString, QString> expectedReplies(const QString &name)
{
    QHash<QString, QString> replies;
    QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/contract/replies/%1.txt").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return replies;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        replies.insert(line.left(tab), line.mid(tab + 1));
    }
    return replies;
}

// A document without a window prints nothing these rules speak of (it starts a viewer, stores a row).
bool printsInAWindow(const doc::Document &document)
{
    return !document.window.name.isEmpty();
}

// A request line of the module with the document it prints and where its view flag stands.
struct Sample {
    samples::SampleRequest request;
    QString selector;
    const doc::Document *document = nullptr;
    int calls = 0;         // how many times the selector calls its document
    int viewPair = -1;     // the pair holding the view flag; -1 when the document has none
    // The document always previews: it has no view flag, or the pair of its view flag fills another
    // argument too, which a direct print's "false" cannot serve.
    bool previewsOnly = false;
};

QList<Sample> samplesOf(const doc::Module &module)
{
    QList<samples::SampleRequest> requests;
    QString error;
    if (!samples::readRequestsFile(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports/samples/requests.txt"),
                                   &requests, &error))
        ADD_FAILURE() << error.toStdString();
    QList<Sample> found;
    for (const samples::SampleRequest &request : requests) {
        if (request.path != module.options().dispatcher.path)
            continue;
        Sample s{request, request.params.section(QLatin1Char('&'), 0, 0).section(QLatin1Char('='), 0, 0)};
        s.document = module.documentOf(s.selector);
        // A selector that chooses its document by the request reaches the one it chooses.
        for (const doc::Route &route : module.routes()) {
            if (route.selector.text != s.selector || !route.choose)
                continue;
            const std::optional<int> choice = route.choose(dispatch::DispatchQuery(request.params, module.options().dispatcher.pairLimit));
            s.document = choice ? module.document(route.documents.at(*choice)) : nullptr;
        }
        if (!s.document || !printsInAWindow(*s.document))
            continue;
        // The selector's own notation: a document's, or that of the route that chooses the document.
        QList<doc::Selector> selectors = s.document->selectors;
        for (const doc::Route &route : module.routes())
            selectors << route.selector;
        for (const doc::Selector &selector : std::as_const(selectors)) {
            if (selector.text != s.selector || selector.calls.isEmpty())
                continue;
            s.calls = int(selector.calls.size());
            int view = -1;
            for (qsizetype i = 0; i < s.document->args.size(); ++i)
                if (s.document->args.at(i).name == QLatin1String("view") && s.document->output == doc::Output::ByView)
                    view = int(i);
            const QList<dispatch::NotationItem> items = *dispatch::parseNotation(selector.calls.first());
            if (view >= 0)
                s.viewPair = items.at(view).pair;
            s.previewsOnly = s.document->output == doc::Output::ByView && (view < 0 || std::count_if(items.begin(), items.end(), [&](const dispatch::NotationItem &item) {
                                             return !item.copyCount && item.pair == s.viewPair;
                                         }) > 1);
            break;
        }
        found << s;
    }
    return found;
}

// A document that previews whatever its view argument says.
bool alwaysPreviews(const Sample &s)
{
    return s.document->output == doc::Output::Preview;
}

// The query with the view pair's value replaced; a document that always previews keeps its query.
QString withView(const Sample &s, const QString &view)
{
    if (s.viewPair < 0)
        return s.request.params;
    QStringList pairs = s.request.params.split(QLatin1Char('&'));
    QString &pair = pairs[s.viewPair];
    pair = pair.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + view;
    return pairs.join(QLatin1Char('&'));
}

std::string where(const Sample &s)
{
    return QStringLiteral("requests.txt:%1 %2").arg(s.request.line).arg(s.request.params).toStdString();
}

class ContractTest : public DocumentTest, public ::testing::WithParamInterface<const doc::Module *> {
protected:
    ContractTest() : DocumentTest(*GetParam()), replies(expectedReplies(GetParam()->options().name)) {}

    // A selector whose expected text is empty answers with an empty body.
    QByteArray expected(const QString &selector) const
    {
        return replies.value(selector).isEmpty() ? QByteArray() : replyBytes(replies.value(selector));
    }
    // A dispatcher that answers a failure with an empty body in place of "Error".
    bool failureEmpties() const { return module.options().dispatcher.failureEmptiesReply; }
    // The expected reply with an "Error" member after the others.
    QByteArray expectedWithError(const QString &selector, const QString &error) const
    {
        if (replies.value(selector).isEmpty() || failureEmpties())
            return QByteArray();
        QString json = replies.value(selector);
        json.chop(1);
        return replyBytes(json + QStringLiteral(",\"Error\":\"%1\"}").arg(QString(error).replace(QLatin1Char('"'), QStringLiteral("\\\""))));
    }

    const QHash<QString, QString> replies;
};

} // namespace

TEST_P(ContractTest, EverySelectorAnswersItsExpectedReplyWhateverItsCallDoes)
{
    ASSERT_FALSE(replies.isEmpty()) << "no expected replies for " << GetParam()->options().name.toStdString();
    QStringList selectors;
    for (const dispatch::SelectorRow &row : module.dispatcher().rows())
        selectors << row.selector;
    QStringList expectedSelectors = replies.keys();
    std::sort(selectors.begin(), selectors.end());
    std::sort(expectedSelectors.begin(), expectedSelectors.end());
    EXPECT_EQ(selectors, expectedSelectors);

    const int pairs = module.options().dispatcher.minimumPairs;
    for (const QString &selector : std::as_const(selectors)) {
        SCOPED_TRACE(selector.toStdString());
        // A dispatcher that reads a number of pairs before its selector answers fewer with an empty body.
        if (pairs > 1) {
            EXPECT_EQ(send(selector + QStringLiteral("&b").repeated(pairs - 2)), QByteArray());
        }
        // The selector with pairs that hold no value: every call that needs a value fails before it is
        // made, and nothing prints.
        const QByteArray bytes = send(selector + QStringLiteral("&b").repeated(std::max(pairs - 1, 0)));
        QByteArray start = expected(selector);
        start.chop(1);
        EXPECT_TRUE(bytes == expected(selector) || (failureEmpties() ? bytes.isEmpty() : bytes.startsWith(start + ",\"Error\":\"")))
            << bytes.constData();
    }
    EXPECT_FALSE(env.printer().hasJobs());
    EXPECT_TRUE(printWindows().isEmpty());
}

TEST_P(ContractTest, EveryPrintingDocumentHasASampleRequest)
{
    const QList<Sample> found = samplesOf(module);
    for (const doc::Document &document : module.documents()) {
        if (document.kind == doc::Kind::Pending || document.selectors.isEmpty() || !printsInAWindow(document))
            continue;
        const bool sampled = std::any_of(found.begin(), found.end(), [&](const Sample &s) { return s.document == &document; });
        EXPECT_TRUE(sampled) << document.function.toStdString() << " has no line in reports/samples/requests.txt";
    }
}

TEST_P(ContractTest, EveryPrintingDocumentNoRequestReachesHasACallLine)
{
    QList<samples::SampleRequest> requests;
    QString error;
    ASSERT_TRUE(samples::readRequestsFile(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports/samples/requests.txt"),
                                          &requests, &error))
        << error.toStdString();
    for (const doc::Document &document : module.documents()) {
        if (document.kind == doc::Kind::Pending || !document.selectors.isEmpty() || !printsInAWindow(document))
            continue;
        // A document a route chooses is reached by the route's selector.
        const bool routed = std::any_of(module.routes().begin(), module.routes().end(), [&](const doc::Route &route) {
            return route.documents.contains(document.function);
        });
        const bool called = std::any_of(requests.begin(), requests.end(), [&](const samples::SampleRequest &r) {
            return r.kind == samples::SampleRequest::Kind::Call && r.function == document.function;
        });
        EXPECT_TRUE(routed || called) << document.function.toStdString() << " has no \"call\" line in reports/samples/requests.txt";
    }
}

TEST_P(ContractTest, ADirectPrintGoesToTheDocumentsPrinterKeyAndLeavesNoWindow)
{
    for (const Sample &s : samplesOf(module)) {
        if (alwaysPreviews(s) || s.previewsOnly)
            continue;
        SCOPED_TRACE(where(s));
        env.printer().clear();
        EXPECT_EQ(send(s.request.params), expected(s.selector));
        ASSERT_GE(env.printer().jobs().size(), 1);
        for (const printing::RecordedJob &job : env.printer().jobs())
            EXPECT_EQ(job.printerName, printerOf(s.document->window.printerKey));
        EXPECT_TRUE(printWindows().isEmpty());
        EXPECT_TRUE(env.boxes.isEmpty());
    }
}

TEST_P(ContractTest, AnyViewButExactlyFalsePreviewsWithThePreselectedPrinter)
{
    for (const Sample &s : samplesOf(module)) {
        if (s.previewsOnly || (s.viewPair < 0 && !alwaysPreviews(s)))
            continue;
        const printing::WindowSpec &w = s.document->window;
        // A window that keeps its printer per user preselects what the user's memory holds; one with
        // guarded buttons preselects nothing: its user picks the printer.
        const QString preselected = w.perUserPrinter
            ? QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO"))
                  .value(QStringLiteral("SettingPrinter/cboPrinter")).toString()
            : w.guardedButtons ? QString()
                               : printerOf(w.preselectionKey.isEmpty() ? w.printerKey : w.preselectionKey);
        for (const char *view : {"true", "False", "", "false%20", "0"}) {
            SCOPED_TRACE(where(s) + " view=" + view);
            env.printer().clear();
            EXPECT_EQ(send(withView(s, QString::fromLatin1(view))), expected(s.selector));
            EXPECT_FALSE(env.printer().hasJobs());
            const QList<printing::PrintWindow *> windows = shown(w.name);
            ASSERT_EQ(windows.size(), s.calls);
            for (printing::PrintWindow *window : windows) {
                EXPECT_EQ(window->windowTitle(), w.caption);
                EXPECT_EQ(window->cboPrinter()->currentText(), preselected);
                EXPECT_EQ(window->cboPrinter()->count(), module.printerKeys().size());
                EXPECT_FALSE(window->reports().isEmpty());
            }
            closeAll();
            EXPECT_EQ(printing::windows::current(w.name), nullptr);
        }
    }
}

TEST_P(ContractTest, ADirectPrintWithoutItsPrinterKeyAnswersErrorNamingTheKey)
{
    for (const Sample &s : samplesOf(module)) {
        if (alwaysPreviews(s) || s.previewsOnly)
            continue;
        SCOPED_TRACE(where(s));
        const QString key = s.document->window.printerKey;
        const QString error = QStringLiteral("no printer is configured for key \"%1\" in Setting.ini, section [Printer]").arg(key);
        PrintEnvironment::setPrinterKey(key, QString());
        env.printer().clear();
        if (s.document->window.defaultPrinterFallback) {
            // A ticket or label without a printer of its own goes to the default printer, with a warning.
            EXPECT_EQ(send(s.request.params), expected(s.selector));
            ASSERT_GE(env.printer().jobs().size(), 1);
            for (const printing::RecordedJob &job : env.printer().jobs())
                EXPECT_EQ(job.printerName, env.printer().defaultPrinterName());
            EXPECT_TRUE(env.log().contains(QStringLiteral("%1: warning: no printer is configured; printing on the default printer").arg(key)))
                << env.log().toStdString();
            PrintEnvironment::setPrinterKey(key, printerOf(key));
            continue;
        }
        EXPECT_EQ(send(s.request.params), expectedWithError(s.selector, error));
        EXPECT_FALSE(env.printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
        EXPECT_TRUE(env.log().contains(error)) << env.log().toStdString();
        PrintEnvironment::setPrinterKey(key, printerOf(key));
    }
}

TEST_P(ContractTest, TwoPreviewsGiveTwoWindowsThatCloseApart)
{
    for (const Sample &s : samplesOf(module)) {
        if (s.previewsOnly || (s.viewPair < 0 && !alwaysPreviews(s)))
            continue;
        SCOPED_TRACE(where(s));
        const QString name = s.document->window.name;
        EXPECT_EQ(send(withView(s, QStringLiteral("true"))), expected(s.selector));
        EXPECT_EQ(send(withView(s, QStringLiteral("true"))), expected(s.selector));
        QList<printing::PrintWindow *> windows = shown(name);
        ASSERT_EQ(windows.size(), 2 * s.calls);
        printing::PrintWindow *last = printing::windows::current(name);
        ASSERT_NE(last, nullptr);
        printing::PrintWindow *first = windows.at(0) == last ? windows.at(1) : windows.at(0);
        EXPECT_NE(first->reports().value(0), last->reports().value(0));
        first->close();
        settle();
        EXPECT_EQ(shown(name).size(), 2 * s.calls - 1);
        EXPECT_TRUE(last->isVisible());
        closeAll();
    }
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_P(ContractTest, ADocumentThatAlwaysPreviewsOpensAWindowPerRequestAndPrintsNothingEvenForFalse)
{
    for (const Sample &s : samplesOf(module)) {
        if (!s.previewsOnly)
            continue;
        SCOPED_TRACE(where(s));
        const printing::WindowSpec &w = s.document->window;
        const QString preselected = printerOf(w.preselectionKey.isEmpty() ? w.printerKey : w.preselectionKey);
        env.printer().clear();
        EXPECT_EQ(send(s.request.params + QStringLiteral("&view=false")), expected(s.selector));
        EXPECT_EQ(send(s.request.params), expected(s.selector));
        EXPECT_FALSE(env.printer().hasJobs());
        const QList<printing::PrintWindow *> windows = shown(w.name);
        ASSERT_EQ(windows.size(), 2 * s.calls);
        for (printing::PrintWindow *window : windows) {
            EXPECT_EQ(window->cboPrinter()->currentText(), preselected);
            EXPECT_FALSE(window->reports().isEmpty());
        }
        EXPECT_TRUE(env.boxes.isEmpty());
        closeAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Dispatchers, ContractTest, ::testing::ValuesIn(contracted()),
                         [](const ::testing::TestParamInfo<const doc::Module *> &info) { return testName(info.param); });

TEST(DocumentIndex, TheFileInDocsIsWhatTheTablesSay)
{
    QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/docs/document-index.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << "write it with: build/tallyhost-render --list > docs/document-index.md";
    EXPECT_EQ(QString::fromUtf8(file.readAll()), doc::documentIndex(app::documentModules()))
        << "the tables changed: build/tallyhost-render --list > docs/document-index.md";
}

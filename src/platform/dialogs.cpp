/*
 * Puts questions to the person at the desk, or to whatever stands in for them. A message, file or
 * printer request goes to an installed responder first, then gets a fixed answer if there is no
 * screen, and only then opens a dialog. Boxes, file dialogs and windows run through execWaiting(),
 * which lists them so that closeAll() can reject them from inside their event loops. Responders,
 * the waiting list and the remembered answers live in function-local statics shared by all
 * callers.
 */
#include "platform/dialogs.h"

#include "platform/diaglog.h"
#include "platform/printersetupdialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>

namespace tallyhost::dialogs {

namespace {

// An empty function means that no responder is installed; callers test for that before calling it.
MessageResponder &messageResponder()
{
    static MessageResponder responder;
    return responder;
}

FileResponder &fileResponder()
{
    static FileResponder responder;
    return responder;
}

PrinterSetupResponder &printerSetupResponder()
{
    static PrinterSetupResponder responder;
    return responder;
}

WindowResponder &windowResponder()
{
    static WindowResponder responder;
    return responder;
}

// The boxes and windows waiting, innermost last, and how many times closeAll has run: a box that
// sees the count change while it waits was closed by it.
struct Waiting {
    // A QPointer turns null when its dialog is destroyed, so closeAll() can skip such an entry.
    QList<QPointer<QDialog>> dialogs;
    quint64 closings = 0;
};

Waiting &waiting()
{
    static Waiting state;
    return state;
}

bool &runsWithoutScreen()
{
    static bool without = false;
    return without;
}

// Runs a dialog as one of the waiting ones.
int execWaiting(QDialog &dialog)
{
    waiting().dialogs.append(&dialog);
    // The guard takes the entry off even if exec() leaves by an exception. Other dialogs may open
    // and close while this one waits, so it is removed by its pointer and not by position.
    const auto done = qScopeGuard([&dialog] { waiting().dialogs.removeAll(&dialog); });
    return dialog.exec();
}

// `depth` counts the OncePerScope objects alive; nested ones share the same `answered` table.
struct OnceState {
    int depth = 0;
    QHash<QString, Answer> answered;
};

OnceState &onceState()
{
    static OnceState state;
    return state;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Any code not listed reads as Ok, so show() cannot rely on this alone for a box that closeAll()
// ended.
Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Ok;
    }
}

// With no screen (a headless desk, the offscreen platform) nobody could answer a box: it goes to the
// diagnostic log and takes the answer that changes nothing.
bool headless()
{
    // Widgets need a QApplication; a plain QCoreApplication, or none at all, counts as headless.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Cancel where the box offers it, otherwise No; a box with a single Ok has nothing else to give.
Answer cautiousAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::YesNo: return Answer::No;
    case Buttons::Ok: break;
    }
    return Answer::Ok;
}

// The responder is asked before the screen is checked, so it also answers in headless runs.
Answer show(const MessageBox &box, QWidget *parent)
{
    if (messageResponder())
        return messageResponder()(box);
    if (headless()) {
        diaglog::note(QStringLiteral("message box without a screen: %1: %2").arg(box.title, box.text));
        return cautiousAnswer(box.buttons);
    }
    QMessageBox dialog(toQt(box.icon), box.title, box.text, toQt(box.buttons), parent);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The count is taken before waiting and compared afterwards. If closeAll() raises it from 3 to
    // 4 meanwhile, a Yes/No box answers No whatever button code came back.
    const quint64 closings = waiting().closings;
    const int button = execWaiting(dialog);
    return waiting().closings != closings ? cautiousAnswer(box.buttons) : fromQt(button);
}

} // namespace

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Tallyhost") : name;
}

Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons, QWidget *parent)
{
    const MessageBox box{text, title.isEmpty() ? applicationTitle() : title, icon, buttons};
    OnceState &once = onceState();
    if (once.depth == 0)
        return show(box, parent);
    // The null character keeps title and text apart: "ab" with "c" and "a" with "bc" get different
    // keys. Icon and buttons play no part in the match.
    const QString key = box.title + QChar(0) + box.text;
    if (auto it = once.answered.constFind(key); it != once.answered.constEnd())
        return *it;
    const Answer answer = show(box, parent);
    once.answered.insert(key, answer);
    return answer;
}

QString openFileName(const FileRequest &request, QWidget *parent)
{
    if (fileResponder())
        return fileResponder()(request);
    if (headless())
        return QString();
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (execWaiting(dialog) != QDialog::Accepted)
        return QString();
    // value(0) gives an empty text for an empty list, the same result as a cancel.
    return dialog.selectedFiles().value(0);
}

bool printerSetup(PrinterSetup &setup, QWidget *parent)
{
    if (printerSetupResponder())
        return printerSetupResponder()(setup);
    // Refusing leaves `setup` as the caller filled it.
    if (headless())
        return false;
    return detail::runPrinterSetupDialog(setup, parent);
}

void setPrinterSetupResponder(PrinterSetupResponder responder)
{
    printerSetupResponder() = std::move(responder);
}

// Unlike the requests above, this does not check for a screen; a caller that opens a window
// unasked can consult hasScreen() first.
int exec(QDialog &window)
{
    if (windowResponder())
        return windowResponder()(window);
    return execWaiting(window);
}

// Only the window responder counts here; one for messages or files cannot work a window.
bool hasScreen()
{
    return bool(windowResponder()) || !headless();
}

// This flag is separate from headless(), which does not read it: setting it changes what
// withoutScreen() reports, not how boxes are answered.
void setWithoutScreen(bool without)
{
    runsWithoutScreen() = without;
}

bool withoutScreen()
{
    return runsWithoutScreen();
}

void closeAll()
{
    // The count must rise before any dialog is rejected, so that each show() still waiting sees
    // the change when its box returns.
    ++waiting().closings;
    // The loop walks a copy, because entries leave the shared list as the dialogs finish.
    const QList<QPointer<QDialog>> open = waiting().dialogs;
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (QDialog *dialog = it->data())
            dialog->reject();
}

void setWindowResponder(WindowResponder responder)
{
    windowResponder() = std::move(responder);
}

void setMessageResponder(MessageResponder responder)
{
    messageResponder() = std::move(responder);
}

void setFileResponder(FileResponder responder)
{
    fileResponder() = std::move(responder);
}

OncePerScope::OncePerScope()
{
    ++onceState().depth;
}

OncePerScope::~OncePerScope()
{
    // Answers last until the outermost scope ends. With two nested scopes the inner end takes the
    // depth from 2 to 1 and keeps them; the outer end reaches 0 and clears them, so the next scope
    // asks afresh.
    if (--onceState().depth == 0)
        onceState().answered.clear();
}

} // namespace tallyhost::dialogs

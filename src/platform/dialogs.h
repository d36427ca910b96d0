#pragma once

#include "platform/printer.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace tallyhost::dialogs {

// Every message box and file dialog of the service goes through here, so a headless run or a test can
// answer them. With no responder installed they are real modal Qt dialogs (on a screenless desk they
// are logged and take the answer that changes nothing); requests keep being served
// while one waits (the event loop runs inside it).

enum class Icon { None, Critical, Warning, Information, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageBox {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

struct FileRequest {
    QString caption = {};
    QString directory = {};
    QString filter = {};        // Qt's form: "Apps (*.txt);;All files (*.*)"
    QString defaultSuffix = {}; // added to a typed name without one ("txt")
};

// Shows a modal message box and returns the button chosen. The title defaults to the application's.
Answer message(const QString &text, const QString &title = QString(), Icon icon = Icon::None,
               Buttons buttons = Buttons::Ok, QWidget *parent = nullptr);

// Asks for a file to open; an empty text when the user cancels.
QString openFileName(const FileRequest &request, QWidget *parent = nullptr);

// What the printer set-up dialog shows of a report on one printer and lets the user change.
struct PrinterSetup {
    QString printerName;              // shown only: the window chooses the printer
    QPageLayout layout;               // paper size and orientation (margins stay as they are)
    printing::PaperFeed feed;         // paper source and sides
    printing::PrinterFeeds offered;   // what the printer offers to choose from
};

// The printer set-up dialog owned by a window: paper size, paper source, orientation and two-sided
// printing. True when the user accepted; the set-up then holds the choice.
bool printerSetup(PrinterSetup &setup, QWidget *parent = nullptr);

// Runs one of the service's own modal windows (a settings window) and returns its result
// (QDialog::Accepted or Rejected). Without a responder the window is shown and waited for, requests
// still being served meanwhile.
int exec(QDialog &window);

// Whether a window the service opens of itself can be answered: there is a screen, or a window
// responder stands in for the person at it.
bool hasScreen();

// Whether the service runs where no window it shows can be seen: the program finds at its start that
// it has no screen (it runs hidden on Qt's offscreen platform). A preview is then refused rather than
// held where no one can ever close it. False unless the program says so, whatever the platform: the
// tests read the windows they show on the offscreen platform.
void setWithoutScreen(bool without);
bool withoutScreen();

// Closes every box and window waited on through this layer, innermost first, as their close buttons
// would; a box so closed takes the answer that changes nothing. A stop asked while the service waits
// on the person at the desk (the start-up's connection window) does not wait for them.
void closeAll();

// The application's title, used when a box names none.
QString applicationTitle();

using MessageResponder = std::function<Answer(const MessageBox &)>;
using FileResponder = std::function<QString(const FileRequest &)>;
// Answers a printer set-up: may change it; returns whether it was accepted.
using PrinterSetupResponder = std::function<bool(PrinterSetup &)>;
// Works a window as its user would (fills its boxes, presses its buttons) and returns its result.
using WindowResponder = std::function<int(QDialog &)>;

// Installs answerers in place of the real dialogs (tests, headless runs); an empty function restores them.
void setMessageResponder(MessageResponder responder);
void setFileResponder(FileResponder responder);
void setPrinterSetupResponder(PrinterSetupResponder responder);
void setWindowResponder(WindowResponder responder);

// A box raised inside a report's formatting would otherwise repeat for every record: within one
// OncePerScope, a message with the same text and title is shown once and later copies get its answer.
class OncePerScope {
public:
    OncePerScope();
    ~OncePerScope();
    OncePerScope(const OncePerScope &) = delete;
    OncePerScope &operator=(const OncePerScope &) = delete;
};

} // namespace tallyhost::dialogs

#pragma once

// The imaging bridge, patient-safety and nutrition documents asked for over their dispatchers against
// the demo hospital's rows, with rows of each test file's own (keys 209000 .. 209999, "20t-...")
// loaded once per program.

#include "documenttest.h"

#include "platform/report/pagemodel.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace tallyhost::test {

class BridgeTest : public DocumentTest {
protected:
    explicit BridgeTest(const doc::Module &module) : DocumentTest(module) {}

    // Runs the statements once per program (keyed by their text), after the demo rows.
    static void loadOnce(const char *sql)
    {
        static QSet<const char *> loaded;
        if (loaded.contains(sql))
            return;
        loadDemoRows();
        TestDatabase::instance().exec(QString::fromUtf8(sql));
        loaded.insert(sql);
    }

    // The reply as text, without its byte-order mark; "" for an empty body.
    std::string reply(const QString &query)
    {
        const QByteArray bytes = send(query);
        return (bytes.startsWith(kReplyMark) ? bytes.mid(kReplyMark.size()) : bytes).toStdString();
    }

    // The pages of a preview the query asks for (its view must preview), the window closed afterwards.
    report::PageModel preview(const QString &query, const QString &windowName)
    {
        send(query);
        report::PageModel pages;
        if (printing::PrintWindow *window = printing::windows::current(windowName); window && !window->reports().isEmpty())
            pages = window->reports().first()->pages();
        closeAll();
        return pages;
    }

    // What an object shows on a page, one text per line or per record, top to bottom.
    static QStringList textsOf(const report::PageModel &pages, const QString &object, int page = 0)
    {
        QList<report::TextRun> runs = pages.textsOf(page, object);
        std::stable_sort(runs.begin(), runs.end(), [](const report::TextRun &a, const report::TextRun &b) {
            return a.rect.top() < b.rect.top();
        });
        QStringList texts;
        for (const report::TextRun &run : runs)
            texts << run.text;
        return texts;
    }

    // The texts of the last job printed, one per line, for failure messages.
    QString printed() const { return env.printer().lastJob().text(); }
};

} // namespace tallyhost::test

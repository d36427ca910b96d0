#pragma once

// The fixture of the period-report tests: a module's documents over the demo hospital's March 2024,
// rows of the suite's own loaded once, and requests written as the web application writes them
// (the selector's value p0, then p1, p2, ... each under a key of its own).

#include "documenttest.h"

#include "platform/report/report.h"

#include <QSet>
#include <utility>

namespace tallyhost::test {

inline const QString kMarch = QStringLiteral("2024-03-01");
inline const QString kMarchEnd = QStringLiteral("2024-03-31 23:59:59");

class ReportTest : public DocumentTest {
protected:
    // The module, the suite's own rows (SQL run once per test program) and the "by" member the
    // module's report selectors add to their replies (none if empty).
    ReportTest(const doc::Module &module, const char *ownRows, QString by = {})
        : DocumentTest(module), m_ownRows(ownRows), m_by(std::move(by))
    {
    }

    void SetUp() override
    {
        DocumentTest::SetUp();
        static QSet<const char *> loaded;
        if (!loaded.contains(m_ownRows)) {
            TestDatabase::instance().exec(QString::fromUtf8(m_ownRows));
            loaded.insert(m_ownRows);
        }
    }

    // The query of a selector with its values p0, p1, ...
    static QString query(const QString &selector, const QStringList &values)
    {
        QString q = selector + u'=' + values.value(0);
        for (qsizetype i = 1; i < values.size(); ++i)
            q += QStringLiteral("&v%1=").arg(i) + values.at(i);
        return q;
    }

    // A plain reply: its status, and the module's "by" member unless the selector names none.
    QByteArray status(const QString &text, bool by = true) const
    {
        return replyBytes(!by || m_by.isEmpty() ? QStringLiteral(R"({"Status":"%1"})").arg(text)
                                                : QStringLiteral(R"({"Status":"%1","by":"%2"})").arg(text, m_by));
    }

    // Prints directly, expects the plain reply and one job, and gives the job.
    printing::RecordedJob printed(const QString &selector, const QStringList &values, const QString &statusText,
                                  bool by = true)
    {
        env.printer().clear();
        EXPECT_EQ(send(query(selector, values)), status(statusText, by));
        EXPECT_EQ(env.printer().jobs().size(), 1);
        return env.printer().lastJob();
    }

    // Sends a request that must fail: its reply with an "Error" member, nothing printed.
    QString failed(const QString &selector, const QStringList &values, const QString &statusText, bool by = true)
    {
        env.printer().clear();
        const QByteArray bytes = send(query(selector, values));
        QByteArray start = status(statusText, by);
        start.chop(1);
        EXPECT_TRUE(bytes.startsWith(start + ",\"Error\":\"")) << bytes.constData();
        EXPECT_FALSE(env.printer().hasJobs());
        return QString::fromUtf8(bytes);
    }

    // What a preview window's report shows, page after page.
    static QStringList previewTexts(printing::PrintWindow *window)
    {
        QStringList texts;
        const report::PageModel pages = window->reports().first()->pages();
        for (int i = 0; i < pages.pageCount(); ++i)
            texts += pages.pageTexts(i);
        return texts;
    }

    // What the one shown window of a name previews; the windows are closed afterwards.
    static QStringList previewed(const QString &name)
    {
        const QList<printing::PrintWindow *> windows = shown(name);
        EXPECT_EQ(windows.size(), 1) << name.toStdString();
        const QStringList texts = windows.isEmpty() ? QStringList() : previewTexts(windows.first());
        closeAll();
        return texts;
    }

    static void expectAll(const QString &text, const QStringList &shown, const QStringList &absent = {})
    {
        for (const QString &s : shown)
            EXPECT_TRUE(text.contains(s)) << "missing: " << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : absent)
            EXPECT_FALSE(text.contains(s)) << "unexpected: " << s.toStdString();
    }

private:
    const char *m_ownRows;
    QString m_by;
};

} // namespace tallyhost::test

#pragma once

// The days a print may carry as "today": the clock's date read just before the print and again just
// after it. A print dated today carries one of them, whichever side of midnight it ran on, so a test
// compares a printed date with these and never with a date written into it or read once when the
// program started (the suite also runs on a clock shifted years ahead, and a run may cross midnight).
//
//     const PrintDays days;                         // before the print
//     print(...);
//     EXPECT_THAT(texts, Contains(AnyOfArray(days.texts(u"dd-MM-yyyy"_s))));
//
// The clock is read the second time at the first question asked after the print (or by done()). A
// date of another clock than the workstation's (a database in another zone) takes that clock.

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace tallyhost::test {

class PrintDays {
public:
    explicit PrintDays(std::function<QDate()> clock = [] { return QDate::currentDate(); })
        : m_clock(std::move(clock)), m_before(m_clock())
    {
    }

    // Reads the clock after the print; the first question does it when the test has not.
    void done() const
    {
        if (!m_after)
            m_after = m_clock();
    }

    // The day before the print and, when the print crossed midnight, the day after it.
    QList<QDate> days() const
    {
        done();
        return *m_after == m_before ? QList<QDate>{m_before} : QList<QDate>{m_before, *m_after};
    }

    // Each day as `write` prints a date (a function of a QDate giving a QString).
    template <typename Write>
    QStringList texts(Write write) const
    {
        QStringList out;
        for (const QDate &day : days())
            out << write(day);
        return out;
    }

    // Each day in a QDate format ("dd-MM-yyyy": digits only, so no month names are involved).
    QStringList texts(const QString &format) const
    {
        return texts([&](const QDate &day) { return day.toString(format); });
    }

private:
    std::function<QDate()> m_clock;
    QDate m_before;
    mutable std::optional<QDate> m_after;
};

// A case that makes rows for today and then prints what the day counts of them (today's queue) only
// means something within one day. This runs it with the clock's day and, when midnight fell within
// it, once more with the new day; the case makes its rows anew each time (clearing what an earlier
// run made) and returns what the test then checks.
//
//     const QStringList texts = withinOneDay([&](const QDate &today) { ...; return printed(); });
template <typename Case>
auto withinOneDay(Case run, const std::function<QDate()> &clock = [] { return QDate::currentDate(); })
{
    const QDate day = clock();
    auto result = run(day);
    if (const QDate after = clock(); after != day)
        result = run(after);
    return result;
}

} // namespace tallyhost::test
